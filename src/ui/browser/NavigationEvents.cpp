#include "ui/browser/NavigationEvents.h"

#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/NavigationFilter.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QFile>
#include <QToolBar>

namespace {

// The main window's page buttons Back and Forward (its menu bar), mirrored from the windows.
constexpr int kMainBack = 1650;
constexpr int kMainForward = 1651;

bool isExistingFile(const QString& url)
{
    const QString path = BrowserClassifiers::LocalPathOf(url);
    return !path.isEmpty() && AppInit::FileExists(path);
}

} // namespace

NavigationEvents::NavigationEvents(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control)
    : QObject(&window), m_window(window), m_host(host), m_control(control)
{
    // Cancel is answered before the emitting call returns: this receiver must be direct.
    connect(&control, &AbstractWebBrowserControl::BeforeNavigate2, this, &NavigationEvents::BeforeNavigate2,
            Qt::DirectConnection);
    connect(&control, &AbstractWebBrowserControl::NavigateComplete2, this,
            &NavigationEvents::NavigateComplete2);
    connect(&control, &AbstractWebBrowserControl::DocumentComplete, this,
            &NavigationEvents::DocumentComplete);
    connect(&control, &AbstractWebBrowserControl::DownloadComplete, this,
            &NavigationEvents::DownloadComplete);
    connect(&control, &AbstractWebBrowserControl::CommandStateChange, this,
            &NavigationEvents::CommandStateChange);
    // The control stops a download only while the report is being raised: direct as well.
    connect(&control, &AbstractWebBrowserControl::FileDownload, this, &NavigationEvents::FileDownload,
            Qt::DirectConnection);
    // A navigation the control refused or the engine gave up reached no page, nor did those of a
    // page the control stopped: its address is no untitled page to record when the load ends (a
    // blank page in its place, or the page before).
    const auto unreached = [this] { m_window.sNavigateUrl.clear(); };
    connect(&control, &AbstractWebBrowserControl::NavigationRefused, this, unreached);
    connect(&control, &AbstractWebBrowserControl::LoadGivenUp, this, unreached);
    connect(&control, &AbstractWebBrowserControl::PageStopped, this, unreached);
    // An address that names nothing starts no load the window hears of: the window watches the
    // one that ends it (the blank page in its place, or the page that stays), as it does for an
    // "about:" page.
    connect(&control, &AbstractWebBrowserControl::AddressNamesNothing, this, [this] {
        m_window.sNavigateUrl.clear();
        m_window.InitTimer();
    });
}

void NavigationEvents::BeforeNavigate2(const QString& url, bool isMainFrame, bool isUserTyped, bool& cancel)
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_BeforeNavigate2()"), [&] {
        frmBrowser& w = m_window;
        const PreferExt* ext = m_host.ExtSettings();
        NavigationFilter::Facts facts;
        facts.url = url;
        facts.isMainFrame = isMainFrame;
        facts.programStarted = isUserTyped;
        facts.exiting = m_host.IsExiting();
        facts.isXmlFeed = w.bIsXmlFeed;
        facts.activeRssLinks = ext && ext->ActiveRSSLinks() != 0;
        facts.enableBrowsing = w.bEnableBrowsing;
        facts.roundtripRunning = w.bRoundtripRunning;
        // Only a page's own navigation can become a media page.
        facts.isMediaUrl = isMainFrame && !facts.exiting && w.services().media().IsWMPUrl(url);
        const NavigationFilter::Decision decision = NavigationFilter::Decide(facts);
        cancel = decision.cancel;

        using NavigationFilter::Action;
        switch (decision.action) {
        case Action::CancelExiting:
        case Action::BlockFeedLink:
        case Action::ProceedFrame:
        case Action::RefuseLayout:
            return;
        case Action::PassTyped:
            w.bEnableBrowsing = false;
            return;
        case Action::FollowShortcut: {
            // The target is filtered again when its navigation is reported.
            // A script address would run in the page on screen: it is refused and told.
            const QString target = BrowserClassifiers::ResolveShortcutTarget(url);
            if (!target.isEmpty() &&
                m_host.MayOpenForUser(target, QStringLiteral("brwWebBrowser_BeforeNavigate2()")))
                m_control.Navigate(target);
            return;
        }
        case Action::LoadLayout: {
            w.services().layouts().LoadWindowLayout(BrowserClassifiers::LocalPathOf(url));
            return; // the layout loader closes this window: nothing touches it any more
        }
        case Action::ShowMedia:
        case Action::Proceed:
            break;
        }
        if (decision.leaveFeed) {
            w.bIsXmlFeed = false;
            w.sXmlFeedUrl.clear();
        }
        ProceedToPage(url, decision.action == Action::ShowMedia);
    });
}

void NavigationEvents::ProceedToPage(const QString& url, bool isMediaUrl)
{
    frmBrowser& w = m_window;
    w.sMimeType.clear();
    if (w.IsTempWmp(url))
        w.SetToolVisible(false);
    w.PrepareNavigation(url);
    w.InitTimer();
    w.sNavigateUrl = url;
    const bool toExistingFile = isExistingFile(url);
    if (w.IsPlayerWindow() && !isMediaUrl && !toExistingFile)
        w.bIsVideoWindow = false;
    if (isMediaUrl) {
        ShowMediaPage(url);
        return;
    }
    // On the way to the window's own media page the flag stays set, although the page shown
    // until then is another one.
    // The session entry waits for the page: the engine may still refuse this load (a page's
    // link to the program's files), and the entry names only what the window shows.
    if (w.Snapshot.valid && w.Snapshot.isHtml())
        w.bIsVideoWindow = (w.IsPlayerWindow() || w.IsTempWmp(url)) && toExistingFile;
}

void NavigationEvents::ShowMediaPage(const QString& url)
{
    frmBrowser& w = m_window;
    MediaWindows& media = w.services().media();
    w.bIsXmlFeed = false;
    w.sXmlFeedUrl.clear();
    w.RememberBarsState();
    if (AppInit::FileExists(w.MediaPageFile()))
        AppInit::KillFile(w.MediaPageFile());
    const QString page = media.CreateLocalWMPFile(url, w.WindowHandle(), false);
    media.PauseMediaPlaying(false);
    w.sVideoUrl = url;
    w.bWMAutoStart = false;
    w.bIsVideoWindow = true;
    w.SetToolVisible(false);
    // The page's own navigation passes through the filter in its turn.
    if (!page.isEmpty())
        m_control.Navigate(page);
}

void NavigationEvents::NavigateComplete2(const QString& /*url*/)
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_NavigateComplete2()"), [&] {
        frmBrowser& w = m_window;
        const QString location = m_control.LocationURL();
        const QString name = m_control.LocationName();
        const QString shown = w.IsTempWmp(location) ? w.sVideoUrl : location;
        w.UpdateComboBoxItem(shown, name);
        w.ShowLocationInAddressBar(shown);
        w.bComboUpdating = false;
        // A load the engine started by itself comes without BeforeNavigate2, which starts the
        // poll that records the window (a window on the page's source that the page's own menu
        // opened): a window that shows something and has no entry yet is watched as any load is,
        // so that it gets its entry. A window whose page the program writes keeps its writer's
        // caption and no entry: its blank page starts no poll here, as it starts none in Navigate.
        if (!w.bWrittenPageWindow && !w.timTimer.isActive() && !QFile::exists(w.SessionFilePath()))
            w.InitTimer();
        // The input lock belongs to whoever took it (a modal dialog): a finished navigation
        // leaves it alone.
    });
}

void NavigationEvents::DocumentComplete(const QString& url)
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_DocumentComplete()"), [&] {
        frmBrowser& w = m_window;
        MediaWindows& media = w.services().media();
        // Whatever its address's ending: the engine plays formats (WebM, MP4, pictures) that
        // the media addresses do not name, and only the player page's writer puts a page there.
        if (w.IsPlayerWindow())
            media.HookMediaPage(w);
        const QString title = m_control.LocationName();
        if (!url.isEmpty() && !w.IsTempWmp(url)) {
            if (!title.isEmpty() || w.bIsVideoWindow)
                AddToHistory(url, title);
            else
                AddToHistory(url, UntitledHistoryTitle());
        }
        w.ControlResize();
        m_host.TabEnsureVisible();
    });
}

void NavigationEvents::DownloadComplete()
{
    AppInit::RunLogged(QStringLiteral("brwWebBrowser_DownloadComplete()"), [&] {
        frmBrowser& w = m_window;
        if (w.IsFolder()) {
            AddToHistory(w.sNavigateUrl, m_control.LocationName());
            return;
        }
        if (!m_control.LocationName().isEmpty() || w.bIsVideoWindow)
            return;
        AddToHistory(w.sNavigateUrl, UntitledHistoryTitle());
    });
}

QString NavigationEvents::UntitledHistoryTitle() const
{
    return BrowserClassifiers::IsAboutAddress(m_window.sNavigateUrl) ? m_window.sNavigateUrl
                                                                     : m_control.LocationName();
}

void NavigationEvents::AddToHistory(const QString& url, const QString& title) const
{
    m_window.services().history().AddToHistory(url, title, m_window.CMDToolbar->isVisibleTo(&m_window),
                                               m_window.CMDAdressbar->isVisibleTo(&m_window), false);
}

void NavigationEvents::CommandStateChange(int command, bool enable)
{
    int own = 0;
    int main = 0;
    if (command == AbstractWebBrowserControl::CSC_NAVIGATEFORWARD) {
        own = BrowserCommand::Forward;
        main = kMainForward;
    } else if (command == AbstractWebBrowserControl::CSC_NAVIGATEBACK) {
        own = BrowserCommand::Back;
        main = kMainBack;
    } else {
        return;
    }
    if (QAction* control = CommandBars::FindControlIn(m_window.CMDToolbar, own))
        control->setEnabled(enable);
    m_host.SetMainControlEnabled(main, enable);
}

void NavigationEvents::FileDownload()
{
    // A link tour steps on by its timer: a file one of its pages starts would hold a question
    // over the window while the tour goes on behind it, so the control is stopped instead. The
    // window's own Stop would end the tour.
    if (m_window.timRoundtrip.isActive())
        m_control.Stop();
}
