#include "media/MediaTreeModel.h"

MediaTreeModel::MediaTreeModel(MediaTree& tree, QObject* parent) : QAbstractItemModel(parent), m_tree(tree)
{
    m_tree.SetObserver(this);
}

MediaTreeModel::~MediaTreeModel()
{
    m_tree.SetObserver(nullptr);
}

QModelIndex MediaTreeModel::IndexOf(int node) const
{
    if (node <= MediaTree::kRoot || node >= m_tree.Size() || m_tree.Parent(node) < 0)
        return {};
    return createIndex(m_tree.Row(node), 0, quintptr(node));
}

int MediaTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? int(index.internalId()) : MediaTree::kRoot;
}

QModelIndex MediaTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const std::vector<int>& children = m_tree.Children(NodeOf(parent));
    if (column != 0 || row < 0 || size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, quintptr(children[size_t(row)]));
}

QModelIndex MediaTreeModel::parent(const QModelIndex& child) const
{
    return child.isValid() ? IndexOf(m_tree.Parent(NodeOf(child))) : QModelIndex();
}

int MediaTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(m_tree.Children(NodeOf(parent)).size());
}

int MediaTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool MediaTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant MediaTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return m_tree.Text(node);
    case TagRole:
        return m_tree.Tag(node);
    case ImageRole:
        return m_tree.Image(node);
    case NodeRole:
        return node;
    default:
        return {};
    }
}

void MediaTreeModel::BeforeInsert(int parent, int row)
{
    beginInsertRows(IndexOf(parent), row, row);
}

void MediaTreeModel::AfterInsert()
{
    endInsertRows();
}

void MediaTreeModel::BeforeRemoveChildren(int node)
{
    beginRemoveRows(IndexOf(node), 0, int(m_tree.Children(node).size()) - 1);
}

void MediaTreeModel::AfterRemoveChildren()
{
    endRemoveRows();
}

void MediaTreeModel::BeforeReorder()
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_reordered = persistentIndexList();
}

void MediaTreeModel::AfterReorder()
{
    // A node keeps its id, only its row may change.
    QModelIndexList moved;
    moved.reserve(m_reordered.size());
    for (const QModelIndex& index : std::as_const(m_reordered))
        moved.append(createIndex(m_tree.Row(NodeOf(index)), index.column(), index.internalId()));
    changePersistentIndexList(m_reordered, moved);
    m_reordered.clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MediaTreeModel::BeforeReset()
{
    beginResetModel();
}

void MediaTreeModel::AfterReset()
{
    endResetModel();
}

void MediaTreeModel::Changed(int node)
{
    const QModelIndex changed = IndexOf(node);
    if (changed.isValid())
        Q_EMIT dataChanged(changed, changed);
}
