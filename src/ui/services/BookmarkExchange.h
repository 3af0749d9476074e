#pragma once

#include "ui/services/JobProgress.h"
#include "ui/services/MediaLibraryNode.h"
#include "ui/services/RssChannelHandover.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BookmarkTree;
class QObject;
class CBookmarkArchiv;
class QModelIndex;
class QWidget;
struct ImportResult; // bookmarks/ArchiveLoadHost.h

// Bookmark import and export: the files of other browsers and of this program read into the
// bookmark archive, and the archive written out in their formats.
class BookmarkExchange
{
public:
    virtual ~BookmarkExchange() = default;

    // Asks over owner for the user's Favorites folder and writes a new archive file from it in
    // place of the archive's file (the archive's own document is left alone; the caller
    // reloads). Cancelled when no folder was chosen; a failure says why.
    virtual ImportResult ImportFavorites(QWidget* owner, CBookmarkArchiv& archive) = 0;
    // Writes a new archive file from the bookmark lists of a bookmark HTML page, read as a
    // document and never run. Why nothing was written (the page gave no folder or bookmark,
    // could not be read, ...), or "".
    virtual QString ImportBookmarkPage(CBookmarkArchiv& archive, const QString& pagePath) = 0;

    // The formats the archive or one folder is exported to.
    enum class ExportFormat
    {
        Text,
        Html,
        Xml,
        Rss,
        Netscape,
        MediaPlaylist, // a folder only
        BookmarkFile,
    };
    // Asks for the target file over owner and writes the whole archive, or the folder with the
    // id, in the format; nothing when the user cancels. Then it offers to open the file, or for
    // RSS asks for the channel head first (through rss, the panel's hand-over) and opens the
    // file as the channel dialog says. A playlist export starts in the folder of the tool
    // panel's current media library node when there is one.
    virtual void ExportArchive(QWidget* owner, CBookmarkArchiv& archive, ExportFormat format,
                               RssChannelHandover& rss) = 0;
    virtual void ExportFolder(QWidget* owner, CBookmarkArchiv& archive, const QString& folderTag,
                              ExportFormat format, RssChannelHandover& rss,
                              const std::optional<MediaLibraryNode>& currentMediaNode) = 0;
    // The media library node as a playlist, asked for over owner; nothing for a node without
    // child nodes.
    virtual void ExportMediaNode(QWidget* owner, const MediaLibraryNode& node) = 0;

    // The progress window of the media library's add-folder command (caption "Add Folder"),
    // its bar from 0 to maximum at value, shown modeless over owner until the returned handle
    // goes; none when it cannot be shown.
    virtual std::unique_ptr<JobProgress> ShowAddFolderProgress(QWidget* owner, int maximum, int value) = 0;

    // What a bookmark file import brings in.
    enum class ImportKind
    {
        NetscapeFile,          // a bookmark HTML page into the archive
        BookmarkFileToArchive, // an archive file that replaces the archive
        BookmarkFileToFolder,  // an archive file into the folder node
    };
    // Asks for the file over owner and imports it, the tree following the archive (folder is
    // the folder node a merge goes into). An import that goes on after the call returned (a
    // bookmark HTML file, read on another thread) tells the receivers of WhenArchiveReplaced.
    virtual void ImportBookmarks(QWidget* owner, CBookmarkArchiv& archive, BookmarkTree& tree,
                                 ImportKind kind, const QModelIndex& folder) = 0;
    // The way back of such an import: once it has replaced the archive file, rebuild is called
    // on the user-interface thread for as long as receiver lives.
    virtual void WhenArchiveReplaced(QObject* receiver, std::function<void()> rebuild) = 0;
};
