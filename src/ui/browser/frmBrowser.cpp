#include "ui/browser/frmBrowser.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ProgramFiles.h"
#include "app/ShellHelpers.h"
#include "app/StartupTrace.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "media/MediaPageBridge.h"
#include "media/MediaPageFiles.h"
#include "media/MediaUrls.h"
#include "media/MediaWindowFit.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/WindowTitle.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/GeneratedPageStore.h"
#include "platform/web/PageScript.h"
#include "platform/web/PageSnapshotRunner.h"
#include "platform/web/WebControlFactory.h"
#include "ui/browser/AddressBoxIcon.h"
#include "ui/browser/AddressList.h"
#include "ui/browser/AutoRefresh.h"
#include "ui/browser/BarFocusKeeper.h"
#include "ui/browser/BrowserCommandBars.h"
#include "ui/browser/BrowserCommandDispatch.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/BusyAnimation.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/NavigationEvents.h"
#include "ui/browser/NetworkDriveCommands.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/PageWindowRequests.h"
#include "ui/browser/StatusReports.h"
#include "ui/browser/WindowSizing.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <utility>

using AppInit::UIText;

bool frmBrowser::bRefuseNextPopup = false;

namespace {

frmBrowser::ControlFactory& controlFactory()
{
    static frmBrowser::ControlFactory factory = [](QWidget* parent) {
        // Cookies and site data belong to the user alone: they live in the owner-only folder.
        AbstractWebBrowserControl* control =
            WebControlFactory::make(AppInit::State().sSysFolder + "/WebEngine", parent);
        AppInit::StartupTrace::Mark("web control made");
        return control;
    };
    return factory;
}

QPointer<AbstractWebBrowserControl>& preparedControl()
{
    static QPointer<AbstractWebBrowserControl> control;
    return control;
}

AbstractWebBrowserControl* takeControl(QWidget* parent)
{
    AbstractWebBrowserControl* control = preparedControl().data();
    if (!control)
        return controlFactory()(parent);
    preparedControl().clear();
    control->setParent(parent);
    return control;
}

// The window's own files are named by its number. The process number keeps the numbers of two
// runs apart where process numbers are not reused; where they are (inside a process namespace
// every start has the same one), a number whose session entry name is taken (an entry of an
// earlier run still waiting for its window) is passed over, so no window writes over an entry.
qint64 nextWindowHandle(const CSessionManager* sessions)
{
    static qint64 counter = 0;
    qint64 handle = 0;
    do
        handle = static_cast<qint64>(QCoreApplication::applicationPid()) * 65536 + ++counter;
    while (sessions && !sessions->IsFreeWindowName(QString::number(handle)));
    return handle;
}

// Runs one step of the teardown; a failing step is logged and the next one still runs, so the
// count, the window key and the window's files are always dealt with.
void unloadStep(const std::function<void()>& step)
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_Unload()"), step);
}

} // namespace

void frmBrowser::setControlFactory(ControlFactory factory)
{
    controlFactory() = std::move(factory);
    // A control made by the factory before is not the kind asked for now.
    delete preparedControl().data();
}

void frmBrowser::PrepareControl(QWidget* owner)
{
    if (preparedControl())
        return;
    AbstractWebBrowserControl* control = controlFactory()(owner);
    control->hide();
    control->StartEngine();
    preparedControl() = control;
}

frmBrowser::frmBrowser(BrowserHost* host, const Services& services, QWidget* parent)
    : QMainWindow(parent), CMDToolbar(new QToolBar(QStringLiteral("Toolbar"), this)),
      CMDAdressbar(new QToolBar(QStringLiteral("Adressbar"), this)),
      CMDAnim(new QToolBar(QStringLiteral("Anim"), this)), txtAdresstext(new AddressBox(this)),
      brwWebBrowser(takeControl(this)), m_host(*host), m_services(services),
      m_handle(nextWindowHandle(host->SessionManager()))
{
    setAcceptDrops(true);
    setCentralWidget(brwWebBrowser);
    Form_Load();
    AppInit::StartupTrace::Mark("browser window loaded");
}

frmBrowser::~frmBrowser()
{
    // Nothing the control reports from here on reaches a window that is going. A control
    // whose page still owes a script's answer must outlive this window.
    brwWebBrowser->disconnect();
    PageSnapshotRunner::retire(brwWebBrowser);
    // The bars hide as the window's base classes take them down; by then this is no main
    // window any more, and the keeper has nothing to keep.
    delete std::exchange(m_barFocus, nullptr);
}

QString frmBrowser::SessionFilePath() const
{
    return AppInit::State().sSessionFolder + '/' + SessionName() + ".url";
}

void frmBrowser::Form_Load()
{
    bIsVideoWindow = bIsDocStruct = bIsPicList = bRoundtripRunning = false;
    bToggleImages = QFileInfo::exists(AppInit::ProgramFiles::FeedToggleOpen()) &&
                    QFileInfo::exists(AppInit::ProgramFiles::FeedToggleClosed());
    sFavIconPath.clear();
    bRefuseNextPopup = false;

    timTimer.setInterval(150);

    InitWebBrowser();
    InitCommandBars();
    BuildAdressbar();
    ConnectControlEvents();

    auto* stop = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this);
    stop->setContext(Qt::WidgetWithChildrenShortcut);
    connect(stop, &QShortcut::activated, this, &frmBrowser::StopAll);
    auto* focusAddress = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    focusAddress->setContext(Qt::WidgetWithChildrenShortcut);
    connect(focusAddress, &QShortcut::activated, this, [this] {
        if (CMDAdressbar->isVisibleTo(this))
            txtAdresstext->FocusWholeAddress(Qt::ShortcutFocusReason);
    });

    auto* bothBars = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11), this);
    bothBars->setContext(Qt::WidgetWithChildrenShortcut);
    connect(bothBars, &QShortcut::activated, this, [this] { m_host.ToggleBothToolb(); });

    StartingAddress = TrimChars(StartingAddress);
    if (!StartingAddress.isEmpty())
        InitTimer();
}

void frmBrowser::InitWebBrowser()
{
    const PreferExt* ext = m_host.ExtSettings();
    // The window's own "Disable script error messages" command does not exist yet while the
    // window loads, so only the setting counts here.
    brwWebBrowser->setSilent(ext && ext->DisableScriptErrorMsg() != 0);
    brwWebBrowser->setVisible(true);
    SetRegisterAsBrowser(m_host.PagesMayTargetWindows());
    nZoom = 100;
}

void frmBrowser::BuildAdressbar()
{
    m_addressIcon = new AddressBoxIcon(*txtAdresstext->lineEdit(), m_host);
    m_goButton = m_commandBars->FindControl(BrowserCommand::GoTo);
    // The combo hands its keys straight to its line edit, so Enter (and keypad Enter) is seen
    // only as the line edit's own signal, never by a filter on it.
    connect(txtAdresstext->lineEdit(), &QLineEdit::returnPressed, this, &frmBrowser::NavigateToAddressText);
    // Choosing a remembered address shows it; only Enter or "Go to" navigates.
    connect(txtAdresstext, &QComboBox::activated, this,
            [this](int index) { SetAdressText(txtAdresstext->itemText(index)); });
}

void frmBrowser::ConnectControlEvents()
{
    // The parts are the window's children and go with it.
    AbstractWebBrowserControl& control = *brwWebBrowser;
    m_sizing = std::make_unique<WindowSizing>(*this, m_host, control);
    new NavigationEvents(*this, m_host, control);
    new StatusReports(*this, m_host, control);
    m_poll = new PageLoadPoll(*this, m_host, control, timTimer, *m_barsBuilder, *m_sizing);
    m_busyAnimation = new BusyAnimation(*this, m_host, control, timTimer2, *m_poll);
    m_autoRefresh = new AutoRefresh(*this, m_host, control);
    m_pageWindows = new PageWindowRequests(*this, m_host, control);
}

// ---------------------------------------------------------------- lifecycle

void frmBrowser::DisableAllTimers()
{
    m_autoRefresh->StopTimer();
    for (QTimer* timer : {&timRoundtrip, &timTimer, &timTimer2})
        timer->stop();
}

void frmBrowser::StopAll()
{
    const bool feedLoading = timTimer2.isActive();
    DisableAllTimers();
    // From here on every step runs, whatever the one before it did.
    const auto step = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception&) {
        }
    };
    step([this] { m_autoRefresh->TurnOff(); });
    step([this] { brwWebBrowser->Stop(); });
    // A feed still loading is stopped as well: its page would otherwise appear later.
    step([this] { services().feeds().AbortXMLFeedDoc(*this); });
    step([this, feedLoading] {
        // A load still running leaves nothing to show on the main window's button.
        if ((brwWebBrowser->Busy() || feedLoading) && m_host.IsActiveBrowser(this)) {
            m_host.SetAnimButtonIcon(BrowserIcon::Idle);
            m_host.SetAnimButtonVisible(false);
        }
    });
    step([this] {
        SetAddressIcon(0);
        CMDAdressbar->update();
    });
    step([this] { services().siteIcons().CancelIconDownload(*this); });
    step([this] { m_poll->LoadStopped(); });
}

void frmBrowser::DisconnectEventForwarder()
{
    if (!bIsVideoWindow)
        return;
    m_services.media().StopPlayer(this);
    bIsVideoWindow = false;
    sVideoUrl.clear();
    m_mediaForwarders.Release();
}

void frmBrowser::RememberBarsState()
{
    m_restoreBars =
        CMDAnim->isVisibleTo(this) || CMDAdressbar->isVisibleTo(this) || CMDToolbar->isVisibleTo(this);
}

void frmBrowser::RestoreBarsState()
{
    if (!m_restoreBars)
        return;
    SetToolVisible(true);
    m_restoreBars = false;
}

void frmBrowser::DeleteTempMediaFiles()
{
    // Every window, media window or not: a page that turned itself into a media window and back
    // leaves its page file behind.
    AppInit::KillFile(MediaPageFile());
    AppInit::KillFile(MediaPageFiles::PlaylistFilename(m_handle));
}

void frmBrowser::DeleteSessionFile()
{
    AppInit::KillFile(SessionFilePath());
}

void frmBrowser::CloseWithReason(UnloadMode mode)
{
    m_unloadMode = mode;
    Frame()->close();
}

void frmBrowser::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_unloaded)
        Form_Unload();
}

void frmBrowser::Form_Unload()
{
    m_unloaded = true;
    unloadStep([this] { m_pageWindows->RemoveUnloadScript(); });
    // A feed document that completes from here on is not shown.
    unloadStep([this] {
        bUnloading = true;
        services().feeds().AbortXMLFeedDoc(*this);
    });
    unloadStep([this] { DisableAllTimers(); });
    unloadStep([this] { services().siteIcons().CancelIconDownload(*this); });
    unloadStep([this] { m_host.BrowserUnloaded(this, m_counted); });
    unloadStep([this] { m_host.SetAnimButtonIcon(BrowserIcon::Idle); });
    unloadStep([this] { DisconnectEventForwarder(); });
    unloadStep([this] { DeleteTempMediaFiles(); });
    unloadStep([this] {
        const PreferExt* ext = m_host.ExtSettings();
        const bool keepForNextStart = ext && ext->LastSessionReload() != 0 && m_unloadMode != CloseCommand &&
                                      m_unloadMode != ClosedByProgram;
        if (!keepForNextStart)
            DeleteSessionFile();
    });
    unloadStep([this] { m_host.SetProgressPaneVisible(false); });
}

void frmBrowser::Form_Activate()
{
    if (m_host.IsActiveBrowser(this))
        m_host.SetProgressPaneVisible(false);
    SetRegisterAsBrowser(m_host.PagesMayTargetWindows());
    m_host.SetAnimButtonIcon(bSecure ? BrowserIcon::Lock : BrowserIcon::Idle);
    m_host.CheckPageNavigation();
}

int frmBrowser::WindowState() const
{
    const Qt::WindowStates state = TabWorkspace::settledWindowState(Frame());
    if (state & Qt::WindowMinimized)
        return 1;
    return state & Qt::WindowMaximized ? 2 : 0;
}

// ---------------------------------------------------------------- navigation

QString frmBrowser::TrimChars(const QString& text)
{
    return BrowserClassifiers::TrimChars(text);
}

QString frmBrowser::LocationURL() const
{
    return brwWebBrowser->LocationURL();
}

void frmBrowser::WriteGeneratedPage(const QString& html, const QString& worldScript)
{
    brwWebBrowser->WritePage(html, worldScript);
}

void frmBrowser::AddSessionItem(const QString& title, const QString& url, bool bRss, bool bPopup)
{
    CSessionManager* sessions = m_host.SessionManager();
    if (!sessions)
        return;
    if (bWrittenPageWindow &&
        (BrowserClassifiers::IsAboutAddress(url) || GeneratedPageStore::IsWrittenPage(QUrl(url)))) {
        DeleteSessionFile();
        return;
    }
    sessions->AddItem(SessionName(), url, title, bRss, bPopup);
}

void frmBrowser::Navigate(const QString& sUrl)
{
    const QString url = sUrl.isEmpty() ? StartingAddress : sUrl;
    AppInit::RunLogged(
        QStringLiteral("frmBrowser.Navigate()"),
        [&] {
            const QString caption = sFormCaption;
            // The engine shows an "about:" page without the navigation report that starts the
            // page-load poll for any other address. A window opened for a page the program
            // writes is captioned by its writer, not by the end of its blank page's load.
            if (BrowserClassifiers::IsAboutAddress(url) && !bWrittenPageWindow)
                InitTimer();
            const bool firstAddress = !QFile::exists(SessionFilePath());
            // Shell namespace items have no place to go on this system.
            if (!(AppInit::IsShellNamespacePath(url) && AppInit::IsWinXPOrLater()))
                brwWebBrowser->Navigate(url);
            // A window on its way to its first page (a new one, a restored one) is in the
            // session from the start, so that no window is lost when the program ends during
            // that load; a window that shows a page keeps it there until the next one shows.
            if (firstAddress)
                AddSessionItem(caption, url, false, bIsPopup);
        },
        [&]() -> QString { return ", sUrl = " + url; });
}

void frmBrowser::NavigateToFeed(const QString& sUrl)
{
    SetFormCaption(QString());
    sXmlFeedUrl = sUrl;
    Navigate(QString());
}

void frmBrowser::PrepareNavigation(const QString& url)
{
    // The feeds offered are the page's that is going; the new page's come when it has loaded.
    if (QAction* feeds = CommandBars::FindControlIn(CMDAnim, BrowserCommand::NewsFeeds))
        feeds->setEnabled(false);
    if (url.startsWith(QStringLiteral("::{")))
        UpdateComboBoxItem(url);
    if (sFormCaption != UIText(1139))
        SetFormCaption(UIText(1139));
}

void frmBrowser::NavigateToAddressText()
{
    if (bComboUpdating)
        return;
    LetNextNavigationPass();
    if (!brwWebBrowser->isVisibleTo(this))
        return;
    const QString text = txtAdresstext->currentText();
    StopAll();
    if (text.trimmed().isEmpty())
        return;
    LoadPastTheFilter(text);
}

void frmBrowser::NavigateAsTyped(const QString& sUrl)
{
    LetNextNavigationPass();
    LoadPastTheFilter(sUrl);
}

void frmBrowser::LetNextNavigationPass()
{
    bEnableBrowsing = true;
    // A typed address leaves the feed, also one whose page said why it could not be shown: the
    // end of the new page's load would otherwise load that feed again.
    bIsXmlFeed = false;
    sXmlFeedUrl.clear();
}

void frmBrowser::LoadPastTheFilter(const QString& url)
{
    // The filter lets this navigation through without its rules, which would also start the
    // page-load poll: it is started here, and it writes the page's session entry once shown.
    PrepareNavigation(url);
    InitTimer();
    brwWebBrowser->Navigate(url);
}

void frmBrowser::GoBack()
{
    RestoreBarsState();
    brwWebBrowser->GoBack();
}

void frmBrowser::GoForward()
{
    brwWebBrowser->GoForward();
}

void frmBrowser::GoToHome()
{
    RestoreBarsState();
    const Prefer* prefer = m_host.Settings();
    const QString home = prefer ? prefer->HomeUrl() : QString();
    // Judged as every door judges the home page: a script address would run in the page on
    // screen.
    if (!m_host.MayOpenForUser(home, QStringLiteral("frmBrowser.GoToHome()")))
        return;
    if (prefer && prefer->HomeIsFeed()) {
        // The feed page's address, session and history entries and its refresh are the home
        // feed's, not those of a feed the window showed before.
        sXmlFeedUrl = home;
        m_services.feeds().CollectXmlFeed(*this, sXmlFeedUrl);
        return;
    }
    m_services.feeds().AbortXMLFeedDoc(*this);
    bIsXmlFeed = false;
    sXmlFeedUrl.clear();
    // The page a new window on the home page goes to: without enclosing quotes.
    const QString page = TrimChars(home);
    PrepareNavigation(page);
    InitTimer();
    brwWebBrowser->Navigate(page);
}

QString frmBrowser::BookmarkAddress() const
{
    if (IsFolder())
        return GetFolderUrl();
    if (const QString media = PlayerUrl(); !media.isEmpty())
        return media;
    if (!sXmlFeedUrl.isEmpty())
        return sXmlFeedUrl;
    return LocationURL();
}

bool frmBrowser::AdressbarShown() const
{
    return CMDAdressbar->isVisibleTo(this);
}

bool frmBrowser::ToolbarShown() const
{
    return CMDToolbar->isVisibleTo(this);
}

bool frmBrowser::ShowsLoadedHtml() const
{
    return !brwWebBrowser->Busy() && IsHTMLDocument();
}

void frmBrowser::QueryPageLinks(QObject* context, std::function<void(const QVariant& answer)> answered)
{
    PageSnapshotRunner::query(brwWebBrowser, PageScript::text(QStringLiteral("page-links")), context,
                              std::move(answered));
}

void frmBrowser::NavigateAsPage(const QString& sUrl)
{
    m_services.feeds().AbortXMLFeedDoc(*this);
    sXmlFeedUrl.clear();
    bIsXmlFeed = false;
    Navigate(sUrl);
}

void frmBrowser::FocusAddressBox()
{
    if (CMDAdressbar && !CMDAdressbar->isHidden())
        txtAdresstext->FocusWholeAddress(Qt::OtherFocusReason);
}

bool frmBrowser::IsFolder() const
{
    const QString path = BrowserClassifiers::LocalPathOf(LocationURL());
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool frmBrowser::IsHTMLDocument() const
{
    // The snapshot of the last load tells the document's kind; no script runs for it.
    return !IsFolder() && PageLoadPoll::MimeClassOf(Snapshot.contentType) == QLatin1String("HTML Document");
}

void frmBrowser::SetRegisterAsBrowser(bool registered)
{
    brwWebBrowser->SetRegisterAsBrowser(registered);
}

QString frmBrowser::GetFolderUrl() const
{
    return IsFolder() ? QDir::cleanPath(BrowserClassifiers::LocalPathOf(LocationURL())) : LocationURL();
}

QString frmBrowser::PlayerUrl() const
{
    return m_services.media().IsPlayerWindow(this) ? sVideoUrl : QString();
}

QString frmBrowser::GetMimeType() const
{
    return sMimeType.isEmpty() ? QStringLiteral("HTML") : sMimeType;
}

void frmBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasText() || data->hasUrls() || data->hasFormat(QStringLiteral("text/x-moz-url")))
        event->acceptProposedAction();
}

namespace {

// The link a drop carries, as a browser drags it: the first line of text/x-moz-url, or the
// first address of the list that is not a local file.
QString droppedLink(const QMimeData* data)
{
    if (data->hasFormat(QStringLiteral("text/x-moz-url")))
        return BrowserClassifiers::MozUrlText(*data).section('\n', 0, 0).section(QChar(0), 0, 0).trimmed();
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            return url.toString();
    }
    return {};
}

} // namespace

void frmBrowser::dropEvent(QDropEvent* event)
{
    Form_OLEDragDrop(event->mimeData());
    event->acceptProposedAction();
}

void frmBrowser::Form_OLEDragDrop(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    const bool fileList = !urls.isEmpty() && urls.first().isLocalFile();
    if (data->hasText() && !fileList) {
        txtAdresstext->setEditText(data->text());
        NavigateToAddressText();
    } else if (fileList) {
        txtAdresstext->setEditText(urls.first().toLocalFile());
        NavigateToAddressText();
    }
    const QString link = droppedLink(data);
    if (!link.isEmpty()) {
        txtAdresstext->setEditText(BrowserClassifiers::RewriteDroppedFtpLink(link));
        NavigateToAddressText();
    }
}

// ---------------------------------------------------------------- address bar

void frmBrowser::SetAdressText(const QString& sT)
{
    txtAdresstext->ShowAddress(sT);
    txtAdresstext->setToolTip(PlainText::ToolTip(sLockText));
    m_goButton->setToolTip(PlainText::ToolTip(UIText(623) + ": " + txtAdresstext->currentText()));
}

QStringList frmBrowser::AddressList() const
{
    QStringList list;
    for (int i = 0; i < txtAdresstext->count(); ++i)
        list << txtAdresstext->itemText(i);
    return list;
}

void frmBrowser::UpdateComboBoxItem(const QString& address, const QString& /*title*/)
{
    const QString entry = bIsVideoWindow ? sVideoUrl : address;
    QStringList list = AddressList();
    bComboUpdating = true;
    UpdateAddressList(list, entry);
    txtAdresstext->ReplaceList(list);
}

// ---------------------------------------------------------------- bars

void frmBrowser::SetToolVisible(bool visible)
{
    m_host.SetBothBarsCheck(visible);
    CMDAdressbar->setVisible(visible);
    CMDAnim->setVisible(visible);
    CMDToolbar->setVisible(visible);
    // Shown bars offer the News Feeds menu exactly when the page has feeds.
    if (visible)
        m_services.feeds().UpdateFeedsButton(*this);
}

void frmBrowser::SetBarPosLeft()
{
    // The bars cannot be dragged, so their one row keeps its order: docking them anew from the
    // left edge puts the visible ones side by side, the animation bar last.
    if (!CMDAdressbar->isVisibleTo(this) && !CMDToolbar->isVisibleTo(this))
        return;
    m_barsBuilder->ArrangeBars();
}

void frmBrowser::AlignToolbars()
{
    const int animTop = CMDAnim->geometry().top();
    if (CMDToolbar->geometry().top() < animTop || CMDAdressbar->geometry().top() < animTop)
        m_barsBuilder->ArrangeBars();
}

void frmBrowser::SetFormCaption(const QString& sText)
{
    // A caption may be an address, or a feed's or a medium's own title, of any length and with
    // line breaks: the caption, the tab, the window lists and the session keep what a page's
    // title keeps, on one line.
    sFormCaption = WindowTitle::Caption(sText);
    m_host.SetChildCaption(this, sFormCaption);
}

// ---------------------------------------------------------------- command bars

void frmBrowser::InitCommandBars()
{
    m_commandBars = new CommandBars(this);
    m_barsBuilder =
        new BrowserCommandBars(this, m_commandBars, CMDToolbar, CMDAdressbar, CMDAnim, txtAdresstext);
    m_barsBuilder->CreateCommandBars(m_host.Settings(), m_host.ExtSettings(), m_host.IconManager());
    m_barFocus = new BarFocusKeeper(*this);
    for (QToolBar* bar : {CMDToolbar, CMDAdressbar, CMDAnim})
        m_barFocus->Watch(bar);
    m_driveMenu = std::make_unique<DriveMenu>(*m_commandBars, m_barsBuilder->MyComputerMenu(), m_services);
    m_driveMenu->AddDriveSplitMenu(DriveMenu::NetworkLocations::LeftForLater);
    m_networkDrives = std::make_unique<NetworkDriveCommands>(*this, m_host, m_services, *m_driveMenu);
    m_dispatch = std::make_unique<BrowserCommandDispatch>(*this, m_host, *m_commandBars, *m_driveMenu,
                                                          *m_networkDrives);
    connect(m_commandBars, &CommandBars::execute, this, &frmBrowser::CommandBars_Execute);
    connect(m_commandBars, &CommandBars::initCommandsPopup, this,
            [this](QMenu* /*menu*/, int barId) { CommandBars_InitCommandsPopup(barId); });

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this,
            [this] { CommandBars_Execute(BrowserCommand::FindInDocument); });
}

BrowserFindBar& frmBrowser::FindBar()
{
    if (!m_findBar) {
        m_findBar = new BrowserFindBar(this);
        addToolBar(Qt::BottomToolBarArea, m_findBar);
        m_barFocus->Watch(m_findBar);
        m_findBar->setFindFunction(
            [this](const QString& text, bool backward) { brwWebBrowser->FindText(text, backward); });
    }
    return *m_findBar;
}

void frmBrowser::CommandBars_Execute(int id)
{
    m_dispatch->CommandBars_Execute(id);
}

void frmBrowser::CommandBars_InitCommandsPopup(int barId)
{
    m_dispatch->CommandBars_InitCommandsPopup(barId);
}

void frmBrowser::UpdateVisualStyle(int /*nChange*/)
{
    m_barsBuilder->UpdateVisualStyle(m_host.ExtSettings());
}

// ---------------------------------------------------------------- page load

void frmBrowser::InitTimer()
{
    m_poll->InitTimer();
}

void frmBrowser::timTimer_Timer()
{
    m_poll->Tick();
}

void frmBrowser::InitTimer2()
{
    m_busyAnimation->InitTimer2();
}

void frmBrowser::timTimer2_Timer()
{
    m_busyAnimation->Tick();
}

void frmBrowser::EndTimer2()
{
    m_busyAnimation->End();
}

void frmBrowser::SetZoomFactor(int nZ)
{
    m_poll->SetZoomFactor(nZ);
}

const QList<QPair<QString, QString>>& frmBrowser::FeedList() const
{
    return m_poll->FeedList();
}

// ---------------------------------------------------------------- automatic refresh

void frmBrowser::SetRefreshInterval()
{
    m_autoRefresh->SetRefreshInterval();
}

void frmBrowser::RefreshPage(bool bEnforceRefresh, bool bStrictRefresh)
{
    m_autoRefresh->RefreshPage(bEnforceRefresh, bStrictRefresh);
}

// ---------------------------------------------------------------- size

void frmBrowser::ControlResize()
{
    // Resizes during the load come before the sizing part exists.
    if (m_sizing)
        m_sizing->ControlResize();
}

void frmBrowser::FitFeedWindow()
{
    m_sizing->FitFeedWindow();
}

void frmBrowser::PubResize()
{
    ControlResize();
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ControlResize();
}

// ---------------------------------------------------------------- media page and address icon

QString frmBrowser::MediaPageFile() const
{
    return MediaPageFiles::CreateWMPFilename(m_handle);
}

bool frmBrowser::IsTempWmp(const QString& sUrl) const
{
    const QString path = BrowserClassifiers::LocalPathOf(sUrl);
    return !path.isEmpty() && QDir::cleanPath(path).toUpper() == QDir::cleanPath(MediaPageFile()).toUpper();
}

bool frmBrowser::PlaysTempPlaylist() const
{
    const QString path = BrowserClassifiers::LocalPathOf(sVideoUrl);
    return !path.isEmpty() && QDir::cleanPath(path).toUpper() ==
                                  QDir::cleanPath(MediaPageFiles::PlaylistFilename(m_handle)).toUpper();
}

bool frmBrowser::IsPlayerWindow() const
{
    // Only the media page writer puts a page at the window's media page file.
    return IsTempWmp(LocationURL());
}

void frmBrowser::onMediaPlayState()
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_onMediaPlayState()"), [this] {
        const MediaPageBridge* bridge = MediaPageBridge::Of(*this);
        if (!bridge || !IsPlayerWindow())
            return;
        if (MediaWindowFit::IsReadyStatus(bridge->State().status))
            m_services.media().ResizeMediaWindow(*this);
    });
}

void frmBrowser::onKeyF5MediaWindow()
{
    RefreshPage(false, false);
}

void frmBrowser::ReloadWMPlayerDoc(const QString& /*sUrl*/, bool /*bNoAutoPlay*/)
{
    MediaPageBridge* bridge = MediaPageBridge::Of(*this);
    if (!bridge)
        throw AppError(QStringLiteral("The window has no media player"), 0);
    bridge->Close();
    bridge->SetURL(MediaUrls::Unquoted(sVideoUrl));
}

void frmBrowser::ShowLocationInAddressBar(const QString& sUrl)
{
    SetAdressText(IsPlayerWindow() ? sVideoUrl : sUrl);
}

void frmBrowser::SetAddressIcon(int iconId)
{
    m_addressIcon->Set(iconId);
}

int frmBrowser::AddressIcon() const
{
    return m_addressIcon->Icon();
}

int frmBrowser::DrawnAddressIcon() const
{
    return m_addressIcon->DrawnIcon();
}
