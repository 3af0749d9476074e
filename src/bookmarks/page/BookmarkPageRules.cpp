/*
 * Pure decision functions: each turns an image key, titles, counts or flags into a name or an enum
 * value, and keeps nothing between calls. The kind from KindOfImage is the input of InsertFolderOf
 * and SortLevelOf, so an image key not listed there also changes where insertions and sorts go.
 */
#include "bookmarks/page/BookmarkPageRules.h"

#include "bookmarks/ArchiveXml.h"

#include <Qt>

namespace BookmarkPageRules {

NodeKind KindOfImage(const QString& image)
{
    using namespace ArchiveXml;
    if (image.isEmpty())
        return NodeKind::None;
    if (image == QLatin1String(kImageRoot))
        return NodeKind::Root;
    if (image == QLatin1String(kImageFolder) || image == QLatin1String(kImageOpenFolder))
        return NodeKind::Folder;
    if (image == QLatin1String(kImagePage) || image == QLatin1String(kImageFeed) ||
        image == QLatin1String(kImageMedia))
        return NodeKind::Bookmark;
    return NodeKind::Other;
}

QString NewFolderName(const QString& base, const QStringList& folderTitles)
{
    QString candidate = base;
    // Counting restarts at 1 on each call, so gaps are filled: with "New Folder" and "New Folder
    // (2)" taken, the result is "New Folder (1)".
    for (int counter = 1; folderTitles.contains(candidate, Qt::CaseSensitive); ++counter)
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(counter);
    return candidate;
}

FolderDeletion DecideFolderDeletion(int directEntries, bool isStartFolder, bool isQuickFolder)
{
    // Tested first, so 0 entries give RemoveAtOnce even when isStartFolder or isQuickFolder is
    // true.
    if (directEntries == 0)
        return FolderDeletion::RemoveAtOnce;
    if (isStartFolder)
        return FolderDeletion::RefusedStart;
    if (isQuickFolder)
        return FolderDeletion::RefusedQuick;
    return FolderDeletion::Ask;
}

InsertFolder InsertFolderOf(NodeKind kind)
{
    switch (kind) {
    case NodeKind::None:
        return InsertFolder::None;
    case NodeKind::Bookmark:
        return InsertFolder::Parent;
    case NodeKind::Folder:
    case NodeKind::Root:
        return InsertFolder::Node;
    case NodeKind::Other:
        break;
    }
    return InsertFolder::TreeRoot;
}

SortLevel SortLevelOf(SortCommand command, NodeKind kind)
{
    switch (kind) {
    case NodeKind::None:
        return command == SortCommand::Bookmarks ? SortLevel::TopLevel : SortLevel::Nothing;
    case NodeKind::Root:
        return command == SortCommand::BookmarkParent ? SortLevel::Nothing : SortLevel::TopLevel;
    case NodeKind::Folder:
        // Only BookmarkParent goes down into the folder; the other two commands order the level
        // the folder itself stands in.
        return command == SortCommand::BookmarkParent ? SortLevel::Children : SortLevel::Siblings;
    case NodeKind::Bookmark:
    case NodeKind::Other:
        break;
    }
    // A bookmark gets Siblings for every command; Other differs only in getting Nothing for
    // BookmarkParent.
    return kind == NodeKind::Other && command == SortCommand::BookmarkParent ? SortLevel::Nothing
                                                                             : SortLevel::Siblings;
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace BookmarkPageRules
