#include "bookmarks/exchange/BookmarkFileExchange.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveLoadHost.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/FollowedNode.h"
#include "bookmarks/ImportFailure.h"
#include "bookmarks/exchange/ArchiveFileImport.h"
#include "bookmarks/exchange/FavoritesImport.h"
#include "bookmarks/exchange/NetscapeBookmarkFile.h"
#include "bookmarks/exchange/frmProgress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <utility>

using AppInit::UIText;

namespace {

// The new archive is written beside the archive file, so that it takes its place in one step.
// The progress bar moves in at most this many steps, so that a large file does not flood the
// user-interface thread with updates.
constexpr int kProgressSteps = 500;

// "Bookmarks import failure !" and why.
void ShowImportFailure(QWidget* owner, const QString& reason)
{
    const AppInit::ExternalInputLock lock;
    ShowMessage(owner, QMessageBox::Information, UIText(1113), ImportFailureText(reason));
}

// After an import replaced the archive: where the archive it replaced was kept, so that the
// user can take it back (command 242 offers the file). Nothing is said when there was no
// archive to replace, as on the first run.
void ShowArchiveKept(QWidget* owner, const QString& keptFile)
{
    if (keptFile.isEmpty())
        return;
    const AppInit::ExternalInputLock lock;
    ShowMessage(owner, QMessageBox::Information, UIText(1113),
                QStringLiteral("The bookmarks were imported. The archive they replaced was kept as \"%1\".")
                    .arg(QDir::toNativeSeparators(keptFile)));
}

} // namespace

BookmarkFileExchange::BookmarkFileExchange(MainWindowLink& mainWindow, const Services& services)
    : m_mainWindow(mainWindow), m_exports(mainWindow, services)
{
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        AppInit::RunLogged(QStringLiteral("frmTools.WebBrowser1_DocumentComplete()"),
                           [this] { FinishNetscapeImport(); });
    });
}

BookmarkFileExchange::~BookmarkFileExchange()
{
    // The walk reports to this object: it must have ended before the object goes.
    m_watcher.waitForFinished();
    // The program ends (File > Exit, or the system asked) before the import was installed: the
    // file it prepared is this run's and goes, also beside the file a linked archive leads to,
    // where no later start may take it for its own. A preparation that failed took its own file
    // away and left alone what stood there before.
    if (!m_preparedFile.isEmpty() && m_watcher.future().isValid() && m_watcher.future().result().isEmpty())
        AppInit::KillFile(m_preparedFile);
    delete m_progress;
}

void BookmarkFileExchange::ExportArchive(QWidget* owner, CBookmarkArchiv& archive, ExportFormat format,
                                         RssChannelHandover& rss)
{
    m_exports.ExportArchive(owner, archive, format, rss);
}

void BookmarkFileExchange::ExportFolder(QWidget* owner, CBookmarkArchiv& archive, const QString& folderTag,
                                        ExportFormat format, RssChannelHandover& rss,
                                        const std::optional<MediaLibraryNode>& currentMediaNode)
{
    m_exports.ExportFolder(owner, archive, folderTag, format, rss, currentMediaNode);
}

void BookmarkFileExchange::ExportMediaNode(QWidget* owner, const MediaLibraryNode& node)
{
    m_exports.ExportMediaNode(owner, node);
}

namespace {

// frmProgress as the add-folder job drives it; the window goes with the handle.
class AddFolderProgress : public JobProgress
{
public:
    AddFolderProgress(QWidget* owner, int maximum, int value)
        : m_window(new frmProgress(owner, frmProgress::kCallerAddFolder))
    {
        m_window->SetMaximum(maximum);
        m_window->SetDone(value);
        m_window->show();
        m_window->repaint();
    }
    ~AddFolderProgress() override { delete m_window.data(); }
    void SetValue(int value) override
    {
        if (m_window)
            m_window->SetDone(value);
    }

private:
    QPointer<frmProgress> m_window;
};

} // namespace

std::unique_ptr<JobProgress> BookmarkFileExchange::ShowAddFolderProgress(QWidget* owner, int maximum,
                                                                         int value)
{
    return std::make_unique<AddFolderProgress>(owner, maximum, value);
}

QString BookmarkFileExchange::ImportBookmarkPage(CBookmarkArchiv& archive, const QString& pagePath)
{
    const QString archiveFile = archive.sBookmFileName();
    const QString prepared = ArchiveFile::PreparedFileName(archiveFile);
    QString failure = ArchiveFile::PreparedFileTaken(archiveFile);
    if (failure.isEmpty())
        failure = NetscapeBookmarkFile::PrepareArchiveFile(pagePath, prepared);
    if (failure.isEmpty()) {
        failure = CBookmarkArchiv::InstallArchiveFile(archiveFile, prepared).failure;
        // The file this import prepared and could not install goes; a failed preparation took
        // its own away, and left what stood there before it alone.
        if (!failure.isEmpty())
            AppInit::KillFile(prepared);
    }
    if (failure.isEmpty())
        return {};
    AppInit::LogError(failure, 0, QStringLiteral("CBookmarkArchiv.CreateXMLBookmarkFile()"));
    return failure;
}

ImportResult BookmarkFileExchange::ImportFavorites(QWidget* owner, CBookmarkArchiv& archive)
{
    if (ShowRunningImport())
        return {ImportAnswer::Cancelled, {}};
    QString folder;
    {
        const AppInit::ExternalInputLock lock;
        folder = ShowFolderChooser(owner, UIText(1616), FavoritesImport::ProposedFolder());
    }
    if (folder.isEmpty())
        return {ModalDialog::ClosedUnanswered() ? ImportAnswer::Unanswered : ImportAnswer::Cancelled, {}};
    pugi::xml_document favorites;
    QString failure = FavoritesImport::LoadIEFavorites(folder, favorites);
    if (failure.isEmpty() && !archive.ReplaceArchiveFile(favorites))
        failure = archive.SaveError();
    if (!failure.isEmpty()) {
        AppInit::LogError(failure, 0, QStringLiteral("CBookmarkArchiv.LoadIEFavorites()"));
        return {ImportAnswer::Failed, failure};
    }
    // Shortcuts bring no quick folder; the settings must not name folders of the old archive.
    ResetFolderSettings(QString());
    ShowArchiveKept(owner, archive.KeptArchiveFile());
    return {ImportAnswer::Replaced, {}};
}

void BookmarkFileExchange::ImportBookmarks(QWidget* owner, CBookmarkArchiv& archive, BookmarkTree& tree,
                                           ImportKind kind, const QModelIndex& folder)
{
    if (ShowRunningImport())
        return;
    if (kind != ImportKind::NetscapeFile) {
        ImportArchiveFile(owner, archive, tree, kind, folder);
        return;
    }
    QString pagePath;
    {
        const AppInit::ExternalInputLock lock;
        pagePath = ShowOpenFile(owner, UIText(1005), AppInit::State().sDocumentsFolder,
                                UIText(1009) + QStringLiteral(" (*.htm;*.html)|*.htm;*.html"), 1);
    }
    if (!pagePath.isEmpty())
        StartNetscapeImport(pagePath, archive.sBookmFileName());
}

bool BookmarkFileExchange::ShowRunningImport()
{
    if (!ImportRunning())
        return false;
    // One import at a time: the archive a bookmark HTML file makes would replace whatever
    // another import wrote meanwhile. The running one's window comes to the front instead.
    if (m_progress) {
        m_progress->raise();
        m_progress->activateWindow();
    }
    return true;
}

void BookmarkFileExchange::ImportArchiveFile(QWidget* owner, CBookmarkArchiv& archive, BookmarkTree& tree,
                                             ImportKind kind, const QModelIndex& folder)
{
    // The folder is held by its element: while the dialog is open the archive may be read
    // again, which renumbers.
    const FollowedNode target(archive, tree.Model().Element(folder));
    const QString file = ArchiveFileImport::ChooseFile(owner);
    if (file.isEmpty())
        return;
    const QString failure = kind == ImportKind::BookmarkFileToFolder
                                ? ArchiveFileImport::MergeIntoFolder(archive, tree, target, file)
                                : ArchiveFileImport::ReplaceArchive(archive, tree, file);
    if (!failure.isEmpty()) {
        AppInit::LogError(failure, 0, QStringLiteral("frmTools.ImportBookmarkFile()"));
        ShowImportFailure(owner, failure);
        return;
    }
    if (kind == ImportKind::BookmarkFileToFolder)
        return;
    ResetFolderSettings(ArchiveXml::Utf8(archive.FindQuickFld().attribute("idinfo").value()));
    ShowArchiveKept(owner, archive.KeptArchiveFile());
}

void BookmarkFileExchange::ResetFolderSettings(const QString& quickFolderId)
{
    m_mainWindow.Do("frmTools.ResetQuickUrlFolder()", [&quickFolderId](MainWindow& w) {
        if (w.Settings() && w.ExtSettings())
            ResetQuickUrlFolder(*w.Settings(), *w.ExtSettings(), quickFolderId);
    });
}

void BookmarkFileExchange::WhenArchiveReplaced(QObject* receiver, std::function<void()> rebuild)
{
    std::erase_if(m_receivers, [](const Receiver& r) { return !r.receiver; });
    m_receivers.push_back({receiver, std::move(rebuild)});
}

void BookmarkFileExchange::StartNetscapeImport(const QString& pagePath, const QString& archiveFile)
{
    m_archiveFile = archiveFile;
    m_preparedFile = ArchiveFile::PreparedFileName(archiveFile);
    QWidget* owner = m_mainWindow.Ask("frmTools.ImportBookmarkFile()", static_cast<QWidget*>(nullptr),
                                      [](MainWindow& w) { return w.DialogOwner(); });
    m_progress = new frmProgress(owner, frmProgress::kCallerBookmarkImport);
    m_progress->setAttribute(Qt::WA_DeleteOnClose, false);
    m_progress->show();

    // The walk runs on another thread; what it tells reaches the window through this object's
    // queue, which Qt empties when the object goes.
    const auto toUserInterface = [this](auto&& call) {
        QMetaObject::invokeMethod(this, std::forward<decltype(call)>(call), Qt::QueuedConnection);
    };
    auto step = std::make_shared<std::atomic<int>>(1);
    const auto maximum = [toUserInterface, step, this](int anchors) {
        step->store(std::max(1, anchors / kProgressSteps));
        toUserInterface([this, anchors] {
            if (m_progress)
                m_progress->SetMaximum(anchors);
        });
    };
    auto created = std::make_shared<std::atomic<int>>(0);
    const auto progress = [toUserInterface, step, created, this](int nC) {
        created->store(nC);
        if (nC % step->load() == 0)
            toUserInterface([this, nC] { ShowImportProgress(nC); });
    };
    const auto finalCount = [toUserInterface, created, this] {
        const int nC = created->load();
        toUserInterface([this, nC] { ShowImportProgress(nC); });
    };
    m_watcher.setFuture(
        QtConcurrent::run([pagePath, archiveFile, prepared = m_preparedFile, maximum, progress, finalCount] {
            QString failure = ArchiveFile::PreparedFileTaken(archiveFile);
            if (failure.isEmpty())
                failure = NetscapeBookmarkFile::PrepareArchiveFile(pagePath, prepared, maximum, progress);
            finalCount();
            return failure;
        }));
}

void BookmarkFileExchange::ShowImportProgress(int nC)
{
    if (m_progress)
        m_progress->SetDone(nC);
}

void BookmarkFileExchange::FinishNetscapeImport()
{
    QString failure = m_watcher.future().result();
    // From here on the prepared file is installed or removed, whatever ends the program.
    const QString prepared = std::exchange(m_preparedFile, QString());
    // The window closes and the import ends on every path, whatever page the panel shows.
    delete m_progress;
    ArchiveFile::Replacement installed;
    if (failure.isEmpty()) {
        installed = CBookmarkArchiv::InstallArchiveFile(m_archiveFile, prepared);
        failure = installed.failure;
        // As for a page imported at once (ImportBookmarkPage).
        if (!failure.isEmpty())
            AppInit::KillFile(prepared);
    }
    QWidget* owner =
        m_mainWindow.Ask("frmTools.WebBrowser1_DocumentComplete()", static_cast<QWidget*>(nullptr),
                         [](MainWindow& w) { return w.DialogOwner(); });
    if (!failure.isEmpty()) {
        AppInit::LogError(failure, 0, QStringLiteral("CBookmarkArchiv.CreateXMLBookmarkFile()"));
        ShowImportFailure(owner, failure);
        return;
    }
    TellArchiveReplaced();
    // An HTML import makes no quick folder.
    ResetFolderSettings(QString());
    ShowArchiveKept(owner, installed.keptFile);
}

void BookmarkFileExchange::TellArchiveReplaced()
{
    std::erase_if(m_receivers, [](const Receiver& r) { return !r.receiver; });
    const std::vector<Receiver> receivers = m_receivers;
    for (const Receiver& r : receivers) {
        if (r.receiver)
            r.rebuild();
    }
}

void BookmarkFileExchange::ResetQuickUrlFolder(Prefer& prefer, PreferExt& preferExt,
                                               const QString& quickFolderId)
{
    preferExt.setQuickUrlFolder(quickFolderId);
    prefer.setLoadOption(0);
    prefer.setGroup(QString());
    prefer.setGroupFile(QString());
    prefer.SavePref();
    preferExt.SavePrefExt();
}
