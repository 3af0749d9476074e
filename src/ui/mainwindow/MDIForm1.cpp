#include "ui/mainwindow/MDIForm1.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/DefaultBrowserRegistration.h"
#include "ui/mainwindow/MailNotify.h"
#include "ui/mainwindow/Pop3MailCheck.h"
#include "ui/mainwindow/frmHinweisStdBrowser.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

using AppInit::UIText;

namespace {

// Command ids of the tab, arrange and window-navigation commands.
enum CommandId : int
{
    kTabControl = 1202,
    kTabTop = 1203,
    kTabBottom = 1204,
    kTabLeft = 1205,
    kTabRight = 1206,
    kStatusBar = 1207,
    kTabPositionMenu = 1208,
    kTabPopup = 1209,
    kArrangeCascade = 1501,
    kArrangeVertical = 1502,
    kArrangeHorizontal = 1503,
    kBothBars = 1516,
    kFirstWindow = 1600,
    kPrevWindow = 1601,
    kNextWindow = 1602,
    kLastWindow = 1604,
    kDefaultBrowser = 1807,
    kAreaPopup = 2500,
};

// The tab strip position of each alignment 1..4 (top, bottom, left, right).
TabWorkspace::Position tabPositionOf(int nAlign)
{
    switch (nAlign) {
    case 2:
        return TabWorkspace::Bottom;
    case 3:
        return TabWorkspace::Left;
    case 4:
        return TabWorkspace::Right;
    default:
        return TabWorkspace::Top;
    }
}

template <typename Hook, typename... Args> void callSeam(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// The main window is defined at this size (twips) before the settings give it its own.
constexpr int kDesignWidthTwips = 10110;
constexpr int kDesignHeightTwips = 7335;

} // namespace

MDIForm1::MDIForm1(Prefer* prefer, PreferExt* preferExt, const MainWindowSeams& seams, QWidget* parent)
    : QMainWindow(parent), m_prefer(prefer), m_preferExt(preferExt), m_seams(seams),
      m_workspace(new TabWorkspace(this)), m_commandBars(new CommandBars(this))
{
    setWindowTitle(QStringLiteral("---"));
    setCentralWidget(m_workspace);
    resize(TwipsToPixels(kDesignWidthTwips, this), TwipsToPixels(kDesignHeightTwips, this));
    setWindowState(Qt::WindowMaximized);

    ExitTimer.setInterval(200);
    WndOpenTimer.setInterval(50);
    SearchEngTimer.setInterval(110);
    TimerWait.setSingleShot(true);
    TimerPOP3.setInterval(500);
    connect(&ExitTimer, &QTimer::timeout, this, &MDIForm1::ExitTimer_Timer);
    connect(&WndOpenTimer, &QTimer::timeout, this, &MDIForm1::WndOpenTimer_Timer);
    connect(&TimerWait, &QTimer::timeout, this, &MDIForm1::TimerWait_Timer);

    connect(m_workspace, &TabWorkspace::newItem, this, &MDIForm1::Workspace_NewItem);
    connect(m_workspace, &TabWorkspace::rightClicked, this, &MDIForm1::Workspace_RClick);
    connect(m_workspace->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (auto* browser = window ? qobject_cast<frmBrowser*>(window->widget()) : nullptr;
            browser && browser->ID)
            sFrontWinKey = AppInit::MakeChildKey(browser->ID);
    });
    connect(m_commandBars, &CommandBars::execute, this, &MDIForm1::MDICommandBars_Execute);

    m_mailNotify = std::make_unique<MailNotify>(this);
    m_mailCheck = std::make_unique<Pop3MailCheck>(
        TimerPOP3, bMailWaitEnd,
        Pop3MailCheck::Hooks{[this](const QString& text) { callSeam(m_seams.SetStatusbarText, text); },
                             [this](const QString& title, const QString& server, bool sound) {
                                 ShowMailNotify(title, server, sound);
                             },
                             {}});

    MDIForm_Load();
}

MDIForm1::~MDIForm1()
{
    // The windows go while this object is whole: their last signals still reach its members.
    delete m_workspace;
}

// ---------------------------------------------------------------- lifecycle

void MDIForm1::MDIForm_Load()
{
    try {
        bCenterOnRestore = true;
        if (AppInit::State().bAppClosing)
            return;
        m_wndUrlColl.InitGroup();
        if (m_prefer && m_prefer->HistoryRows() == 1)
            callSeam(m_seams.DeleteHistoryFiles);
        bHistoryFirstLoad = true;
        InitCommandBars();
        LoadAppIcons();
        callSeam(m_seams.LoadHistoryAndSearchTerms);
        bToolbarsShown = bAdressbarsShown = bBothBarsShown = true;
        bIsOpenBook = bIsOpenHistory = false;
        if (m_preferExt) {
            m_workspace->setTabIconsVisible(m_preferExt->TabIconVisible());
            m_workspace->setNewTabsLeft(m_preferExt->TabNewPosLeft());
        }
        SetTabVisible(false);
        statusBar()->setVisible(!m_prefer || m_prefer->StatusBar() != 0);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, QStringLiteral("MDIForm_Load()"));
    }
}

void MDIForm1::InitCommandBars()
{
    MainBars = new MainCommandBars(this, m_commandBars, m_workspace, m_prefer, m_preferExt, m_seams);
    MainBars->InitCommandBars();
    // The tab strip's switch starts as the window does; activation keeps it in step later.
    m_commandBars->setCheckedEverywhere(kTabControl, bTabVisible, {kAreaPopup, kTabPopup});
}

void MDIForm1::LoadAppIcons()
{
    const QString icon = AppInit::State().sMiscFolder + "/mdi.ico";
    if (QFileInfo::exists(icon))
        AppInit::SetSmallIconFromFile(this, icon);
}

int MDIForm1::WindowState() const
{
    if (isMinimized())
        return 1;
    return isMaximized() ? 2 : 0;
}

void MDIForm1::MDIForm_Activate()
{
    if (bExitMDI)
        return;
    try {
        nPrevWindowState = WindowState();
        statusBar()->setVisible(StatusBarCurr);
        if (QAction* control = m_commandBars->FindControl(kStatusBar))
            control->setChecked(statusBar()->isVisible());
        SetTabVisible(Browser.Count() >= 1 && bTabVisible);
        if (QAction* control = m_commandBars->FindControl(kTabControl))
            control->setChecked(bTabVisible);
        if (bTabVisible)
            SetTabPosition(nTabAlign);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, QStringLiteral("MDIForm_Activate()"));
    }
}

void MDIForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        MDIForm_Activate();
    } else if (event->type() == QEvent::WindowStateChange) {
        const int state = WindowState();
        if (state == 0 && nPrevWindowState == 2 && bCenterOnRestore) {
            bCenterOnRestore = false;
            if (const QScreen* screen = this->screen()) {
                const QRect available = screen->availableGeometry();
                move(available.center() - rect().center());
            }
        }
        nPrevWindowState = state;
    }
    QMainWindow::changeEvent(event);
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    auto& state = AppInit::State();
    state.bAppClosing = true;
    bExitMDI = true;
    StopAllBrowserTimers();
    ExitTimer.start();
    if (AppInit::IsAppBusy()) {
        event->ignore(); // retried by ExitTimer once the busy work has ended
        return;
    }
    ExitTimer.stop();
    // The browser windows unload before the main window does.
    const QList<frmBrowser*> windows = findChildren<frmBrowser*>();
    for (frmBrowser* window : windows)
        window->CloseWithReason(frmBrowser::MainWindowCloses);
    MDIForm_Unload();
    event->accept();
}

void MDIForm1::ExitTimer_Timer()
{
    if (bExitMDI && !AppInit::IsAppBusy()) {
        ExitTimer.stop();
        close();
    }
}

namespace {

// Each unload step runs on its own: a failing step is logged and the next still runs, so
// the settings, the history and the session clean-up are always saved.
void runUnloadStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const AppError& error) {
        AppInit::LogError(error.description(), error.number(), QStringLiteral("MDIForm_Unload()"));
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, QStringLiteral("MDIForm_Unload()"));
    }
}

} // namespace

void MDIForm1::MDIForm_Unload()
{
    m_unloaded = true;
    bMailWaitEnd = true;
    m_mailCheck->EndWait();
    AppInit::State().bAppClosing = true;
    runUnloadStep([this] { callSeam(m_seams.UnloadToolPanel); });
    for (QTimer* timer : {&ExitTimer, &SearchEngTimer, &TimerPOP3, &WndOpenTimer})
        timer->stop();
    runUnloadStep([this] { callSeam(m_seams.PauseMediaPlaying, true); });
    runUnloadStep([this] {
        if (!m_prefer)
            return;
        if (WindowState() == 0) {
            m_prefer->setMdiHeight(PixelsToTwips(height(), this));
            m_prefer->setMdiWidth(PixelsToTwips(width(), this));
        }
        m_prefer->setMdiState(WindowState());
        m_prefer->SavePref();
    });
    runUnloadStep([this] {
        if (m_prefer && m_prefer->HistoryRows() == 1)
            callSeam(m_seams.DeleteHistoryFiles);
    });
    runUnloadStep([this] {
        if (!m_preferExt)
            return;
        m_preferExt->setSessionReload(false);
        m_preferExt->SavePrefExt();
    });
    runUnloadStep([this] { ClearBrowserCollections(); });
    m_prefer = nullptr; // late code tests for it before reading settings
    runUnloadStep([] { AppInit::KillFile(AppInit::SessionLogPath()); });
    runUnloadStep([this] { callSeam(m_seams.SaveHistoryAndSearchTerms); });
    runUnloadStep([this] {
        if (m_preferExt && !m_preferExt->LastSessionReload())
            callSeam(m_seams.KillUrlSessionFiles);
    });
}

void MDIForm1::StartWaitMethod(int nMethod, int nWait)
{
    nWaitMethod = nMethod;
    TimerWait.start(nWait);
}

void MDIForm1::TimerWait_Timer()
{
    TimerWait.stop();
    switch (nWaitMethod) {
    case 1:
        callSeam(m_seams.LoadLayoutFile, sWaitFile);
        sWaitFile.clear();
        break;
    case 2:
        callSeam(m_seams.CloseOtherBrowsers);
        callSeam(m_seams.SetMenuPrevNext);
        break;
    case 4:
        callSeam(m_seams.SetMenuPrevNext);
        break;
    case 5:
        callSeam(m_seams.LoadArchiveLayout, sWaitFile);
        sWaitFile.clear();
        break;
    default:
        break;
    }
}

void MDIForm1::StopAllBrowserTimers()
{
    callSeam(m_seams.PauseMediaPlaying, true);
    const QList<frmBrowser*> windows = findChildren<frmBrowser*>();
    for (frmBrowser* window : windows)
        window->DisableAllTimers();
}

void MDIForm1::ClearBrowserCollections()
{
    Browser.Clear();
}

// ---------------------------------------------------------------- registry

frmBrowser* MDIForm1::ActiveBrowser() const
{
    const QMdiSubWindow* window = m_workspace->mdiArea()->activeSubWindow();
    return window ? qobject_cast<frmBrowser*>(window->widget()) : nullptr;
}

QMdiSubWindow* MDIForm1::SubWindowOf(const frmBrowser* window) const
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

frmBrowser* MDIForm1::CreateBrowser(const QString& /*sParent*/, bool bNoToolbar)
{
    const AppInit::BusyGuard busy;
    callSeam(m_seams.CloseWindowList);

    const frmBrowser* active = ActiveBrowser();
    const int state = active ? active->WindowState() : (bNormalWinState ? 0 : LastWindowState);

    if (counter >= MaxBrowser) {
        AppInit::LockExternalInput(true);
        ShowMessage(this, QMessageBox::Information, UIText(1113),
                    UIText(1108) + QString::number(250) + UIText(1109));
        AppInit::LockExternalInput(false);
        bExitloop = true;
        return nullptr;
    }

    frmBrowser* window = nullptr;
    QString key;
    try {
        window = new frmBrowser(this);
        m_workspace->addWindow(window);
        SetActiveFormState(window, state);

        const QString address =
            !HistoryUrl.isEmpty() ? HistoryUrl : (m_prefer ? m_prefer->HomeUrl() : QString());
        window->StartingAddress = address;
        window->txtAdresstext->setEditText(address);

        if (bNoToolbar) {
            window->SetToolVisible(false);
        } else {
            window->SetToolVisible(true);
            window->CMDToolbar->setVisible(ToolbarView);
            window->CMDAdressbar->setVisible(AdressView);
        }
        window->SetBarPosLeft();
        if (!window->CMDAdressbar->isVisibleTo(window) && !window->CMDToolbar->isVisibleTo(window))
            window->CMDAnim->setVisible(false);

        ++nBrowserSeq;
        key = AppInit::MakeChildKey(nBrowserSeq);
        Browser.Add(key, window);
        callSeam(m_seams.SetMenuPrevNext);
        const QAction* tabControl = m_commandBars->FindControl(kTabControl);
        SetTabVisible(tabControl ? tabControl->isChecked() : bTabVisible);
        window->ID = nBrowserSeq;
        sFrontWinKey = key;
        ++counter;
        window->MarkCounted();
        return window;
    } catch (const std::exception& error) {
        const QString description = QString::fromStdString(error.what());
        AppInit::LogError(description, 0, QStringLiteral("MDIForm_CreateBrowser()"));
        AppInit::LockExternalInput(true);
        ShowMessage(this, QMessageBox::Critical, UIText(1114), description + " [0] CreatBrowser()");
        AppInit::LockExternalInput(false);
        if (!key.isEmpty())
            Browser.Remove(key);
        if (window) {
            window->ID = 0;
            if (QMdiSubWindow* sub = SubWindowOf(window))
                sub->close();
        }
        bExitloop = true;
        return nullptr;
    }
}

void MDIForm1::NewBrowser()
{
    try {
        if (frmBrowser* window = CreateBrowser(QStringLiteral("MDI"), false))
            window->Navigate(HistoryUrl.isEmpty() ? QString() : frmBrowser::TrimChars(HistoryUrl));
        if (Browser.Count() >= 1)
            SetTabPosition(nTabAlign);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, "MDIForm.NewBrowser(" + HistoryUrl + ")");
    }
}

void MDIForm1::mn_Browser_Click()
{
    if (frmBrowser* window = CreateBrowser(QStringLiteral("MDI"), false)) {
        window->Navigate(QString());
        HistoryUrl.clear();
    }
    if (Browser.Count() == 1)
        SetTabPosition(nTabAlign);
}

void MDIForm1::VisitUrl(const QString& sUrl, bool bAdress, bool bToolb)
{
    // Shell namespace items have no place to go on this system.
    if (sUrl.isEmpty() || AppInit::IsShellNamespacePath(sUrl))
        return;
    HistoryUrl = sUrl;
    AdressView = bAdress;
    ToolbarView = bToolb;
    mn_Browser_Click();
    HistoryUrl.clear();
    if (m_prefer) {
        AdressView = m_prefer->Adresszeile() != 0;
        ToolbarView = m_prefer->Toolbar() != 0;
    }
}

void MDIForm1::SetActiveFormState(frmBrowser* frmBr, int nState)
{
    QMdiSubWindow* window = SubWindowOf(frmBr);
    if (!window)
        return;
    if (nState == 0 || nState == 1)
        window->showNormal();
    else if (nState == 2)
        window->showMaximized();
}

void MDIForm1::RemoveTab(int nKey)
{
    Browser.Remove(AppInit::MakeChildKey(nKey));
    bExitloop = false;
    if (Browser.Count() == 0)
        SetTabVisible(false);
}

void MDIForm1::SetItemText(frmBrowser* window, const QString& sText)
{
    if (window)
        window->setWindowTitle(sText);
}

void MDIForm1::SetChildCaption(frmBrowser* window, const QString& sText)
{
    SetItemText(window, sText);
    TabEnsureVisible();
    setWindowTitle(AppInit::State().sProductName);
}

void MDIForm1::SetBothBarsCheck(bool checked)
{
    if (QAction* control = m_commandBars->FindControl(kBothBars))
        control->setChecked(checked);
}

void MDIForm1::BrowserUnloaded(frmBrowser* window, bool counted)
{
    callSeam(m_seams.CloseWindowList);
    bNavigateByTool = false;
    if (nPopupCount > 0 && window->bIsPopup)
        --nPopupCount;
    if (counted)
        --counter;
    callSeam(m_seams.SetStatusbarText, QString());
    if (window->ID != 0)
        RemoveTab(window->ID);
    LastWindowState = window->WindowState();
    if (counter == 1)
        StartWaitMethod(4, 80);
    else if (counter == 0)
        callSeam(m_seams.HidePageNavigationOnly);
}

// ---------------------------------------------------------------- window-open queue

void MDIForm1::AddWndUrl(const QString& sUrl)
{
    m_wndUrlColl.AddItem(std::make_shared<CValueItem>(CValueItem{sUrl, sUrl, QVariant()}));
}

void MDIForm1::StartWndOpenTimer()
{
    WndOpenTimer.start();
}

QString MDIForm1::TrimApostr(const QString& text)
{
    QString out = text;
    if (out.startsWith('"'))
        out.remove(0, 1);
    if (out.endsWith('"'))
        out.chop(1);
    return out;
}

void MDIForm1::WndOpenTimer_Timer()
{
    if (m_wndUrlColl.Count() == 0) {
        WndOpenTimer.stop();
        return;
    }
    // While windows are being made the queue waits on its timer, so nothing queued is
    // stranded until another text arrives.
    if (AppInit::IsAppBusy())
        return;
    try {
        const QString text = m_wndUrlColl.ItemAt(1)->sId;
        HistoryUrl = TrimApostr(text);
        if (m_seams.IsWMPUrl && m_seams.IsWMPUrl(text)) {
            callSeam(m_seams.PauseMediaPlaying, true);
            callSeam(m_seams.OpenWMPWindow, text);
        } else {
            NewBrowser();
        }
        HistoryUrl.clear();
        m_wndUrlColl.Remove(1);
        if (Browser.Count() == 1) {
            if (QMdiSubWindow* window = m_workspace->mdiArea()->activeSubWindow())
                window->showMaximized();
        }
    } catch (const std::exception& error) {
        WndOpenTimer.stop();
        AppInit::LogError(QString::fromStdString(error.what()), 0,
                          QStringLiteral("MDIForm.WndOpenTimer_Timer()"));
    }
}

// ---------------------------------------------------------------- tabs and navigation

void MDIForm1::SetTabPosition(int nAlign)
{
    QMenu* tabPopup = m_commandBars->popup(kTabPopup);
    if (const QAction* viewToggle = m_commandBars->FindControl(kTabControl)) {
        if (QAction* popupToggle = CommandBars::FindControlIn(tabPopup, kTabControl))
            popupToggle->setChecked(viewToggle->isChecked());
    }
    const int positionIds[] = {kTabTop, kTabBottom, kTabLeft, kTabRight};
    for (int id : positionIds)
        m_commandBars->setCheckedEverywhere(id, false, {kTabPopup, kAreaPopup});
    if (nAlign >= 1 && nAlign <= 4) {
        m_workspace->setPosition(tabPositionOf(nAlign));
        m_commandBars->setCheckedEverywhere(positionIds[nAlign - 1], true, {kTabPopup, kAreaPopup});
    }
    nTabAlign = nAlign;
    if (m_prefer) {
        m_prefer->setTabAlign(nAlign);
        m_prefer->SavePref();
    }
}

void MDIForm1::SetTabVisible(bool bV)
{
    m_workspace->setTabsVisible(bV);
    if (QAction* sub = CommandBars::FindControlIn(m_commandBars->popup(kAreaPopup), kTabPositionMenu))
        sub->setVisible(bV);
    if (QAction* sub = m_commandBars->FindControl(kTabPositionMenu))
        sub->setVisible(bV);
}

void MDIForm1::ToggleTabControl()
{
    bTabVisible = !bTabVisible;
    m_commandBars->setCheckedEverywhere(kTabControl, bTabVisible, {kAreaPopup, kTabPopup});
    SetTabVisible(Browser.Count() >= 1 && bTabVisible);
}

void MDIForm1::TabEnsureVisible()
{
    // A tab added just before must exist before it can be scrolled to.
    QCoreApplication::processEvents();
    if (m_unloaded || !m_workspace->mdiArea()->activeSubWindow())
        return;
    m_workspace->ensureActiveTabVisible();
}

void MDIForm1::BringToFront(frmBrowser* window)
{
    if (QMdiSubWindow* sub = SubWindowOf(window))
        m_workspace->mdiArea()->setActiveSubWindow(sub);
}

int MDIForm1::NextBrowserIndex(int id) const
{
    const int count = Browser.Count();
    const int position = Browser.PositionOfId(id);
    if (position == 0)
        return 0;
    return position == count ? 1 : position + 1;
}

int MDIForm1::PrevBrowserIndex(int id) const
{
    const int position = Browser.PositionOfId(id);
    if (position == 0)
        return 0;
    return position == 1 ? Browser.Count() : position - 1;
}

void MDIForm1::ActivateFirstBrowser()
{
    BringToFront(Browser.Item(1));
}

void MDIForm1::ActivateLastBrowser()
{
    BringToFront(Browser.Item(Browser.Count()));
}

void MDIForm1::ActivateNextBrowser()
{
    if (const frmBrowser* active = ActiveBrowser())
        BringToFront(Browser.Item(NextBrowserIndex(active->ID)));
}

void MDIForm1::ActivatePrevBrowser()
{
    if (const frmBrowser* active = ActiveBrowser())
        BringToFront(Browser.Item(PrevBrowserIndex(active->ID)));
}

void MDIForm1::ArrangeCascade()
{
    m_workspace->mdiArea()->cascadeSubWindows();
}

void MDIForm1::ArrangeVertical()
{
    m_workspace->tileRows();
}

void MDIForm1::ArrangeHorizontal()
{
    m_workspace->tileColumns();
}

void MDIForm1::Workspace_NewItem(int /*index*/)
{
    const int tabs = m_workspace->count();
    if (tabs == 1) {
        const QAction* tabControl = m_commandBars->FindControl(kTabControl);
        SetTabVisible(tabControl && tabControl->isChecked());
    } else if (tabs > 1) {
        callSeam(m_seams.SetMenuPrevNext);
    }
}

void MDIForm1::Workspace_RClick(int index, const QPoint& globalPos)
{
    if (index < 0)
        return;
    callSeam(m_seams.UpdateMenuFenster);
    if (QMenu* popup = m_commandBars->popup(kTabPopup))
        popup->popup(globalPos);
}

void MDIForm1::MDICommandBars_Execute(int id)
{
    switch (id) {
    case kTabControl:
        ToggleTabControl();
        break;
    case kTabTop:
    case kTabBottom:
    case kTabLeft:
    case kTabRight:
        SetTabPosition(id - kTabTop + 1);
        break;
    case kArrangeCascade:
        ArrangeCascade();
        break;
    case kArrangeVertical:
        ArrangeVertical();
        break;
    case kArrangeHorizontal:
        ArrangeHorizontal();
        break;
    case kFirstWindow:
        ActivateFirstBrowser();
        break;
    case kPrevWindow:
        ActivatePrevBrowser();
        break;
    case kNextWindow:
        ActivateNextBrowser();
        break;
    case kLastWindow:
        ActivateLastBrowser();
        break;
    case kDefaultBrowser:
        SetAsDefaultBrowser();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- mail check

void MDIForm1::InitForPOP3(bool bSt)
{
    if (m_prefer)
        m_mailCheck->InitForPOP3(bSt, *m_prefer);
}

void MDIForm1::StartPollSequence()
{
    m_mailCheck->StartPollSequence();
}

bool MDIForm1::HasNewMail(const QString& reply)
{
    return Pop3MailCheck::HasNewMail(reply);
}

void MDIForm1::ShowMailNotify(const QString& title, const QString& server, bool sound)
{
    // The popup stands on the main window's bottom-right corner.
    const QRect frame = frameGeometry();
    m_mailNotify->Show(title, server, sound, m_prefer ? m_prefer->VisualStyle() : 0,
                       QPoint(frame.x() + frame.width(), frame.y() + frame.height()));
}

PopupNotifier* MDIForm1::NotifyControl() const
{
    return m_mailNotify->NotifyControl();
}

// ---------------------------------------------------------------- default browser

void MDIForm1::SetAsDefaultBrowser()
{
    // The desktop has no system page for choosing the default browser: the program always asks.
    AppInit::LockExternalInput(true);
    frmHinweisStdBrowser dialog(this);
    dialog.exec();
    AppInit::LockExternalInput(false);
    bHinweisCancel = dialog.bHinweisCancel;
    bPicViewer = dialog.bPicViewer;
    if (!bHinweisCancel)
        RegisterAsDefaultBrowser(bPicViewer);
}

void MDIForm1::RegisterAsDefaultBrowser(bool bPicViewer)
{
    try {
        const QString failure = DefaultBrowserRegistration().RegisterAsDefaultBrowser(bPicViewer);
        if (failure.isEmpty())
            return;
        AppInit::LogError(failure, 0, QStringLiteral("MDIForm.RegisterAsDefaultBrowser()"));
        AppInit::LockExternalInput(true);
        ShowMessage(this, QMessageBox::Critical, UIText(1114), failure);
        AppInit::LockExternalInput(false);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, QStringLiteral("MDIForm.RegisterAsDefaultBrowser()"));
    }
}
