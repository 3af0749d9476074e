#pragma once

#include <QAbstractItemModel>
#include <QSet>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

// The bookmark tree as an item model straight over the archive document: one node per folder
// and item element below the root node, which stands for the document element. A node's
// children are listed the first time they are asked for, so an archive of 100,000 entries
// costs only the levels the user opens. The document order is the tree's order unless a
// level is sorted; sorting never touches the document, and an insert into a sorted level shows
// that level in the document's order again.
//
// Every node answers its key ("k" + idinfo), tag (the idinfo) and image key; the root node
// has no key, an empty tag and the image "Archiv". The model never changes the document: the
// archive changes it and tells the model (ElementInserted, RemoveElement, ElementChanged).
class BookmarkTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        TagRole,
        ImageRole,
    };

    explicit BookmarkTreeModel(const QString& rootText, QObject* parent = nullptr);

    // Shows the tree of this document element (none: an empty tree); every node, flag and
    // sorted level is forgotten.
    void Reset(const pugi::xml_node& root);

    pugi::xml_node Element(const QModelIndex& index) const;
    QModelIndex RootIndex() const;
    // The node of an element of the tree (listing the levels above it); invalid for an element
    // the tree does not show.
    QModelIndex IndexOf(const pugi::xml_node& element) const;

    // The element has been placed in the document: its node appears in its parent's level.
    void ElementInserted(const pugi::xml_node& element);
    // The element is about to leave the document: its node goes with everything below it.
    void RemoveElement(const pugi::xml_node& element);
    // The element's title, link or id changed.
    void ElementChanged(const pugi::xml_node& element);

    bool IsExpanded(const QModelIndex& index) const;
    void SetExpanded(const QModelIndex& index, bool expanded);
    // The keys of the expanded nodes, the root node's as "".
    QStringList ExpandedKeys() const;

    bool IsSorted(const QModelIndex& index) const;
    void SetSorted(const QModelIndex& index, bool sorted);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    using Node = pugi::xml_node_struct*;

    static bool Marked(const QSet<Node>& marks, const QModelIndex& index);
    // True when the mark changed.
    static bool Mark(QSet<Node>& marks, const QModelIndex& index, bool on);
    QModelIndex IndexOfNode(Node node) const;
    const std::vector<Node>& Children(Node node, Node leaveOut = nullptr) const;
    // Lists the node's folders and items (all but leaveOut) in document or sorted order.
    void ListLevel(Node node, Node leaveOut, std::vector<Node>& level) const;
    void OrderLevel(std::vector<Node>& level) const;
    void RenumberRows(const std::vector<Node>& level, size_t from) const;
    // Lists the node's level again (all but leaveOut) in its order, keeping the views' indexes.
    void Relist(const QModelIndex& index, Node leaveOut);
    void Forget(Node node);
    QString Text(Node node) const;
    QString Key(Node node) const;

    QString m_rootText;
    Node m_root = nullptr;
    // Listed levels and the row of every listed node; filled as the view asks.
    mutable std::unordered_map<Node, std::vector<Node>> m_children;
    mutable std::unordered_map<Node, int> m_rows;
    QSet<Node> m_expanded;
    QSet<Node> m_sorted;
};
