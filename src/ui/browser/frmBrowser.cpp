#include "ui/browser/frmBrowser.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebProfileFactory.h"
#include "ui/browser/AddressList.h"
#include "ui/browser/BrowserClassifiers.h"
#include "ui/browser/BrowserHost.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using AppInit::UIText;

bool frmBrowser::bRefuseNextPopup = false;

namespace {

frmBrowser::ControlFactory& controlFactory()
{
    static frmBrowser::ControlFactory factory = [](QWidget* parent) -> AbstractWebBrowserControl* {
        // Cookies and site data belong to the user alone: they live in the owner-only folder.
        return new WebBrowserControl(WebProfileFactory::sharedProfile(AppInit::State().sSysFolder + "/WebEngine"),
                                     parent);
    };
    return factory;
}

// The window's own files are named by a number unique across runs, as window handles were.
qint64 nextWindowHandle()
{
    static qint64 counter = 0;
    return static_cast<qint64>(QCoreApplication::applicationPid()) * 65536 + ++counter;
}

const QString kFeedMarker = QStringLiteral("<FEED />");

bool homeIsFeed(const Prefer* prefer)
{
    return prefer && prefer->HomeTitle().startsWith(kFeedMarker) && prefer->HomeTitle().size() > kFeedMarker.size();
}

// Runs one step of the teardown; a failing step is logged and the next one still runs, so the
// count, the window key and the window's files are always dealt with.
void unloadStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const AppError& error) {
        AppInit::LogError(error.description(), error.number(), QStringLiteral("frmBrowser_Unload()"));
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()), 0, QStringLiteral("frmBrowser_Unload()"));
    }
}

} // namespace

void frmBrowser::setControlFactory(ControlFactory factory)
{
    controlFactory() = std::move(factory);
}

frmBrowser::frmBrowser(BrowserHost* host, QWidget* parent)
    : QMainWindow(parent), CMDToolbar(new QToolBar(QStringLiteral("Toolbar"), this)),
      CMDAdressbar(new QToolBar(QStringLiteral("Adressbar"), this)),
      CMDAnim(new QToolBar(QStringLiteral("Anim"), this)), txtAdresstext(new QComboBox(this)),
      brwWebBrowser(controlFactory()(this)), m_host(host), m_handle(nextWindowHandle())
{
    setAcceptDrops(true);
    setCentralWidget(brwWebBrowser);
    Form_Load();
}

frmBrowser::~frmBrowser() = default;

QString frmBrowser::SessionFilePath() const
{
    return AppInit::State().sSessionFolder + '/' + QString::number(m_handle) + ".url";
}

void frmBrowser::Form_Load()
{
    m_feedList = {{QString(), QString()}};
    bIsVideoWindow = bIsDocStruct = bIsPicList = m_roundtripRunning = false;
    const QString misc = AppInit::State().sMiscFolder;
    m_toggleIcons = AppInit::FileExists(misc + "/minus.gif") && AppInit::FileExists(misc + "/plus.gif");
    m_feedAborted = false;
    sFavIconPath.clear();
    m_favIconUrl.clear();
    bRefuseNextPopup = false;

    timTimer.setInterval(150);
    timTimer2.setInterval(150);
    timRefresh.setInterval(60000);

    InitWebBrowser();
    for (QToolBar* bar : {CMDToolbar, CMDAdressbar, CMDAnim}) {
        bar->setObjectName(bar->windowTitle());
        bar->setMovable(false);
        addToolBar(Qt::TopToolBarArea, bar);
    }
    BuildAdressbar();
    ConnectControlEvents();

    auto* stop = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this);
    stop->setContext(Qt::WidgetWithChildrenShortcut);
    connect(stop, &QShortcut::activated, this, &frmBrowser::StopAll);
    auto* focusAddress = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    focusAddress->setContext(Qt::WidgetWithChildrenShortcut);
    connect(focusAddress, &QShortcut::activated, this, [this] {
        if (CMDAdressbar->isVisibleTo(this))
            txtAdresstext->setFocus();
    });

    StartingAddress = TrimChars(StartingAddress);
    if (!StartingAddress.isEmpty() && InitTimer)
        InitTimer();
}

void frmBrowser::InitWebBrowser()
{
    const PreferExt* ext = m_host ? m_host->ExtSettings() : nullptr;
    // The window's own "Disable script error messages" command does not exist yet while the
    // window loads, so only the setting counts here.
    brwWebBrowser->setSilent(ext && ext->DisableScriptErrorMsg() != 0);
    brwWebBrowser->setVisible(true);
    nZoom = 100;
}

void frmBrowser::BuildAdressbar()
{
    CMDAdressbar->addWidget(new QLabel(UIText(610), CMDAdressbar));
    txtAdresstext->setEditable(true);
    txtAdresstext->setInsertPolicy(QComboBox::NoInsert);
    txtAdresstext->setMinimumContentsLength(40);
    txtAdresstext->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtAdresstext->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CMDAdressbar->addWidget(txtAdresstext);
    m_goButton = new QToolButton(CMDAdressbar);
    m_goButton->setObjectName(QStringLiteral("GoTo"));
    m_goButton->setText(UIText(623));
    m_goButton->setToolTip(UIText(623));
    CMDAdressbar->addWidget(m_goButton);

    connect(m_goButton, &QToolButton::clicked, this, &frmBrowser::NavigateToAddressText);
    txtAdresstext->lineEdit()->installEventFilter(this);
    // Choosing a remembered address shows it; only Enter or "Go to" navigates.
    connect(txtAdresstext, &QComboBox::activated, this,
            [this](int index) { SetAdressText(txtAdresstext->itemText(index)); });
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAdresstext->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            NavigateToAddressText();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmBrowser::ConnectControlEvents()
{
    connect(brwWebBrowser, &AbstractWebBrowserControl::BeforeNavigate2, this,
            [this](const QString& url, bool isMainFrame, bool /*isUserTyped*/, bool& /*cancel*/) {
                if (!isMainFrame)
                    return;
                bEnableBrowsing = false;
                sMimeType.clear();
                AddSessionItem(sFormCaption, url, bIsXmlFeed, bIsPopup);
            },
            Qt::DirectConnection);
    connect(brwWebBrowser, &AbstractWebBrowserControl::NavigateComplete2, this, [this](const QString& url) {
        SetAdressText(url);
        UpdateComboBoxItem(url);
        bComboUpdating = false;
    });
    connect(brwWebBrowser, &AbstractWebBrowserControl::TitleChange, this, [this](const QString& title) {
        sTitle = title;
        m_host->SetItemText(this, title);
    });
}

// ---------------------------------------------------------------- lifecycle

void frmBrowser::DisableAllTimers()
{
    for (QTimer* timer : {&timRefresh, &timRoundtrip, &timTimer, &timTimer2})
        timer->stop();
}

void frmBrowser::StopAll()
{
    for (QTimer* timer : {&timTimer, &timTimer2, &timRefresh, &timRoundtrip})
        timer->stop();
    iSekunden = 0;
    brwWebBrowser->Stop();
}

void frmBrowser::DisconnectEventForwarder()
{
    if (!bIsVideoWindow)
        return;
    bIsVideoWindow = false;
    sVideoUrl.clear();
    m_mediaEventsHooked = false;
}

void frmBrowser::RememberBarsState()
{
    m_restoreBars = CMDAnim->isVisibleTo(this) || CMDAdressbar->isVisibleTo(this) || CMDToolbar->isVisibleTo(this);
}

void frmBrowser::RestoreBarsState()
{
    if (!m_restoreBars)
        return;
    SetToolVisible(true);
    m_restoreBars = false;
}

void frmBrowser::DeleteSessionFile()
{
    AppInit::KillFile(SessionFilePath());
}

void frmBrowser::CloseWithReason(UnloadMode mode)
{
    m_unloadMode = mode;
    if (QWidget* frame = parentWidget())
        frame->close();
    else
        close();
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
    unloadStep([this] { DisableAllTimers(); });
    unloadStep([this] { m_host->BrowserUnloaded(this, m_counted); });
    unloadStep([this] { m_feedList.clear(); });
    unloadStep([this] { DisconnectEventForwarder(); });
    unloadStep([this] {
        const PreferExt* ext = m_host->ExtSettings();
        const bool keepForNextStart =
            ext && ext->LastSessionReload() != 0 && m_unloadMode != CloseCommand && m_unloadMode != ClosedByProgram;
        if (!keepForNextStart)
            DeleteSessionFile();
    });
}

int frmBrowser::WindowState() const
{
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    if (frame->isMinimized())
        return 1;
    return frame->isMaximized() ? 2 : 0;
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

void frmBrowser::AddSessionItem(const QString& title, const QString& url, bool bRss, bool bPopup)
{
    if (CSessionManager* sessions = m_host->SessionManager())
        sessions->AddItem(QString::number(m_handle), url, title, bRss, bPopup);
}

void frmBrowser::Navigate(const QString& sUrl)
{
    const QString url = sUrl.isEmpty() ? StartingAddress : sUrl;
    try {
        AddSessionItem(sFormCaption, url, false, bIsPopup);
        // Shell namespace items have no place to go on this system.
        if (AppInit::IsShellNamespacePath(url) && AppInit::IsWinXPOrLater())
            return;
        brwWebBrowser->Navigate(url);
    } catch (const std::exception& error) {
        AppInit::LogError(QString::fromStdString(error.what()) + ", sUrl = " + url, 0,
                          QStringLiteral("frmBrowser.Navigate()"));
    }
}

void frmBrowser::PrepareNavigation(const QString& url)
{
    if (url.startsWith(QStringLiteral("::{")))
        UpdateComboBoxItem(url);
    if (sFormCaption != UIText(1139))
        SetFormCaption(UIText(1139));
}

void frmBrowser::NavigateToAddressText()
{
    if (bComboUpdating)
        return;
    bEnableBrowsing = true;
    if (bIsXmlFeed) {
        bIsXmlFeed = false;
        sXmlFeedUrl.clear();
    }
    if (!brwWebBrowser->isVisibleTo(this))
        return;
    const QString text = txtAdresstext->currentText();
    StopAll();
    if (text.trimmed().isEmpty())
        return;
    PrepareNavigation(text);
    if (InitTimer)
        InitTimer();
    brwWebBrowser->Navigate(text);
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
    const Prefer* prefer = m_host->Settings();
    if (homeIsFeed(prefer)) {
        if (CollectXmlFeed)
            CollectXmlFeed(prefer->HomeUrl());
        return;
    }
    if (AbortXMLFeedDoc)
        AbortXMLFeedDoc();
    bIsXmlFeed = false;
    sXmlFeedUrl.clear();
    const QString home = prefer ? prefer->HomeUrl() : QString();
    PrepareNavigation(home);
    if (InitTimer)
        InitTimer();
    brwWebBrowser->Navigate(home);
}

bool frmBrowser::IsFolder() const
{
    const QString path = BrowserClassifiers::LocalPathOf(LocationURL());
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool frmBrowser::IsHTMLDocument() const
{
    return !LocationURL().isEmpty() && !IsFolder();
}

QString frmBrowser::GetFolderUrl() const
{
    return IsFolder() ? QDir::cleanPath(BrowserClassifiers::LocalPathOf(LocationURL())) : LocationURL();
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
    if (data->hasFormat(QStringLiteral("text/x-moz-url"))) {
        const QByteArray raw = data->data(QStringLiteral("text/x-moz-url"));
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
        return text.section('\n', 0, 0).section(QChar(0), 0, 0).trimmed();
    }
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
    txtAdresstext->setEditText(sT);
    txtAdresstext->setToolTip(sLockText);
    m_goButton->setToolTip(UIText(623) + ": " + txtAdresstext->currentText());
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
    const QString shown = txtAdresstext->currentText();
    txtAdresstext->clear();
    txtAdresstext->addItems(list);
    txtAdresstext->setEditText(shown);
}

// ---------------------------------------------------------------- bars

void frmBrowser::SetToolVisible(bool visible)
{
    m_host->SetBothBarsCheck(visible);
    CMDAdressbar->setVisible(visible);
    CMDAnim->setVisible(visible);
    CMDToolbar->setVisible(visible);
}

void frmBrowser::SetBarPosLeft()
{
    // Re-adding the visible bars in their order docks them side by side from the left edge.
    if (!CMDAdressbar->isVisibleTo(this) && !CMDToolbar->isVisibleTo(this))
        return;
    for (QToolBar* bar : {CMDToolbar, CMDAdressbar, CMDAnim}) {
        const bool shown = bar->isVisibleTo(this);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->setVisible(shown);
    }
}

void frmBrowser::SetFormCaption(const QString& sText)
{
    sFormCaption = sText;
    m_host->SetChildCaption(this, sText);
}
