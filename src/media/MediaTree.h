#pragma once

#include <QString>
#include <vector>

// The nodes of a media library tree, light enough for 200,000 of them (20,000 songs with their
// lines): each node has a stable id (its place in one vector), its text, tag, image (a one-based
// position in the page's picture list), its parent and its children, and whether its children
// are kept sorted. Node 0 is the invisible root above the top nodes.
//
// Children stay in the order they were added, except under a sorted node, whose children are
// kept in ascending order of their texts without regard to case, also those added later (a
// child goes after those with an equal text). SortChildren sorts a level once.
//
// One observer (the tree's item model, MediaTreeModel) is told before and after each change.
class MediaTree
{
public:
    static constexpr int kRoot = 0;

    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void BeforeInsert(int parent, int row) = 0;
        virtual void AfterInsert() = 0;
        virtual void BeforeRemoveChildren(int node) = 0;
        virtual void AfterRemoveChildren() = 0;
        virtual void BeforeReorder() = 0;
        virtual void AfterReorder() = 0;
        virtual void BeforeReset() = 0;
        virtual void AfterReset() = 0;
        // The node's text or image changed.
        virtual void Changed(int node) = 0;
    };

    MediaTree() { Clear(); }
    MediaTree(const MediaTree&) = delete;
    MediaTree& operator=(const MediaTree&) = delete;

    void SetObserver(Observer* observer) { m_observer = observer; }

    // Removes every node but the invisible root; the tree's build number counts on.
    void Clear();
    // Counts the Clear calls: a node id kept with the build it was read in names that node only
    // while the build is the same.
    quint64 Build() const { return m_build; }
    // Whether the id names a node that is in the tree now (not the invisible root, not removed).
    bool Contains(int node) const
    {
        return node > kRoot && node < Size() && m_nodes[size_t(node)].parent >= 0;
    }
    // Adds a node as the last child of parent (under a sorted parent: at its place by text) and
    // returns its id.
    int AddChild(int parent, const QString& text, const QString& tag, int image);
    // Removes a node's children (their ids are not reused).
    void ClearChildren(int node);
    // Puts a node's children in order of their texts once.
    void SortChildren(int node);

    const QString& Text(int node) const { return m_nodes[size_t(node)].text; }
    void SetText(int node, const QString& text);
    const QString& Tag(int node) const { return m_nodes[size_t(node)].tag; }
    int Image(int node) const { return m_nodes[size_t(node)].image; }
    void SetImage(int node, int image);
    int Parent(int node) const { return m_nodes[size_t(node)].parent; }
    // The node's position among its parent's children.
    int Row(int node) const { return m_nodes[size_t(node)].row; }
    const std::vector<int>& Children(int node) const { return m_nodes[size_t(node)].children; }
    bool Sorted(int node) const { return m_nodes[size_t(node)].sorted; }
    // Switching it on sorts the children at once.
    void SetSorted(int node, bool sorted);
    // The number of nodes ever added, the invisible root included.
    int Size() const { return int(m_nodes.size()); }

private:
    struct Node
    {
        QString text;
        QString tag;
        int image = 0;
        int parent = -1;
        int row = 0;
        bool sorted = false;
        std::vector<int> children;
    };

    void detachChildren(int node);
    void renumber(int node, size_t from);

    std::vector<Node> m_nodes;
    Observer* m_observer = nullptr;
    quint64 m_build = 0;
};
