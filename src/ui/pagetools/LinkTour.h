#pragma once

#include "bookmarks/BookmarkCollection.h"
#include "pagetools/LinkCollection.h"

#include <QList>
#include <QObject>
#include <QString>

class MainWindowLink;
class MonotonicClock;
class frmBrowser;

// A browser window's link tour: it shows the pages behind a list of entries one after another
// in the window. The entries are the links and frame sources of the window's page or of its
// focused frame (the user picks them in the URL checklist first), or the bookmarks of a folder.
// The window's timRoundtrip drives it: the first step follows 10 ms after the start, then one
// tick every VisitIntervall seconds (held to 2 to 30) takes the next step once what the last one
// shows has arrived, its page loaded or its feed written (frmBrowser::bRoundtripStepReady), or
// 30 seconds have passed. A step leaves a feed still loading for an earlier one behind, so that
// it never replaces the later page. After the last entry the window goes back to the page or feed it showed
// at the start. The window's Stop and its closing stop the timer: the tour then ends where it stands.
//
// One per window, a child of it made with its first tour.
class LinkTour : public QObject
{
    Q_OBJECT

public:
    static LinkTour& Of(frmBrowser& window, MainWindowLink& mainWindow, const MonotonicClock& clock);

    // --- the three starts
    // Asks the page for its links and frame sources, offers them in the checklist and tours the
    // ones left checked.
    void StartRoundtrip();
    // The same for the frame that has the focus (the whole page without one); a frame of another
    // origin gives the cross-domain message and no tour.
    void StartFrameRoundtrip();
    // Tours the bookmarks at once, without a checklist.
    void StartBookmarkRoundtrip(const QList<Bookmark>& tour);

    // What follows the page's answer (the starts above run these once it arrives).
    void PrepareDocumentTour(const PageLinkAnswer& page);
    void PrepareFrameTour(const PageLinkAnswer& page);

    // One tick of the window's timRoundtrip: a wait, a step or the end.
    void timRoundtrip_Timer();

    // --- the tour's state, as the ticks leave it
    const BookmarkCollection& Entries() const { return ColUrl; }
    int Position() const { return nRoundtripPos; }
    QString StartUrl() const { return sRoundtripStartUrl; }
    QString BasePath() const { return sRoundtripBasePath; }
    QString FeedUrl() const { return sRoundtripFeedUrl; }

    // A page that never finishes holds the tour no longer than this after its step.
    static constexpr qint64 kStepWaitMs = 30000;

private:
    LinkTour(frmBrowser& window, MainWindowLink& mainWindow, const MonotonicClock& clock);

    // A tour started on a feed page goes back to the feed at its end.
    void TakeOverFeed();
    void SetEntries(const QList<LinkEntry>& entries);
    // Takes the entry into the tour unless the user may not open it in a window (a script
    // address), which is told instead.
    void AppendVisitable(const Bookmark& entry);
    void ShowRoundtripList();
    void StartRoundtripTimer();
    // Shows the blank page the page-load poll then loads the window's feed into (sXmlFeedUrl).
    void NavigateToBlankForFeed();
    // Sends the window to the address, leaving a feed load of an earlier step behind.
    void Go(const QString& address);
    void EndTour();
    void Step();
    // The step interval in milliseconds, from the settings.
    int StepInterval();

    frmBrowser& m_window;
    MainWindowLink& m_mainWindow;
    const MonotonicClock& m_clock;

    BookmarkCollection ColUrl;
    int nRoundtripPos = 0;
    qint64 nRoundtripTick = 0;
    QString sRoundtripFeedUrl;
    QString sRoundtripStartUrl;
    QString sRoundtripBasePath;
};
