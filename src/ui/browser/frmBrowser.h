#pragma once

#include "platform/web/PageSnapshot.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

class AbstractWebBrowserControl;
class AutoRefresh;
class BrowserCommandBars;
class BrowserCommandDispatch;
class BrowserFindBar;
class BrowserHost;
class Services;
class CommandBars;
class DriveMenu;
class NavigationEvents;
class PageLoadPoll;
class PageWindowRequests;
class WindowSizing;
class StatusReports;
class QAction;
class QMimeData;
class QComboBox;
class QToolBar;
class QToolButton;

// One browser window: a child of the main window, shown as one tab, holding one page in the
// web-browser control with its toolbar, address bar and animation bar. The main window makes
// it (MDIForm1::CreateBrowser), registers it under its ID and navigates it.
class frmBrowser : public QMainWindow
{
    Q_OBJECT

public:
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

    // While set, the next window a page asks to open is refused (one flag for all windows).
    static bool bRefuseNextPopup;

    // The window calls the main window through host and the other subsystems through
    // services; both outlive it.
    frmBrowser(BrowserHost* host, const Services& services, QWidget* parent = nullptr);
    ~frmBrowser() override;

    // --- the window's shared state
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
    int iSekunden = 0;
    int nLeft = 0;
    int nTop = 0;
    QString sXmlFeedUrl;
    bool bIsXmlFeed = false;
    QString sVideoUrl;
    bool bIsVideoWindow = false;
    bool bWMAutoStart = false;
    QString sAlbumTitle;
    bool bIsDocStruct = false;
    QString sDocStructUrl;
    bool bIsPicList = false;
    QString sPicListUrl;
    QString sFavIconPath;
    int nUrlListCmd = 0;

    QToolBar* CMDToolbar;
    QToolBar* CMDAdressbar;
    QToolBar* CMDAnim;
    QComboBox* txtAdresstext;
    AbstractWebBrowserControl* brwWebBrowser;

    QTimer timTimer;     // page-load poll
    QTimer timTimer2;    // feed-load animation
    QTimer timRefresh;   // automatic refresh
    QTimer timRoundtrip; // link tour

    // --- automatic refresh and reloading
    // Opens the refresh-interval dialog for the window and applies it.
    void SetRefreshInterval();
    // Starts or stops timRefresh after iSekunden.
    void SetRefresh();
    // bEnforceRefresh: reload even when the window is not the active one; bStrictRefresh:
    // everything again from the server.
    void RefreshPage(bool bEnforceRefresh, bool bStrictRefresh);

    // Runs on every resize: keeps a feed window at its fixed width and its minimum height and
    // lets a media page that asks for it refit its window.
    void ControlResize();
    // Lays the window out again after its bars changed.
    void PubResize();

    // The number that names the window's own files; unique across runs.
    qint64 WindowHandle() const { return m_handle; }
    QString SessionFilePath() const;

    // --- lifecycle
    // The window became the main window's active child.
    void Form_Activate();
    void DisableAllTimers();
    void StopAll();
    void DisconnectEventForwarder();
    void RememberBarsState();
    void RestoreBarsState();
    void DeleteSessionFile();
    // Closes the window for a reason other than its own close command.
    void CloseWithReason(UnloadMode mode);

    // --- navigation
    void Navigate(const QString& sUrl);
    void NavigateToAddressText();
    void GoBack();
    void GoForward();
    void GoToHome();
    void PrepareNavigation(const QString& url);
    void AddSessionItem(const QString& sTitle, const QString& sUrl, bool bRss, bool bPopup);
    QString LocationURL() const;
    // Something was dropped on the window: text, a file list, or a link.
    void Form_OLEDragDrop(const QMimeData* data);
    static QString TrimChars(const QString& text);

    // What the window shows: a local folder (as the engine's file listing), an HTML document.
    bool IsFolder() const;
    bool IsHTMLDocument() const;
    QString GetFolderUrl() const;
    QString GetMimeType() const;
    // The address the window's media player plays; "" unless it shows the player page.
    QString PlayerUrl() const;

    // --- address bar
    void SetAdressText(const QString& sT);
    void UpdateComboBoxItem(const QString& address, const QString& title = QString());
    QStringList AddressList() const;
    bool bComboUpdating = false;
    QString sLockText;

    // --- bars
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
    BrowserFindBar* FindBar() const { return m_findBar; }
    void SetFormCaption(const QString& sText);

    // Marks the window as counted by the main window, so its unload lowers the count.
    void MarkCounted() { m_counted = true; }
    // The window's outer frame: its sub-window in the main window's workspace, or the window
    // itself when it stands alone.
    QWidget* Frame() { return parentWidget() ? parentWidget() : this; }
    const QWidget* Frame() const { return parentWidget() ? parentWidget() : this; }
    // The window state: 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    int UnloadModeReceived() const { return m_unloadMode; }

    // --- page load: the poll, its reports and what it leaves on the window
    // Restarts the page-load poll (timTimer, 150 ms); timTimer_Timer is its tick.
    void InitTimer();
    void timTimer_Timer();
    // Zooms the page through its body style; nZoom keeps the percent once applied.
    void SetZoomFactor(int nZ);
    // The window's media page file, whether an address is that file, and whether the window
    // shows it.
    QString MediaPageFile() const;
    bool IsTempWmp(const QString& sUrl) const;
    bool IsPlayerWindow() const;
    void ShowLocationInAddressBar(const QString& sUrl);
    // The icon shown in the address box (an icon id of the shared list; 0 none).
    void SetAddressIcon(int iconId);
    int AddressIcon() const { return m_addressIcon; }
    // What the page held when its last load finished, read once after each load.
    PageSnapshot Snapshot;
    int nLockMode = 0;
    bool bResizePending = false;
    bool bPageDone = false;
    QString sNavigateUrl;
    // Whether pages may name this window as the target of their links and scripts. The engine
    // resolves named targets by itself, so the window only keeps the choice.
    void SetRegisterAsBrowser(bool registered) { m_registeredAsBrowser = registered; }
    bool RegisteredAsBrowser() const { return m_registeredAsBrowser; }
    // The subsystems the window calls.
    const Services& services() const { return m_services; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class NavigationEvents;
    friend class PageLoadPoll;
    friend class StatusReports;
    friend class AutoRefresh;
    friend class PageWindowRequests;
    friend class WindowSizing;

    void Form_Load();
    void Form_Unload();
    void InitWebBrowser();
    void InitCommandBars();
    void BuildAdressbar();
    void ConnectControlEvents();
    // The toolbar and the animation bar at the right end of the address bar's row.
    void ArrangeBars();
    void ResizeHtmlDocument();

    BrowserHost* m_host;
    const Services& m_services;
    QAction* m_goButton = nullptr;
    CommandBars* m_commandBars = nullptr;
    BrowserCommandBars* m_barsBuilder = nullptr;
    std::unique_ptr<DriveMenu> m_driveMenu;
    std::unique_ptr<BrowserCommandDispatch> m_dispatch;
    BrowserFindBar* m_findBar = nullptr;
    qint64 m_handle;
    int m_unloadMode = CloseCommand;
    bool m_counted = false;
    bool m_unloaded = false;
    bool m_restoreBars = false;
    bool m_roundtripRunning = false;
    QList<QPair<QString, QString>> m_feedList; // {title, URL}; index 0 is the empty record
    NavigationEvents* m_navigationEvents = nullptr;
    StatusReports* m_statusReports = nullptr;
    PageLoadPoll* m_poll = nullptr;
    AutoRefresh* m_autoRefresh = nullptr;
    PageWindowRequests* m_pageWindows = nullptr;
    std::unique_ptr<WindowSizing> m_sizing;
    QAction* m_addressIconAction = nullptr;
    int m_addressIcon = 0;
    bool m_registeredAsBrowser = true;
};
