#pragma once

#include "app/DefaultBrowserRegistration.h"
#include "history/SessionRestore.h"
#include "platform/DesktopPrograms.h"
#include "platform/HeapRelease.h"
#include "platform/MonotonicClock.h"
#include "ui/browser/BrowserHost.h"
#include "ui/mainwindow/BrowserMaker.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MailCheckView.h"
#include "ui/mainwindow/PageWindowPolicy.h"
#include "ui/mainwindow/SettingsCommand.h"
#include "ui/mainwindow/WebMailWindows.h"
#include "ui/plug/ToolPanelHost.h"

#include <QFuture>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <utility>

class CommandBars;
class Services;
class MainCommandBars;
class MailNotify;
class Pop3MailCheck;
class PopupNotifier;
class CSessionManager;
class Prefer;
class PreferExt;
class WindowCloser;
class WindowCommands;
class WindowListPopup;
class MainWindowDrops;
class TabWorkspace;
class BarToggles;
class FullScreenController;
class PageNavigationMirror;
class QDockWidget;
class ThemeManager;
class ToolPaneDocking;
class WindowMenuState;
class PopupMenuState;
class TextSizeZoom;
class MainCommandDispatcher;
class SettingsCommand;
class MailProgram;
class PageCommands;
class QuickUrlMenu;
class ProgressDisplay;
class TabStripPlacement;
class WindowOpenQueue;
class SessionWindowOpener;

// The main window: a multiple-document frame whose children are the browser windows, shown
// as tabs. It makes, registers and counts the windows, opens queued addresses, arranges and
// navigates the windows, and shuts down in order, saving its size, state and settings.
class MDIForm1 : public QMainWindow,
                 public BrowserHost,
                 public ToolPanelHost,
                 public BrowserMaker,
                 public MailCheckView,
                 public WebMailWindows,
                 public SettingsReceiver
{
    Q_OBJECT

public:
    // Creating the window runs its load; it stays hidden until the start-up shows it. The
    // window and its browser windows call the other subsystems through services, which
    // outlives them.
    MDIForm1(Prefer* prefer, PreferExt* preferExt, const Services& services, QWidget* parent = nullptr);
    ~MDIForm1() override;

    // --- making browser windows
    // The registered windows, their count, the front and the active one.
    BrowserRegistry& Registry() { return m_registry; }
    const BrowserRegistry& Registry() const { return m_registry; }
    // Whether a new window shows its address bar and toolbar.
    bool AdressView = true;
    bool ToolbarView = true;
    // A page was opened from the tool panel; cleared when any browser window closes.
    bool bNavigateByTool = false;

    // A new window, registered and counted, starting at the address (the home page when it is
    // empty); none at the window limit.
    frmBrowser* CreateBrowser(const QString& sParent, bool bNoToolbar,
                              const QString& startingAddress = {}) override;
    // A new window navigated to the address, or to its starting address when it is empty.
    void NewBrowser(const QString& url = {}) override;
    // A new window on the address (the home page when empty), navigated to it.
    void mn_Browser_Click(const QString& url = {}) override;
    void VisitUrl(const QString& sUrl, bool bAdress, bool bToolb) override;
    void VisitTypedUrl(const QString& sUrl, bool bAdress, bool bToolb) override;
    void SetActiveFormState(frmBrowser* frmBr, int nState) { BrowserRegistry::SetWindowState(frmBr, nState); }
    void SetItemText(frmBrowser* window, const QString& sText) override;
    void SetChildCaption(frmBrowser* window, const QString& sText) override;
    frmBrowser* ActiveBrowser() const override;
    frmBrowser* FrontBrowser() const override;

    int MaxBrowser() const override { return m_registry.MaxBrowser; }
    bool ExitLoop() const override { return m_registry.bExitloop; }
    void SetExitLoop(bool exitLoop) override { m_registry.bExitloop = exitLoop; }
    void SetLastWindowState(int state) override { m_registry.LastWindowState = state; }
    void SetNormalWinState(bool normal) override { m_registry.bNormalWinState = normal; }
    QWidget* DialogOwner() override { return this; }

    // The addresses handed to the program, opened one window at a time.
    WindowOpenQueue& OpenQueue() { return *m_openQueue; }

    // --- lifecycle
    bool bExitMDI = false;
    bool bCenterOnRestore = false;
    int nPrevWindowState = 0;
    int nWaitMethod = 0;
    QString sWaitFile;
    bool bHistoryFirstLoad = false;
    bool bIsOpenBook = false;
    bool bIsOpenHistory = false;
    bool bMailWaitEnd = false;
    // Cleared when a window starts loading a feed, set once its page has been written.
    bool bXmlFeedComplete = false;
    void SetXmlFeedComplete(bool complete) override { bXmlFeedComplete = complete; }
    // Takes the bar views, the page-window policy and the tab position from the settings.
    void TakeSettings(const Prefer& prefer) override;

    QTimer ExitTimer;
    QTimer SearchEngTimer;
    QTimer TimerWait;
    QTimer TimerPOP3;

    void StartWaitMethod(int nMethod, int nWait);
    // The same with the file the action loads (sWaitFile: a layout file for action 1, an
    // archived layout's window file for action 5).
    void StartWaitMethod(int nMethod, int nWait, const QString& file) override;
    void StopAllBrowserTimers();
    void ClearBrowserCollections();
    void LoadAppIcons();

    // --- mail check
    // Takes the accounts from the settings; bSt runs the poll timer.
    void InitForPOP3(bool bSt) override;
    void StartPollSequence();
    static bool HasNewMail(const QString& reply);
    void ShowMailCheckStatus(const QString& text) override { SetStatusbarText(text, 0); }
    void ShowMailNotify(const QString& title, const QString& server, bool sound) override;
    Pop3MailCheck& MailCheck() { return *m_mailCheck; }
    PopupNotifier* NotifyControl() const;

    // --- default-browser registration: the answer of the last notice dialog
    bool bHinweisCancel = false;
    bool bPicViewer = false;
    void SetAsDefaultBrowser();

    // --- tab workspace and window navigation
    TabStripPlacement& TabStrip() { return *m_tabStrip; }
    void TabEnsureVisible() override;
    void ActivateFirstBrowser();
    void ActivatePrevBrowser();
    void ActivateNextBrowser();
    void ActivateLastBrowser();
    void ArrangeCascade();
    void ArrangeVertical();
    void ArrangeHorizontal();
    void Workspace_NewItem(int index);
    void Workspace_RClick(int index, const QPoint& globalPos);

    TabWorkspace* Workspace() const { return m_workspace; }
    CommandBars* MDICommandBars() const { return m_commandBars; }
    // The menus, buttons, search box, popups and status-bar panes of MDICommandBars.
    MainCommandBars* MainBars = nullptr;
    const Services& services() const override { return m_services; }
    Prefer* prefer() const { return m_prefer; }
    // The session files the browser windows write; set by the start-up.
    void SetSessionManager(CSessionManager* sessions) { m_sessions = sessions; }

    // --- the last session after an abnormal end
    // Set when the user confirmed the checklist of the last session and windows reopened.
    bool bReloadSession = false;
    // Shows the last session's checklist (busy meanwhile) and reopens the checked entries
    // through restore; an error is logged, clears bReloadSession and lets the start go on.
    void SesssionDlg(SessionRestore& restore);
    // How the last session's entries reopen as windows of this main window.
    SessionRestoreHost& SessionWindows();

    PreferExt* preferExt() const { return m_preferExt; }

    // --- window commands (WindowCommands); the browser windows, the tool panel and the
    // start-up open files, clones and feeds through these
    WindowCommands& Commands() { return *m_windowCommands; }
    void OpenFile() override;
    void CloneActive() override;
    void OpenXmlFeedBkm(const QString& sUrl) override;

    // --- drops on the main window's frame (MainWindowDrops), taken once the window has loaded
    MainWindowDrops& Drops() { return *m_drops; }

    // --- closing windows (WindowCloser); the browser windows close through these
    WindowCloser& Closer() { return *m_closer; }
    void CloseAllBrowser(bool bShowlist) override;
    // All but the active window, once the message loop has turned (deferred action 2).
    void CloseOthersDeferred();
    void CloseOtherBrowsers(frmBrowser& except) override;
    void ClosePopups() override;

    // --- the window list popup (frmWindowList)
    WindowListPopup& WindowList() { return *m_windowList; }

    // --- status bar, bar toggles and the page-navigation mirror (BarToggles, PageNavigationMirror)
    void SetStatusbarText(const QString& sText) override { SetStatusbarText(sText, 0); }
    void SetStatusbarText(const QString& sText, int nPaneID) override;
    void SetLoadEndText(const QString& text) override;
    void LoadStarted() override;
    // A download of any window ended (DownloadOutcomes): said whatever became of its window, a
    // failure logged too.
    void DownloadEnded(const QString& words, bool failed);
    void SayDownloadOutcome(const QString& words);
    void ToggleBothToolb() override;
    void CheckPageNavigation() override;
    void PageLoadEnded() override;
    // The start has settled (its first page has loaded, or it opened none): what it held back
    // may run, and the memory it freed goes back to the system. Once a run.
    void StartSettled();
    // Returns freed memory to the system once the start, or a closing of windows, has settled.
    const HeapRelease::AfterSettling& FreedMemoryRelease() const { return m_freedMemoryRelease; }
    void SetProgressPaneVisible(bool visible) override;
    void SetProgressBar(bool suiteBar, int max, int value) override;
    void SetAnimButtonIcon(int iconId) override;
    void SetAnimButtonToolTip(const QString& toolTip) override;
    void SetAnimButtonVisible(bool visible) override;
    BarToggles& Toggles() { return *m_barToggles; }
    PageNavigationMirror& PageNavigation() { return *m_pageNavigation; }

    // --- full screen (FullScreenController)
    void TryFullScreen() override;
    FullScreenController& FullScreen() { return *m_fullScreen; }

    // --- page-load progress (ProgressDisplay) and visual themes (ThemeManager)
    ProgressDisplay& Progress() { return *m_progress; }
    bool ResetProgress() const override;
    void UpdateVisualStyle(int nStyle);
    int VisualTheme() const override;
    ThemeManager& Themes() { return *m_themes; }

    // --- tool panel docking (ToolPaneDocking)
    ToolPaneDocking& Docking() { return *m_docking; }
    // The search page, once a search engine file is set; else the settings to set one.
    void ShowSearchTool() override;
    void ShowToolPage(int tool) override;
    int CurrentTool() const override;
    void AddToolPanelSearchTerm(const QString& text) override;
    void BrowserSearch() override { ShowSearchTool(); }
    // What the tool panel asks of the main window (ToolPanelHost).
    bool ToolWinBusy() const override;
    void SetToolWinBusy(bool busy) override;
    void SetOpenBook(bool open) override { bIsOpenBook = open; }
    void SetOpenHistory(bool open) override { bIsOpenHistory = open; }
    bool TakeHistoryFirstLoad() override { return std::exchange(bHistoryFirstLoad, false); }
    void SetNavigateByTool(bool navigateByTool) override { bNavigateByTool = navigateByTool; }
    void ReturnFocusToToolPanel() override;
    bool ShowMediaLib() const override;
    void SetWaitPointer(bool wait) override;
    QList<frmBrowser*> BrowserWindows() const override;
    void SetStarterWindow(int starter) override;
    bool IsWMPUrl(const QString& url, bool bNoSound, bool bIncludePhoto, bool* bIsPhoto) const override;
    bool IsAudioUrl(const QString& url) const override;
    void OpenWMPWindow(const QString& url, bool bNoAutoStart, bool bNoToolbar,
                       const MediaLibraryNode* oGroupNode = nullptr, const QString& sAlbum = {}) override;
    void PauseMediaPlaying(bool bStop) override;
    bool WriteTreeNodeToWPL(const QString& sFile, const MediaTree& tree, int groupNode,
                            const QString& sTitle) override;
    void RebuildQuickMenu() override;
    QStringList MainSearchTerms() const override;
    void ClearMainSearchTerms() override;
    void SelectToolPane() override;
    bool ConfirmOpeningWindows(int count) override;
    QColor WorkspaceColour(int entry) const override;
    QString AppearanceScheme() const override;

    // --- what pages may do with windows in this run
    PageWindowPolicy& PageWindows() { return *m_pageWindows; }

    // --- command states before a popup opens (WindowMenuState, PopupMenuState) and the text
    // size and zoom of the active window (TextSizeZoom)
    // The browser windows copy these states into their own popups.
    WindowMenuState& WindowMenu() { return *m_windowMenuState; }
    PopupMenuState& PopupMenus() { return *m_popupMenuState; }
    void UpdateMenuFenster() override;
    void CheckSilentMode() override;
    void mn_Ansicht_Click() override;
    // Also enables a window's own clone button after each load.
    bool IsCloneable(const frmBrowser* frmX) const override;
    void mn_Textsize_Click() override;
    void mn_Zoom_Click() override;
    TextSizeZoom& TextSizes() { return *m_textSizeZoom; }

    // The main window's command dispatcher.
    void MDICommandBars_Execute(int id);

    // --- the quick bookmark folder (QuickUrlMenu): the bookmark button's popup, rebuilt from
    // the archive file; the tool panel rebuilds it through RebuildQuickMenu
    QuickUrlMenu& QuickUrls() { return *m_quickUrlMenu; }

    // --- settings, mail program and page commands (SettingsCommand, MailProgram, PageCommands)
    SettingsCommand& SettingsDialog() { return *m_settingsCommand; }
    // The browser windows' mail buttons start the mail program through this.
    void StartMail() override { RunMailClient(); }
    void RunMailClient();
    // A web-mail setting opens in a window with both bars.
    void OpenWebMail(const QString& url) override { VisitUrl(url, true, true); }
    void ExitApplication();
    MailProgram& Mail() { return *m_mail; }
    PageCommands& Pages() { return *m_pages; }
    // A browser window's page commands are the main window's.
    void WebSave(frmBrowser& window) override;
    void WebPrint(frmBrowser& window) override;
    void PrintPageSetup(frmBrowser& window) override;
    void WebPrintPreview(frmBrowser& window) override;
    void LinkMailto(frmBrowser& window) override;

    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // An address naming a layout file is handed to the layout loader, which reads it before it
    // closes or opens anything; true when it was one. No window is made for it.
    bool LoadsAsLayout(const QString& url);
    // How a new page window goes to its address: through the navigation filter, or past it once
    // as a typed address goes.
    enum class AddressPassage
    {
        Filtered,
        Typed
    };
    // A new page window on the address (the home page when empty), navigated to it.
    void OpenPageWindow(const QString& url, AddressPassage passage);
    // VisitUrl and VisitTypedUrl: the window opened with the bars given, the settings' bars back
    // afterwards.
    void VisitWithBars(const QString& sUrl, bool bAdress, bool bToolb, AddressPassage passage);
    // A new window, registered and counted, starting at the address as given (none when empty);
    // none at the window limit.
    frmBrowser* MakeBrowser(bool bNoToolbar, const QString& address);
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload();
    // The session files of every browser window deleted, when there is a session manager.
    void KillUrlSessionFiles();
    void InitCommandBars();
    void ExitTimer_Timer();
    void TimerWait_Timer();
    void SetBothBarsCheck(bool checked) override;
    void BrowserUnloaded(frmBrowser* window, bool counted) override;
    // Writes the registry's part now; the desktop's part runs on a worker thread, ended with the
    // future.
    QFuture<DefaultBrowserRegistration::Outcome> RegisterAsDefaultBrowser(bool bPicViewer);
    // Says what the desktop took of a registration.
    void TellRegistration(const DefaultBrowserRegistration::Outcome& outcome);
    bool IsActiveBrowser(const frmBrowser* window) const override
    {
        return window && window == ActiveBrowser();
    }
    bool IsExiting() const override { return bExitMDI; }
    int BrowserCount() const override { return m_registry.Browser.Count(); }
    Prefer* Settings() const override { return m_prefer; }
    PreferExt* ExtSettings() const override { return m_preferExt; }
    CSessionManager* SessionManager() const override { return m_sessions; }
    // A window's judgement is the main window's own, for every door alike.
    bool MayOpenForUser(const QString& url, const QString& tag) override
    {
        return MainWindow::MayOpenForUser(url, tag);
    }
    CommandBars* MainWindowBars() const override { return m_commandBars; }
    const ImageManager* IconManager() const override;
    ImageManager* GlobalIconManager() override;
    void ShowDefaultQuickButtons() override;
    void NewBrowserAt(const QString& url) override;
    bool PagesMayOpenWindows() const override { return m_pageWindows->current().mayOpenWindows; }
    bool PageWindowsBehind() const override { return m_pageWindows->current().openBehind; }
    bool PagesMayResizeWindows() const override { return m_pageWindows->current().mayResize; }
    bool PagesMayTargetWindows() const override { return m_pageWindows->current().answerTargets; }
    frmBrowser* CreateBrowserWindow() override { return CreateBrowser(QStringLiteral("MDIChild"), false); }
    frmBrowser* CreatePageOpenedWindow() override { return MakeBrowser(false, QString()); }
    frmBrowser* CreateBrowserWindowAt(const QString& startingAddress) override
    {
        return CreateBrowser(QStringLiteral("MDIChild"), false, startingAddress);
    }
    frmBrowser* CreateBarlessBrowser(const QString& startingAddress) override
    {
        return CreateBrowser(QStringLiteral("test"), true, startingAddress);
    }
    void LetNewestWindowAsk() override { m_registry.LetNewestWindowAsk(); }
    QList<PageWindow*> PageWindows() const override;
    PageWindow* ActivePage() const override;
    PageWindow* FrontPage() const override;
    PageWindow* CreatePageWindow() override;
    PageWindow* CreatePageWindowAt(const QString& startingAddress) override;
    void PageWindowOpened(frmBrowser* opener, frmBrowser* window, bool behind) override;
    QSize ClientAreaSize() const override;
    bool TilingWindows() const override { return m_tiling; }
    void SetMainControlEnabled(int id, bool enabled) override;

    Prefer* m_prefer;
    PreferExt* m_preferExt;
    CSessionManager* m_sessions = nullptr;
    const Services& m_services;
    TabWorkspace* m_workspace;
    CommandBars* m_commandBars;
    BrowserRegistry m_registry;
    std::unique_ptr<WindowOpenQueue> m_openQueue;
    std::unique_ptr<TabStripPlacement> m_tabStrip;
    std::unique_ptr<ProgressDisplay> m_progress;
    std::unique_ptr<WindowCommands> m_windowCommands;
    std::unique_ptr<WindowCloser> m_closer;
    std::unique_ptr<WindowListPopup> m_windowList;
    // Made by the load; a child of the window.
    MainWindowDrops* m_drops = nullptr;
    std::unique_ptr<SessionWindowOpener> m_sessionWindows;
    bool m_unloaded = false;
    bool m_tiling = false; // while Vertical or Horizontal places the windows
    bool m_startSettled = false;
    // The status bar's general text while it says why a load brought no page (SetLoadEndText).
    QString m_loadEndText;
    // Hears the ends of the downloads of the window's profile, once for the run.
    void hearDownloadOutcomesOf(const frmBrowser& window);
    // The status bar's general text while it tells a download's end: no window's, so a window's
    // unload leaves it.
    QString m_downloadOutcome;
    HeapRelease::AfterSettling m_freedMemoryRelease;
    std::unique_ptr<BarToggles> m_barToggles;
    std::unique_ptr<PageNavigationMirror> m_pageNavigation;
    std::unique_ptr<FullScreenController> m_fullScreen;
    std::unique_ptr<ThemeManager> m_themes;
    std::unique_ptr<ToolPaneDocking> m_docking;
    std::unique_ptr<PageWindowPolicy> m_pageWindows;
    std::unique_ptr<WindowMenuState> m_windowMenuState;
    std::unique_ptr<PopupMenuState> m_popupMenuState;
    std::unique_ptr<TextSizeZoom> m_textSizeZoom;
    std::unique_ptr<MainCommandDispatcher> m_dispatcher;
    std::unique_ptr<SettingsCommand> m_settingsCommand;
    // What the mail program and the mail check use of the desktop.
    DesktopPrograms m_desktopPrograms;
    MonotonicClock m_clock;
    std::unique_ptr<MailProgram> m_mail;
    std::unique_ptr<PageCommands> m_pages;
    std::unique_ptr<QuickUrlMenu> m_quickUrlMenu;
    // Declared last, so destroyed first: the mail check holds TimerPOP3 and bMailWaitEnd.
    std::unique_ptr<MailNotify> m_mailNotify;
    std::unique_ptr<Pop3MailCheck> m_mailCheck;
};
