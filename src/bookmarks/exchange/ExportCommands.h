#pragma once

#include "bookmarks/ExportFile.h"
#include "bookmarks/exchange/BookmarkXmlExport.h"
#include "ui/services/BookmarkExchange.h"

#include <QString>

#include <functional>
#include <optional>

class MainWindowLink;
class Services;

// The tool panel's export commands: each asks for the target file in a save dialog (its own
// title and filter, no name proposed, an existing file replaced without a question, outside
// input refused meanwhile), writes the archive, a folder or a media library node in its
// format with the panel's hourglass, then offers to open the written file. An RSS export asks
// for the channel head in frmRSSHeader instead and opens the file as that dialog says. A
// writer that fails shows why, and nothing follows.
class ExportCommands
{
public:
    using ExportFormat = BookmarkExchange::ExportFormat;

    // The services are read at each call: a test may swap the media windows meanwhile.
    ExportCommands(MainWindowLink& mainWindow, const Services& services);

    void ExportArchive(QWidget* owner, CBookmarkArchiv& archive, ExportFormat format,
                       RssChannelHandover& rss);
    void ExportFolder(QWidget* owner, CBookmarkArchiv& archive, const QString& folderTag, ExportFormat format,
                      RssChannelHandover& rss, const std::optional<MediaLibraryNode>& currentMediaNode);
    void ExportMediaNode(QWidget* owner, const MediaLibraryNode& node);

    // The closing question, "Successfully exported into '<file>' Open this File ?". Yes opens
    // a playlist or sound in a media window that plays (the others paused first), any other
    // file in a browser window with both bars.
    void AskOpenExportedFile(QWidget* owner, const QString& sFile);

    // The save dialog's title (a UI text id) of an archive or folder export; 0 for a format
    // that scope has not.
    static int DialogTitleOf(bool folder, ExportFormat format);
    // The save dialog's filter of a format, in the common dialog's form.
    static QString FilterOf(ExportFormat format);
    // Where the save dialog starts: Documents; for a playlist while a media library node is
    // current, Pictures when the node lies under "Pictures", else Music.
    static QString StartFolderOf(ExportFormat format,
                                 const std::optional<MediaLibraryNode>& currentMediaNode);
    // The file name a media group's playlist export proposes: the group's caption, a path
    // separator in it made a dash, with the playlist's extension; "" for an empty caption.
    static QString MediaNodeFileName(const QString& caption);

private:
    // Writes the chosen file; false when nothing was written, after saying why.
    using Writer = std::function<bool(const QString& file)>;

    // The save dialog in the folder, proposing the name when one is given; "" when cancelled.
    // Outside input is refused while it is open.
    static QString AskTargetFile(QWidget* owner, int titleId, const QString& filter, const QString& folder,
                                 const QString& name = {});
    // Asks for the file, writes it under the hourglass and, when written, asks the closing
    // question; the hourglass goes before the question or after it.
    void Run(QWidget* owner, int titleId, ExportFormat format, const QString& folder, const Writer& writer,
             const QString& name = {});
    // Writes the RSS file with the channel head the dialog left; false as Writer.
    using RssWriter = std::function<bool(const QString& file, const BookmarkExport::RssChannel& channel)>;
    // Asks for the file, then, under the hourglass, for the channel head starting from the title;
    // once confirmed writes the file and opens it as the dialog says. The title is asked for
    // after the file: none when the folder went meanwhile, which ends the export with a word.
    void RunRss(QWidget* owner, int titleId, RssChannelHandover& rss,
                const std::function<std::optional<QString>()>& startTitle, const RssWriter& writer);
    // Why a folder export wrote nothing: the folder left the archive while the file was chosen.
    static ExportResult FolderGone(const QString& sFile);
    // A writer's failure in a message box; true when it wrote.
    static bool Written(QWidget* owner, const ExportResult& result);

    MainWindowLink& m_mainWindow;
    const Services& m_services;
};
