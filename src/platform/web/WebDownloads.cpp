#include "WebDownloads.h"

#include "DownloadOutcomes.h"
#include "WebBrowserControl.h"
#include "WebBrowserPage.h"
#include "platform/FilePlacement.h"
#include "platform/RegularFile.h"
#include "platform/StagingFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PopupNotifier.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

#include <algorithm>

namespace {

QString targetPath(const QWebEngineDownloadRequest* download)
{
    return QDir(download->downloadDirectory()).filePath(download->downloadFileName());
}

// The name the box proposes in the download folder. The engine hands on the server's or the
// link's name as sent: a "/" in it would make the box open elsewhere ("../../.bashrc" in the
// home folder), so only its last part is a name; none left, the engine's own file name.
QString proposedName(const QWebEngineDownloadRequest* download)
{
    const QString name = QFileInfo(download->suggestedFileName()).fileName();
    if (name.isEmpty() || name == u'.' || name == QStringLiteral(".."))
        return download->downloadFileName();
    return name;
}

// The engine writes into a file beside the target until the download is complete. Only a
// regular file is removed: a link at one of these places stays.
void removePartialFiles(const QString& path)
{
    RegularFile::RemoveFileItself(path + QStringLiteral(".download"));
    RegularFile::RemoveFileItself(path + QStringLiteral(".crdownload"));
    RegularFile::RemoveFileItself(path);
}

// Why the engine gave the download up. The engine has reasons its interface does not name, and
// for those the interface says "Download canceled by the user", which the user did not do.
QString interruptedWhy(const QWebEngineDownloadRequest* download)
{
    constexpr int kServerNoRange = 31;
    constexpr int kServerContentLengthMismatch = 38;
    constexpr int kServerCrossOriginRedirect = 39;
    constexpr int kUserShutdown = 41;
    constexpr int kCrash = 50;
    switch (static_cast<int>(download->interruptReason())) {
    case kServerNoRange:
        return QStringLiteral("the server cannot send the rest of the file");
    case kServerContentLengthMismatch:
        return QStringLiteral("the server ended the connection before the whole file was sent");
    case kServerCrossOriginRedirect:
        return QStringLiteral("the server sent the download on to another site");
    case kUserShutdown:
        return QStringLiteral("the program was ending");
    case kCrash:
        return QStringLiteral("the web engine ended unexpectedly");
    default:
        return download->interruptReasonString();
    }
}

// The staging folders' names: hidden in the download folder, where the user keeps files.
const QString kStagingPrefix = QStringLiteral(".vantrel-downloads-");
const QString kTemporaryStagingPrefix = QStringLiteral("vantrel-downloads-");

constexpr int kOpenLink = 1;
constexpr QSize kNoticeSize(320, 96);
constexpr int kNoticeMargin = 10;
constexpr int kNoticeShowMs = 15000;

int percentOf(qint64 part, qint64 whole)
{
    return whole > 0 ? static_cast<int>(part * 100 / whole) : 0;
}

} // namespace

// One file on its way: what the engine fetches, and where the user wants it.
struct WebDownloads::Download
{
    QPointer<QWebEngineDownloadRequest> request;
    QPointer<WebBrowserControl> control;
    QString name;                           // the file's name: the suggested one, then the one the user chose
    std::shared_ptr<StagingFolder> staging; // the folder it is fetched into, while on its way
    QString staged;                         // where the engine writes it
    QString target;                         // where the user wants it; empty until answered
    QString failure;                        // why it failed, when it did
    quint32 id = 0;                         // the engine's, the same in each of its requests
    bool answered = false;
    bool fetched = false;
    bool placing = false; // the file is on its way to the place the user chose
    bool ended = false;
    // The page that started it was stopped before the user was asked: it is cancelled unasked.
    bool pageStopped = false;
    QMetaObject::Connection onPageStopped;
};

void WebDownloads::watch(QWebEngineProfile* profile)
{
    new WebDownloads(profile);
}

WebDownloads::WebDownloads(QWebEngineProfile* profile)
    : QObject(profile), m_profile(profile), m_outcomes(new DownloadOutcomes(this)),
      m_placement(std::make_unique<FilePlacement>())
{
    // What runs that ended while fetching left (killed, or the machine went down); a running
    // program's folders stay.
    StagingFolder::RemoveLeftovers(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                   kStagingPrefix);
    StagingFolder::RemoveLeftovers(QDir::tempPath(), kTemporaryStagingPrefix);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &WebDownloads::requested);
}

WebDownloads::~WebDownloads() = default;

DownloadOutcomes* WebDownloads::outcomesOf(QWebEngineProfile* profile)
{
    auto* downloads = profile->findChild<WebDownloads*>(QString(), Qt::FindDirectChildrenOnly);
    return downloads ? downloads->m_outcomes : nullptr;
}

void WebDownloads::refuseLateFiles(QWebEngineProfile* profile, const std::deque<QUrl>& addresses)
{
    // A few stopped pages' worth: a stopped page's late answers come within seconds.
    constexpr std::size_t kKept = 256;
    auto* downloads = profile->findChild<WebDownloads*>(QString(), Qt::FindDirectChildrenOnly);
    if (!downloads)
        return;
    std::deque<QUrl>& kept = downloads->m_stoppedPagesAddresses;
    kept.insert(kept.end(), addresses.cbegin(), addresses.cend());
    while (kept.size() > kKept)
        kept.pop_front();
}

std::shared_ptr<StagingFolder> WebDownloads::stagingFolder()
{
    const QString downloadFolder = Dialogs::DownloadFolder();
    // The engine writes a download's first bytes into a file of its own in the profile's
    // download folder, or in the temporary folder when that is not there, before it hears
    // where the download goes: the next one's go beside where they are kept too.
    m_profile->setDownloadPath(downloadFolder);
    if (const std::shared_ptr<StagingFolder> present = m_staging.lock();
        present && present->parent() == downloadFolder)
        return present;
    auto staging = std::make_shared<StagingFolder>(downloadFolder, kStagingPrefix);
    // A download folder that takes no folder (read-only, or no folder at all): the temporary
    // folder, where a file the user keeps elsewhere is copied into place.
    if (!staging->isValid())
        staging = std::make_shared<StagingFolder>(QDir::tempPath(), kTemporaryStagingPrefix);
    if (!staging->isValid())
        return nullptr;
    m_staging = staging;
    return staging;
}

void WebDownloads::requested(QWebEngineDownloadRequest* download)
{
    // Saving a page as a file: whoever asked for it chose the path already.
    if (download->isSavePageDownload()) {
        download->accept();
        return;
    }
    // The engine asks again, with a request of its own, each time it takes up a download whose
    // connection broke (it tries a few times before it gives up): that is the file already on
    // its way, asked about or in its turn, not another one.
    if (const auto followed = m_followed.find(download->id()); followed != m_followed.end()) {
        if (const std::shared_ptr<Download> pending = followed->second.lock(); pending && !pending->ended)
            follow(pending, download);
        else
            download->cancel();
        return;
    }
    // Read once, here, while the engine holds the page.
    const QPointer<WebBrowserControl> control = WebBrowserPage::controlOf(WebBrowserPage::pageOf(download));
    // The engine hands over the late answer of a page since stopped and replaced with no page
    // (WebBrowserPage::pageOf): nobody is to be asked about it.
    if (!control) {
        const auto late =
            std::find(m_stoppedPagesAddresses.begin(), m_stoppedPagesAddresses.end(), download->url());
        if (late != m_stoppedPagesAddresses.end()) {
            m_stoppedPagesAddresses.erase(late);
            download->cancel();
            return;
        }
    }
    // A file of this computer is the user's own already: a copy of it is no download.
    if (download->url().isLocalFile()) {
        download->cancel();
        if (control)
            control->SayLocalFileNotShownOnce(download->url());
        return;
    }
    // The control's window stopped it on hearing of the download: nothing is saved, nobody asked.
    if (control && !control->MayStartFileDownload()) {
        download->cancel();
        closeIfOpenedOnlyForTheFile(control);
        return;
    }
    auto pending = std::make_shared<Download>();
    pending->request = download;
    pending->control = control;
    pending->name = proposedName(download);
    pending->staging = stagingFolder();
    if (!pending->staging) {
        download->cancel();
        fail(pending, QStringLiteral("no folder to fetch it into"));
        closeIfOpenedOnlyForTheFile(control);
        return;
    }
    // The engine names the file in the folder so that it replaces none there.
    download->setDownloadDirectory(pending->staging->path());
    pending->staged = targetPath(download);
    pending->id = download->id();
    m_followed[pending->id] = pending;
    follow(pending, download);
    // Heard at once: a window that goes with its stopped opener may be gone before its turn.
    if (control) {
        pending->onPageStopped = connect(control, &WebBrowserControl::pageStopping, this,
                                         [unasked = std::weak_ptr<Download>(pending)] {
                                             if (const auto stopped = unasked.lock())
                                                 stopped->pageStopped = true;
                                         });
    }
    m_unasked.push_back(pending);
    QMetaObject::invokeMethod(this, &WebDownloads::askInTurn, Qt::QueuedConnection);
}

void WebDownloads::follow(const std::shared_ptr<Download>& pending, QWebEngineDownloadRequest* download)
{
    if (pending->request && pending->request != download)
        QObject::disconnect(pending->request, nullptr, this, nullptr);
    pending->request = download;
    // Into the file it was fetched into so far.
    download->setDownloadDirectory(QFileInfo(pending->staged).absolutePath());
    download->setDownloadFileName(QFileInfo(pending->staged).fileName());
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            [this, pending] { reportProgress(*pending); });
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, pending] { stateChanged(pending); });
    download->accept();
}

void WebDownloads::askInTurn()
{
    // One box at a time: a box runs its own loop, in which a page asking for file after file
    // would otherwise pile a box on the user for each. The next is asked once the user has
    // answered the one before; one whose page was stopped meanwhile is cancelled unasked.
    if (m_asking)
        return;
    while (!m_unasked.empty()) {
        const std::shared_ptr<Download> pending = m_unasked.front();
        m_unasked.pop_front();
        QObject::disconnect(pending->onPageStopped);
        if (pending->pageStopped) {
            cancel(pending);
            closeIfOpenedOnlyForTheFile(pending->control);
            continue;
        }
        {
            const QScopedValueRollback<bool> asking(m_asking, true);
            askWhereItGoes(pending);
        }
        // The stop of a page the user stopped meanwhile reaches its windows from the event
        // loop: the next turn comes from there too.
        QMetaObject::invokeMethod(this, &WebDownloads::askInTurn, Qt::QueuedConnection);
        return;
    }
}

void WebDownloads::askWhereItGoes(const std::shared_ptr<Download>& pending)
{
    // A download that failed before the question has said so; nothing is left to save.
    if (pending->ended)
        return;
    QWidget* parent = pending->control ? pending->control->window() : nullptr;
    const QString proposed = QDir(Dialogs::DownloadFolder()).filePath(pending->name);
    const QString path = ShowSaveFile(parent, QStringLiteral("Save As"), proposed);
    // One that failed while the box was up said so then, when the user was looking at the box:
    // a Save is answered with why nothing is saved.
    if (!path.isEmpty() && !pending->failure.isEmpty())
        Q_EMIT m_outcomes->FailureRepeated(pending->failure);
    closeIfOpenedOnlyForTheFile(pending->control);
    if (pending->ended)
        return;
    if (path.isEmpty()) {
        cancel(pending);
        return;
    }
    pending->target = QFileInfo(path).absoluteFilePath();
    pending->name = QFileInfo(path).fileName();
    pending->answered = true;
    placeWhenReady(pending);
}

void WebDownloads::cancel(const std::shared_ptr<Download>& pending)
{
    if (pending->ended)
        return;
    // The engine's cancel ends an unfinished download with its own report (stateChanged).
    if (pending->request && !pending->request->isFinished()) {
        pending->request->cancel();
        return;
    }
    removePartialFiles(pending->staged);
    end(pending, QStringLiteral("Download cancelled: %1").arg(pending->name));
}

void WebDownloads::stateChanged(const std::shared_ptr<Download>& pending)
{
    const QWebEngineDownloadRequest* request = pending->request;
    if (!request || pending->ended)
        return;
    switch (request->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        return;
    case QWebEngineDownloadRequest::DownloadCompleted:
        pending->fetched = true;
        placeWhenReady(pending);
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        removePartialFiles(pending->staged);
        end(pending, QStringLiteral("Download cancelled: %1").arg(pending->name));
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        removePartialFiles(pending->staged);
        fail(pending, interruptedWhy(request));
        return;
    }
}

void WebDownloads::reportProgress(const Download& pending)
{
    const QWebEngineDownloadRequest* request = pending.request;
    if (!request || pending.ended || !pending.control)
        return;
    const qint64 total = request->totalBytes();
    const qint64 received = request->receivedBytes();
    Q_EMIT pending.control->FileDownloadStatus(
        total > 0 ? QStringLiteral("Downloading %1: %2 %").arg(pending.name).arg(percentOf(received, total))
                  : QStringLiteral("Downloading %1: %2 KB").arg(pending.name).arg(received / 1024),
        total > 0 ? percentOf(received, total) : 0, total > 0 ? 100 : 0);
}

void WebDownloads::placeWhenReady(const std::shared_ptr<Download>& pending)
{
    if (!pending->answered || !pending->fetched || pending->ended || pending->placing)
        return;
    pending->placing = true;
    m_placement->place(pending->staged, pending->target, [this, pending](const QString& why) {
        if (!why.isEmpty()) {
            keepUnplaced(pending, why);
            return;
        }
        end(pending, QStringLiteral("Download complete: %1").arg(pending->target));
        announce(pending->control ? pending->control->window() : QApplication::activeWindow(),
                 pending->target);
    });
}

void WebDownloads::keepUnplaced(const std::shared_ptr<Download>& pending, const QString& why)
{
    // The whole file is there, only not where the user wanted it: it stays beside its staging
    // folder (the download folder) under a name that replaces nothing, rather than being fetched
    // again.
    const QString kept = pending->staging->keepInParent(pending->staged, pending->name);
    if (kept.isEmpty()) {
        removePartialFiles(pending->staged);
        fail(pending, why);
        return;
    }
    fail(pending, QStringLiteral("%1. The file is kept as %2").arg(why, QDir::toNativeSeparators(kept)));
}

void WebDownloads::fail(const std::shared_ptr<Download>& pending, const QString& why)
{
    pending->failure = QStringLiteral("Download of %1 failed: %2").arg(pending->name, why);
    end(pending, pending->failure);
}

void WebDownloads::end(const std::shared_ptr<Download>& pending, const QString& text)
{
    pending->ended = true;
    m_followed.erase(pending->id);
    // Its staging folder goes with the last download on its way there.
    pending->staging.reset();
    if (pending->request)
        QObject::disconnect(pending->request, nullptr, this, nullptr);
    // Told where it outlives the window it started in, which may have gone meanwhile.
    Q_EMIT m_outcomes->Ended(text, !pending->failure.isEmpty());
}

void WebDownloads::closeIfOpenedOnlyForTheFile(const QPointer<WebBrowserControl>& control)
{
    if (control && control->showsNoPageOfItsOwn())
        Q_EMIT control->WindowClosing();
}

void WebDownloads::announce(QWidget* window, const QString& path)
{
    // The active window a download with no window of its own is announced over may be the last
    // notice itself (the user clicked it, or it took the focus when shown): the new notice goes
    // over the window that one is over, as the last one is replaced.
    if (m_notice && window == m_notice)
        window = m_notice->parentWidget();
    if (!window)
        return;
    if (!m_notice || m_notice->parentWidget() != window) {
        delete m_notice;
        m_notice = new PopupNotifier(window);
        m_notice->setObjectName(QStringLiteral("DownloadNotice"));
        m_notice->setPopupSize(kNoticeSize);
        m_notice->setShowDelay(kNoticeShowMs);
        connect(m_notice, &PopupNotifier::ItemClick, this, [this](int id) {
            if (id != kOpenLink)
                return;
            m_notice->Close();
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_announcedPath));
        });
    }
    m_announcedPath = path;
    const int width = kNoticeSize.width() - 2 * kNoticeMargin;
    m_notice->RemoveAllItems();
    m_notice->AddItem({.rect = QRect(kNoticeMargin, kNoticeMargin, width, 50),
                       .caption = QStringLiteral("%1 has been saved in %2.")
                                      .arg(QFileInfo(path).fileName(),
                                           QDir::toNativeSeparators(QFileInfo(path).absolutePath()))});
    m_notice->AddItem({.rect = QRect(kNoticeMargin, 66, width, 20),
                       .caption = QStringLiteral("Open"),
                       .id = kOpenLink,
                       .hyperlink = true});
    const QRect area = window->geometry();
    m_notice->Show(area.bottomRight() - QPoint(kNoticeMargin, kNoticeMargin + 24));
}
