#include "WebDownloads.h"

#include "WebBrowserControl.h"
#include "WebBrowserPage.h"
#include "platform/RegularFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PopupNotifier.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

namespace {

QString targetPath(const QWebEngineDownloadRequest* download)
{
    return QDir(download->downloadDirectory()).filePath(download->downloadFileName());
}

// The engine writes into a file beside the target until the download is complete. Only a
// regular file is removed: a link the user put at one of these places stays.
void removePartialFiles(const QString& path, bool replacesFile)
{
    RegularFile::RemoveFileItself(path + QStringLiteral(".download"));
    RegularFile::RemoveFileItself(path + QStringLiteral(".crdownload"));
    if (!replacesFile)
        RegularFile::RemoveFileItself(path);
}

constexpr int kOpenLink = 1;
constexpr QSize kNoticeSize(320, 96);
constexpr int kNoticeMargin = 10;
constexpr int kNoticeShowMs = 15000;

int percentOf(qint64 part, qint64 whole)
{
    return whole > 0 ? static_cast<int>(part * 100 / whole) : 0;
}

} // namespace

void WebDownloads::watch(QWebEngineProfile* profile)
{
    new WebDownloads(profile);
}

WebDownloads::WebDownloads(QWebEngineProfile* profile) : QObject(profile)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, &WebDownloads::requested);
}

void WebDownloads::requested(QWebEngineDownloadRequest* download)
{
    // Saving a page as a file: whoever asked for it chose the path already.
    if (download->isSavePageDownload()) {
        download->accept();
        return;
    }
    // The save box runs an event loop of its own, in which the window may go (its page closed
    // itself, or the user closed it).
    const QPointer<WebBrowserControl> control = WebBrowserPage::controlOf(download->page());
    // The control's window stopped it on hearing of the download: nothing is saved, nobody asked.
    if (control && !control->MayStartFileDownload())
        download->cancel();
    else
        saveWhereTheUserSays(download, control);
    // A window opened only to follow a link to the file has nothing to show.
    if (control && control->showsNoPageOfItsOwn())
        Q_EMIT control->WindowClosing();
}

void WebDownloads::saveWhereTheUserSays(QWebEngineDownloadRequest* download,
                                        QPointer<WebBrowserControl> control)
{
    QWidget* parent = control ? control->window() : nullptr;
    const QString proposed = QDir(Dialogs::DownloadFolder()).filePath(download->suggestedFileName());
    const QString path = ShowSaveFile(parent, QStringLiteral("Save As"), proposed);
    if (path.isEmpty()) {
        download->cancel();
        if (control)
            Q_EMIT control->FileDownloadStatus(
                QStringLiteral("Download cancelled: %1").arg(download->suggestedFileName()), -1, 0);
        return;
    }
    const QFileInfo target(path);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    follow(download, control, target.exists());
    download->accept();
}

void WebDownloads::follow(QWebEngineDownloadRequest* download, WebBrowserControl* control, bool replacesFile)
{
    QPointer<WebBrowserControl> reporter(control);
    const QString path = targetPath(download);
    const QString name = QFileInfo(path).fileName();
    auto report = [reporter](const QString& text, int progress, int progressMax) {
        if (reporter)
            Q_EMIT reporter->FileDownloadStatus(text, progress, progressMax);
    };
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, [download, name, report] {
        const qint64 total = download->totalBytes();
        report(total > 0
                   ? QStringLiteral("Downloading %1: %2 %")
                         .arg(name)
                         .arg(percentOf(download->receivedBytes(), total))
                   : QStringLiteral("Downloading %1: %2 KB").arg(name).arg(download->receivedBytes() / 1024),
               total > 0 ? percentOf(download->receivedBytes(), total) : 0, total > 0 ? 100 : 0);
    });
    connect(
        download, &QWebEngineDownloadRequest::stateChanged, this,
        [this, download, path, name, replacesFile, report,
         reporter](QWebEngineDownloadRequest::DownloadState state) {
            switch (state) {
            case QWebEngineDownloadRequest::DownloadRequested:
            case QWebEngineDownloadRequest::DownloadInProgress:
                return;
            case QWebEngineDownloadRequest::DownloadCompleted:
                report(QStringLiteral("Download complete: %1").arg(path), -1, 0);
                announce(reporter ? reporter->window() : QApplication::activeWindow(), path);
                break;
            case QWebEngineDownloadRequest::DownloadCancelled:
                removePartialFiles(path, replacesFile);
                report(QStringLiteral("Download cancelled: %1").arg(name), -1, 0);
                break;
            case QWebEngineDownloadRequest::DownloadInterrupted:
                removePartialFiles(path, replacesFile);
                report(
                    QStringLiteral("Download of %1 failed: %2").arg(name, download->interruptReasonString()),
                    -1, 0);
                break;
            }
            QObject::disconnect(download, nullptr, this, nullptr);
        });
}

void WebDownloads::announce(QWidget* window, const QString& path)
{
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
