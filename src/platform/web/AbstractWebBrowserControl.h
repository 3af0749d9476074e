#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class DownloadOutcomes;

class AbstractDownloadControl;
class AbstractXmlLoader;
class QNetworkCookie;
class QPrinter;
class QUrl;
class QVariant;

// The web-browser control as a browser window sees it: the methods and properties it calls
// and the control's events, raised as signals under the names the window's handlers know.
// WebBrowserControl is the real one over the web engine; FakeWebBrowserControl stands in for
// it where a test drives the window's logic without an engine.
//
// The events that carry Cancel (and NewWindow2's ppDisp) pass them by reference: a receiver
// connected directly sets them before the emitting call returns. A queued connection cannot
// answer, so receivers of those events must be direct.
class AbstractWebBrowserControl : public QWidget
{
    Q_OBJECT

public:
    // The Command of CommandStateChange.
    enum CommandStateChangeConstants : int
    {
        CSC_NAVIGATEFORWARD = 1,
        CSC_NAVIGATEBACK = 2,
    };

    // The SecureLockIcon values this control reports (the control's lock modes 0 to 6).
    enum SecureLockIconConstants : int
    {
        secureLockIconUnsecure = 0,
        secureLockIconSecure128Bit = 6,
    };

    explicit AbstractWebBrowserControl(QWidget* parent = nullptr);

    // Navigate2: the address as a user would type it (a full URL, a local path, or a host
    // without scheme, which becomes an http address: TypedAddress). Blank text does nothing; an
    // address that names nothing so ("~/a.html", "./a.html") loads nothing and raises
    // AddressNamesNothing, then ends as a load that showed nothing does. A receiver of
    // BeforeNavigate2 may call it to put another navigation in place of the one it cancels.
    virtual void Navigate(const QString& url) = 0;
    // Without an earlier (later) page these do nothing.
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    // Stops the page's load, and the file download it is starting when called while
    // FileDownload is raised. While a Print is on its way the page is stopped once it has printed.
    virtual void Stop() = 0;
    // Refresh2: completely (REFRESH_COMPLETELY) loads everything again from the server,
    // otherwise (REFRESH_IFEXPIRED) the cache answers what has not expired. A page that answered
    // a form's data sent to its server comes again only by sending that data again: the user is
    // asked first (Dialogs), and without a Yes the page stays as it is, nothing is sent and the
    // load ends at once (NavigateComplete2, DownloadComplete).
    virtual void Refresh(bool completely) = 0;
    // The window's timed refresh, as Refresh, save that a No the user gave for the page shown
    // stands: the page stays without a question until another page shows or the user refreshes
    // by hand (Refresh). So does a reload the page asks for itself.
    virtual void RefreshOnTimer(bool completely) = 0;

    // True while the page loads. The engine starts a requested load a moment after the
    // request returns, after its BeforeNavigate2.
    virtual bool Busy() const = 0;
    // Where the ends of the files the pages of this control's profile download are told: the
    // profile outlives the control, and a download the window it started in (DownloadOutcomes).
    // None for a control on no profile of the engine's.
    virtual DownloadOutcomes* downloadOutcomes() const { return nullptr; }
    virtual QString LocationURL() const = 0;
    // The page's title; for a document without a title, its address without the scheme; for
    // the engine's page about an address that could not be loaded, that address; at most
    // WindowTitle::kLongestTitle characters of it.
    virtual QString LocationName() const = 0;
    // True while the engine shows its own page about the last load, which failed or was
    // refused (LocationURL is then the address that was not shown).
    virtual bool ShowsErrorPage() const = 0;
    // True: the page's script errors are not reported and what it asks of the user's devices
    // and desktop (camera, microphone, location, notifications, screen) is refused without a
    // question. Its own dialog boxes (alert, confirm, prompt, "leave this page?") still show.
    virtual bool Silent() const = 0;
    virtual void setSilent(bool silent) = 0;

    // The page's own tools, for the commands that work on the page a window shows.
    // Selects the next (backward: the previous) place where the text occurs in the page,
    // without regard to case; empty text clears the selection.
    virtual void FindText(const QString& text, bool backward) = 0;
    // Prints the page on the printer, which must live until PrintFinished reports the outcome.
    virtual void Print(QPrinter* printer) = 0;
    enum SaveFormat : int
    {
        SaveSingleFile,   // one web archive (.mhtml) holding the page and its parts
        SaveCompleteHtml, // the page's HTML and a folder beside it with its parts
    };
    // Saves the page to the file; SaveFinished reports the outcome.
    virtual void SaveAs(const QString& file, SaveFormat format) = 0;
    // The font size in pixels of the text the page does not size itself; it stays with the
    // control across navigation.
    virtual void SetDefaultFontSize(int pixels) = 0;
    // Runs a script (see PageScript) in the program's own script world, where the page cannot
    // replace what the script calls. The answer, when given, receives the script's value later
    // from the event loop; a control without a page answers an invalid value. Callers go through
    // PageSnapshotRunner, which keeps the control alive until the answer has come.
    using ScriptAnswer = std::function<void(const QVariant& value)>;
    virtual void RunScript(const QString& script, ScriptAnswer answer) = 0;
    // The cookies the control's profile sends to the address, for a download the program makes
    // itself on behalf of the page (a site icon, a feed).
    virtual QList<QNetworkCookie> Cookies(const QUrl& url) const = 0;
    // A download control, owned by parent, for what the program fetches on the page's behalf
    // (its site icon): its requests carry the cookies Cookies() tells, its files go into folder,
    // and a body larger than maxBytes fails. The fake control's downloads fetch nothing.
    virtual AbstractDownloadControl* NewDownloadControl(const QString& folder, qint64 maxBytes,
                                                        QObject* parent) = 0;
    // An XML loader, owned by parent, for a document the program loads on the page's behalf (a
    // feed): its requests carry the cookies Cookies() tells. The fake control's loaders fetch
    // nothing.
    virtual AbstractXmlLoader* NewXmlLoader(QObject* parent) = 0;
    // Shows html (a whole document) as the page, as a write into a blank page would: it is
    // served from memory, of any size, under an address of the program's own scheme that no
    // other page can guess; no event is raised for its load (no BeforeNavigate2,
    // NavigateComplete2, DocumentComplete, DownloadComplete, TitleChange, ProgressChange or
    // SetSecureLockIcon), the control is not Busy with it, and LocationURL stays what it was
    // while it shows. The page chooses what may run in it by its own Content-Security-Policy
    // <meta>. worldScript, when given, runs in the program's own script world each time the
    // page's document is ready: the page can neither see nor replace it. Navigating on from
    // the page raises the events as from any other.
    virtual void WritePage(const QString& html, const QString& worldScript) = 0;
    // Starts the engine's side of the page (its process) before the first Navigate, so that
    // the first load begins sooner; a control without an engine has nothing to start. Only for
    // a control whose page will not be taken over by a window a page opens.
    virtual void StartEngine() {}
    // The program's own page at pagePath, a local file the program wrote, which the control is
    // about to be sent to: from now until a navigation of the page elsewhere, and again whenever
    // it navigates to that file, the scripts run when a document is ready, in the program's own
    // script world after the web channel's client (qwebchannel.js), and reach the objects by
    // their names over the page's web channel; the page may then load media from the network,
    // play it without a click and show itself full screen. The page's own scripts (and every
    // page's) live in another world and reach none of it. An empty path takes it all off. The
    // objects may go before the control (the channel lets go of an object that is destroyed).
    virtual void SetOwnPage(const QString& pagePath, const QMap<QString, QObject*>& objects,
                            const QStringList& scripts) = 0;

    // Shows the page alone on the whole screen, in a window of its own, or back in the control.
    // While it shows, any key brings it back and does nothing else. A page's own request to
    // fill the screen (a video's full-screen button, where SetOwnPage allows it) is granted the
    // same way.
    virtual void SetPageFullScreen(bool on) = 0;
    virtual bool PageFullScreen() const = 0;

    // RegisterAsBrowser: pages of other windows find this control's page by the name of its
    // window (a link's target, the name given to window.open). Off, the page's window answers
    // to no name from now on, so a page that names it gets a new window; the page's own frames
    // keep theirs. Turned on again, the window gets back the name taken from it last, unless
    // its page has named it anew meanwhile. On when the control is made.
    virtual void SetRegisterAsBrowser(bool registered) = 0;
    virtual bool RegisterAsBrowser() const = 0;

Q_SIGNALS:
    // Before a navigation of the page (isMainFrame) or of one of its frames, including back
    // and forward. Not raised for reloads and server redirects (they continue a navigation
    // already let through), nor for what the engine lets through unasked: "about:" pages,
    // jumps within the page, and schemes it cannot load; nor for one the control refused
    // (NavigationRefused). isUserTyped: the program asked for the address (Navigate) rather
    // than the page (a link, a form, a script). Cancel = true stops the navigation.
    void BeforeNavigate2(const QString& URL, bool isMainFrame, bool isUserTyped, bool& Cancel);
    // The page was to be taken to URL by a server's redirect or by the page itself (a link, a
    // form, a script; also the first page of a window it opened), where no such navigation
    // leads: a page or built-in file of the program or a local file from a document judged as
    // the web's (fromTheWeb), or a page or built-in file of the program from any window a page
    // opened. The control refused it, as a server or a page decides that and not the user, and
    // the page shown before stays; a page that has shown nothing yet is left blank
    // (about:blank), with the events of that load. The program's own navigations (Navigate,
    // back, forward, reload) are never refused.
    void NavigationRefused(const QString& URL, bool fromTheWeb);
    // The engine gave up the first load of a page that has shown nothing, URL, by itself and
    // without saying where to: its server sent it on to an address the engine never opens from
    // the web (view-source:, javascript:), or sent no page (no content, or a file to download,
    // which the engine tells of later). The page is left blank (about:blank), with the events of
    // that load.
    void LoadGivenUp(const QString& URL);
    // Navigate was handed URL, which names neither a file nor a web address as a typed address
    // is read (TypedAddress::NothingOpensReason says why). Nothing was loaded: the page shown
    // before stays; a page that has shown nothing yet is left blank (about:blank), with the
    // events of that load.
    void AddressNamesNothing(const QString& URL);
    // The page at URL kept asking for navigations that showed nothing (refused, or ended without
    // a new document), dozens within seconds, each of which the engine keeps memory for: the
    // control stopped it, its scripts with it, and left the window blank (about:blank), with the
    // events of that load. A page that moves on now and then is never stopped.
    void PageStopped(const QString& URL);
    // The page at URL asked for a window the user did not ask for while Limit windows that it,
    // the page that opened it or their windows opened so are still open: the control opened none,
    // nor opens any more until some of them are closed. The page and its windows stay. Raised
    // once for each page the window loads, whatever it asks for after.
    void UnaskedWindowsRefused(const QString& URL, int Limit);
    // The page's navigation has completed (also with the engine's error page when the address
    // could not be loaded); LocationURL and LocationName describe the new page. When the user
    // chose to stay on a page that asked before being left, Navigate's request ends with this
    // report of the page that stays, then DownloadComplete; so does a navigation that ends
    // without replacing the page (a file to download).
    void NavigateComplete2(const QString& URL);
    void DocumentComplete(const QString& URL);
    // A load of the page ended: completed, failed or stopped.
    void DownloadComplete();
    // LocationName has changed to Text.
    void TitleChange(const QString& Text);
    // The address of the link under the mouse pointer; empty when the pointer leaves it.
    void StatusTextChange(const QString& Text);
    // Progress out of ProgressMax while loading; Progress -1 when the load has ended.
    void ProgressChange(int Progress, int ProgressMax);
    // Back (CSC_NAVIGATEBACK) or forward (CSC_NAVIGATEFORWARD) became possible or impossible.
    void CommandStateChange(int Command, bool Enable);
    // The page asks for a new window. A receiver grants it by setting ppDisp to the control
    // that is to show the new window (for the real control, another WebBrowserControl);
    // Cancel = true, or leaving ppDisp unset, refuses it.
    void NewWindow2(AbstractWebBrowserControl*& ppDisp, bool& Cancel);
    // The page that opened this control's page asked for a window without a toolbar (window.open
    // with features such as "toolbar=no,location=no"): raised with ToolBar false by the control
    // handed over in NewWindow2, from the event loop after NewWindow2 has returned.
    void OnToolBar(bool ToolBar);
    // The page closes its window (window.close()). The control closes nothing itself: closing
    // the window that holds it is the receiver's decision.
    void WindowClosing();
    // The page asks for another width or height of its window, in pixels as the page gives
    // them (window.resizeTo, or the size of a window it opens); a page that only moves its
    // window raises neither.
    void WindowSetWidth(int Width);
    void WindowSetHeight(int Height);
    // The lock mode of the page just loaded: secureLockIconSecure128Bit for an https page
    // loaded without a certificate error (the engine negotiates no weaker cipher), else
    // secureLockIconUnsecure.
    void SetSecureLockIcon(int SecureLockIcon);
    // The outcome of Print: false when nothing or not all was printed (for example, a PDF file
    // that could not be written).
    void PrintFinished(bool success);
    // The outcome of SaveAs for the file: false when it could not be written.
    void SaveFinished(const QString& file, bool success);
    // The page starts a file download (a link, a navigation or a script to a file the engine
    // does not show), before anyone is asked where it goes. A receiver that stops the control
    // (Stop) while this is raised stops the download with it: no file and no question follow.
    void FileDownload();
    // A file download that this control's page started, for the status bar: Text says what it
    // is doing ("Downloading...", complete, failed, cancelled); Progress out of ProgressMax
    // while it runs (ProgressMax 0 when the size is not known), -1 once it has ended.
    void FileDownloadStatus(const QString& Text, int Progress, int ProgressMax);
    // The page led to URL, a file of this computer the engine does not show, which it would have
    // offered to save: a copy of the user's own file is no download, and nothing was saved. Raised
    // once for the load, also when the engine gives that load up as well (LoadGivenUp). Also
    // raised, from the event loop, when Navigate was handed a local thing that is neither a file
    // nor a folder (a named pipe, a device, a socket): nothing loads, the page before stays or a
    // page that has shown nothing is left blank.
    void LocalFileNotShown(const QString& URL);
};
