#pragma once

#include "bookmarks/BookmarkTreeModel.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QString>
#include <pugixml.hpp>

class CBookmarkArchiv;

// The bookmark tree the archive builds and edits: its model, the selected node, lookups by key
// and the requests a view follows (expand, collapse, scroll to). It holds no widget; the
// bookmark page shows the model in a tree view and connects the requests.
class BookmarkTree : public QObject
{
    Q_OBJECT

public:
    explicit BookmarkTree(const QString& rootText, QObject* parent = nullptr);

    BookmarkTreeModel& Model() { return m_model; }
    QItemSelectionModel& Selection() { return m_selection; }

    // Shows the archive's document from its root; nothing is selected or expanded.
    void Reset(const CBookmarkArchiv& archive);

    QModelIndex Root() const { return m_model.RootIndex(); }
    // The node with the key ("k" + id), or an invalid index.
    QModelIndex Nodes(const QString& key) const;
    QModelIndex SelectedItem() const { return m_selection.currentIndex(); }
    void Select(const QModelIndex& node);

    QString Key(const QModelIndex& node) const { return node.data(BookmarkTreeModel::KeyRole).toString(); }
    QString Tag(const QModelIndex& node) const { return node.data(BookmarkTreeModel::TagRole).toString(); }
    QString Image(const QModelIndex& node) const
    {
        return node.data(BookmarkTreeModel::ImageRole).toString();
    }
    QString Text(const QModelIndex& node) const { return node.data(Qt::DisplayRole).toString(); }

    // Expands or collapses the node (a folder then shows "OpenDir" or "Dir").
    void Expand(const QModelIndex& node, bool expanded = true);
    // Expands the node's ancestors and asks the view to scroll to it.
    void EnsureVisible(const QModelIndex& node);
    // Whether the node's children are shown sorted by their text.
    void SetSorted(const QModelIndex& node, bool sorted) { m_model.SetSorted(node, sorted); }
    bool Sorted(const QModelIndex& node) const { return m_model.IsSorted(node); }

    // What the archive tells after changing the document.
    QModelIndex AddNode(const pugi::xml_node& element);
    void RemoveNode(const pugi::xml_node& element) { m_model.RemoveElement(element); }
    void NodeChanged(const pugi::xml_node& element) { m_model.ElementChanged(element); }

Q_SIGNALS:
    void expandRequested(const QModelIndex& node);
    void collapseRequested(const QModelIndex& node);
    void scrollToRequested(const QModelIndex& node);

private:
    BookmarkTreeModel m_model;
    QItemSelectionModel m_selection;
    const CBookmarkArchiv* m_archive = nullptr;
};
