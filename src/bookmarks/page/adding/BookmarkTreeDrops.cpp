#include "bookmarks/page/adding/BookmarkTreeDrops.h"

#include "app/ErrorLog.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/page/adding/BookmarkAddingTarget.h"
#include "bookmarks/page/adding/BookmarkDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTreeView>

namespace {

bool carriesBookmarks(const QMimeData* data)
{
    return data && (data->hasText() || data->hasUrls() || data->hasFormat(QStringLiteral("text/x-moz-url")));
}

} // namespace

BookmarkTreeDrops::BookmarkTreeDrops(QTreeView& view, BookmarkAddingTarget& target)
    : QObject(&view), m_view(view), m_viewport(view.viewport()), m_target(target)
{
    view.setAcceptDrops(true);
    view.viewport()->setAcceptDrops(true);
    view.viewport()->installEventFilter(this);
}

bool BookmarkTreeDrops::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by the pointer taken at the start: the viewport still reports events while the
    // view around it is being destroyed, when the view must not be asked for anything.
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->source() == &m_view || drag->source() == m_view.viewport())
            return false;
        if (!carriesBookmarks(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        TreeView1_OLEDragOver(drag->position().toPoint());
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        m_dropHighlight = QPersistentModelIndex();
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == &m_view || drop->source() == m_view.viewport())
            return false;
        if (carriesBookmarks(drop->mimeData()))
            TreeView1_OLEDragDrop(*drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void BookmarkTreeDrops::TreeView1_OLEDragOver(const QPoint& position)
{
    const QModelIndex node = m_view.indexAt(position);
    m_dropHighlight = node;
    if (node.isValid())
        m_target.Tree().Select(node);
}

void BookmarkTreeDrops::TreeView1_OLEDragDrop(const QMimeData& data)
{
    AppInit::RunLogged(QStringLiteral("TreeView1_OLEDragDrop()"), [&] {
        BookmarkTree& tree = m_target.Tree();
        const QModelIndex selected = tree.SelectedItem();
        const QString image = tree.Image(selected);
        if (selected.isValid() && image != QLatin1String("Archiv")) {
            const bool binto = image == QLatin1String("Dir") || image == QLatin1String("OpenDir");
            const DroppedBookmarks dropped = BookmarkDrops::BookmarksOf(TreeDropData::Read(data));
            if (dropped.isFileBatch)
                AddDroppedFiles(dropped.bookmarks, binto);
            else if (!dropped.bookmarks.isEmpty())
                m_target.AddBkmToArchive(dropped.bookmarks.first(), binto, false);
        }
    });
    m_dropHighlight = QPersistentModelIndex();
}

void BookmarkTreeDrops::AddDroppedFiles(const QList<Bookmark>& files, bool binto)
{
    for (const Bookmark& file : files) {
        m_target.AddBkmToArchive(file, binto, true);
        m_target.RepaintTree();
    }
    m_target.SaveArchive();
}
