/*
 * Runs the export commands for the archive, a folder or a media library node: asks for the target
 * file, calls a writer for the format and then opens the result if wanted. Titles, filters and the
 * hourglass rule come from one table, looked up by format. Run serves every format but RSS and
 * gets the actual writing as a callable; RunRss puts the channel dialog between the file's choice
 * and the writing, and exchanges values with it through the handover object. The archive and
 * folder writers pass their result through Written, which shows an error, so the runners just stop
 * on false.
 */
#include "bookmarks/exchange/ExportCommands.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/BookmarkLineExport.h"
#include "bookmarks/exchange/BookmarkXmlExport.h"
#include "bookmarks/exchange/ExportSource.h"
#include "bookmarks/exchange/frmRSSHeader.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/Services.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

using AppInit::UIText;
using ExportCommandsFormat = BookmarkExchange::ExportFormat;

namespace {

// Formats can share a filter: Html serves Html and Netscape, Xml serves Xml and Rss. BookmarkFile
// has the same *.xml pattern as Xml but a label of its own.
enum class ExportFilter
{
    Text,
    Html,
    Xml,
    Playlist,
    BookmarkFile,
};

// One row per format: the save dialog's title for the archive and for a folder (0 when that
// scope has no such export), its filter, and whether the hourglass goes before the closing
// question (the pages and listings) or after it.
struct ExportFormatRow
{
    ExportCommandsFormat format;
    int archiveTitle;
    int folderTitle;
    ExportFilter filter;
    bool pointerBackBeforeQuestion;
};

// The numbers are text ids for UIText. The Text row has to stay first, as RowOf falls back on it.
// A new format needs a row here and a case in the writers of ExportArchive and ExportFolder.
constexpr ExportFormatRow kExportFormats[] = {
    {ExportCommandsFormat::Text, 1004, 1008, ExportFilter::Text, true},
    {ExportCommandsFormat::Html, 1003, 1007, ExportFilter::Html, true},
    {ExportCommandsFormat::Xml, 1052, 1053, ExportFilter::Xml, false},
    {ExportCommandsFormat::Rss, 1057, 1058, ExportFilter::Xml, false},
    {ExportCommandsFormat::Netscape, 1002, 1006, ExportFilter::Html, true},
    {ExportCommandsFormat::MediaPlaylist, 0, 1073, ExportFilter::Playlist, false},
    {ExportCommandsFormat::BookmarkFile, 1088, 1183, ExportFilter::BookmarkFile, false},
};

// The title of the save dialog of a media library node's playlist.
constexpr int kMediaNodeTitle = 1192;

// A format without a row is treated as Text, with that row's titles and *.txt filter, so callers
// get a valid reference in any case.
const ExportFormatRow& RowOf(ExportCommandsFormat format)
{
    for (const ExportFormatRow& row : kExportFormats) {
        if (row.format == format)
            return row;
    }
    return kExportFormats[0];
}

// The panel's hourglass for as long as the export writes; gone with the panel when that goes.
class ExportPointer
{
public:
    // A null owner is accepted; the object then does nothing.
    explicit ExportPointer(QWidget* owner) : m_owner(owner)
    {
        if (m_owner)
            m_owner->setCursor(Qt::WaitCursor);
    }
    ~ExportPointer() { Release(); }
    // A copy would take the hourglass away at its own end, while the export still runs.
    ExportPointer(const ExportPointer&) = delete;
    ExportPointer& operator=(const ExportPointer&) = delete;

    // May be called early, with the destructor calling it again: clearing m_owner turns the second
    // call into nothing, so a cursor set on the panel in between is left alone.
    void Release()
    {
        if (m_owner)
            m_owner->unsetCursor();
        m_owner = nullptr;
    }

private:
    // Becomes null by itself when the panel is deleted, which can happen while a dialog runs its
    // own event loop.
    QPointer<QWidget> m_owner;
};

} // namespace

// Both are kept as references and must outlive this object. The media service is fetched from
// m_services only when a file is to be opened.
ExportCommands::ExportCommands(MainWindowLink& mainWindow, const Services& services)
    : m_mainWindow(mainWindow), m_services(services)
{}

// Gives 0 where the scope has no such export, which ExportArchive checks before going on. In the
// folder column every format has a title.
int ExportCommands::DialogTitleOf(bool folder, ExportCommandsFormat format)
{
    const ExportFormatRow& row = RowOf(format);
    return folder ? row.folderTitle : row.archiveTitle;
}

// Builds "label (patterns)|patterns" from the row's filter: Rss leads to Xml and so to text 1054
// followed by " (*.xml)|*.xml".
QString ExportCommands::FilterOf(ExportCommandsFormat format)
{
    switch (RowOf(format).filter) {
    case ExportFilter::Text:
        return UIText(1010) + QStringLiteral(" (*.txt)|*.txt");
    case ExportFilter::Html:
        return UIText(1009) + QStringLiteral(" (*.htm;*.html)|*.htm;*.html");
    case ExportFilter::Xml:
        return UIText(1054) + QStringLiteral(" (*.xml)|*.xml");
    case ExportFilter::Playlist:
        return UIText(1072) + QStringLiteral(" (*.wpl)|*.wpl");
    case ExportFilter::BookmarkFile:
        return UIText(1086) + QStringLiteral(" (*.xml)|*.xml");
    }
    return {};
}

// Only a playlist with a current media node leaves the documents folder. A node path that begins
// with text 1187 starts in the pictures folder, any other in the music folder.
QString ExportCommands::StartFolderOf(ExportCommandsFormat format,
                                      const std::optional<MediaLibraryNode>& currentMediaNode)
{
    const AppInit::ModuleState& state = AppInit::State();
    if (format != ExportCommandsFormat::MediaPlaylist || !currentMediaNode)
        return state.sDocumentsFolder;
    return currentMediaNode->fullPath.startsWith(UIText(1187)) ? state.sPicturesFolder : state.sMusicFolder;
}

void ExportCommands::ExportArchive(QWidget* owner, CBookmarkArchiv& archive, ExportCommandsFormat format,
                                   RssChannelHandover& rss)
{
    const int title = DialogTitleOf(false, format);
    // Ends a playlist of the whole archive here, before a dialog opens: its archive title is 0.
    if (title == 0)
        return;
    if (format == ExportCommandsFormat::Rss) {
        // The empty string is a valid start title, as the archive has no folder name to propose;
        // std::nullopt would be reported as a vanished folder.
        RunRss(
            owner, title, rss, [] { return std::optional<QString>(QString()); },
            [owner, &archive](const QString& file, const BookmarkExport::RssChannel& channel) {
                return Written(owner, BookmarkExport::WriteArchiveRss(file, archive, channel));
            });
        return;
    }
    // The archive is captured by reference, which holds because Run calls the writer before it
    // returns.
    const auto writer = [owner, &archive, format](const QString& file) {
        switch (format) {
        case ExportCommandsFormat::Text:
            return Written(owner, BookmarkExport::WriteArchiveText(file, archive));
        case ExportCommandsFormat::Html:
            return Written(owner, BookmarkExport::WriteArchiveHtml(file, archive));
        case ExportCommandsFormat::Xml:
            return Written(owner, BookmarkExport::WriteArchiveXml(file, archive));
        case ExportCommandsFormat::Netscape:
            return Written(owner, archive.WriteNetscapeHtml(file));
        case ExportCommandsFormat::BookmarkFile:
            return Written(owner, archive.SaveBookArchivToFile(file));
        // Rss and MediaPlaylist have already returned above; false ends the run without a
        // question.
        default:
            return false;
        }
    };
    Run(owner, title, format, StartFolderOf(format, std::nullopt), writer);
}

void ExportCommands::ExportFolder(QWidget* owner, CBookmarkArchiv& archive, const QString& folderTag,
                                  ExportCommandsFormat format, RssChannelHandover& rss,
                                  const std::optional<MediaLibraryNode>& currentMediaNode)
{
    if (format == ExportCommandsFormat::Rss) {
        // Called by RunRss after the file is chosen, so the proposed title is the folder's name at
        // that moment.
        const auto folderTitle = [&archive, folderTag]() -> std::optional<QString> {
            const pugi::xml_node folder = archive.GetXmlFolderNode(folderTag);
            return folder ? std::optional(BookmarkExport::FolderName(folder)) : std::nullopt;
        };
        RunRss(owner, DialogTitleOf(true, format), rss, folderTitle,
               [owner, &archive, folderTag](const QString& file, const BookmarkExport::RssChannel& channel) {
                   // Looked up a second time because the channel dialog was open in between; a
                   // node kept from the title's lookup might no longer exist in the archive.
                   const pugi::xml_node folder = archive.GetXmlFolderNode(folderTag);
                   if (!folder)
                       return Written(owner, FolderGone(file));
                   return Written(owner, BookmarkExport::WriteFolderRss(file, folder, channel));
               });
        return;
    }
    // The folder is looked up once the file is chosen, as the archive stands then.
    const auto writer = [owner, &archive, folderTag, format](const QString& file) {
        const pugi::xml_node folder = archive.GetXmlFolderNode(folderTag);
        if (!folder)
            return Written(owner, FolderGone(file));
        switch (format) {
        case ExportCommandsFormat::Text:
            return Written(owner, BookmarkExport::WriteFolderText(file, folder));
        case ExportCommandsFormat::Html:
            return Written(owner, BookmarkExport::WriteFolderHtml(file, folder));
        case ExportCommandsFormat::Xml:
            return Written(owner, BookmarkExport::WriteFolderXml(file, folder));
        case ExportCommandsFormat::Netscape:
            return Written(owner, archive.WriteNetscapeHtml(file, folder));
        case ExportCommandsFormat::MediaPlaylist:
            return Written(owner,
                           BookmarkExport::WriteFolderWpl(file, folder, BookmarkExport::FolderName(folder)));
        case ExportCommandsFormat::BookmarkFile:
            return Written(owner, CBookmarkArchiv::CreateBookmarkFileFromNode(folder, file));
        // Rss, the one format without a case here, has returned through RunRss above.
        default:
            return false;
        }
    };
    Run(owner, DialogTitleOf(true, format), format, StartFolderOf(format, currentMediaNode), writer);
}

void ExportCommands::ExportMediaNode(QWidget* owner, const MediaLibraryNode& node)
{
    // A node without children gives no playlist: not even the dialog opens.
    if (!node.hasChild || !node.writePlaylist)
        return;
    // The node's own function serves as the writer, so its return value decides whether the
    // closing question appears. Only this call proposes a file name.
    Run(owner, kMediaNodeTitle, ExportCommandsFormat::MediaPlaylist,
        StartFolderOf(ExportCommandsFormat::MediaPlaylist, node), node.writePlaylist,
        MediaNodeFileName(node.caption));
}

// Slashes are replaced because the name is appended to a folder path and would otherwise point
// into a subfolder: " Jazz/Blues " gives "Jazz-Blues.wpl". An empty caption gives an empty name
// rather than a bare ".wpl".
QString ExportCommands::MediaNodeFileName(const QString& caption)
{
    QString name = caption.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name.isEmpty() ? QString() : name + QStringLiteral(".wpl");
}

void ExportCommands::AskOpenExportedFile(QWidget* owner, const QString& sFile)
{
    // Lives until the method returns, so it covers the opening of the file as well as the
    // question.
    const AppInit::ExternalInputLock lock;
    if (ShowMessage(owner, QMessageBox::Information, UIText(1113), UIText(1040) + sFile + UIText(1041),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    MediaWindows& media = m_services.media();
    // What the media window can play, such as a new playlist, is opened there after the current
    // playback was told to pause; everything else goes to the main window.
    if (media.IsWMPUrlWithOptions(sFile, false, false)) {
        media.PauseMediaPlaying(false);
        media.OpenWMPWindowWithOptions(sFile, false, true);
        return;
    }
    m_mainWindow.Do(QStringLiteral("frmTools.AskOpenExportedFile()"),
                    [&sFile](MainWindow& w) { w.VisitUrl(sFile, true, true); });
}

// An empty result means that no file was chosen, and both runners then end without a message. With
// an empty name the proposed path ends in a slash and gives only the folder.
QString ExportCommands::AskTargetFile(QWidget* owner, int titleId, const QString& filter,
                                      const QString& folder, const QString& name)
{
    const AppInit::ExternalInputLock lock;
    return ShowSaveFile(owner, UIText(titleId), folder + QLatin1Char('/') + name, filter,
                        Dialogs::Overwrite::Silently);
}

void ExportCommands::Run(QWidget* owner, int titleId, ExportCommandsFormat format, const QString& folder,
                         const Writer& writer, const QString& name)
{
    const QString file = AskTargetFile(owner, titleId, FilterOf(format), folder, name);
    if (file.isEmpty())
        return;
    // Set only once the save dialog has closed, and taken back by the destructor on every return.
    ExportPointer pointer(owner);
    if (!writer(file))
        return;
    // A text listing gets its normal pointer back before the question; an XML export keeps the
    // hourglass until the question is answered and the file is opened.
    if (RowOf(format).pointerBackBeforeQuestion)
        pointer.Release();
    AskOpenExportedFile(owner, file);
}

// Has no closing question: what happens to the written file is taken from rssnOpen in the
// handover.
void ExportCommands::RunRss(QWidget* owner, int titleId, RssChannelHandover& rss,
                            const std::function<std::optional<QString>()>& startTitle,
                            const RssWriter& writer)
{
    const QString file = AskTargetFile(owner, titleId, FilterOf(ExportCommandsFormat::Rss),
                                       StartFolderOf(ExportCommandsFormat::Rss, {}));
    if (file.isEmpty())
        return;
    // The hourglass stays over the panel while the channel dialog is open.
    ExportPointer pointer(owner);
    // Asked after the save dialog, as the folder may have left the archive while that was open.
    const std::optional<QString> title = startTitle();
    if (!title) {
        // Called for its message only; the result is an error in any case.
        Written(owner, FolderGone(file));
        return;
    }
    // The handover belongs to the caller and may still hold an earlier export's values, so each
    // text field is set or cleared before the dialog reads it.
    rss.rssTitle = *title;
    rss.rssLink.clear();
    rss.rssDescr.clear();
    rss.rssImgTitle.clear();
    rss.rssImgUrl.clear();
    rss.rssImgLink.clear();
    // Proposes 2, which visits the file in the main window; 1 opens it as a feed, and other values
    // open nothing.
    rss.rssnOpen = 2;
    rss.rssFilename = file;
    {
        // Deleted here, or with the panel should that go first.
        QPointer<frmRSSHeader> header = new frmRSSHeader(rss, owner);
        ModalDialog::RunModal(*header);
        delete header;
    }
    if (!rss.rssbCreate)
        return;
    // Filled by position, and RssChannel has the image's address before its title. All fields are
    // strings, so a swapped pair would still compile.
    const BookmarkExport::RssChannel channel{rss.rssTitle,  rss.rssLink,     rss.rssDescr,
                                             rss.rssImgUrl, rss.rssImgTitle, rss.rssImgLink};
    // Takes the name from the handover and not from file, so a name changed in the dialog counts.
    if (!writer(rss.rssFilename, channel))
        return;
    const QString written = rss.rssFilename;
    if (rss.rssnOpen == 1)
        m_mainWindow.Do(QStringLiteral("frmTools.ExportRss()"),
                        [&written](MainWindow& w) { w.OpenXmlFeedBkm(written); });
    else if (rss.rssnOpen == 2)
        m_mainWindow.Do(QStringLiteral("frmTools.ExportRss()"),
                        [&written](MainWindow& w) { w.VisitUrl(written, true, true); });
}

// Only builds the failure, without touching the file; the path is shown with the platform's own
// separators.
ExportResult ExportCommands::FolderGone(const QString& sFile)
{
    return {
        QStringLiteral("The folder to export is no longer in the bookmark archive: nothing was written to "
                       "\"%1\".")
            .arg(QDir::toNativeSeparators(sFile))};
}

// The one place where an export's error is shown. It needs no ExportCommands object, so the
// writers can call it without capturing this.
bool ExportCommands::Written(QWidget* owner, const ExportResult& result)
{
    if (result.ok())
        return true;
    ShowMessage(owner, QMessageBox::Warning, UIText(1113), result.error);
    return false;
}
