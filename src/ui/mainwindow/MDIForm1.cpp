#include "ui/mainwindow/MDIForm1.h"

#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/DefaultBrowserRegistration.h"
#include "app/ErrorLog.h"
#include "app/ProgramFiles.h"
#include "app/ShellHelpers.h"
#include "app/StartupTrace.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/UrlListHandover.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "history/CSessionManager.h"
#include "media/MediaPlaylistWriter.h"
#include "pagetools/frmHinweis.h"
#include "platform/RegularFile.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VisualThemes.h"
#include "platform/ui/WindowStateKeeper.h"
#include "platform/ui/WindowTitle.h"
#include "platform/web/DownloadOutcomes.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/FullScreenController.h"
#include "ui/mainwindow/MailNotify.h"
#include "ui/mainwindow/MailProgram.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandDispatcher.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/MainWindowDrops.h"
#include "ui/mainwindow/PageCommands.h"
#include "ui/mainwindow/PageNavigationMirror.h"
#include "ui/mainwindow/PageWindowPolicy.h"
#include "ui/mainwindow/Pop3MailCheck.h"
#include "ui/mainwindow/PopupMenuState.h"
#include "ui/mainwindow/ProgressDisplay.h"
#include "ui/mainwindow/QuickUrlMenu.h"
#include "ui/mainwindow/SessionWindowOpener.h"
#include "ui/mainwindow/SettingsCommand.h"
#include "ui/mainwindow/SystemAppearance.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/TextSizeZoom.h"
#include "ui/mainwindow/ThemeManager.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/mainwindow/WindowCloser.h"
#include "ui/mainwindow/WindowCommands.h"
#include "ui/mainwindow/WindowMenuState.h"
#include "ui/mainwindow/WindowOpenQueue.h"
#include "ui/mainwindow/frmHinweisStdBrowser.h"
#include "ui/mainwindow/frmWindowList.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPageTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using AppInit::UIText;

namespace {

// The main window is defined at this size (twips) before the settings give it its own.
constexpr int kDesignWidthTwips = 10110;
constexpr int kDesignHeightTwips = 7335;
// After the start's first paints, or the last close of a batch: a closed window's page and the
// pictures of its view are freed as its deletion runs on, and a web page's parts soon after.
constexpr int kSettledHeapReleaseMs = 1000;

const QString kRegistrationTag = QStringLiteral("MDIForm.RegisterAsDefaultBrowser()");

} // namespace

MDIForm1::MDIForm1(Prefer* prefer, PreferExt* preferExt, const Services& services, QWidget* parent)
    : QMainWindow(parent), m_prefer(prefer), m_preferExt(preferExt), m_services(services),
      m_workspace(new TabWorkspace(this)), m_commandBars(new CommandBars(this)), m_registry(*m_workspace),
      m_openQueue(std::make_unique<WindowOpenQueue>(*this, m_registry, services)),
      m_tabStrip(std::make_unique<TabStripPlacement>(*m_workspace, *m_commandBars, m_registry, prefer)),
      m_progress(std::make_unique<ProgressDisplay>(*this, *m_commandBars)),
      m_freedMemoryRelease(kSettledHeapReleaseMs)
{
    setWindowTitle(QStringLiteral("---"));
    setCentralWidget(m_workspace);
    resize(TwipsToPixels(kDesignWidthTwips, this), TwipsToPixels(kDesignHeightTwips, this));
    setWindowState(Qt::WindowMaximized);
    new WindowStateKeeper(*this);

    ExitTimer.setInterval(200);
    SearchEngTimer.setInterval(110);
    TimerWait.setSingleShot(true);
    TimerPOP3.setInterval(500);
    connect(&ExitTimer, &QTimer::timeout, this, &MDIForm1::ExitTimer_Timer);
    connect(&TimerWait, &QTimer::timeout, this, &MDIForm1::TimerWait_Timer);

    connect(m_workspace, &TabWorkspace::newItem, this, &MDIForm1::Workspace_NewItem);
    connect(m_workspace, &TabWorkspace::rightClicked, this, &MDIForm1::Workspace_RClick);
    connect(m_workspace->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (auto* browser = window ? qobject_cast<frmBrowser*>(window->widget()) : nullptr;
            browser && browser->ID) {
            m_registry.Activated(*browser);
            browser->Form_Activate();
        }
    });
    connect(m_commandBars, &CommandBars::execute, this, &MDIForm1::MDICommandBars_Execute);

    // The bars are built by the load; the parts take them now.
    MainBars =
        new MainCommandBars(this, m_commandBars, m_workspace, m_prefer, m_preferExt, *this, m_services);
    m_windowCommands = std::make_unique<WindowCommands>(*this, *this, m_registry, *m_tabStrip, m_services,
                                                        m_prefer, m_preferExt);
    m_sessionWindows = std::make_unique<SessionWindowOpener>(*this, *this, *m_windowCommands, m_registry,
                                                             *m_tabStrip, m_services, m_prefer);
    m_closer = std::make_unique<WindowCloser>(*this, m_registry, m_services, m_prefer);
    m_windowList =
        std::make_unique<WindowListPopup>(*this, *m_commandBars, m_registry, *m_workspace, m_services);
    m_pageNavigation = std::make_unique<PageNavigationMirror>(*this, *m_commandBars, m_registry, *m_progress,
                                                              *m_windowList, m_prefer, m_preferExt);
    m_barToggles =
        std::make_unique<BarToggles>(*this, *m_commandBars, m_registry, *m_tabStrip, *m_pageNavigation);
    m_pageWindows = std::make_unique<PageWindowPolicy>(*m_commandBars, m_prefer);
    m_windowMenuState = std::make_unique<WindowMenuState>(*m_commandBars, m_registry, *m_pageWindows,
                                                          *m_barToggles, m_preferExt);
    m_textSizeZoom = std::make_unique<TextSizeZoom>(m_registry, *m_commandBars);
    m_dispatcher = std::make_unique<MainCommandDispatcher>(*this);
    m_pages = std::make_unique<PageCommands>();
    m_quickUrlMenu = std::make_unique<QuickUrlMenu>(*this, *m_commandBars, *MainBars, *this,
                                                    *m_windowCommands, m_services, m_preferExt);
    m_popupMenuState = std::make_unique<PopupMenuState>(*this, *m_commandBars, *MainBars, m_registry,
                                                        *m_windowMenuState, *m_textSizeZoom, *m_quickUrlMenu,
                                                        *m_pageNavigation, m_services, m_prefer);
    connect(m_commandBars, &CommandBars::initCommandsPopup, this,
            [this](QMenu* menu, int barId) { m_popupMenuState->InitCommandsPopup(menu, barId); });
    m_fullScreen =
        std::make_unique<FullScreenController>(*this, *m_workspace, *m_commandBars, m_registry, *m_tabStrip,
                                               *m_barToggles, *m_pageNavigation, m_services);
    m_docking =
        std::make_unique<ToolPaneDocking>(*this, *this, m_registry, *m_tabStrip, m_services, m_preferExt);
    m_themes = std::make_unique<ThemeManager>(*this, *m_commandBars, *m_workspace, m_registry, *m_tabStrip,
                                              *m_progress, *m_docking, m_prefer, m_preferExt);
    m_settingsCommand =
        std::make_unique<SettingsCommand>(*this, m_registry, *m_themes, *m_barToggles, *m_tabStrip,
                                          *m_docking, *m_windowMenuState, m_services, m_prefer);
    m_mail = std::make_unique<MailProgram>(this, m_prefer, *this, *m_settingsCommand, m_desktopPrograms);

    m_mailNotify = std::make_unique<MailNotify>(this);
    m_mailCheck = std::make_unique<Pop3MailCheck>(TimerPOP3, bMailWaitEnd, *this, m_clock);

    // The load's service calls (the search terms into the search box) already reach this window.
    m_services.mainWindow().Attach(*this);
    MDIForm_Load();
}

MDIForm1::~MDIForm1()
{
    m_services.mainWindow().Detach(*this);
    // The windows go while this object is whole: their last signals still reach its members.
    // Each leaves the main window before it is taken apart (TabWorkspace).
    qDeleteAll(m_workspace->mdiArea()->subWindowList());
    delete m_workspace;
}

// ---------------------------------------------------------------- lifecycle

void MDIForm1::MDIForm_Load()
{
    AppInit::RunLogged(QStringLiteral("MDIForm_Load()"), [&] {
        bCenterOnRestore = true;
        if (AppInit::State().bAppClosing)
            return;
        m_openQueue->WndUrlColl().InitGroup();
        if (m_prefer && m_prefer->HistoryRows() == 1)
            m_services.history().DeleteHistoryFiles();
        bHistoryFirstLoad = true;
        InitCommandBars();
        LoadAppIcons();
        // Drops on the frame are taken from now on, while outside input is accepted.
        m_drops = new MainWindowDrops(*this, *this, m_services, m_prefer);
        m_services.history().LoadHistoryAndSearchTerms();
        bIsOpenBook = bIsOpenHistory = false;
        if (m_preferExt) {
            m_workspace->setTabIconsVisible(m_preferExt->TabIconVisible());
            m_workspace->setNewTabsLeft(m_preferExt->TabNewPosLeft());
        }
        m_tabStrip->SetTabVisible(false);
        m_barToggles->SetStatusBarVisible(!m_prefer || m_prefer->StatusBar() != 0);
    });
}

void MDIForm1::InitCommandBars()
{
    MainBars->InitCommandBars();
    m_progress->Attach(MainBars->ProgressPane, MainBars->barAnimMenuButt);
    m_quickUrlMenu->AddQuickUrlSplitMenu();
    m_pageNavigation->SetMenuStdBrowser();
    // The tab strip's switch starts as the window does; activation keeps it in step later.
    m_commandBars->setCheckedEverywhere(MainCommand::TabControl, m_tabStrip->bTabVisible,
                                        {MainCommand::AreaPopup, MainCommand::TabPopup});
}

void MDIForm1::LoadAppIcons()
{
    const QIcon icon = AppInit::ProgramFiles::ProgramIcon();
    if (icon.isNull())
        return;
    setWindowIcon(icon);
    // Every other window without an icon of its own (a browser window without a site icon, a
    // dialog) shows the program's too, never the toolkit's.
    QGuiApplication::setWindowIcon(icon);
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
    AppInit::RunLogged(QStringLiteral("MDIForm_Activate()"), [&] {
        nPrevWindowState = WindowState();
        statusBar()->setVisible(m_barToggles->StatusBarCurr);
        if (QAction* control = m_commandBars->FindControl(MainCommand::StatusBar))
            control->setChecked(statusBar()->isVisible());
        m_tabStrip->ShowWhenSwitchedOn();
        if (QAction* control = m_commandBars->FindControl(MainCommand::TabControl))
            control->setChecked(m_tabStrip->bTabVisible);
        if (m_tabStrip->bTabVisible)
            m_tabStrip->ReapplyTabPosition();
    });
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
    AppInit::RunLogged(QStringLiteral("MDIForm_Unload()"), step);
}

} // namespace

void MDIForm1::MDIForm_Unload()
{
    // A run that ends before the user answered whether to restore the crashed session (the
    // system asked to end at the question) leaves that session, its crash marker and its
    // running mark as they were: the next start asks again.
    const bool keepCrashedSession = m_sessions && m_sessions->AwaitsRestoreAnswer();
    m_unloaded = true;
    bMailWaitEnd = true;
    m_mailCheck->EndWait();
    AppInit::State().bAppClosing = true;
    runUnloadStep([this] { m_docking->UnloadPanel(); });
    for (QTimer* timer : {&ExitTimer, &SearchEngTimer, &TimerPOP3, &m_openQueue->WndOpenTimer})
        timer->stop();
    runUnloadStep([this] { m_services.media().PauseMediaPlaying(true); });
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
            m_services.history().DeleteHistoryFiles();
    });
    runUnloadStep([this, keepCrashedSession] {
        if (!m_preferExt)
            return;
        if (!keepCrashedSession)
            m_preferExt->setSessionReload(false);
        m_preferExt->SavePrefExt();
    });
    runUnloadStep([this] { ClearBrowserCollections(); });
    m_prefer = nullptr; // late code tests for it before reading settings
    runUnloadStep([keepCrashedSession] {
        // Only the marker this start wrote goes; what else stands at its place the start has
        // told already.
        if (!keepCrashedSession && RegularFile::IsFileItself(AppInit::SessionLogPath()))
            AppInit::KillFile(AppInit::SessionLogPath());
    });
    runUnloadStep([this] { m_services.history().SaveHistoryAndSearchTerms(); });
    runUnloadStep([this, keepCrashedSession] {
        if (m_preferExt && !m_preferExt->LastSessionReload() && !keepCrashedSession)
            KillUrlSessionFiles();
    });
}

void MDIForm1::KillUrlSessionFiles()
{
    if (m_sessions)
        m_sessions->KillUrlSessionFiles();
}

void MDIForm1::StartWaitMethod(int nMethod, int nWait)
{
    nWaitMethod = nMethod;
    TimerWait.start(nWait);
}

void MDIForm1::StartWaitMethod(int nMethod, int nWait, const QString& file)
{
    sWaitFile = file;
    StartWaitMethod(nMethod, nWait);
}

void MDIForm1::TimerWait_Timer()
{
    TimerWait.stop();
    // The file is taken before its load runs: a layout turns the event loop while it opens its
    // windows, and a load asked for meanwhile leaves its own file here for its deferred action.
    switch (nWaitMethod) {
    case 1:
        m_services.layouts().LoadLayoutFile(std::exchange(sWaitFile, {}));
        break;
    case 2: {
        const frmBrowser* active = ActiveBrowser();
        m_closer->CloseOtherBrowsers(active ? active->WindowHandle() : 0);
        m_pageNavigation->SetMenuPrevNext();
        break;
    }
    case 4:
        m_pageNavigation->SetMenuPrevNext();
        break;
    case 5:
        m_services.layouts().LoadArchiveLayout(std::exchange(sWaitFile, {}));
        break;
    default:
        break;
    }
}

void MDIForm1::StopAllBrowserTimers()
{
    m_services.media().PauseMediaPlaying(true);
    const QList<frmBrowser*> windows = findChildren<frmBrowser*>();
    for (frmBrowser* window : windows)
        window->DisableAllTimers();
}

void MDIForm1::ClearBrowserCollections()
{
    m_registry.Browser.Clear();
}

// ---------------------------------------------------------------- registry

frmBrowser* MDIForm1::ActiveBrowser() const
{
    return m_registry.Active();
}

frmBrowser* MDIForm1::FrontBrowser() const
{
    return m_registry.Front();
}

frmBrowser* MDIForm1::CreateBrowser(const QString& /*sParent*/, bool bNoToolbar,
                                    const QString& startingAddress)
{
    const QString address =
        !startingAddress.isEmpty() ? startingAddress : (m_prefer ? m_prefer->HomeUrl() : QString());
    // Every window the user opens on an address is made here, whichever way the address came.
    if (!MayOpenForUser(address, QStringLiteral("MDIForm_CreateBrowser()")))
        return nullptr;
    return MakeBrowser(bNoToolbar, address);
}

frmBrowser* MDIForm1::MakeBrowser(bool bNoToolbar, const QString& address)
{
    // A program the system asked to end makes no more windows: a batch that goes on opening them (a layout
    // of thousands, each beyond the limit with its own message) would hold the end up.
    if (AppInit::AskedToEnd()) {
        m_registry.bExitloop = true;
        return nullptr;
    }
    const AppInit::BusyGuard busy;
    m_windowList->Close();

    const int state = m_registry.NewWindowState();

    if (m_registry.AtLimit()) {
        AppInit::LockExternalInput(true);
        ShowMessage(this, QMessageBox::Information, UIText(1113),
                    UIText(1108) + QString::number(250) + UIText(1109));
        AppInit::LockExternalInput(false);
        m_registry.bExitloop = true;
        return nullptr;
    }

    frmBrowser* window = nullptr;
    try {
        window = new frmBrowser(this, m_services);
        window->dtCreated = QDateTime::currentDateTime();
        m_workspace->addWindow(window);
        SetActiveFormState(window, state);

        window->StartingAddress = address;
        window->txtAdresstext->ShowAddress(address);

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

        m_registry.Register(*window);
        hearDownloadOutcomesOf(*window);
        m_pageNavigation->SetMenuPrevNext();
        const QAction* tabControl = m_commandBars->FindControl(MainCommand::TabControl);
        m_tabStrip->SetTabVisible(tabControl ? tabControl->isChecked() : m_tabStrip->bTabVisible);
        // Its bars take their places now, before the window is first drawn: placed a moment
        // later, it would be drawn twice.
        window->layout()->activate();
        return window;
    } catch (const std::exception& error) {
        const QString description = QString::fromStdString(error.what());
        AppInit::LogError(description, 0, QStringLiteral("MDIForm_CreateBrowser()"));
        AppInit::LockExternalInput(true);
        ShowMessage(this, QMessageBox::Critical, UIText(1114), description + " [0] CreatBrowser()");
        AppInit::LockExternalInput(false);
        if (window) {
            m_registry.Withdraw(*window);
            if (QMdiSubWindow* sub = BrowserRegistry::SubWindowOf(window))
                sub->close();
        }
        m_registry.bExitloop = true;
        return nullptr;
    }
}

bool MDIForm1::LoadsAsLayout(const QString& url)
{
    // However a layout file arrives (a later start, a drop, a bookmark), it is read as a layout
    // before any window is made for it: a window made first would show nothing, hold the file's
    // path as its session entry, and stay behind when the file cannot be read.
    const QString address = frmBrowser::TrimChars(url);
    if (!BrowserClassifiers::IsLayoutTemplateFile(address))
        return false;
    // The load runs once the door that handed the file over has finished: its message box would
    // otherwise hold a drop open, or let the open queue's timer hand the same file over again
    // while the box waits.
    QMetaObject::invokeMethod(
        this,
        [this, file = BrowserClassifiers::LocalPathOf(address)] {
            m_services.layouts().LoadWindowLayout(file);
        },
        Qt::QueuedConnection);
    return true;
}

void MDIForm1::NewBrowser(const QString& url)
{
    AppInit::RunLogged("MDIForm.NewBrowser(" + url + ")", [&] {
        if (LoadsAsLayout(url))
            return;
        if (frmBrowser* window = CreateBrowser(QStringLiteral("MDI"), false, url))
            window->Navigate(url.isEmpty() ? QString() : frmBrowser::TrimChars(url));
        AppInit::StartupTrace::Mark("navigation requested");
        if (m_registry.Browser.Count() >= 1)
            m_tabStrip->ReapplyTabPosition();
    });
}

void MDIForm1::NewBrowserAt(const QString& url)
{
    NewBrowser(url);
}

const ImageManager* MDIForm1::IconManager() const
{
    return MainBars ? &MainBars->GlobalIconManager : nullptr;
}

ImageManager* MDIForm1::GlobalIconManager()
{
    return MainBars ? &MainBars->GlobalIconManager : nullptr;
}

void MDIForm1::ShowDefaultQuickButtons()
{
    if (!MainBars)
        return;
    namespace C = MainCommand;
    constexpr std::pair<int, int> entriesAndButtons[] = {
        {C::HomeButtonShown, C::HomeButton},     {C::BookmarkButtonShown, C::BookmarkTool},
        {C::HistoryButtonShown, C::HistoryTool}, {C::MediaLibraryButtonShown, C::MediaLibraryTool},
        {C::SearchRowShown, C::SearchEngines},   {C::MailButtonShown, C::Mail},
    };
    for (const auto& [entry, button] : entriesAndButtons) {
        if (QAction* check = m_commandBars->FindControl(entry))
            check->setChecked(true);
        // The Tools menu holds namesakes of the buttons: only the menu bar's own controls count.
        if (QAction* shown = CommandBars::FindControlIn(MainBars->MenuBar, button, false))
            shown->setVisible(true);
        if (entry == C::SearchRowShown) {
            if (QAction* box = CommandBars::FindControlIn(MainBars->MenuBar, C::SearchCombo, false))
                box->setVisible(true);
        }
    }
    m_pageNavigation->CheckToolButtonGroup();
    m_tabStrip->SetTabPosition(1);
}

void MDIForm1::mn_Browser_Click(const QString& url)
{
    if (!LoadsAsLayout(url))
        OpenPageWindow(url, AddressPassage::Filtered);
}

void MDIForm1::OpenPageWindow(const QString& url, AddressPassage passage)
{
    if (frmBrowser* window = CreateBrowser(QStringLiteral("MDI"), false, url)) {
        if (passage == AddressPassage::Typed)
            window->NavigateAsTyped(window->StartingAddress);
        else
            window->Navigate(QString());
    }
    if (m_registry.Browser.Count() == 1)
        m_tabStrip->ReapplyTabPosition();
}

void MDIForm1::VisitUrl(const QString& sUrl, bool bAdress, bool bToolb)
{
    VisitWithBars(sUrl, bAdress, bToolb, AddressPassage::Filtered);
}

void MDIForm1::VisitTypedUrl(const QString& sUrl, bool bAdress, bool bToolb)
{
    VisitWithBars(sUrl, bAdress, bToolb, AddressPassage::Typed);
}

void MDIForm1::VisitWithBars(const QString& sUrl, bool bAdress, bool bToolb, AddressPassage passage)
{
    // Shell namespace items have no place to go on this system.
    if (sUrl.isEmpty() || AppInit::IsShellNamespacePath(sUrl))
        return;
    AdressView = bAdress;
    ToolbarView = bToolb;
    if (passage == AddressPassage::Typed)
        OpenPageWindow(sUrl, passage);
    else
        mn_Browser_Click(sUrl);
    if (m_prefer) {
        AdressView = m_prefer->Adresszeile() != 0;
        ToolbarView = m_prefer->Toolbar() != 0;
    }
}

void MDIForm1::SetItemText(frmBrowser* window, const QString& sText)
{
    // A page's own title reaches here too, as the page names itself.
    if (window)
        window->setWindowTitle(WindowTitle::Caption(sText));
}

void MDIForm1::SetChildCaption(frmBrowser* window, const QString& sText)
{
    SetItemText(window, sText);
    TabEnsureVisible();
    setWindowTitle(AppInit::State().sProductName);
}

void MDIForm1::SetBothBarsCheck(bool checked)
{
    if (QAction* control = m_commandBars->FindControl(MainCommand::ActiveBothBars))
        control->setChecked(checked);
}

void MDIForm1::BrowserUnloaded(frmBrowser* window, bool counted)
{
    m_windowList->Close();
    bNavigateByTool = false;
    // What the window said goes with it; a download's end, which may come as its window goes, stays.
    if (m_downloadOutcome.isEmpty())
        SetStatusbarText(QString(), 0);
    const bool registered = window->ID != 0;
    m_registry.Unloaded(*window, counted);
    if (registered && m_registry.Browser.Count() == 0)
        m_tabStrip->SetTabVisible(false);
    // A page and its view free a great deal; without a release the C library would keep it all
    // after long use. Closing a batch of windows restarts the wait each time and returns it once.
    m_freedMemoryRelease.Arm();
    if (m_registry.counter == 1)
        StartWaitMethod(4, 80);
    else if (m_registry.counter == 0)
        m_pageNavigation->HidePageNavigationOnly();
}

// ---------------------------------------------------------------- tabs and navigation

void MDIForm1::TakeSettings(const Prefer& prefer)
{
    m_barToggles->StatusBarCurr = prefer.StatusBar() > 0;
    AdressView = prefer.Adresszeile() != 0;
    ToolbarView = prefer.Toolbar() != 0;
    m_pageWindows->TakeSettings(prefer);
    m_tabStrip->nTabAlign = prefer.TabAlign();
}

void MDIForm1::TabEnsureVisible()
{
    m_tabStrip->TabEnsureVisible();
}

void MDIForm1::PageWindowOpened(frmBrowser* opener, frmBrowser* window, bool behind)
{
    m_registry.PageWindowOpened();
    // Behind: the opener stays the active window, in front of the new one.
    m_registry.BringToFront(behind ? opener : window);
}

QSize MDIForm1::ClientAreaSize() const
{
    return m_workspace->mdiArea()->viewport()->size();
}

void MDIForm1::SetMainControlEnabled(int id, bool enabled)
{
    if (QAction* control = m_commandBars->FindControl(id))
        control->setEnabled(enabled);
}

void MDIForm1::ActivateFirstBrowser()
{
    m_registry.BringToFront(m_registry.Browser.Item(1));
}

void MDIForm1::ActivateLastBrowser()
{
    m_registry.BringToFront(m_registry.Browser.Item(m_registry.Browser.Count()));
}

void MDIForm1::ActivateNextBrowser()
{
    if (const frmBrowser* active = ActiveBrowser())
        m_registry.BringToFront(m_registry.Browser.Item(m_registry.NextIndex(active->ID)));
}

void MDIForm1::ActivatePrevBrowser()
{
    if (const frmBrowser* active = ActiveBrowser())
        m_registry.BringToFront(m_registry.Browser.Item(m_registry.PrevIndex(active->ID)));
}

void MDIForm1::ArrangeCascade()
{
    m_workspace->mdiArea()->cascadeSubWindows();
}

void MDIForm1::ArrangeVertical()
{
    const QScopedValueRollback tiling(m_tiling, true);
    m_workspace->tileRows();
}

void MDIForm1::ArrangeHorizontal()
{
    const QScopedValueRollback tiling(m_tiling, true);
    m_workspace->tileColumns();
}

void MDIForm1::Workspace_NewItem(int /*index*/)
{
    const int tabs = m_workspace->count();
    if (tabs == 1) {
        const QAction* tabControl = m_commandBars->FindControl(MainCommand::TabControl);
        m_tabStrip->SetTabVisible(tabControl && tabControl->isChecked());
    } else if (tabs > 1) {
        m_pageNavigation->SetMenuPrevNext();
    }
}

void MDIForm1::Workspace_RClick(int index, const QPoint& globalPos)
{
    if (index < 0)
        return;
    m_windowMenuState->UpdateMenuFenster();
    if (QMenu* popup = m_commandBars->popup(MainCommand::TabPopup))
        popup->popup(globalPos);
}

void MDIForm1::MDICommandBars_Execute(int id)
{
    m_dispatcher->Execute(id);
}

void MDIForm1::RunMailClient()
{
    m_mail->RunMailClient();
}

void MDIForm1::WebSave(frmBrowser& window)
{
    m_pages->SaveWebPage(&window);
}

void MDIForm1::WebPrint(frmBrowser& window)
{
    m_pages->PrintActive(&window);
}

void MDIForm1::PrintPageSetup(frmBrowser& window)
{
    m_pages->PageSetupActive(&window);
}

void MDIForm1::WebPrintPreview(frmBrowser& window)
{
    m_pages->PrintPreviewActive(&window);
}

void MDIForm1::LinkMailto(frmBrowser& window)
{
    m_mail->SendLinkByMail(&window);
}

void MDIForm1::ExitApplication()
{
    close();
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
    m_mailNotify->Show(title, server, sound, VisualThemes::nVisualStyle(),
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
    frmHinweisStdBrowser dialog(this, [this](bool pictures) { return RegisterAsDefaultBrowser(pictures); });
    ModalDialog::RunModal(dialog);
    AppInit::LockExternalInput(false);
    bHinweisCancel = dialog.bHinweisCancel;
    bPicViewer = dialog.bPicViewer;
    if (!bHinweisCancel)
        AppInit::RunLogged(kRegistrationTag, [&] { TellRegistration(dialog.registration.result()); });
}

QFuture<DefaultBrowserRegistration::Outcome> MDIForm1::RegisterAsDefaultBrowser(bool bPicViewer)
{
    // Should writing the registry fail, that is logged and the user told that nothing took.
    DefaultBrowserRegistration::DesktopPart desktopPart = [] {
        return DefaultBrowserRegistration::Outcome();
    };
    AppInit::RunLogged(kRegistrationTag,
                       [&] { desktopPart = DefaultBrowserRegistration().RegisterInRegistry(bPicViewer); });
    // Under load the desktop's tools take tens of seconds: they run on a worker thread, so the
    // windows keep drawing and answering meanwhile.
    return QtConcurrent::run(std::move(desktopPart));
}

void MDIForm1::TellRegistration(const DefaultBrowserRegistration::Outcome& outcome)
{
    // The desktop is asked what took, and the user is told that, not what a tool said.
    using Took = DefaultBrowserRegistration::Outcome::Took;
    const Took took = outcome.Result();
    if (took != Took::All)
        AppInit::LogError(outcome.failure.isEmpty() ? outcome.Sentence() : outcome.failure, 0,
                          kRegistrationTag);
    const QMessageBox::Icon icon = took == Took::All      ? QMessageBox::Information
                                   : took == Took::Partly ? QMessageBox::Warning
                                                          : QMessageBox::Critical;
    AppInit::LockExternalInput(true);
    ShowMessage(this, icon, UIText(took == Took::Nothing ? 1114 : 1113), outcome.Sentence());
    AppInit::LockExternalInput(false);
}

// ---------------------------------------------------------------- window commands

void MDIForm1::OpenFile()
{
    m_windowCommands->OpenFileInBrowser();
}

void MDIForm1::CloneActive()
{
    m_windowCommands->CloneActive();
}

void MDIForm1::OpenXmlFeedBkm(const QString& sUrl)
{
    m_windowCommands->OpenXmlFeedBkm(sUrl);
}

// ---------------------------------------------------------------- closing windows

void MDIForm1::CloseAllBrowser(bool bShowlist)
{
    m_closer->CloseAllBrowser(bShowlist);
}

void MDIForm1::CloseOthersDeferred()
{
    StartWaitMethod(2, 50);
}

void MDIForm1::CloseOtherBrowsers(frmBrowser& except)
{
    m_closer->CloseOtherBrowsers(except.WindowHandle());
}

void MDIForm1::ClosePopups()
{
    m_closer->ClosePopups();
}

void MDIForm1::SetStarterWindow(int starter)
{
    m_closer->nStarterWindow = starter;
}

// ---------------------------------------------------------------- the last session

void MDIForm1::SesssionDlg(SessionRestore& restore)
{
    const AppInit::BusyGuard busy;
    bReloadSession = false;
    if (!m_sessions)
        return;
    AppInit::RunLogged(
        QStringLiteral("MDIForm1.SesssionDlg()"),
        [&] {
            UrlListHandover handover;
            handover.nStarterWindow = 0;
            handover.nUrlListCommand = 7;
            handover.nVisualStyle = m_prefer ? m_prefer->VisualStyle() : 0;
            handover.SessionItems = &m_sessions->SessionItems();
            frmBookmList::Show(this, handover);
            // Only a confirmed choice of at least one window stands in for the normal start.
            bReloadSession = handover.bReloadSession && !handover.OpenCollection.isEmpty();
            if (bReloadSession)
                restore.ReopenSessionItems(handover.OpenCollection);
        },
        {}, [&] { bReloadSession = false; });
}

SessionRestoreHost& MDIForm1::SessionWindows()
{
    return *m_sessionWindows;
}

// ---------------------------------------------------------------- status bar and bar toggles

void MDIForm1::SetStatusbarText(const QString& sText, int nPaneID)
{
    if (nPaneID == StatusBarPanes::kMessagePane && sText != m_loadEndText)
        m_loadEndText.clear();
    if (nPaneID == StatusBarPanes::kMessagePane && sText != m_downloadOutcome)
        m_downloadOutcome.clear();
    if (MainBars && MainBars->StatusPanes)
        MainBars->StatusPanes->SetPaneText(nPaneID, sText);
}

void MDIForm1::SetLoadEndText(const QString& text)
{
    m_loadEndText = text;
    SetStatusbarText(text, StatusBarPanes::kMessagePane);
}

void MDIForm1::hearDownloadOutcomesOf(const frmBrowser& window)
{
    // Every window's control leads to its profile's outcomes, which outlive the window: heard
    // once, from the first window on, so that no download of the run (each starts in a window)
    // ends unheard.
    DownloadOutcomes* outcomes = window.brwWebBrowser->downloadOutcomes();
    if (!outcomes)
        return;
    connect(outcomes, &DownloadOutcomes::Ended, this, &MDIForm1::DownloadEnded, Qt::UniqueConnection);
    connect(outcomes, &DownloadOutcomes::FailureRepeated, this, &MDIForm1::SayDownloadOutcome,
            Qt::UniqueConnection);
}

void MDIForm1::DownloadEnded(const QString& words, bool failed)
{
    if (failed)
        AppInit::LogError(words, 0, QStringLiteral("WebDownloads.end()"));
    SayDownloadOutcome(words);
}

void MDIForm1::SayDownloadOutcome(const QString& words)
{
    m_downloadOutcome = words;
    SetStatusbarText(words, StatusBarPanes::kMessagePane);
    // The download's progress, which its window showed while it was the active one, is over.
    SetProgressPaneVisible(false);
}

void MDIForm1::LoadStarted()
{
    // The status bar shows one text for every window: once a new load runs, a text of a load
    // that is over names an address no window shows.
    if (!m_loadEndText.isEmpty())
        SetStatusbarText(QString(), StatusBarPanes::kMessagePane);
}

void MDIForm1::ToggleBothToolb()
{
    m_barToggles->ToggleActiveBars();
}

void MDIForm1::CheckPageNavigation()
{
    m_pageNavigation->CheckPageNavigation();
}

void MDIForm1::PageLoadEnded()
{
    StartSettled();
}

void MDIForm1::StartSettled()
{
    if (std::exchange(m_startSettled, true))
        return;
    m_services.search().HoldEngineIcon(false);
    // After the page's first paints: each frees a picture of the whole view, and the start's
    // memory is only worth returning once those are through.
    m_freedMemoryRelease.Arm();
}

bool MDIForm1::ResetProgress() const
{
    return m_progress->bResetProgress;
}

void MDIForm1::SetProgressPaneVisible(bool visible)
{
    m_progress->SetPaneVisible(visible);
}

void MDIForm1::SetProgressBar(bool suiteBar, int max, int value)
{
    m_progress->SetBar(suiteBar, max, value);
}

void MDIForm1::SetAnimButtonIcon(int iconId)
{
    m_progress->SetAnimButtonIcon(iconId);
}

void MDIForm1::SetAnimButtonToolTip(const QString& toolTip)
{
    m_progress->SetAnimButtonToolTip(toolTip);
}

void MDIForm1::SetAnimButtonVisible(bool visible)
{
    m_progress->SetAnimButtonVisible(visible);
}

// ---------------------------------------------------------------- full screen

void MDIForm1::TryFullScreen()
{
    m_fullScreen->TryFullScreen();
}

// ---------------------------------------------------------------- visual themes

void MDIForm1::UpdateVisualStyle(int nStyle)
{
    m_themes->UpdateVisualStyle(nStyle);
}

int MDIForm1::VisualTheme() const
{
    return VisualThemes::nVisualStyle();
}

// ---------------------------------------------------------------- tool panel docking

bool MDIForm1::ToolWinBusy() const
{
    return m_docking->bToolWinBusy;
}

void MDIForm1::SetToolWinBusy(bool busy)
{
    m_docking->bToolWinBusy = busy;
}

void MDIForm1::ShowSearchTool()
{
    if (m_prefer && !m_prefer->SearchEngineFile().trimmed().isEmpty()) {
        m_docking->ShowTool(3, 3);
        return;
    }
    AppInit::LockExternalInput(true);
    ShowMessage(this, QMessageBox::Information, UIText(1113), UIText(1508));
    AppInit::LockExternalInput(false);
    m_settingsCommand->ShowSettings();
}

void MDIForm1::ShowToolPage(int tool)
{
    m_docking->ShowTool(tool, ToolPageTable::TabOfTool(tool));
}

int MDIForm1::CurrentTool() const
{
    return m_docking->Tools() ? m_docking->State().nCurrentTool : 0;
}

void MDIForm1::AddToolPanelSearchTerm(const QString& text)
{
    if (frmTools* tools = m_docking->Tools())
        tools->UpdateSearchlistItem(text);
}

bool MDIForm1::ShowMediaLib() const
{
    return MainBars && MainBars->bShowMediaLib;
}

void MDIForm1::SetWaitPointer(bool wait)
{
    if (wait)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

QList<frmBrowser*> MDIForm1::BrowserWindows() const
{
    return m_registry.Windows();
}

QList<PageWindow*> MDIForm1::PageWindows() const
{
    const QList<frmBrowser*> windows = m_registry.Windows();
    return {windows.begin(), windows.end()};
}

PageWindow* MDIForm1::ActivePage() const
{
    return ActiveBrowser();
}

PageWindow* MDIForm1::FrontPage() const
{
    return FrontBrowser();
}

PageWindow* MDIForm1::CreatePageWindow()
{
    return CreateBrowserWindow();
}

PageWindow* MDIForm1::CreatePageWindowAt(const QString& startingAddress)
{
    return CreateBrowserWindowAt(startingAddress);
}

bool MDIForm1::IsWMPUrl(const QString& url, bool bNoSound, bool bIncludePhoto, bool* bIsPhoto) const
{
    return m_services.media().IsWMPUrlWithOptions(url, bNoSound, bIncludePhoto, bIsPhoto);
}

bool MDIForm1::IsAudioUrl(const QString& url) const
{
    return m_services.media().IsAudioUrl(url);
}

void MDIForm1::OpenWMPWindow(const QString& url, bool bNoAutoStart, bool bNoToolbar,
                             const MediaLibraryNode* oGroupNode, const QString& sAlbum)
{
    m_services.media().OpenWMPWindowWithOptions(url, bNoAutoStart, bNoToolbar, oGroupNode, sAlbum);
}

void MDIForm1::PauseMediaPlaying(bool bStop)
{
    m_services.media().PauseMediaPlaying(bStop);
}

bool MDIForm1::WriteTreeNodeToWPL(const QString& sFile, const MediaTree& tree, int groupNode,
                                  const QString& sTitle)
{
    QString why;
    if (MediaPlaylistWriter::WriteTreeNodeToWPL(sFile, tree, groupNode, sTitle, &why))
        return true;
    ShowMessage(this, QMessageBox::Warning, UIText(1113), why);
    return false;
}

void MDIForm1::RebuildQuickMenu()
{
    m_quickUrlMenu->AddQuickUrlSplitMenu();
}

QStringList MDIForm1::MainSearchTerms() const
{
    QStringList terms;
    if (MainBars && MainBars->mnCombo) {
        for (int row = 0; row < MainBars->mnCombo->count(); ++row)
            terms << MainBars->mnCombo->itemText(row);
    }
    return terms;
}

void MDIForm1::ClearMainSearchTerms()
{
    if (MainBars && MainBars->mnCombo)
        MainBars->mnCombo->clear();
}

void MDIForm1::SelectToolPane()
{
    m_docking->SelectPane();
}

bool MDIForm1::ConfirmOpeningWindows(int count)
{
    return !m_preferExt || frmHinweis::ConfirmOpening(count, *m_preferExt, DialogOwner());
}

void MDIForm1::ReturnFocusToToolPanel()
{
    if (!bNavigateByTool)
        return;
    bNavigateByTool = false;
    if (frmTools* panel = m_docking->Tools())
        panel->FocusShownPage();
}

QColor MDIForm1::WorkspaceColour(int entry) const
{
    if (entry == 1)
        return m_workspace->tabBar()->palette().color(QPalette::Button);
    return m_workspace->palette().color(QPalette::Window);
}

QString MDIForm1::AppearanceScheme() const
{
    return SystemAppearance::GetAppearanceScheme();
}

// ---------------------------------------------------------------- command states, text size, zoom

void MDIForm1::UpdateMenuFenster()
{
    m_windowMenuState->UpdateMenuFenster();
}

void MDIForm1::CheckSilentMode()
{
    m_windowMenuState->CheckSilentMode();
}

void MDIForm1::mn_Ansicht_Click()
{
    m_popupMenuState->mn_Ansicht_Click();
}

bool MDIForm1::IsCloneable(const frmBrowser* frmX) const
{
    return frmX && PopupMenuState::IsCloneable(*frmX);
}

void MDIForm1::mn_Textsize_Click()
{
    m_textSizeZoom->mn_Textsize_Click();
}

void MDIForm1::mn_Zoom_Click()
{
    m_textSizeZoom->mn_Zoom_Click();
}
