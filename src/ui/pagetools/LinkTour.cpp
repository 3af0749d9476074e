#include "ui/pagetools/LinkTour.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/UrlListHandover.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "platform/MonotonicClock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VisualThemes.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageScript.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/services/BrowsingHistory.h"
#include "ui/services/Feeds.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/Services.h"

#include <QToolBar>
#include <QVariant>

#include <algorithm>

namespace {

constexpr int kFirstStepMs = 10;
// The settings dialog offers 2 to 30 seconds; a hand-edited file may hold anything.
constexpr int kMinStepSeconds = 2;
constexpr int kMaxStepSeconds = 30;
// The checklist's mode and opener for the tour.
constexpr int kTourChecklistMode = 3;
constexpr int kOpenedByBrowserWindow = 1;

QString linkListScript(bool focusedFrame)
{
    return PageScript::text(QStringLiteral("page-links"), {{QStringLiteral("wholeDocument"), !focusedFrame}});
}

} // namespace

LinkTour::LinkTour(frmBrowser& window, MainWindowLink& mainWindow, const MonotonicClock& clock)
    : QObject(&window), m_window(window), m_mainWindow(mainWindow), m_clock(clock)
{
    setObjectName(QStringLiteral("LinkTour"));
    connect(&window.timRoundtrip, &QTimer::timeout, this, &LinkTour::timRoundtrip_Timer);
}

LinkTour& LinkTour::Of(frmBrowser& window, MainWindowLink& mainWindow, const MonotonicClock& clock)
{
    if (auto* tour = window.findChild<LinkTour*>(QString(), Qt::FindDirectChildrenOnly))
        return *tour;
    return *new LinkTour(window, mainWindow, clock);
}

// ---------------------------------------------------------------- starting

// The page answers later, outside the command that asked: a failure then is logged here.
void LinkTour::StartRoundtrip()
{
    PageSnapshotRunner::query(
        m_window.brwWebBrowser, linkListScript(false), this, [this](const QVariant& answer) {
            AppInit::RunLogged(QStringLiteral("StartRoundtrip()"),
                               [&] { PrepareDocumentTour(LinkCollection::FromAnswer(answer)); });
        });
}

void LinkTour::StartFrameRoundtrip()
{
    TakeOverFeed();
    PageSnapshotRunner::query(
        m_window.brwWebBrowser, linkListScript(true), this, [this](const QVariant& answer) {
            AppInit::RunLogged(QStringLiteral("StartFrameRoundtrip()"),
                               [&] { PrepareFrameTour(LinkCollection::FromAnswer(answer)); });
        });
}

void LinkTour::PrepareDocumentTour(const PageLinkAnswer& page)
{
    if (!page.valid || !page.error.isEmpty()) {
        AppInit::LogError(page.error.isEmpty() ? QStringLiteral("The page could not be read") : page.error, 0,
                          QStringLiteral("StartRoundtrip()"));
        return;
    }
    if (!page.html)
        return;
    TakeOverFeed();
    SetEntries(LinkCollection::TourEntries(page, m_window.LocationURL()));
    ShowRoundtripList();
}

void LinkTour::PrepareFrameTour(const PageLinkAnswer& page)
{
    const QString title = AppInit::UIText(1114);
    if (page.denied) {
        ShowMessage(nullptr, QMessageBox::Warning, title,
                    AppInit::UIText(1137) + QStringLiteral("\r\n") + AppInit::UIText(1138));
        return;
    }
    if (!page.valid || !page.error.isEmpty()) {
        const QString description = page.valid ? page.error : QStringLiteral("The page could not be read");
        ShowMessage(nullptr, QMessageBox::Warning, title, description + " [0] - StartFrameRoundtrip()");
        return;
    }
    if (!page.html)
        return;
    SetEntries(LinkCollection::TourEntries(page, m_window.LocationURL()));
    ShowRoundtripList();
}

void LinkTour::StartBookmarkRoundtrip(const QList<Bookmark>& tour)
{
    ColUrl.Clear();
    for (const Bookmark& bookmark : tour)
        AppendVisitable(bookmark);
    nRoundtripPos = 1;
    if (ColUrl.Count() == 0)
        return;
    const Bookmark& first = ColUrl.Item(1);
    sRoundtripStartUrl = first.URL;
    if (first.IsFeed) {
        sRoundtripFeedUrl = first.URL;
        m_window.sXmlFeedUrl = first.URL;
    } else {
        sRoundtripFeedUrl.clear();
    }
    StartRoundtripTimer();
}

void LinkTour::TakeOverFeed()
{
    sRoundtripFeedUrl = m_window.sXmlFeedUrl;
    m_window.sXmlFeedUrl.clear();
}

void LinkTour::SetEntries(const QList<LinkEntry>& entries)
{
    ColUrl.Clear();
    for (const LinkEntry& entry : entries) {
        Bookmark bookmark;
        bookmark.URL = entry.url;
        bookmark.Titel = entry.title;
        AppendVisitable(bookmark);
    }
    nRoundtripPos = 1;
}

void LinkTour::AppendVisitable(const Bookmark& entry)
{
    // A script address would run inside the page the tour shows, and no load of it would ever
    // end the step: it is left out and told as every door tells it, so the tour goes on at once.
    const QString tag = QStringLiteral("timRoundtrip_Timer()");
    if (m_mainWindow.Ask(tag, false, [&](MainWindow& w) { return w.MayOpenForUser(entry.URL, tag); }))
        ColUrl.Append(entry);
}

void LinkTour::ShowRoundtripList()
{
    if (ColUrl.Count() == 0)
        return;
    const QString location = m_window.LocationURL();
    // From an address without a folder (about:blank) the tour neither returns nor completes
    // relative entries: a base path of an earlier tour would send them to another site.
    sRoundtripBasePath = LinkCollection::TourBasePath(location);
    sRoundtripStartUrl = sRoundtripBasePath.isEmpty() ? QString() : location;

    m_window.nUrlListCmd = kTourChecklistMode;
    UrlListHandover handover;
    handover.nStarterWindow = kOpenedByBrowserWindow;
    handover.nUrlListCommand = kTourChecklistMode;
    handover.nVisualStyle = VisualThemes::nVisualStyle();
    handover.UrlCollection = &ColUrl;
    frmBookmList::Show(nullptr, handover);
    if (ColUrl.Count() > 0)
        StartRoundtripTimer();
}

void LinkTour::StartRoundtripTimer()
{
    m_window.timRoundtrip.setInterval(kFirstStepMs);
    m_window.timRoundtrip.start();
    m_window.bRoundtripStepReady = true;
}

// ---------------------------------------------------------------- stepping

void LinkTour::timRoundtrip_Timer()
{
    if (nRoundtripPos > 1 && m_clock.NowMs() - nRoundtripTick > kStepWaitMs)
        m_window.bRoundtripStepReady = true;
    if (nRoundtripPos > ColUrl.Count()) {
        EndTour();
        return;
    }
    m_window.bRoundtripRunning = true;
    if (!m_window.bRoundtripStepReady)
        return;
    Step();
}

void LinkTour::EndTour()
{
    m_window.timRoundtrip.stop();
    m_window.bRoundtripRunning = false;
    ColUrl.Clear();
    if (!sRoundtripFeedUrl.isEmpty()) {
        m_window.sXmlFeedUrl = sRoundtripFeedUrl;
        NavigateToBlankForFeed();
    } else if (!sRoundtripStartUrl.isEmpty()) {
        Go(sRoundtripStartUrl);
    }
}

void LinkTour::NavigateToBlankForFeed()
{
    // The engine reports no navigation to the blank page, which would start the poll itself.
    m_window.InitTimer();
    Go(QStringLiteral("about:blank"));
}

void LinkTour::Go(const QString& address)
{
    // A feed of an earlier step that is still on its way would be written over this page.
    m_window.services().feeds().AbortXMLFeedDoc(m_window);
    m_window.brwWebBrowser->Navigate(address);
}

void LinkTour::Step()
{
    const int interval = StepInterval();
    if (m_window.timRoundtrip.interval() != interval)
        m_window.timRoundtrip.setInterval(interval);
    m_window.bRoundtripStepReady = false;
    nRoundtripTick = m_clock.NowMs();
    const int position = nRoundtripPos;
    // A broken entry never stops the tour: its failure is logged and the position advances.
    AppInit::RunLogged(QStringLiteral("timRoundtrip_Timer()"), [&] {
        frmBrowser& w = m_window;
        const Bookmark entry = ColUrl.Item(position);
        if (entry.URL.trimmed().isEmpty()) {
            w.bRoundtripStepReady = true;
            return;
        }
        w.bIsXmlFeed = entry.IsFeed;
        w.sXmlFeedUrl = entry.IsFeed ? entry.URL : QString();
        if (entry.URL.contains(u':')) {
            if (entry.IsFeed && position == 1) {
                // The page-load poll loads the feed into the blank page.
                NavigateToBlankForFeed();
            } else if (entry.IsFeed) {
                w.SetFormCaption(AppInit::UIText(1139));
                const Services& services = w.services();
                services.feeds().CollectXmlFeed(w, w.sXmlFeedUrl);
                services.history().AddToHistory(w.sXmlFeedUrl, w.sXmlFeedUrl, w.CMDToolbar->isVisibleTo(&w),
                                                w.CMDAdressbar->isVisibleTo(&w), true);
            } else {
                Go(entry.URL);
            }
        } else if (!w.sXmlFeedUrl.isEmpty()) {
            NavigateToBlankForFeed();
        } else {
            const QString address = LinkCollection::TourVisitAddress(entry.URL, sRoundtripBasePath);
            if (address.isEmpty())
                w.bRoundtripStepReady = true; // nowhere to go: the next tick takes the next entry
            else
                Go(address);
        }
    });
    nRoundtripPos = position + 1;
}

int LinkTour::StepInterval()
{
    const int seconds =
        m_mainWindow.Ask(QStringLiteral("timRoundtrip_Timer()"), kMinStepSeconds, [](MainWindow& w) {
            const PreferExt* ext = w.ExtSettings();
            return ext ? int(ext->VisitIntervall()) : kMinStepSeconds;
        });
    return std::clamp(seconds, kMinStepSeconds, kMaxStepSeconds) * 1000;
}
