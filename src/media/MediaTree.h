#pragma once

#include <QString>
#include <vector>

// The nodes of a media library tree, light enough for 200,000 of them (20,000 songs with their
// lines): each node has a stable id (its place in one vector), its text, tag, image (a one-based
// position in the page's picture list), its parent and its children in insertion order, and
// whether its children are kept sorted. Node 0 is the invisible root above the top nodes.
class MediaTree
{
public:
    static constexpr int kRoot = 0;

    MediaTree() { Clear(); }

    // Removes every node but the invisible root.
    void Clear();
    // Adds a node as the last child of parent and returns its id.
    int AddChild(int parent, const QString& text, const QString& tag, int image);
    // Removes a node's children (their ids are not reused).
    void ClearChildren(int node);

    const QString& Text(int node) const { return m_nodes[size_t(node)].text; }
    void SetText(int node, const QString& text) { m_nodes[size_t(node)].text = text; }
    const QString& Tag(int node) const { return m_nodes[size_t(node)].tag; }
    int Image(int node) const { return m_nodes[size_t(node)].image; }
    int Parent(int node) const { return m_nodes[size_t(node)].parent; }
    const std::vector<int>& Children(int node) const { return m_nodes[size_t(node)].children; }
    bool Sorted(int node) const { return m_nodes[size_t(node)].sorted; }
    void SetSorted(int node, bool sorted) { m_nodes[size_t(node)].sorted = sorted; }
    // The number of nodes ever added, the invisible root included.
    int Size() const { return int(m_nodes.size()); }

private:
    struct Node
    {
        QString text;
        QString tag;
        int image = 0;
        int parent = -1;
        bool sorted = false;
        std::vector<int> children;
    };
    std::vector<Node> m_nodes;
};
