#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

class AbstractWebBrowserControl;
class BrowserCommandBars;
class BrowserHost;
class WindowSizing;
class frmBrowser;
struct PageSnapshot;

// A browser window's page-load poll: while the control loads, each tick advances the busy
// animation; the first idle tick, once the finished page's snapshot has arrived, stops the
// poll and does once all that follows a finished load (lock, document kind, feeds, zoom,
// caption, session entry, site icon, the main window's page buttons).
class PageLoadPoll : public QObject
{
    Q_OBJECT

public:
    // timer: the window's poll timer, which this part starts, stops and ticks on.
    PageLoadPoll(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control, QTimer& timer,
                 BrowserCommandBars& bars, WindowSizing& sizing);

    void InitTimer();
    void Tick();
    void SetZoomFactor(int nZ);
    // The window's load was stopped (StopAll): a caption that still says the page is opening
    // names what the window shows instead.
    void LoadStopped();

    // The class of a document's MIME type that the menus test ("ADOBE", "GIF", "JPG", "PNG",
    // "QUICKTIME", "XML" in the upper-cased text); a type without a class is kept as it is.
    static QString MimeClassOf(const QString& contentType);
    // Whether the snapshot was taken of the document the control shows at that address.
    static bool DescribesShownDocument(const PageSnapshot& page, const QString& locationUrl);

    // The feeds the last HTML page announced, {title, address}; index 0 is the empty record.
    const QList<QPair<QString, QString>>& FeedList() const { return m_feedList; }

    int nAnimFrame = 0;
    int nAnimFrameCount = 4;
    QString sIconLinkUrl;
    QString sDefaultIconUrl;
    bool bIconFallbackDone = false;
    QString sPlaylistCaption;

private:
    void BusyTick();
    void LoadFinished();
    // The caption of a page that names itself nothing: an about: page and a document that left
    // the previous page's name are named by their address, any other by the control's name.
    QString UntitledCaption() const;
    // Whether the page's address for the session names a page the window shows.
    bool NamesAShownPage(const QString& sessionUrl) const;
    void DocumentComplete();
    void TitleChange(const QString& title);
    bool Active() const;

    frmBrowser& m_window;
    BrowserHost& m_host;
    AbstractWebBrowserControl& m_control;
    QTimer& m_timer;
    BrowserCommandBars& m_bars;
    WindowSizing& m_sizing;
    QList<QPair<QString, QString>> m_feedList{{QString(), QString()}};
    // Set by InitTimer until the control reports the end of a load: the engine starts a load
    // a moment after it is asked, and an idle tick before that is not the end of the load.
    bool m_awaitingLoad = false;
    bool m_sawBusy = false;
    int m_startTicks = 0;
    // Cleared by InitTimer until the control reports a finished document: an engine that is
    // idle before that (the previous page's load stopping) has not shown the new document yet.
    bool m_documentSeen = true;
    // Set when the control reports the page's navigation complete: without a document after it,
    // the page shown before stays (the load was refused or brought no page).
    bool m_navigationReported = false;
    // The control's name and address when the load was asked for.
    QString m_nameBefore;
    QString m_locationBefore;
    bool m_snapshotPending = false;
    int m_snapshotTicks = 0;
    // The address of the session entry the last load's end wrote; empty when it wrote none or a
    // load runs. A title the page takes later is written into that entry (m_retitledEntry).
    QString m_sessionUrl;
    QTimer m_retitledEntry;
};
