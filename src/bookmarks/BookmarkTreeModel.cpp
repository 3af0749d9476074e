/*
 * Presents the folders and items of a pugixml document to Qt views, with the document's own node
 * pointer inside each index. Children lists a level on demand into m_children and notes each
 * node's row in m_rows, so parent and IndexOfNode build an index without searching a level.
 * Inserting, removing and sorting change both maps between Qt's matching signals. An element must
 * already be in the document when ElementInserted is called and still be there for RemoveElement.
 * Reset has to come before the document itself is destroyed, since the maps and marks hold bare
 * pointers into it.
 */
#include "bookmarks/BookmarkTreeModel.h"

#include <QCollator>

#include "bookmarks/ArchiveXml.h"

#include <algorithm>

using namespace ArchiveXml;

BookmarkTreeModel::BookmarkTreeModel(const QString& rootText, QObject* parent)
    : QAbstractItemModel(parent), m_rootText(rootText)
{}

void BookmarkTreeModel::Reset(const pugi::xml_node& root)
{
    // All containers are keyed by nodes of the old document, so they are emptied within the reset.
    // An empty root leaves m_root null and the tree without rows.
    beginResetModel();
    m_root = root.internal_object();
    m_children.clear();
    m_rows.clear();
    m_expanded.clear();
    m_sorted.clear();
    endResetModel();
}

pugi::xml_node BookmarkTreeModel::Element(const QModelIndex& index) const
{
    return index.isValid() ? pugi::xml_node(static_cast<Node>(index.internalPointer())) : pugi::xml_node();
}

QModelIndex BookmarkTreeModel::RootIndex() const
{
    // The root is fixed at row 0 and has no entry in m_rows, so IndexOfNode and parent treat it
    // apart.
    return m_root ? createIndex(0, 0, m_root) : QModelIndex();
}

QModelIndex BookmarkTreeModel::IndexOf(const pugi::xml_node& element) const
{
    if (!m_root || !element)
        return {};
    if (element.internal_object() == m_root)
        return RootIndex();
    if (!IsTreeElement(element))
        return {};
    // The folders between the root and the element, each of whose levels must be listed.
    std::vector<Node> above;
    for (pugi::xml_node folder = element.parent(); folder.internal_object() != m_root;
         folder = folder.parent()) {
        if (!IsTreeFolder(folder))
            return {};
        above.push_back(folder.internal_object());
    }
    // The pile was filled from the bottom up and is read from the top down. For an item in B, B in
    // A and A below the root, it holds B, A: the loop lists the root and A, and the call after it
    // lists B.
    Node level = m_root;
    for (auto folder = above.rbegin(); folder != above.rend(); ++folder) {
        Children(level);
        level = *folder;
    }
    Children(level);
    return IndexOfNode(element.internal_object());
}

QModelIndex BookmarkTreeModel::IndexOfNode(Node node) const
{
    if (node == m_root)
        return RootIndex();
    const auto row = m_rows.find(node);
    // A node has a row only once its level has been listed; until then the index is invalid.
    return row == m_rows.end() ? QModelIndex() : createIndex(row->second, 0, node);
}

const std::vector<BookmarkTreeModel::Node>& BookmarkTreeModel::Children(Node node, Node leaveOut) const
{
    const auto listed = m_children.find(node);
    if (listed != m_children.end())
        return listed->second;
    // References into an unordered_map survive later insertions, so a returned level stays usable
    // while others are listed. It ends when its node is forgotten, or at Reset. The leaveOut
    // argument counts only on this first listing.
    std::vector<Node>& level = m_children[node];
    ListLevel(node, leaveOut, level);
    return level;
}

void BookmarkTreeModel::ListLevel(Node node, Node leaveOut, std::vector<Node>& level) const
{
    level.clear();
    for (pugi::xml_node child = pugi::xml_node(node).first_child(); child; child = child.next_sibling()) {
        if (IsTreeElement(child) && child.internal_object() != leaveOut)
            level.push_back(child.internal_object());
    }
    // The mark may be older than the list: SetSorted on an unlisted level only sets it, and the
    // order is applied here.
    if (m_sorted.contains(node))
        OrderLevel(level);
    RenumberRows(level, 0);
}

void BookmarkTreeModel::OrderLevel(std::vector<Node>& level) const
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Case is ignored, and a stable sort keeps titles that compare equal in document order.
    std::stable_sort(level.begin(), level.end(),
                     [this, &collator](Node a, Node b) { return collator.compare(Text(a), Text(b)) < 0; });
}

void BookmarkTreeModel::RenumberRows(const std::vector<Node>& level, size_t from) const
{
    for (size_t row = from; row < level.size(); ++row)
        m_rows[level[row]] = static_cast<int>(row);
}

void BookmarkTreeModel::ElementInserted(const pugi::xml_node& element)
{
    const Node node = element.internal_object();
    const pugi::xml_node parentElement = element.parent();
    const QModelIndex parentIndex = IndexOf(parentElement);
    // A node that already has a row came in with the listing of its level; a second insertion
    // would show it twice.
    if (!parentIndex.isValid() || !IsTreeElement(element) || m_rows.count(node))
        return;
    const Node parent = parentElement.internal_object();
    // A sorted level shows the archive's order again, so that the new node stands where the
    // file keeps it and the tree never shows an order that the next start does not.
    if (m_sorted.contains(parent)) {
        // The mark goes first because ListLevel reads it to choose the order. Relist leaves the
        // new node out, since its row is only announced further down.
        m_sorted.remove(parent);
        Relist(parentIndex, node);
    }
    // A level listed only now leaves the new node out, so that the view hears of its insertion.
    Children(parent, node);
    std::vector<Node>& level = m_children[parent];
    size_t row = 0;
    // The row follows the nearest tree element before the new one; a title or other child between
    // them is skipped. With title, A, new, B the search finds A at row 0, so the new node gets row
    // 1 and B moves to 2.
    pugi::xml_node before = element.previous_sibling();
    while (before && !IsTreeElement(before))
        before = before.previous_sibling();
    if (before) {
        const auto found = m_rows.find(before.internal_object());
        row = found == m_rows.end() ? level.size() : static_cast<size_t>(found->second) + 1;
    }
    beginInsertRows(parentIndex, static_cast<int>(row), static_cast<int>(row));
    level.insert(level.begin() + static_cast<std::ptrdiff_t>(row), node);
    RenumberRows(level, row);
    endInsertRows();
}

void BookmarkTreeModel::RemoveElement(const pugi::xml_node& element)
{
    const Node node = element.internal_object();
    if (node == m_root)
        return;
    const QModelIndex index = IndexOf(element);
    if (!index.isValid())
        return;
    // IndexOf has just listed the parent's level, so the lookup finds it.
    auto& level = m_children.at(element.parent().internal_object());
    const int row = index.row();
    beginRemoveRows(index.parent(), row, row);
    // Forget erases the entries of this node and those below it, never the parent's list, so the
    // reference level stays valid for the erase that follows.
    Forget(node);
    level.erase(level.begin() + row);
    RenumberRows(level, static_cast<size_t>(row));
    endRemoveRows();
}

void BookmarkTreeModel::Forget(Node node)
{
    // A pile of nodes still to forget rather than a call per level: a file may nest its folders
    // deeper than the stack goes.
    std::vector<Node> pending{node};
    while (!pending.empty()) {
        const Node next = pending.back();
        pending.pop_back();
        const auto listed = m_children.find(next);
        if (listed != m_children.end()) {
            // The children are copied to the pile before their list is erased. Marks must go too:
            // a later element may be allocated at the same address and would inherit them.
            pending.insert(pending.end(), listed->second.begin(), listed->second.end());
            m_children.erase(listed);
        }
        m_rows.erase(next);
        m_expanded.remove(next);
        m_sorted.remove(next);
    }
}

void BookmarkTreeModel::ElementChanged(const pugi::xml_node& element)
{
    const QModelIndex index = IndexOf(element);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

bool BookmarkTreeModel::Marked(const QSet<Node>& marks, const QModelIndex& index)
{
    return index.isValid() && marks.contains(static_cast<Node>(index.internalPointer()));
}

bool BookmarkTreeModel::Mark(QSet<Node>& marks, const QModelIndex& index, bool on)
{
    // Reporting no change for a mark already in the wanted state spares the callers a needless
    // signal or a new listing.
    if (!index.isValid() || Marked(marks, index) == on)
        return false;
    const auto node = static_cast<Node>(index.internalPointer());
    if (on)
        marks.insert(node);
    else
        marks.remove(node);
    return true;
}

bool BookmarkTreeModel::IsExpanded(const QModelIndex& index) const
{
    return Marked(m_expanded, index);
}

void BookmarkTreeModel::SetExpanded(const QModelIndex& index, bool expanded)
{
    if (Mark(m_expanded, index, expanded))
        Q_EMIT dataChanged(index, index, {ImageRole});
}

QStringList BookmarkTreeModel::ExpandedKeys() const
{
    QStringList keys;
    // A QSet has no order, so neither do the keys returned.
    for (Node node : m_expanded)
        keys << (node == m_root ? QString() : Key(node));
    return keys;
}

bool BookmarkTreeModel::IsSorted(const QModelIndex& index) const
{
    return Marked(m_sorted, index);
}

void BookmarkTreeModel::SetSorted(const QModelIndex& index, bool sorted)
{
    if (Mark(m_sorted, index, sorted))
        Relist(index, nullptr);
}

void BookmarkTreeModel::Relist(const QModelIndex& index, Node leaveOut)
{
    const auto node = static_cast<Node>(index.internalPointer());
    const auto listed = m_children.find(node);
    if (listed == m_children.end())
        return;
    Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(index)}, QAbstractItemModel::VerticalSortHint);
    // This rewrites the rows in m_rows, which the loop below then reads to move the persistent
    // indexes.
    ListLevel(node, leaveOut, listed->second);
    const QModelIndexList kept = persistentIndexList();
    for (const QModelIndex& old : kept) {
        const auto child = static_cast<Node>(old.internalPointer());
        // Only direct children of this node changed rows. The root is skipped because m_rows does
        // not know it.
        if (child != m_root && pugi::xml_node(child).parent().internal_object() == node)
            changePersistentIndex(old, createIndex(m_rows.at(child), 0, child));
    }
    Q_EMIT layoutChanged({QPersistentModelIndex(index)}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex BookmarkTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    // The invalid index stands for the place above the root, which has the root as its single row.
    if (!parent.isValid())
        return row == 0 ? RootIndex() : QModelIndex();
    const auto& level = Children(static_cast<Node>(parent.internalPointer()));
    return static_cast<size_t>(row) < level.size() ? createIndex(row, 0, level[static_cast<size_t>(row)])
                                                   : QModelIndex();
}

QModelIndex BookmarkTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const auto node = static_cast<Node>(child.internalPointer());
    if (node == m_root)
        return {};
    return IndexOfNode(pugi::xml_node(node).parent().internal_object());
}

int BookmarkTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_root ? 1 : 0;
    return static_cast<int>(Children(static_cast<Node>(parent.internalPointer())).size());
}

int BookmarkTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool BookmarkTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_root != nullptr;
    const auto node = static_cast<Node>(parent.internalPointer());
    const auto listed = m_children.find(node);
    if (listed != m_children.end())
        return !listed->second.empty();
    // Looks for one tree element without listing the level. A view asks this for rows it merely
    // draws, and listing here would load a further level for each of them.
    for (pugi::xml_node child = pugi::xml_node(node).first_child(); child; child = child.next_sibling()) {
        if (IsTreeElement(child))
            return true;
    }
    return false;
}

QVariant BookmarkTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto node = static_cast<Node>(index.internalPointer());
    const pugi::xml_node element(node);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Text(node);
    case KeyRole:
        return node == m_root ? QString() : Key(node);
    case TagRole:
        return node == m_root ? QString() : Utf8(element.attribute("idinfo").value());
    case ImageRole:
        if (node == m_root)
            return QString::fromLatin1(kImageRoot);
        if (IsFolderName(element.name()))
            return QString::fromLatin1(m_expanded.contains(node) ? kImageOpenFolder : kImageFolder);
        return QString::fromLatin1(ItemImage(element));
    default:
        return {};
    }
}

Qt::ItemFlags BookmarkTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Titles are renamed in place; the view reports the text and the archive writes it.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The root's text comes from m_rootText and not from a title in the document, so it cannot be
    // renamed.
    return index.internalPointer() == m_root ? flags : flags | Qt::ItemIsEditable;
}

QString BookmarkTreeModel::Text(Node node) const
{
    return node == m_root ? m_rootText : ChildText(pugi::xml_node(node), "title");
}

QString BookmarkTreeModel::Key(Node node) const
{
    return u'k' + Utf8(pugi::xml_node(node).attribute("idinfo").value());
}
