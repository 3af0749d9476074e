#pragma once

#include "platform/web/PageSnapshot.h"
#include "ui/browser/AddressBox.h"
#include "ui/browser/MediaPageForwarders.h"
#include "ui/services/PageWindow.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

class AbstractWebBrowserControl;
class AddressBoxIcon;
class AutoRefresh;
class BrowserCommandBars;
class BrowserCommandDispatch;
class BarFocusKeeper;
class BrowserFindBar;
class BrowserHost;
class BusyAnimation;
class Services;
class CommandBars;
class DriveMenu;
class NetworkDriveCommands;
class PageLoadPoll;
class PageWindowRequests;
class WindowSizing;
class QAction;
class QMimeData;
class QComboBox;
class QToolBar;
class QToolButton;

// One browser window: a child of the main window, shown as one tab, holding one page in the
// web-browser control with its toolbar, address bar and animation bar. The main window makes
// it (MDIForm1::CreateBrowser), registers it under its ID and navigates it.
//
// The window keeps its lifecycle, the wiring of its parts and the entry points that the main
// window, the other subsystems and its own parts call. The work on the control's reports is
// done by parts that each take what they use and own what only they change: NavigationEvents
// (navigation reports), StatusReports (status, progress, title, lock), PageLoadPoll (the
// page-load poll and what follows a finished load, the feed list), AutoRefresh (the refresh
// interval and its timer), PageWindowRequests (windows that pages open, size and close) and
// WindowSizing (the window's size rules).
class frmBrowser : public QMainWindow, public PageWindow
{
    Q_OBJECT

public:
    // ================================================================ making a window

    // Close reasons, as the unload reads them.
    enum UnloadMode
    {
        CloseCommand = 0,
        ClosedByProgram = 1,
        MainWindowCloses = 4
    };

    // Makes the web-browser control of a new window; tests install a fake.
    using ControlFactory = std::function<AbstractWebBrowserControl*(QWidget* parent)>;
    static void setControlFactory(ControlFactory factory);
    // Makes the control of the next window now and starts its engine, so that the engine's
    // start runs while the rest of the program's start does; the next window takes it. Until
    // then it is a hidden child of owner, which deletes it when no window came.
    static void PrepareControl(QWidget* owner);

    // While set, the next window a page asks to open is refused (one flag for all windows); a
    // window command sets it for as long as the load it starts runs (PageWindowRequests).
    static bool bRefuseNextPopup;

    // The window calls the main window through host (never null) and the other subsystems
    // through services; both outlive it.
    frmBrowser(BrowserHost* host, const Services& services, QWidget* parent = nullptr);
    ~frmBrowser() override;

    // ================================================================ the window's shared state
    // Read and written by the main window, the subsystems that work on the window's page
    // (feeds, media, page tools) and the window's own parts.

    int ID = 0;
    QString StartingAddress;
    QString sFormCaption;
    QString sTitle;
    QString sMimeType;
    QDateTime dtCreated;
    bool bIsPopup = false;
    bool bFullScreenWin = false;
    bool bSecure = false;
    bool bEnableBrowsing = false;
    int nZoom = 100;
    QVariant nTextSize;
    QString sXmlFeedUrl;
    bool bIsXmlFeed = false;
    // The feed page's toggles are pictures: both of them were in the program's folder when the
    // window loaded.
    bool bToggleImages = false;
    QString sVideoUrl;
    bool bIsVideoWindow = false;
    bool bWMAutoStart = false;
    QString sAlbumTitle;
    bool bIsDocStruct = false;
    QString sDocStructUrl;
    bool bIsPicList = false;
    QString sPicListUrl;
    // Opened for a page the program writes from another window's page (a picture list, a
    // document structure): while it shows that page, or the blank page before it, the window
    // keeps no session entry, since the next start could not write the page again.
    bool bWrittenPageWindow = false;
    QString sFavIconPath;
    int nUrlListCmd = 0;
    // A link tour is stepping through pages in this window: leaving a feed page for a blank
    // one then keeps the feed state, which the tour's feed entries rely on.
    bool bRoundtripRunning = false;
    // The link tour may take its next step: set when a page has finished loading in the window
    // (unless a feed is to be loaded into it) and when a feed has been written into it, cleared
    // by each step.
    bool bRoundtripStepReady = false;

    QToolBar* CMDToolbar;
    QToolBar* CMDAdressbar;
    QToolBar* CMDAnim;
    AddressBox* txtAdresstext;
    AbstractWebBrowserControl* brwWebBrowser;

    QTimer timTimer;     // page-load poll (PageLoadPoll drives it)
    QTimer timTimer2;    // busy animation while the program loads or builds the page (BusyAnimation)
    QTimer timRoundtrip; // link tour

    // The feed load of the window (the Feeds service's CollectXmlFeed): the current load's page
    // has been written; its document has completed and been released (cleared again when the
    // busy animation ends); the window is unloading, so a document completing now is not shown.
    bool bFeedWritten = false;
    bool bFeedDocDone = false;
    bool bUnloading = false;

    // The number that names the window's own files; unique across runs.
    qint64 WindowHandle() const override { return m_handle; }
    // The name of the window's session entry, as CSessionManager::AddItem takes it, and its file.
    QString SessionName() const { return QString::number(m_handle); }
    QString SessionFilePath() const;
    // The subsystems the window calls.
    const Services& services() const { return m_services; }

    // ================================================================ lifecycle
    // Called by the main window.

    // The window became the main window's active child.
    void Form_Activate();
    // Stops every timer of the window; the refresh interval stays.
    void DisableAllTimers();
    // The Stop command: timers, the automatic refresh, the load and the site icon's download.
    void StopAll();
    // Stops a media window's player and makes the window an ordinary one.
    void DisconnectEventForwarder();
    void RememberBarsState();
    void RestoreBarsState();
    void DeleteSessionFile();
    // Closes the window for a reason other than its own close command.
    void CloseWithReason(UnloadMode mode);
    // Marks the window as counted by the main window, so its unload lowers the count.
    void MarkCounted() { m_counted = true; }
    int UnloadModeReceived() const { return m_unloadMode; }
    // The window's outer frame: its sub-window in the main window's workspace, or the window
    // itself when it stands alone.
    QWidget* Frame() { return parentWidget() ? parentWidget() : this; }
    const QWidget* Frame() const { return parentWidget() ? parentWidget() : this; }
    // The window state: 0 normal, 1 minimised, 2 maximised; a maximised window stays 2 while
    // the workspace resizes it.
    int WindowState() const;

    // ================================================================ as others reach it

    // The rest of PageWindow, over the members below.
    QObject* WindowObject() override { return this; }
    QString FormCaption() const override { return sFormCaption; }
    QString BookmarkAddress() const override;
    QString FeedAddress() const override { return sXmlFeedUrl; }
    bool IsPopupWindow() const override { return bIsPopup; }
    bool AdressbarShown() const override;
    bool ToolbarShown() const override;
    bool ShowsLoadedHtml() const override;
    void QueryPageLinks(QObject* context, std::function<void(const QVariant& answer)> answered) override;
    void NavigateAsPage(const QString& sUrl) override;
    void FocusAddressBox() override;

    // ================================================================ navigation

    void Navigate(const QString& sUrl) override;
    // A window just made on its blank page becomes the feed window of sUrl: the end of the blank
    // page's load starts the feed's load.
    void NavigateToFeed(const QString& sUrl);
    void NavigateToAddressText();
    // Goes to the address as a typed one goes: past the navigation filter once, the feed left,
    // so a layout or shortcut file shows as the page it is.
    void NavigateAsTyped(const QString& sUrl);
    void GoBack();
    void GoForward();
    void GoToHome();
    void PrepareNavigation(const QString& url);
    void AddSessionItem(const QString& sTitle, const QString& sUrl, bool bRss, bool bPopup);
    QString LocationURL() const override;
    // Something was dropped on the window: text, a file list, or a link.
    void Form_OLEDragDrop(const QMimeData* data);
    static QString TrimChars(const QString& text);
    // Shows a page the program made (a whole HTML document) as a write into the window's blank
    // page: no session or history entry, page-load poll or feed discovery follows, and
    // LocationURL stays. The page says in its own Content-Security-Policy <meta> what may run
    // in it; worldScript runs in the program's own script world once its document is ready.
    void WriteGeneratedPage(const QString& html, const QString& worldScript = QString()) override;
    // The address the last navigation let through went to (its untitled history entries).
    QString sNavigateUrl;

    // What the window shows: a local folder (as the engine's file listing), an HTML document.
    bool IsFolder() const override;
    bool IsHTMLDocument() const;
    QString GetFolderUrl() const;
    QString GetMimeType() const;
    // The address the window's media player plays; "" unless it shows the player page.
    QString PlayerUrl() const;
    // The window's media page file, whether an address is that file, and whether the window
    // shows it.
    QString MediaPageFile() const;
    bool IsTempWmp(const QString& sUrl) const;
    bool IsPlayerWindow() const;
    // Whether the window plays its own temporary playlist (TMP/<handle>.wpl, a library group),
    // which goes with the window.
    bool PlaysTempPlaylist() const;
    // The forwarders through which the window's media page calls onMediaPlayState and
    // onKeyF5MediaWindow.
    MediaPageForwarders& MediaForwarders() { return m_mediaForwarders; }
    // Restarts the player of the window's media page on sVideoUrl, without loading the page
    // again; the arguments are not read (the page's own autostart holds).
    void ReloadWMPlayerDoc(const QString& sUrl, bool bNoAutoPlay);

    // Whether pages of other windows may name this window as the target of their links and
    // scripts (the control's RegisterAsBrowser); the window's load and each activation set it
    // from the main window's policy.
    void SetRegisterAsBrowser(bool registered);

    // ================================================================ address bar

    void SetAdressText(const QString& sT);
    void UpdateComboBoxItem(const QString& address, const QString& title = QString());
    QStringList AddressList() const;
    void ShowLocationInAddressBar(const QString& sUrl);
    // The icon shown in the address box (an icon id of the shared list; 0 none). A box not on
    // screen draws it once it shows again (AddressBoxIcon).
    void SetAddressIcon(int iconId);
    int AddressIcon() const;
    // The icon the address box draws now.
    int DrawnAddressIcon() const;
    bool bComboUpdating = false;
    // The lock's tooltip of a secure page, shown on the address box.
    QString sLockText;

    // ================================================================ bars and commands

    void SetToolVisible(bool visible);
    // After a bar was shown or hidden: the visible bars side by side from the left edge.
    void SetBarPosLeft();
    // Brings the three bars onto one row when they stand on different rows.
    void AlignToolbars();
    // The window's command bars and their dispatcher: a control of this id was executed, a
    // menu with this bar id is about to open.
    CommandBars* WindowBars() const { return m_commandBars; }
    void CommandBars_Execute(int id);
    void CommandBars_InitCommandsPopup(int barId);
    // The visual theme changed (nChange is not read).
    void UpdateVisualStyle(int nChange);
    // Made when first opened: most windows never search their page.
    BrowserFindBar& FindBar();
    bool HasFindBar() const { return m_findBar != nullptr; }
    void SetFormCaption(const QString& sText) override;

    // ================================================================ page load

    // Restarts the page-load poll (timTimer, 150 ms); timTimer_Timer is its tick.
    void InitTimer();
    void timTimer_Timer();
    // Zooms the page through its body style; nZoom keeps the percent once applied.
    void SetZoomFactor(int nZ);
    // What the page held when its last load finished, read once after each load.
    PageSnapshot Snapshot;
    // The last load's lock mode (StatusReports), read when the load has finished.
    int nLockMode = 0;
    // A page asked for another size: the poll fits the window again once the load is done.
    bool bResizePending = false;
    bool bPageDone = false;
    // The feeds the last HTML page announced, {title, address}, from index 1.
    const QList<QPair<QString, QString>>& FeedList() const;
    // The page-load poll, with the site icon's state it leaves (the page's icon link, the
    // site's icon and whether the one fallback to it is spent).
    PageLoadPoll& LoadPoll() const { return *m_poll; }

    // ================================================================ busy animation

    // Resets the busy animation to its first frame and starts it (timTimer2, 150 ms); the window's
    // small icon goes while it runs. timTimer2_Timer is its tick.
    void InitTimer2();
    void timTimer2_Timer();
    // Ends the busy animation at once: its frame leaves the address box and, while this window is
    // the active one, the main window's animation button (hidden, the idle picture).
    void EndTimer2();

    // ================================================================ automatic refresh

    // Opens the refresh-interval dialog for the window and applies it.
    void SetRefreshInterval();
    // bEnforceRefresh: reload even when the window is not the active one; bStrictRefresh:
    // everything again from the server.
    void RefreshPage(bool bEnforceRefresh, bool bStrictRefresh);
    // The refresh interval and its timer.
    AutoRefresh& AutomaticRefresh() const { return *m_autoRefresh; }
    // What the window's page may do to windows, and the refusal a window command holds.
    PageWindowRequests& PageWindows() const { return *m_pageWindows; }

    // ================================================================ size

    // Runs on every resize: keeps a feed window at its fixed width and its minimum height and
    // lets a media page that asks for it refit its window.
    void ControlResize();
    // A window in the normal state takes a feed window's width and at least its height.
    void FitFeedWindow();
    // Lays the window out again after its bars changed.
    void PubResize();

public Q_SLOTS:
    // Called by name through the media page's forwarders: its player's state changed (a ready
    // state fits the window to the media), and F5 was pressed on it (the window's refresh).
    void onMediaPlayState();
    void onKeyF5MediaWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    // Deletes the window's media page and playlist files.
    void DeleteTempMediaFiles();
    void InitWebBrowser();
    void InitCommandBars();
    void BuildAdressbar();
    // Makes the parts that take the control's reports.
    void ConnectControlEvents();
    // The next navigation report passes the filter unfiltered, once; the feed is left.
    void LetNextNavigationPass();
    // The address loaded as a typed one: the caption says it opens, the page-load poll runs.
    void LoadPastTheFilter(const QString& url);

    BrowserHost& m_host;
    const Services& m_services;
    QAction* m_goButton = nullptr;
    CommandBars* m_commandBars = nullptr;
    BrowserCommandBars* m_barsBuilder = nullptr;
    std::unique_ptr<DriveMenu> m_driveMenu;
    std::unique_ptr<NetworkDriveCommands> m_networkDrives;
    std::unique_ptr<BrowserCommandDispatch> m_dispatch;
    BrowserFindBar* m_findBar = nullptr;
    BarFocusKeeper* m_barFocus = nullptr;
    qint64 m_handle;
    int m_unloadMode = CloseCommand;
    bool m_counted = false;
    bool m_unloaded = false;
    bool m_restoreBars = false;
    std::unique_ptr<WindowSizing> m_sizing;
    PageLoadPoll* m_poll = nullptr;
    BusyAnimation* m_busyAnimation = nullptr;
    AutoRefresh* m_autoRefresh = nullptr;
    PageWindowRequests* m_pageWindows = nullptr;
    AddressBoxIcon* m_addressIcon = nullptr;
    MediaPageForwarders m_mediaForwarders{*this};
};
