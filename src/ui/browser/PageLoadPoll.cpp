#include "ui/browser/PageLoadPoll.h"

#include "app/AddressChecks.h"
#include "app/ErrorLog.h"
#include "app/StartupTrace.h"
#include "app/UiText.h"
#include "app/UrlHelpers.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageScript.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/BrowserCommandBars.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/StatusReports.h"
#include "ui/browser/WindowSizing.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

constexpr int kPollInterval = 150;
// Idle ticks the poll waits for a requested load to start (15 s) and for a finished page's
// snapshot (6 s): a navigation the engine dropped, or a page that never answers, still ends
// the poll.
constexpr int kMaxStartTicks = 100;
constexpr int kMaxSnapshotTicks = 40;
constexpr int kMediumTextSize = 2;
// A page may change its title many times a second: its session entry follows at most once a
// second.
constexpr int kRetitledEntryDelay = 1000;

void enableControl(const frmBrowser& window, int id, bool enabled)
{
    for (const QToolBar* bar : {window.CMDToolbar, window.CMDAdressbar, window.CMDAnim}) {
        if (QAction* control = CommandBars::FindControlIn(bar, id)) {
            control->setEnabled(enabled);
            return;
        }
    }
}

} // namespace

PageLoadPoll::PageLoadPoll(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control,
                           QTimer& timer, BrowserCommandBars& bars, WindowSizing& sizing)
    : QObject(&window), m_window(window), m_host(host), m_control(control), m_timer(timer), m_bars(bars),
      m_sizing(sizing)
{
    connect(&m_timer, &QTimer::timeout, this, &PageLoadPoll::Tick);
    connect(&control, &AbstractWebBrowserControl::NavigateComplete2, this,
            [this] { m_navigationReported = true; });
    connect(&control, &AbstractWebBrowserControl::DownloadComplete, this, [this] { m_awaitingLoad = false; });
    connect(&control, &AbstractWebBrowserControl::DocumentComplete, this, &PageLoadPoll::DocumentComplete);
    connect(&control, &AbstractWebBrowserControl::TitleChange, this, &PageLoadPoll::TitleChange);
    m_retitledEntry.setSingleShot(true);
    m_retitledEntry.setInterval(kRetitledEntryDelay);
    // A window that is going keeps no entry, nor one of a page it no longer shows.
    connect(&m_retitledEntry, &QTimer::timeout, this, [this] {
        if (!m_window.bUnloading && !m_timer.isActive() && !m_sessionUrl.isEmpty())
            m_window.AddSessionItem(m_window.sFormCaption, m_sessionUrl, false, m_window.bIsPopup);
    });
}

bool PageLoadPoll::Active() const
{
    return m_host.IsActiveBrowser(&m_window);
}

void PageLoadPoll::InitTimer()
{
    AppInit::StartupTrace::Mark("page-load poll started");
    frmBrowser& w = m_window;
    nAnimFrame = 1;
    nAnimFrameCount = 4;
    m_timer.setInterval(kPollInterval);
    w.SetAddressIcon(BrowserIcon::Idle);
    m_host.CheckPageNavigation();
    m_awaitingLoad = true;
    m_sawBusy = false;
    m_documentSeen = false;
    m_navigationReported = false;
    m_nameBefore = m_control.LocationName();
    m_locationBefore = w.LocationURL();
    m_startTicks = 0;
    m_snapshotTicks = 0;
    m_sessionUrl.clear();
    if (m_timer.isActive())
        return;
    m_timer.start();
    w.services().siteIcons().SetWindowIcon(w, QStringLiteral(" "));
    // Only a load that starts anew: the blank page the control puts in place of a first load
    // that brought nothing restarts the running poll, and the reason said for it stays.
    m_host.LoadStarted();
}

void PageLoadPoll::DocumentComplete()
{
    AppInit::StartupTrace::Mark("page document complete");
    m_awaitingLoad = false;
    m_documentSeen = true;
    m_snapshotPending = true;
    m_snapshotTicks = 0;
    m_window.Snapshot = PageSnapshot{};
    PageSnapshotRunner::take(&m_control, this, [this](const PageSnapshot& snapshot) {
        m_window.Snapshot = snapshot;
        m_snapshotPending = false;
        // A page that answered has ended its load: the poll need not wait for its next tick
        // to see it.
        if (snapshot.valid && m_timer.isActive())
            Tick();
    });
}

void PageLoadPoll::Tick()
{
    if (m_control.Busy()) {
        m_sawBusy = true;
        BusyTick();
        return;
    }
    // A load that was seen running and is idle now has reported its end.
    const bool loadToStart = m_awaitingLoad && !m_sawBusy && ++m_startTicks <= kMaxStartTicks;
    // A load that ended with the page before still shown brings no document: the window has
    // that page's snapshot already.
    const bool pageStays = m_navigationReported && !m_awaitingLoad && !m_documentSeen;
    const bool snapshotToCome =
        (m_snapshotPending || (!m_documentSeen && !pageStays)) && ++m_snapshotTicks <= kMaxSnapshotTicks;
    if (loadToStart || snapshotToCome)
        BusyTick();
    else
        LoadFinished();
}

void PageLoadPoll::BusyTick()
{
    frmBrowser& w = m_window;
    nAnimFrame = nAnimFrame < nAnimFrameCount ? nAnimFrame + 1 : 1;
    if (!w.CMDAdressbar->isVisibleTo(&w) && Active()) {
        m_host.SetAnimButtonVisible(true);
        m_host.SetAnimButtonIcon(199 + nAnimFrame);
    }
    w.SetAddressIcon(199 + nAnimFrame);
}

void PageLoadPoll::LoadFinished()
{
    frmBrowser& w = m_window;
    const Services& services = w.services();
    int pos = 0;
    const bool done = AppInit::RunLogged(
        QStringLiteral("timTimer_Timer()"),
        [&] {
            m_timer.stop();
            m_snapshotPending = false;
            // A blank page that a feed is to be written into is not yet what a link tour shows:
            // the feed's writer lets the tour go on once the feed is there.
            if (w.sXmlFeedUrl.isEmpty())
                w.bRoundtripStepReady = true;
            sIconLinkUrl.clear();
            w.dtCreated = QDateTime::currentDateTime();
            if (m_host.BrowserCount() == 1)
                m_bars.ArrangeBars();
            w.bPageDone = true;
            if (QAction* clone = CommandBars::FindControlIn(w.CMDToolbar, BrowserCommand::CloneWindow))
                clone->setEnabled(m_host.IsCloneable(&w));

            if (w.bSecure) {
                w.sLockText = StatusReports::LockText(w.nLockMode);
                m_host.SetAnimButtonIcon(BrowserIcon::Lock);
                m_host.SetAnimButtonToolTip(w.sLockText);
                w.SetAddressIcon(BrowserIcon::Lock);
            } else {
                w.sLockText.clear();
                m_host.SetAnimButtonIcon(BrowserIcon::Idle);
                m_host.SetAnimButtonToolTip(QString());
                w.SetAddressIcon(0);
                w.CMDAdressbar->update();
            }

            w.sTitle.clear();
            pos = 1;
            const PageSnapshot& page = w.Snapshot;
            const bool shown = DescribesShownDocument(page, w.LocationURL());
            const bool folder = w.IsFolder();
            const bool html = shown && page.isHtml() && !folder;
            if (shown) {
                if (w.bResizePending) {
                    w.ControlResize();
                    w.bResizePending = false;
                }
                if (!m_host.IsExiting()) {
                    if (html)
                        m_sizing.ResizeHtmlDocument();
                    w.sMimeType = MimeClassOf(page.contentType);
                }
            }

            pos = 2;
            QString sessionUrl;
            // The feeds are the shown page's: a document that is no HTML page (a text, a picture,
            // the engine's error page) announces none, whatever the page before it announced.
            m_feedList = {{QString(), QString()}};
            if (html) {
                const Feeds::DiscoveredFeeds found = services.feeds().DiscoverFeeds(w, page);
                m_feedList.append(found.feeds);
                sIconLinkUrl = found.iconLink;
            }
            const int feeds = int(m_feedList.size()) - 1;
            if (feeds > 0)
                services.feeds().CreateFeedsMenu(feeds, w);
            enableControl(w, BrowserCommand::NewsFeeds, feeds > 0);
            if (html) {
                // The engine has no text size of its own to report: the window's level stands,
                // medium until a text-size command sets another.
                if (!w.nTextSize.isValid())
                    w.nTextSize = kMediumTextSize;
                pos = 3;
                if (w.nZoom != 100)
                    w.SetZoomFactor(w.nZoom);
                w.sTitle = page.title;
                enableControl(w, BrowserCommand::FindInDocument, true);
                sessionUrl = w.LocationURL();
            } else {
                if (folder) {
                    // The caption is the folder's path; the session keeps the whole address,
                    // since a bare path such as "/" opens nothing when it is restored.
                    w.sTitle = w.GetFolderUrl();
                    sessionUrl = w.LocationURL();
                } else {
                    // A picture, a PDF or a text keeps its address, so the session restores it.
                    sessionUrl = w.LocationURL();
                }
                enableControl(w, BrowserCommand::FindInDocument, false);
            }

            if (w.IsPlayerWindow()) {
                pos = 4;
                sessionUrl = w.sVideoUrl;
                const QString playlist = services.media().PlaylistTitle(w.sVideoUrl);
                sPlaylistCaption = playlist.isEmpty() ? QString() : AppInit::UIText(1142) + playlist;
                w.sTitle = sPlaylistCaption.isEmpty() ? w.sVideoUrl : sPlaylistCaption;
            } else {
                // Another page in a window that showed a media page: its forwarders call nothing.
                w.MediaForwarders().Silence();
            }

            if (w.sTitle.isEmpty())
                w.sTitle = UntitledCaption();
            w.SetFormCaption(w.sTitle);
            if (w.IsPlayerWindow()) {
                pos = 11;
                // After the caption: a player that has opened its media before the page finished
                // loading has reported it already, and the window takes the media's title.
                services.media().ResizeMediaWindow(w);
            }
            if (Active())
                m_host.SetProgressPaneVisible(false);

            if (!w.sXmlFeedUrl.isEmpty()) {
                w.SetFormCaption(AppInit::UIText(1139));
                services.feeds().CollectXmlFeed(w, w.sXmlFeedUrl);
                services.history().AddToHistory(w.sXmlFeedUrl, w.sXmlFeedUrl, w.CMDToolbar->isVisibleTo(&w),
                                                w.CMDAdressbar->isVisibleTo(&w), w.bIsXmlFeed);
            } else if (!(w.IsPlayerWindow() && w.PlaysTempPlaylist()) && NamesAShownPage(sessionUrl)) {
                // The window's own playlist goes with it: the next start could not reopen it.
                w.AddSessionItem(w.sFormCaption, sessionUrl, false, w.bIsPopup);
                m_sessionUrl = sessionUrl;
            }

            const PreferExt* ext = m_host.ExtSettings();
            const QString server = AppInit::GetServerStr(w.LocationURL());
            if (ext && ext->TabIconVisible() != 0 && !server.isEmpty()) {
                sDefaultIconUrl = server + QStringLiteral("/favicon.ico");
                const bool useDefault =
                    sIconLinkUrl.isEmpty() || sIconLinkUrl == QLatin1String("file:///favicon.ico");
                bIconFallbackDone = useDefault;
                services.siteIcons().LoadFavicon(w, useDefault ? sDefaultIconUrl : sIconLinkUrl);
            }

            const bool active = Active();
            if (active) {
                m_host.CheckPageNavigation();
                m_host.SetProgressPaneVisible(false);
            }
            m_host.SetAnimButtonVisible(w.bSecure && !w.CMDAnim->isVisibleTo(&w) && active);
            // SetUserFocus: a page the tool panel opened hands the keyboard focus back to it.
            m_host.ReturnFocusToToolPanel();
        },
        [&]() -> QString { return QStringLiteral(" - Pos: ") + QString::number(pos); });
    if (!done) {
        w.sTitle.clear();
        w.StopAll();
    }
    AppInit::StartupTrace::Finish("page load finished, session file written");
    m_host.PageLoadEnded();
}

void PageLoadPoll::TitleChange(const QString& title)
{
    // A title the page takes once its load has ended (a script's, or a document written into
    // the window later) names the window as the end of the load would have: its caption and its
    // session entry. A load still running names the window at its end; a medium's window and
    // a feed's are named by their medium and feed.
    frmBrowser& w = m_window;
    if (m_timer.isActive() || m_sessionUrl.isEmpty() || w.IsPlayerWindow() || !w.sXmlFeedUrl.isEmpty())
        return;
    w.SetFormCaption(title.isEmpty() ? UntitledCaption() : title);
    if (!m_retitledEntry.isActive())
        m_retitledEntry.start();
}

QString PageLoadPoll::UntitledCaption() const
{
    const QString location = m_window.LocationURL();
    // A document that names itself nothing (a sound, a video) leaves the control with the
    // previous page's name: that name is not this document's. The blank page is named by its
    // address unless a document written into it has a title of its own.
    const QString name = m_control.LocationName();
    const bool staleName = name == m_nameBefore && location != m_locationBefore;
    return staleName || name.isEmpty() ? location : name;
}

void PageLoadPoll::LoadStopped()
{
    // A load stopped before its end runs no load-finished work: its "Opening page..." would
    // stay for good. The window is named by the page it shows, as an untitled page is, or, when
    // it shows none yet, by the address it was opening; a feed's window, which shows only the
    // blank page its feed was to be written into, by the feed's address.
    frmBrowser& w = m_window;
    if (w.sFormCaption != AppInit::UIText(1139))
        return;
    const QString caption = w.sXmlFeedUrl.isEmpty() ? UntitledCaption() : w.sXmlFeedUrl;
    w.SetFormCaption(caption.isEmpty() ? w.sNavigateUrl : caption);
}

bool PageLoadPoll::NamesAShownPage(const QString& sessionUrl) const
{
    // A window that has shown nothing (its first load was refused) keeps no entry rather than
    // an empty one. On the engine's error page only a web address the window could not reach
    // is kept, for the next start to try again; one the engine refused to load (a served
    // page's link or refresh to the program's files) leaves the entry as it was.
    return !sessionUrl.isEmpty() && (!m_control.ShowsErrorPage() || AppInit::IsWebLinkAddress(sessionUrl));
}

void PageLoadPoll::SetZoomFactor(int nZ)
{
    const PageSnapshot& page = m_window.Snapshot;
    if (!page.valid || !page.isHtml())
        return;
    PageSnapshotRunner::run(&m_control,
                            PageScript::text(QStringLiteral("zoom"), {{QStringLiteral("percent"), nZ}}));
    m_window.nZoom = nZ;
}

QString PageLoadPoll::MimeClassOf(const QString& contentType)
{
    const QString type = contentType.section(';', 0, 0).trimmed().toLower();
    struct Class
    {
        const char* type;
        const char* name;
    };
    static const Class classes[] = {
        {"text/html", "HTML Document"},
        {"application/xhtml+xml", "HTML Document"},
        {"application/pdf", "Adobe Acrobat Document"},
        {"image/gif", "GIF Image"},
        {"image/jpeg", "JPG Image"},
        {"image/pjpeg", "JPG Image"},
        {"image/png", "PNG Image"},
        {"video/quicktime", "QuickTime Movie"},
        {"text/xml", "XML Document"},
        {"application/xml", "XML Document"},
    };
    for (const Class& c : classes) {
        if (type == QLatin1String(c.type))
            return QLatin1String(c.name);
    }
    if (type.endsWith(QLatin1String("+xml")))
        return QStringLiteral("XML Document");
    return type;
}

bool PageLoadPoll::DescribesShownDocument(const PageSnapshot& page, const QString& locationUrl)
{
    // A load the engine ends without a document of ours to read (a sound or a video it plays
    // itself) leaves the previous page's snapshot behind, and the engine's page about an
    // address that could not be loaded is a document at an address of its own.
    const auto address = [](const QString& url) {
        return QUrl(url).toString(QUrl::FullyEncoded | QUrl::RemoveFragment);
    };
    return page.valid && address(page.url) == address(locationUrl);
}
