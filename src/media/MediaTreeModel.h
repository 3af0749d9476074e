#pragma once

#include "media/MediaTree.h"

#include <QAbstractItemModel>

// A MediaTree as the item model of one tree view: one column, a node's text as its display
// text, its tag, image position and id under the roles below. The model follows every change
// of the tree (added nodes, removed children, sorted levels, new texts), so the code that fills
// the tree needs no model calls. One model per tree; the tree must outlive it.
class MediaTreeModel : public QAbstractItemModel, private MediaTree::Observer
{
    Q_OBJECT

public:
    enum Role
    {
        TagRole = Qt::UserRole + 1,
        ImageRole,
        NodeRole,
    };

    explicit MediaTreeModel(MediaTree& tree, QObject* parent = nullptr);
    ~MediaTreeModel() override;

    MediaTree& Tree() { return m_tree; }
    // The index of a node; invalid for the invisible root.
    QModelIndex IndexOf(int node) const;
    // The node of an index; the invisible root for an invalid one.
    int NodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void BeforeInsert(int parent, int row) override;
    void AfterInsert() override;
    void BeforeRemoveChildren(int node) override;
    void AfterRemoveChildren() override;
    void BeforeReorder() override;
    void AfterReorder() override;
    void BeforeReset() override;
    void AfterReset() override;
    void Changed(int node) override;

    MediaTree& m_tree;
    QModelIndexList m_reordered;
};
