#pragma once

#include "AbstractWebBrowserControl.h"
#include "AskedLoad.h"
#include "FruitlessNavigations.h"
#include "WindowFamily.h"
#include "platform/MonotonicClock.h"
#include "platform/NetworkAccess.h"

#include <QPointer>
#include <QWebEnginePage>

#include <deque>
#include <memory>
#include <optional>

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;
class QWebChannel;
class PageFullScreenWindow;
class WebBrowserPage;
class WebPageQuestions;

// The web-browser control over the web engine: one view and its page on the given profile
// (normally WebProfileFactory's shared one, so that cookies and the pages a page opens stay
// together), raising the engine's reports as the control's events. It asks the user what
// a page's loads need (log-ins, invalid certificates, device permissions) as WebPageQuestions
// does; the profile's downloads report to it through WebDownloads.
class WebBrowserControl : public AbstractWebBrowserControl
{
    Q_OBJECT

public:
    explicit WebBrowserControl(QWebEngineProfile* profile, QWidget* parent = nullptr);
    ~WebBrowserControl() override;

    void Navigate(const QString& url) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh(bool completely) override;
    void RefreshOnTimer(bool completely) override;

    bool Busy() const override;
    DownloadOutcomes* downloadOutcomes() const override;
    QString LocationURL() const override;
    QString LocationName() const override;
    bool ShowsErrorPage() const override { return m_showsErrorPage; }
    bool Silent() const override { return m_silent; }
    void setSilent(bool silent) override { m_silent = silent; }
    void StartEngine() override;
    void WritePage(const QString& html, const QString& worldScript) override;
    void SetOwnPage(const QString& pagePath, const QMap<QString, QObject*>& objects,
                    const QStringList& scripts) override;
    void SetPageFullScreen(bool on) override;
    bool PageFullScreen() const override { return !m_fullScreen.isNull(); }
    void SetRegisterAsBrowser(bool registered) override;
    bool RegisterAsBrowser() const override { return m_registeredAsBrowser; }

    void FindText(const QString& text, bool backward) override;
    void Print(QPrinter* printer) override;
    void SaveAs(const QString& file, SaveFormat format) override;
    void SetDefaultFontSize(int pixels) override;
    void RunScript(const QString& script, ScriptAnswer answer) override;
    QList<QNetworkCookie> Cookies(const QUrl& url) const override;
    AbstractDownloadControl* NewDownloadControl(const QString& folder, qint64 maxBytes,
                                                QObject* parent) override;
    AbstractXmlLoader* NewXmlLoader(QObject* parent) override;

    // For WebDownloads: raises FileDownload for a download the page starts; false when a
    // receiver stopped the control meanwhile, or when the page is being stopped or the window was
    // opened only for the file by a page since stopped, so that the download does not go ahead.
    bool MayStartFileDownload();
    // For WebDownloads as well: the load asked for a file of this computer the engine does not
    // show. The engine tells of such a file twice, in either order and the second maybe well
    // after the first: the download it became, and its load given up. It is said
    // (LocalFileNotShown) on the first; the second would take the place of what another window
    // said meanwhile.
    void SayLocalFileNotShownOnce(const QUrl& url);

    // For the web layer's own parts and the engine's tests.
    QWebEnginePage* page() const;
    // The page has shown nothing of its own: no document yet, a first load that is a file to
    // download, or only the blank page put in place of a first load that brought none (a window
    // opened to follow a link to a file).
    bool showsNoPageOfItsOwn() const;
    QWebEngineView* view() const { return m_view; }

Q_SIGNALS:
    // To the control of the page that opened this page's window: the window (or one it opened)
    // counted a navigation that showed nothing.
    void countedForOpener();
    // To the controls of the windows this page opened: the page and its windows, counted
    // together, asked for too many navigations that show nothing.
    void windowsOfThePageStopped();
    // The page is being stopped, at once (PageStopped follows from the event loop), also when its
    // window goes with its stopped opener: what it asked for that still waits, such as a file
    // waiting for the "Save As" box, goes unanswered.
    void pageStopping();

private:
    friend class WebBrowserPage;

    // Refresh, asked by hand or not (RefreshOnTimer, the page's own reload).
    void reload(bool completely, bool askedByHand);
    bool acceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    // Where the page's document is judged to have come from: the address last let through for
    // the main frame; in a window a page opened, until one was, its opener's.
    QUrl judgedAddress() const;
    // Whether a navigation a server or the page decides may take the page to url.
    bool mayLeadTo(const QUrl& url) const;
    bool decideNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    // The user chose to stay on the page rather than leave it for the address asked for.
    void pageRefusedToLeave();
    // The page shown stays after a navigation that did not replace it.
    void reportPageStays();
    // A navigation the page asked for left its document where it is; a page that keeps asking
    // for such ones is stopped (PageStopped). In a page's window it is its opener's doing as
    // well (countForThePage).
    void countFruitlessNavigation();
    // What the page asked for counts for it with every window it opened, and for its opener in
    // turn: a page whose windows each ask now and then is stopped as one window asking as often
    // would be, and with it each of its windows that took part (stopWithItsWindows).
    void countForThePage();
    void stopWithItsWindows();
    // The page that opened this page's window was stopped: the window is stopped and goes when it
    // shows still nothing of its own (its opener's first document, a first load that became a
    // file to download, or the blank page a refused load left); true when it goes.
    bool closeWhenItShowsNothing();
    // The page that opened this page's window was stopped with its windows: this one goes when it
    // shows nothing of its own, and is stopped when it took part.
    void followOpenersStop();
    void stopPage();
    // Asks the page, until the blank page has taken the stopped page's place, then ends the stop.
    void awaitStoppedPageGone();
    // The blank page took the stopped page's place, or the program asks for a navigation: the
    // page's scripts may run again.
    void endPageStop();
    // The window of a page hears of the first document its page shows, which the engine shows
    // without a load of its own when the first load was refused, as of a navigation to
    // about:blank that ended there, once.
    void reportFirstDocument();
    // The engine has shown no document in the page yet (a new window, or one whose every load
    // so far was refused): there is no page before to keep.
    bool showsNothingYet() const;
    // A first load ended as stopped, showing nothing: given up (LoadGivenUp, a blank page) once
    // it is sure no other navigation took it over.
    void judgeFirstLoadStop(const QUrl& url);
    // A load that showed nothing ends: the page before stays, or a page that has shown nothing
    // yet is left blank (about:blank), a load that ends with its own events.
    void endLoadWithoutPage(const QUrl& url);
    // The file address of what the engine would open for the address when that is a local thing
    // that is neither a file nor a folder (a named pipe, a device, a socket), which the control
    // does not hand to the engine (LocalFileNotShown); empty for any other address.
    static QString namesNoFile(const QUrl& address);
    // The page the program wrote last is the one shown (loaded or loading).
    bool showsWrittenPage() const;
    bool isWrittenPage(const QUrl& url) const;
    // A console message of the page: true when it was the report of the window's name taken
    // away (SetRegisterAsBrowser), which the control keeps to give back.
    bool takeNameReport(const QString& message);
    // Gives the page's window back the name taken from it last, if any.
    void giveNameBack();
    // The page asks for a new window; a popup (InNewDialog) is one asked for without a toolbar.
    QWebEnginePage* pageForNewWindow(const QWebEngineNewWindowRequest& request);
    // Whether the page's family has room for a window the user did not ask for; the page is told
    // once when it has none (UnaskedWindowsRefused).
    bool mayOpenUnasked();
    // Makes the page, about to take the web contents the engine made for a page's new window,
    // give them the web preferences its settings compute.
    void adoptContentsOfTheEngine();
    // The profile's cookies, for what the program fetches on the page's behalf.
    NetworkAccess::CookieSource ProfileCookies() const;

    // The main frame is about to show the address: the own page's channel, scripts and
    // settings go on for that page and off for any other.
    void followOwnPage(const QUrl& url);
    void showOwnPage(bool shown);
    void installOwnPageScripts();
    void removeOwnPageScripts();

    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    // The address the window names its page by.
    QString shownAddress() const;
    // The engine's own load reports, followed for the load the program asked for: true when the
    // report was amiss and the load's end is awaited from its document instead.
    bool followAskedLoad(const QWebEngineLoadingInfo& info);
    // How often the asked load's document is looked at, 50 ms apart, before the page before is
    // taken to stay: two minutes, a slow server's answer.
    static constexpr int kAskedDocumentPolls = 2400;
    void awaitAskedDocument(const QUrl& asked, quint64 reports, int pollsLeft);
    // The end of a load as the window hears it: the address it shows, and the address reached
    // (none for a failed load), which decides the lock icon.
    void reportLoadEnd(const QString& url, const QUrl& reached);
    void watchCommandState(QWebEnginePage::WebAction action, int command);
    void watchPageSave(QWebEngineDownloadRequest* download);

    QWebEngineView* m_view;
    WebBrowserPage* m_page;
    WebPageQuestions* m_questions;
    bool m_silent = false;
    bool m_registeredAsBrowser = true;
    // What the program's script world writes before a name it took from the page's window: a
    // random UUID, so no page script can pass its own text for a name; the name taken last, kept
    // until it is given back.
    const QString m_nameReportPrefix;
    QString m_takenName;
    bool m_navigationPending = false; // asked for by Navigate, not started yet
    AskedLoad m_askedLoad;            // the load Navigate asked for, as the engine reports it
    quint64 m_loadReports = 0;        // the engine's load reports heard so far
    bool m_stopAsked = false;         // Stop was called since the current load started
    bool m_printsOnView = false;      // a print through the view is on its way (Print)
    bool m_stopAfterPrint = false;    // Stop was called meanwhile: the engine stops once it has printed
    // The control asked the engine for a reload that has not been decided yet: any other is the
    // page's own.
    bool m_reloadAsked = false;
    // A navigation of the main frame was let through and its load has not ended.
    bool m_mainFrameNavigationUnderWay = false;
    // Counts the main frame's navigations, asked for or let through, and the loads the engine
    // started: a stop is judged by whether another came after it.
    quint64 m_navigationsSeen = 0;
    // The navigation (m_navigationsSeen) whose file of this computer was said not shown.
    std::optional<quint64> m_localFileSaidFor;
    MonotonicClock m_clock;
    FruitlessNavigations m_fruitlessNavigations{m_clock};
    // The same for the page together with every window it opened (and theirs).
    FruitlessNavigations m_withItsWindows{m_clock};
    // The page, the page that opened its window and the windows of both: this window counts in
    // it as one opened unasked while it is open, when a page opened it so.
    std::shared_ptr<WindowFamily> m_family = std::make_shared<WindowFamily>();
    std::optional<WindowFamily::UnaskedWindow> m_countedAsUnasked;
    // The page shown was told that its family has no room for more windows opened unasked.
    bool m_toldNoRoomForWindows = false;
    // The page was stopped and the blank page is on its way: the page's scripts are off, and
    // navigations the stopped page asked for before are refused without a word.
    bool m_stoppingPage = false;
    // The addresses of the main frame's latest navigations let through: when the page is
    // stopped, a file one of them turns out to be is its late answer (WebDownloads).
    std::deque<QUrl> m_addressesOnTheirWay;
    // A navigation of the page's own (a link, a form, a script, a refresh), not the program's,
    // was let through for the main frame and its load has not ended.
    bool m_pagesNavigationUnderWay = false;
    // FileDownload is being raised, and whether Stop was called meanwhile.
    bool m_announcingFileDownload = false;
    bool m_fileDownloadStopped = false;
    bool m_showsErrorPage = false; // the last load failed; the engine shows why
    QString m_hoveredLink;         // the link last reported under the pointer, if any
    // The page shows the blank page put in place of a first load that showed nothing.
    bool m_blankInPlace = false;
    // The first load of the page is a file to download: the window was opened only to fetch it.
    bool m_firstLoadIsAFile = false;
    // The page that opened this page's window was stopped (alone or with its windows).
    bool m_openersPageStopped = false;
    // The window, showing nothing of its own, asked to close with its stopped opener.
    bool m_goesWithOpener = false;
    // Where the page's navigation is: the address last let through for the main frame, which a
    // redirect continues from.
    QUrl m_mainFrameAddress;
    // The address last refused for the main frame (NavigationRefused), until a navigation is let
    // through or the engine has reported the end of its load.
    QUrl m_refusedAddress;
    // A page's new window starts on the engine's first document, blank, which no navigation made
    // and its opener may write into: the window shows that document (named about:blank) until
    // a navigation to another address is let through, and no reload may replace it.
    bool m_showsOpenersFirstDocument = false;
    // The page is that of a window a page opened.
    bool m_openedByPage = false;
    // The window has heard of the first document of the page's window, named about:blank.
    bool m_firstDocumentReported = false;
    // Where the document of the window that opened this page's window came from, by which the
    // window's first document (blank, or what its opener wrote) is judged.
    QUrl m_openersAddress;
    // The page the program wrote last, kept in memory while the control lives or until the
    // next write; whether its load is under way; the address the control showed before it.
    QUrl m_writtenPage;
    bool m_writtenPageLoading = false;
    QString m_locationBeforeWrite;
    // The program's own page (SetOwnPage) and whether the page shows it now.
    QString m_ownPagePath;
    QStringList m_ownPageScripts;
    QWebChannel* m_ownPageChannel = nullptr;
    bool m_showsOwnPage = false;
    // The page shown on the whole screen, and whether the page itself asked for it (its
    // full-screen element is then left as well).
    QPointer<PageFullScreenWindow> m_fullScreen;
    bool m_pageAskedFullScreen = false;
};
