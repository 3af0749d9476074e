#pragma once

#include "bookmarks/Bookmark.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

class BookmarkAddingTarget;
class QMimeData;
class QPoint;
class QTreeView;

// The bookmark tree as a drop target for what comes from outside it: files, text and links.
// While something is dragged over the tree, the node under the pointer is the drop highlight
// and the selected node; the drop adds after that bookmark or into that folder, never onto
// the archive root. Drags that start in the tree itself are left to the tree.
class BookmarkTreeDrops : public QObject
{
    Q_OBJECT

public:
    BookmarkTreeDrops(QTreeView& view, BookmarkAddingTarget& target);

    void TreeView1_OLEDragOver(const QPoint& position);
    void TreeView1_OLEDragDrop(const QMimeData& data);
    // Adds each dropped file in order without a save, repainting the tree after each, then
    // writes the archive once.
    void AddDroppedFiles(const QList<Bookmark>& files, bool binto);

    // The node last under the pointer during a drag; invalid outside one.
    QModelIndex DropHighlight() const { return m_dropHighlight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView& m_view;
    const QObject* m_viewport;
    BookmarkAddingTarget& m_target;
    QPersistentModelIndex m_dropHighlight;
};
