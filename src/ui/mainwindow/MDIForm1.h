#pragma once

#include "app/CHeaderGroup.h"
#include "ui/browser/BrowserHost.h"
#include "ui/mainwindow/BrowserCollection.h"
#include "ui/mainwindow/MainWindowSeams.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class CommandBars;
class MainCommandBars;
class MailNotify;
class Pop3MailCheck;
class PopupNotifier;
class CSessionManager;
class Prefer;
class PreferExt;
class QMdiSubWindow;
class TabWorkspace;

// The main window: a multiple-document frame whose children are the browser windows, shown
// as tabs. It makes, registers and counts the windows, opens queued addresses, arranges and
// navigates the windows, and shuts down in order, saving its size, state and settings.
class MDIForm1 : public QMainWindow, public BrowserHost
{
    Q_OBJECT

public:
    // Creating the window runs its load; it stays hidden until the start-up shows it.
    MDIForm1(Prefer* prefer, PreferExt* preferExt, const MainWindowSeams& seams = {},
             QWidget* parent = nullptr);
    ~MDIForm1() override;

    // --- browser-window registry
    BrowserCollection Browser;
    int nBrowserSeq = 0;
    int counter = 0;
    int MaxBrowser = 250;
    QString HistoryUrl;
    bool AdressView = true;
    bool ToolbarView = true;
    QString sFrontWinKey;
    int LastWindowState = 0;
    bool bNormalWinState = false;
    bool bExitloop = false;
    int nPopupCount = 0;
    bool bNavigateByTool = false;

    frmBrowser* CreateBrowser(const QString& sParent, bool bNoToolbar);
    void NewBrowser();
    void mn_Browser_Click();
    void VisitUrl(const QString& sUrl, bool bAdress, bool bToolb);
    void SetActiveFormState(frmBrowser* frmBr, int nState);
    void RemoveTab(int nKey);
    void SetItemText(frmBrowser* window, const QString& sText) override;
    void SetChildCaption(frmBrowser* window, const QString& sText) override;
    frmBrowser* ActiveBrowser() const;

    // --- window-open queue
    CHeaderGroup& WndUrlColl() { return m_wndUrlColl; }
    void AddWndUrl(const QString& sUrl);
    void StartWndOpenTimer();
    static QString TrimApostr(const QString& text);

    // --- lifecycle
    bool bExitMDI = false;
    bool bCenterOnRestore = false;
    int nPrevWindowState = 0;
    int nWaitMethod = 0;
    QString sWaitFile;
    bool bHistoryFirstLoad = false;
    bool bIsOpenBook = false;
    bool bIsOpenHistory = false;
    bool bToolbarsShown = false;
    bool bAdressbarsShown = false;
    bool bBothBarsShown = false;
    bool bMailWaitEnd = false;
    bool StatusBarCurr = true;
    bool bPopup = true;
    bool bPopupResize = true;
    bool bPopupBackgrnd = false;
    bool bPopupReferenz = true;

    QTimer ExitTimer;
    QTimer WndOpenTimer;
    QTimer SearchEngTimer;
    QTimer TimerWait;
    QTimer TimerPOP3;

    void StartWaitMethod(int nMethod, int nWait);
    void StopAllBrowserTimers();
    void ClearBrowserCollections();
    void LoadAppIcons();

    // --- mail check
    // Takes the accounts from the settings; bSt runs the poll timer.
    void InitForPOP3(bool bSt);
    void StartPollSequence();
    static bool HasNewMail(const QString& reply);
    void ShowMailNotify(const QString& title, const QString& server, bool sound);
    Pop3MailCheck& MailCheck() { return *m_mailCheck; }
    PopupNotifier* NotifyControl() const;

    // --- default-browser registration: the answer of the last notice dialog
    bool bHinweisCancel = false;
    bool bPicViewer = false;

    // --- tab workspace and window navigation
    bool bTabVisible = true;
    int nTabAlign = 1;

    void SetTabPosition(int nAlign);
    void ReapplyTabPosition() { SetTabPosition(nTabAlign); }
    void SetTabVisible(bool bV);
    void ToggleTabControl();
    void TabEnsureVisible();
    void ActivateFirstBrowser();
    void ActivatePrevBrowser();
    void ActivateNextBrowser();
    void ActivateLastBrowser();
    int NextBrowserIndex(int id) const;
    int PrevBrowserIndex(int id) const;
    void ArrangeCascade();
    void ArrangeVertical();
    void ArrangeHorizontal();
    void Workspace_NewItem(int index);
    void Workspace_RClick(int index, const QPoint& globalPos);

    TabWorkspace* Workspace() const { return m_workspace; }
    CommandBars* MDICommandBars() const { return m_commandBars; }
    // The menus, buttons, search box, popups and status-bar panes of MDICommandBars.
    MainCommandBars* MainBars = nullptr;
    MainWindowSeams& Seams() { return m_seams; }
    Prefer* prefer() const { return m_prefer; }
    // The session files the browser windows write; set by the start-up.
    void SetSessionManager(CSessionManager* sessions) { m_sessions = sessions; }

    // The main window's command dispatcher.
    void MDICommandBars_Execute(int id);

    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Unload();
    void InitCommandBars();
    void WndOpenTimer_Timer();
    void ExitTimer_Timer();
    void TimerWait_Timer();
    void BringToFront(frmBrowser* window);
    QMdiSubWindow* SubWindowOf(const frmBrowser* window) const;
    void SetBothBarsCheck(bool checked) override;
    void BrowserUnloaded(frmBrowser* window, bool counted) override;
    void SetAsDefaultBrowser();
    void RegisterAsDefaultBrowser(bool bPicViewer);
    bool IsActiveBrowser(const frmBrowser* window) const override { return window && window == ActiveBrowser(); }
    Prefer* Settings() const override { return m_prefer; }
    PreferExt* ExtSettings() const override { return m_preferExt; }
    CSessionManager* SessionManager() const override { return m_sessions; }

    Prefer* m_prefer;
    PreferExt* m_preferExt;
    CSessionManager* m_sessions = nullptr;
    MainWindowSeams m_seams;
    CHeaderGroup m_wndUrlColl;
    TabWorkspace* m_workspace;
    CommandBars* m_commandBars;
    bool m_unloaded = false;
    // Declared last, so destroyed first: the mail check holds TimerPOP3 and bMailWaitEnd.
    std::unique_ptr<MailNotify> m_mailNotify;
    std::unique_ptr<Pop3MailCheck> m_mailCheck;
};
