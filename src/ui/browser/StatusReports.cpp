#include "ui/browser/StatusReports.h"

#include "app/AddressChecks.h"
#include "app/UiText.h"
#include "media/MediaPlaylist.h"
#include "platform/RegularFile.h"
#include "platform/TypedAddress.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/frmBrowser.h"

#include <QDir>
#include <QToolBar>
#include <QUrl>

StatusReports::ProgressUpdate StatusReports::DecideProgress(bool resetProgress, bool activeWindow,
                                                            int progress, int progressMax, int theme)
{
    ProgressUpdate update;
    if (resetProgress) {
        update.pane = ProgressUpdate::Hide;
        return update;
    }
    if (!activeWindow)
        return update;
    if (progress <= 0 || progress > progressMax) {
        update.pane = ProgressUpdate::Hide;
        return update;
    }
    update.pane = ProgressUpdate::Show;
    update.suiteBar = theme == 5 || theme == 6;
    update.max = progressMax;
    update.value = progress;
    return update;
}

int StatusReports::LockModeOf(int secureLockIcon)
{
    constexpr int kLevelNotKnown = 2;
    return IsSecureMode(secureLockIcon) ? kLevelNotKnown : 0;
}

QString StatusReports::LockText(int lockMode)
{
    return IsSecureMode(lockMode) ? AppInit::UIText(1399 + lockMode) : QString();
}

StatusReports::StatusReports(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control)
    : QObject(&window), m_window(window), m_host(host)
{
    connect(&control, &AbstractWebBrowserControl::StatusTextChange, this, &StatusReports::StatusTextChange);
    connect(&control, &AbstractWebBrowserControl::ProgressChange, this, &StatusReports::ProgressChange);
    connect(&control, &AbstractWebBrowserControl::TitleChange, this, &StatusReports::TitleChange);
    connect(&control, &AbstractWebBrowserControl::SetSecureLockIcon, this, &StatusReports::SetSecureLockIcon);
    connect(&control, &AbstractWebBrowserControl::FileDownloadStatus, this,
            &StatusReports::FileDownloadStatus);
    connect(&control, &AbstractWebBrowserControl::OnToolBar, this, &StatusReports::OnToolBar);
    connect(&control, &AbstractWebBrowserControl::NavigationRefused, this, &StatusReports::NavigationRefused);
    connect(&control, &AbstractWebBrowserControl::LoadGivenUp, this, &StatusReports::LoadGivenUp);
    connect(&control, &AbstractWebBrowserControl::LocalFileNotShown, this, &StatusReports::LocalFileNotShown);
    connect(&control, &AbstractWebBrowserControl::PageStopped, this, &StatusReports::PageStopped);
    connect(&control, &AbstractWebBrowserControl::AddressNamesNothing, this,
            &StatusReports::AddressNamesNothing);
}

void StatusReports::OnToolBar(bool toolBar)
{
    // Hidden whatever the main window's "Both on/off" mark says: the mark describes the active
    // window, which a window opened behind the others is not.
    if (toolBar || !m_window.CMDAnim->isVisibleTo(&m_window))
        return;
    m_window.SetToolVisible(false);
    m_window.PubResize();
}

void StatusReports::StatusTextChange(const QString& text)
{
    if (m_host.IsActiveBrowser(&m_window))
        m_host.SetStatusbarText(text);
}

void StatusReports::ProgressChange(int progress, int progressMax)
{
    const ProgressUpdate update = DecideProgress(m_host.ResetProgress(), m_host.IsActiveBrowser(&m_window),
                                                 progress, progressMax, m_host.VisualTheme());
    switch (update.pane) {
    case ProgressUpdate::Untouched:
        return;
    case ProgressUpdate::Hide:
        m_host.SetProgressPaneVisible(false);
        return;
    case ProgressUpdate::Show:
        m_host.SetProgressPaneVisible(true);
        m_host.SetProgressBar(update.suiteBar, update.max, update.value);
        return;
    }
}

void StatusReports::TitleChange(const QString& text)
{
    m_window.sTitle = text;
    // The page of a window that plays its own playlist is titled with that temporary file's
    // path: the window keeps the playlist's caption it was opened with.
    if (m_window.bIsVideoWindow && m_window.PlaysTempPlaylist())
        return;
    m_host.SetItemText(&m_window, text);
}

void StatusReports::SetSecureLockIcon(int secureLockIcon)
{
    m_window.nLockMode = LockModeOf(secureLockIcon);
    m_window.bSecure = IsSecureMode(m_window.nLockMode);
}

void StatusReports::FileDownloadStatus(const QString& text, int progress, int progressMax)
{
    m_host.SetStatusbarText(text);
    ProgressChange(progress, progressMax);
}

void StatusReports::NavigationRefused(const QString& url, bool fromTheWeb)
{
    // Said as for any other address read from the web that may not open, or as what no window
    // a page opened reaches, whichever window is active: the user waits for the page that does
    // not come. A page may try again as often as it likes; the log learns of it within bounds.
    const QString reason =
        fromTheWeb ? AppInit::RefusedAddressReason(url, true) : AppInit::RefusedPageWindowAddressReason(url);
    m_refusals.Record(url, reason);
    m_host.SetLoadEndText(reason);
}

void StatusReports::AddressNamesNothing(const QString& url)
{
    // Said as a refusal is, whichever window is active: the window shows nothing new.
    const QString reason = TypedAddress::NothingOpensReason(url);
    m_refusals.Record(url, reason);
    m_host.SetLoadEndText(reason);
}

void StatusReports::LoadGivenUp(const QString& url)
{
    // A file of this computer ends so too; no server is involved, and the control says it as
    // what it is (LocalFileNotShown).
    if (QUrl(url).isLocalFile())
        return;
    // The engine does not say where the server sent the page: the address asked for is all there
    // is to name. Nothing is logged: the load may also have become a download, which the engine
    // tells of only later and whose own reports take the status bar over then.
    m_host.SetLoadEndText(QStringLiteral("Not opened: the server sent nothing the window may show: ") + url);
}

void StatusReports::LocalFileNotShown(const QString& url)
{
    const QString path = QDir::toNativeSeparators(QUrl(url).toLocalFile());
    if (MediaPlaylist::IsPlaylistUrl(path)) {
        const QString unread = MediaPlaylist::Read(url).NotOpenedText(url);
        m_host.SetLoadEndText(
            unread.isEmpty()
                ? QStringLiteral("Not opened: a window does not show the playlist \"%1\".").arg(path)
                : unread);
        return;
    }
    // A named pipe, a device or a socket is said as what it is, as the stores say it.
    RegularFile::Contents standing;
    standing.kind = RegularFile::KindAt(path);
    if (standing.notAFile()) {
        m_host.SetLoadEndText(
            QStringLiteral("Not opened: \"%1\" cannot be read: %2.").arg(path, standing.why()));
        return;
    }
    m_host.SetLoadEndText(QStringLiteral("Not opened: a window does not show the file \"%1\".").arg(path));
}

void StatusReports::PageStopped(const QString& url)
{
    // Said whichever window is active, as a refusal is: the page's window turns blank.
    m_host.SetLoadEndText(QStringLiteral("Stopped: the page kept asking for addresses that open nothing, "
                                         "so the window shows it no more: ") +
                          url);
}
