#include "WebBrowserControl.h"

#include "platform/DownloadControl.h"
#include "platform/RegularFile.h"
#include "platform/TypedAddress.h"
#include "platform/XmlLoader.h"
#include "platform/ui/WindowTitle.h"

#include "EngineFilePath.h"
#include "GeneratedPageStore.h"
#include "PageFullScreenWindow.h"
#include "PageScript.h"
#include "PageSnapshotRunner.h"
#include "WebBrowserPage.h"
#include "WebCookies.h"
#include "WebDownloads.h"
#include "WebPageQuestions.h"
#include "WebReach.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QNetworkCookie>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

WebBrowserControl::WebBrowserControl(QWebEngineProfile* profile, QWidget* parent)
    : AbstractWebBrowserControl(parent), m_view(new QWebEngineView(this)),
      m_page(new WebBrowserPage(profile, this, m_view)), m_questions(new WebPageQuestions(*this, *m_page)),
      m_nameReportPrefix(QStringLiteral("vantrel-taken-name-") + QUuid::createUuid().toString(QUuid::Id128) +
                         QLatin1Char(':'))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPage(m_page);

    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebBrowserControl::onLoadingChanged);
    // A page the program wrote is shown as written: its load and its title report nothing.
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (!m_writtenPageLoading)
            Q_EMIT ProgressChange(progress, 100);
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this] {
        if (!m_writtenPageLoading && !showsWrittenPage())
            Q_EMIT TitleChange(LocationName());
    });
    // The engine also reports no link when a new document takes the page's place: only a link
    // reported before is gone then, and the status text may say something else (why a load was
    // refused).
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        if (url == m_hoveredLink)
            return;
        m_hoveredLink = url;
        Q_EMIT StatusTextChange(url);
    });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &WebBrowserControl::WindowClosing);
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect& geometry) {
        // The engine asks for the whole window frame and repeats its present size when a page
        // only moves its window: only a size that differs is a request.
        const QSize present = window()->frameGeometry().size();
        if (geometry.width() != present.width())
            Q_EMIT WindowSetWidth(geometry.width());
        if (geometry.height() != present.height())
            Q_EMIT WindowSetHeight(geometry.height());
    });
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool success) {
        m_printsOnView = false;
        if (std::exchange(m_stopAfterPrint, false))
            m_page->triggerAction(QWebEnginePage::Stop);
        Q_EMIT PrintFinished(success);
    });
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool success) { Q_EMIT PrintFinished(success); });
    // A page save comes back from the engine as a download of this page, already accepted.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                if (download->isSavePageDownload() && WebBrowserPage::pageOf(download) == m_page)
                    watchPageSave(download);
            });
    watchCommandState(QWebEnginePage::Back, CSC_NAVIGATEBACK);
    watchCommandState(QWebEnginePage::Forward, CSC_NAVIGATEFORWARD);
    // Only a page allowed full screen asks (SetOwnPage).
    connect(m_page, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
        request.accept();
        m_pageAskedFullScreen = request.toggleOn();
        SetPageFullScreen(request.toggleOn());
    });
}

WebBrowserControl::~WebBrowserControl()
{
    delete m_fullScreen.data();
    GeneratedPageStore::Remove(m_writtenPage);
}

QString WebBrowserControl::namesNoFile(const QUrl& address)
{
    // The engine would wait for a writer of a named pipe, read a device without end and fail on
    // a socket with no word, its load never ending: the program looks at what stands where the
    // engine would open, however the address spells it, as its stores do, and never opens it. A
    // folder shows as the engine lists it.
    const QString path = EngineFilePath::Of(address);
    const RegularFile::Kind kind = RegularFile::KindAt(path);
    const bool noFile = kind == RegularFile::Kind::Pipe || kind == RegularFile::Kind::Device ||
                        kind == RegularFile::Kind::Socket;
    return noFile ? QUrl::fromLocalFile(path).toString() : QString();
}

void WebBrowserControl::Navigate(const QString& url)
{
    if (url.trimmed().isEmpty())
        return;
    endPageStop();
    ++m_navigationsSeen;
    const QUrl address = TypedAddress::Read(url);
    const bool namesNothing = !address.isValid();
    const QString noFile = namesNothing ? QString() : namesNoFile(address);
    if (namesNothing || !noFile.isEmpty()) {
        // The window hears why after the call that asked, as it hears of any load; a navigation
        // asked for meanwhile has taken its place.
        QMetaObject::invokeMethod(
            this,
            [this, url, noFile, namesNothing, navigation = m_navigationsSeen] {
                if (navigation != m_navigationsSeen)
                    return;
                if (namesNothing)
                    Q_EMIT AddressNamesNothing(url);
                else
                    Q_EMIT LocalFileNotShown(noFile);
                endLoadWithoutPage(QUrl());
            },
            Qt::QueuedConnection);
        return;
    }
    m_navigationPending = true;
    m_askedLoad.Ask(address, QDateTime::currentMSecsSinceEpoch());
    m_page->load(address);
}

void WebBrowserControl::GoBack()
{
    endPageStop();
    ++m_navigationsSeen;
    m_askedLoad.Forget();
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebBrowserControl::GoForward()
{
    endPageStop();
    ++m_navigationsSeen;
    m_askedLoad.Forget();
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebBrowserControl::Stop()
{
    // Stopped while it tells of a file download, the control stops that download: the
    // navigation it came from then ends as one that became a download does, the page before
    // staying.
    if (m_announcingFileDownload)
        m_fileDownloadStopped = true;
    else
        m_stopAsked = true;
    m_askedLoad.Forget();
    // The engine's stop interrupts a print on its way too, and Qt WebEngine 6.4 then starts the
    // view's printing thread on no data, which ends the program: the stop waits for the print.
    if (m_printsOnView)
        m_stopAfterPrint = true;
    else
        m_page->triggerAction(QWebEnginePage::Stop);
}

bool WebBrowserControl::MayStartFileDownload()
{
    // A window whose first load is the file was opened only to fetch it: of a stopped page, it
    // fetches nothing, as the stopped page's own downloads still on their way start none.
    if (showsNothingYet())
        m_firstLoadIsAFile = true;
    if (m_stoppingPage || (m_firstLoadIsAFile && m_openersPageStopped))
        return false;
    m_announcingFileDownload = true;
    m_fileDownloadStopped = false;
    Q_EMIT FileDownload();
    m_announcingFileDownload = false;
    return !m_fileDownloadStopped;
}

void WebBrowserControl::Refresh(bool completely)
{
    reload(completely, true);
}

void WebBrowserControl::RefreshOnTimer(bool completely)
{
    reload(completely, false);
}

void WebBrowserControl::reload(bool completely, bool askedByHand)
{
    // A reload would put the blank page in place of what the opener wrote, which no address
    // brings back: the document stays as it is, and the window hears at once that it does.
    if (m_showsOpenersFirstDocument) {
        QMetaObject::invokeMethod(this, &WebBrowserControl::reportPageStays, Qt::QueuedConnection);
        return;
    }
    // The engine sends a form's data again on a reload without asking: the user decides first,
    // and a page the answer keeps stays as it is. The window may go while the question is open.
    const QPointer<WebBrowserControl> alive(this);
    const bool loadAgain = m_questions->mayLoadAgain(askedByHand);
    if (!alive)
        return;
    if (!loadAgain) {
        QMetaObject::invokeMethod(this, &WebBrowserControl::reportPageStays, Qt::QueuedConnection);
        return;
    }
    endPageStop();
    ++m_navigationsSeen;
    m_reloadAsked = true;
    m_askedLoad.Forget();
    m_page->triggerAction(completely ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

DownloadOutcomes* WebBrowserControl::downloadOutcomes() const
{
    return WebDownloads::outcomesOf(m_page->profile());
}

bool WebBrowserControl::Busy() const
{
    return m_page->isLoading() && !m_writtenPageLoading;
}

QString WebBrowserControl::LocationURL() const
{
    return showsWrittenPage() ? m_locationBeforeWrite : shownAddress();
}

QString WebBrowserControl::shownAddress() const
{
    // The engine names a page's new window by no address until a navigation reaches it, or by
    // that of a first load that was refused: its first document is the blank page, whatever its
    // opener wrote into it.
    return m_showsOpenersFirstDocument ? QStringLiteral("about:blank") : m_page->url().toString();
}

QString WebBrowserControl::LocationName() const
{
    // The engine's error page names only the host: the address that failed is what the user
    // needs to see and reload.
    if (m_showsErrorPage)
        return WindowTitle::Bounded(LocationURL());
    // The engine names an untitled page by its address, which is no name for a written page.
    const QString title = m_page->title();
    if (showsWrittenPage() && title.contains(m_writtenPage.path().mid(1)))
        return QString();
    // Every name of a page the program hears is this one, kept as long as browsers keep one.
    return WindowTitle::Bounded(title);
}

void WebBrowserControl::WritePage(const QString& html, const QString& worldScript)
{
    if (!showsWrittenPage())
        m_locationBeforeWrite = LocationURL();
    GeneratedPageStore::Remove(m_writtenPage);
    m_writtenPage = GeneratedPageStore::Put(html.toUtf8());

    static const QString scriptName = QStringLiteral("vantrel-written-page");
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(scriptName))
        scripts.remove(old);
    if (!worldScript.isEmpty()) {
        // Bound to this page's address, so the pages navigated to from it never run it.
        const QString address =
            QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{m_writtenPage.toString()})
                                  .toJson(QJsonDocument::Compact));
        QWebEngineScript script;
        script.setName(scriptName);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(
            QStringLiteral("if (location.href === %1[0]) {\n%2\n}").arg(address, worldScript));
        scripts.insert(script);
    }
    m_writtenPageLoading = true;
    ++m_navigationsSeen;
    m_page->load(m_writtenPage);
}

bool WebBrowserControl::isWrittenPage(const QUrl& url) const
{
    return !m_writtenPage.isEmpty() && url == m_writtenPage;
}

bool WebBrowserControl::showsWrittenPage() const
{
    return isWrittenPage(m_page->url());
}

void WebBrowserControl::FindText(const QString& text, bool backward)
{
    m_page->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags{});
}

void WebBrowserControl::Print(QPrinter* printer)
{
    // A PDF file is written by the engine itself. Printing it through the view paints on a
    // thread of the view's own, which outlives the report of its end and crashed now and then
    // when the printer's file could not be opened.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        m_page->printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
        return;
    }
    m_printsOnView = true;
    m_view->print(printer);
}

void WebBrowserControl::SaveAs(const QString& file, SaveFormat format)
{
    m_page->save(file, format == SaveCompleteHtml ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                                  : QWebEngineDownloadRequest::MimeHtmlSaveFormat);
}

void WebBrowserControl::SetDefaultFontSize(int pixels)
{
    m_page->settings()->setFontSize(QWebEngineSettings::DefaultFontSize, pixels);
}

void WebBrowserControl::RunScript(const QString& script, ScriptAnswer answer)
{
    if (answer)
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, answer);
    else
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

QList<QNetworkCookie> WebBrowserControl::Cookies(const QUrl& url) const
{
    return WebCookies::of(m_page->profile())->cookiesForUrl(url);
}

NetworkAccess::CookieSource WebBrowserControl::ProfileCookies() const
{
    // The jar lives as long as the profile, which may go before what fetches with it.
    const QPointer<WebCookies> cookies = WebCookies::of(m_page->profile());
    return [cookies](const QUrl& url) {
        return cookies ? cookies->cookiesForUrl(url) : QList<QNetworkCookie>();
    };
}

AbstractDownloadControl* WebBrowserControl::NewDownloadControl(const QString& folder, qint64 maxBytes,
                                                               QObject* parent)
{
    auto* download = new DownloadControl(folder, maxBytes, parent);
    download->SetCookieSource(ProfileCookies());
    return download;
}

AbstractXmlLoader* WebBrowserControl::NewXmlLoader(QObject* parent)
{
    auto* loader = new XmlLoader(parent);
    loader->SetCookieSource(ProfileCookies());
    return loader;
}

void WebBrowserControl::StartEngine()
{
    // The first script of a page sets up its empty document in a page process; nothing is
    // navigated, so the page's history stays empty.
    m_page->runJavaScript(QStringLiteral("0"));
}

namespace {

// The names of the own page's scripts in the page's collection.
const QString kOwnPageScriptName = QStringLiteral("vantrel-own-page");

QString webChannelClientScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void WebBrowserControl::SetOwnPage(const QString& pagePath, const QMap<QString, QObject*>& objects,
                                   const QStringList& scripts)
{
    if (!m_ownPageChannel)
        m_ownPageChannel = new QWebChannel(this);
    const QHash<QString, QObject*> registered = m_ownPageChannel->registeredObjects();
    for (QObject* object : registered)
        m_ownPageChannel->deregisterObject(object);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        m_ownPageChannel->registerObject(it.key(), it.value());
    m_ownPagePath = pagePath;
    m_ownPageScripts = scripts;
    if (m_showsOwnPage) {
        // The page shown now keeps its channel; the next load of a page takes the new scripts.
        removeOwnPageScripts();
        installOwnPageScripts();
    }
    // The engine hands the channel and the scripts to the page's next document only when they
    // are in place before the navigation to it begins (set while it is being decided, a page
    // that came from another site got neither); the next navigation elsewhere takes them off.
    if (!pagePath.isEmpty() && !m_showsOwnPage)
        showOwnPage(true);
    else if (pagePath.isEmpty() && m_showsOwnPage)
        showOwnPage(false);
}

void WebBrowserControl::SetRegisterAsBrowser(bool registered)
{
    if (registered == m_registeredAsBrowser)
        return;
    m_registeredAsBrowser = registered;
    // The engine finds a window by the name its page's window has: without one no page finds
    // it. The name is shared by every script world, so the program's own world takes it away,
    // from each document the moment it is made, where no page script runs before it, and tells
    // it on the console under the control's report prefix, where no page can tell one.
    static const QString scriptName = QStringLiteral("vantrel-unnamed-window");
    QWebEngineScriptCollection& scripts = m_page->scripts();
    if (registered) {
        for (const QWebEngineScript& script : scripts.find(scriptName))
            scripts.remove(script);
        giveNameBack();
        return;
    }
    const QString takeName = PageScript::text(QStringLiteral("take-window-name"),
                                              {{QStringLiteral("report"), m_nameReportPrefix}});
    QWebEngineScript script;
    script.setName(scriptName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(takeName);
    scripts.insert(script);
    m_page->runJavaScript(takeName, QWebEngineScript::ApplicationWorld);
}

bool WebBrowserControl::takeNameReport(const QString& message)
{
    if (!message.startsWith(m_nameReportPrefix))
        return false;
    m_takenName = message.mid(m_nameReportPrefix.size());
    // Turned on again before the report came: the name goes back at once.
    if (m_registeredAsBrowser)
        giveNameBack();
    return true;
}

void WebBrowserControl::giveNameBack()
{
    if (m_takenName.isEmpty())
        return;
    m_page->runJavaScript(
        PageScript::text(QStringLiteral("give-window-name"), {{QStringLiteral("name"), m_takenName}}),
        QWebEngineScript::ApplicationWorld);
    m_takenName.clear();
}

void WebBrowserControl::SetPageFullScreen(bool on)
{
    if (on == PageFullScreen())
        return;
    if (on) {
        m_fullScreen = new PageFullScreenWindow(m_page, m_view);
        connect(m_fullScreen, &PageFullScreenWindow::leaveRequested, this,
                [this] { SetPageFullScreen(false); });
        return;
    }
    delete m_fullScreen.data(); // gives the page back to the view
    if (m_pageAskedFullScreen) {
        m_pageAskedFullScreen = false;
        m_page->triggerAction(QWebEnginePage::ExitFullScreen);
    }
    m_view->setFocus();
}

void WebBrowserControl::followOwnPage(const QUrl& url)
{
    const bool own = !m_ownPagePath.isEmpty() && url.isLocalFile() &&
                     QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(m_ownPagePath);
    if (own != m_showsOwnPage)
        showOwnPage(own);
}

void WebBrowserControl::showOwnPage(bool shown)
{
    m_showsOwnPage = shown;
    QWebEngineSettings* settings = m_page->settings();
    if (shown) {
        // Only the program's world gets the transport: a page's own scripts live in the main
        // world and cannot see it.
        m_page->setWebChannel(m_ownPageChannel, QWebEngineScript::ApplicationWorld);
        installOwnPageScripts();
        settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        // A local page loads nothing from the network unless allowed: the page plays what the
        // user opened, wherever it is.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        return;
    }
    removeOwnPageScripts();
    m_page->setWebChannel(nullptr, QWebEngineScript::ApplicationWorld);
    settings->resetAttribute(QWebEngineSettings::PlaybackRequiresUserGesture);
    settings->resetAttribute(QWebEngineSettings::FullScreenSupportEnabled);
    settings->resetAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls);
}

void WebBrowserControl::installOwnPageScripts()
{
    const QStringList sources = QStringList{webChannelClientScript()} + m_ownPageScripts;
    for (const QString& source : sources) {
        QWebEngineScript script;
        script.setName(kOwnPageScriptName);
        script.setSourceCode(source);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        m_page->scripts().insert(script);
    }
}

void WebBrowserControl::removeOwnPageScripts()
{
    const QList<QWebEngineScript> scripts = m_page->scripts().find(kOwnPageScriptName);
    for (const QWebEngineScript& script : scripts)
        m_page->scripts().remove(script);
}

QWebEnginePage* WebBrowserControl::page() const
{
    return m_page;
}

namespace {

// A navigation the program asked for: its own load of an address, or back, forward or a reload
// to a page it was at; not one a server or the page decides.
bool isTheProgramsNavigation(QWebEnginePage::NavigationType type)
{
    return type == QWebEnginePage::NavigationTypeTyped || type == QWebEnginePage::NavigationTypeBackForward ||
           type == QWebEnginePage::NavigationTypeReload;
}

// How the engine says a load ended: a failure it reports with no error at all is no verdict.
AskedLoad::End endOf(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return AskedLoad::End::Aborted;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        return info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain && !info.isErrorPage()
                   ? AskedLoad::End::FailedWithoutVerdict
                   : AskedLoad::End::Failed;
    default:
        return AskedLoad::End::Succeeded;
    }
}

} // namespace

bool WebBrowserControl::acceptNavigation(const QUrl& url, QWebEnginePage::NavigationType type,
                                         bool isMainFrame)
{
    const bool accepted = decideNavigation(url, type, isMainFrame);
    if (accepted && isMainFrame) {
        m_addressesOnTheirWay.push_back(url);
        if (m_addressesOnTheirWay.size() > std::size_t{FruitlessNavigations::kLimit})
            m_addressesOnTheirWay.pop_front();
        ++m_navigationsSeen;
        m_mainFrameNavigationUnderWay = true;
        // A redirect continues the navigation it came from. The page's own navigation before, if
        // it is still under way, is given up for this one: it showed nothing.
        if (type != QWebEnginePage::NavigationTypeRedirect) {
            const bool pagesOwn = !isTheProgramsNavigation(type);
            if (pagesOwn && m_pagesNavigationUnderWay)
                countFruitlessNavigation();
            m_pagesNavigationUnderWay = pagesOwn;
        }
        // A reload shows the same page again.
        if (type != QWebEnginePage::NavigationTypeReload)
            m_mainFrameAddress = url;
        m_refusedAddress.clear();
        if (url != QUrl(QStringLiteral("about:blank"))) {
            m_blankInPlace = false;
            m_firstLoadIsAFile = false;
            m_showsOpenersFirstDocument = false;
        }
    }
    return accepted;
}

QUrl WebBrowserControl::judgedAddress() const
{
    return m_mainFrameAddress.isEmpty() ? m_openersAddress : m_mainFrameAddress;
}

bool WebBrowserControl::mayLeadTo(const QUrl& url) const
{
    return m_openedByPage ? WebReach::MayLeadPageWindowTo(judgedAddress(), url)
                          : WebReach::MayLeadTo(judgedAddress(), url);
}

bool WebBrowserControl::decideNavigation(const QUrl& url, QWebEnginePage::NavigationType type,
                                         bool isMainFrame)
{
    // The program's own write is no navigation of the page's.
    if (isMainFrame && isWrittenPage(url) && type == QWebEnginePage::NavigationTypeTyped) {
        followOwnPage(url);
        return true;
    }
    // Neither a server nor a web page takes the page out of the web, to the program's pages and
    // files or a local file, however the page's own address came; the frames' loads of them are
    // refused by the profile's guards. What decides is where the document came from, not the
    // scheme of the address it is shown at.
    const bool pagesOwn = isMainFrame && !isTheProgramsNavigation(type);
    // The page's own reload (location.reload()) comes as a redirect to the page's address with no
    // navigation of the main frame under way, which no server's redirect is; a reload the control
    // did not ask for is the page's as well.
    const bool pagesReload =
        isMainFrame &&
        ((type == QWebEnginePage::NavigationTypeReload && !std::exchange(m_reloadAsked, false)) ||
         (type == QWebEnginePage::NavigationTypeRedirect && !m_mainFrameNavigationUnderWay &&
          url == m_page->url()));
    if ((pagesOwn || pagesReload) && m_stoppingPage)
        return false;
    // A local page's link to a named pipe, a device or a socket is refused as Navigate refuses
    // the program's own way there; where the page may not lead at all, that is why.
    const bool mayLead = !pagesOwn || mayLeadTo(url);
    const QString noFile = pagesOwn && mayLead ? namesNoFile(url) : QString();
    if (!mayLead || !noFile.isEmpty()) {
        m_refusedAddress = url;
        m_askedLoad.PageNavigationRefused();
        // A page's window whose first load this is names the document it keeps before it hears
        // why that load was refused: the reason is the last word of the load, and stays.
        if (m_showsOpenersFirstDocument)
            reportFirstDocument();
        if (!noFile.isEmpty())
            Q_EMIT LocalFileNotShown(noFile);
        else
            Q_EMIT NavigationRefused(url.toString(), WebReach::IsJudgedAsTheWeb(judgedAddress()));
        countFruitlessNavigation();
        return false;
    }
    // The engine sends a form's data again when the page reloads itself, as on any reload: the
    // page stays, and the control asks as it does for the user's reload,
    // once the engine has its answer. A page that keeps reloading so is one that keeps asking
    // for what leaves it where it is.
    if (pagesReload && m_questions->showsAnswerToSentData()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_stoppingPage)
                    reload(false, false);
            },
            Qt::QueuedConnection);
        countFruitlessNavigation();
        return false;
    }
    // A reload and a redirect continue a navigation that was already let through.
    if (type == QWebEnginePage::NavigationTypeReload || type == QWebEnginePage::NavigationTypeRedirect)
        return true;
    bool cancel = false;
    Q_EMIT BeforeNavigate2(url.toString(), isMainFrame, type == QWebEnginePage::NavigationTypeTyped, cancel);
    if (cancel && pagesOwn)
        countFruitlessNavigation();
    if (cancel || !isMainFrame)
        return !cancel;
    const bool ownPageBefore = m_showsOwnPage;
    followOwnPage(url);
    if (m_showsOwnPage && !ownPageBefore && type == QWebEnginePage::NavigationTypeBackForward) {
        // The channel and scripts, put in place only now, would not reach the document on its
        // way (it comes from another site's page): the page is asked for anew instead.
        QMetaObject::invokeMethod(
            this, [this, url] { Navigate(url.toString()); }, Qt::QueuedConnection);
        return false;
    }
    return !cancel;
}

void WebBrowserControl::pageRefusedToLeave()
{
    // The requested load never starts.
    if (!m_navigationPending)
        return;
    m_navigationPending = false;
    reportPageStays();
}

void WebBrowserControl::reportFirstDocument()
{
    if (std::exchange(m_firstDocumentReported, true))
        return;
    bool cancel = false;
    Q_EMIT BeforeNavigate2(QStringLiteral("about:blank"), true, false, cancel);
}

void WebBrowserControl::reportPageStays()
{
    // The window learns that the page it shows stays, and shows its address again.
    Q_EMIT ProgressChange(-1, 100);
    Q_EMIT NavigateComplete2(LocationURL());
    Q_EMIT DownloadComplete();
}

void WebBrowserControl::countFruitlessNavigation()
{
    // A window of a page stopped for a flood that goes on asking (one still loading when its
    // opener was stopped, or one that starts asking once it was) took part: three such within
    // the span stop it, as it would have been stopped with its opener.
    const int weight = m_openersPageStopped ? FruitlessNavigations::kWindowWeight : 1;
    if (!m_stoppingPage && m_fruitlessNavigations.Count(weight))
        stopPage();
    countForThePage();
}

void WebBrowserControl::countForThePage()
{
    // The windows of a page may each ask seldom (a hidden window's timers run once a second)
    // and together as often as one that is stopped.
    if (m_openedByPage)
        Q_EMIT countedForOpener();
    if (m_withItsWindows.Count())
        stopWithItsWindows();
}

void WebBrowserControl::stopWithItsWindows()
{
    if (!m_stoppingPage && m_fruitlessNavigations.CountedLately())
        stopPage();
    Q_EMIT windowsOfThePageStopped();
}

bool WebBrowserControl::closeWhenItShowsNothing()
{
    // Also one whose refused load the engine has yet to report, or whose first load became a
    // file to download: the stopped page asked for it. It is stopped as it goes, so the file it
    // was opened for, waiting for the user's answer, goes unasked with it. One whose first load
    // is still on its way stays, but a file that load turns out to be goes unasked as well.
    m_openersPageStopped = true;
    if (!m_showsOpenersFirstDocument && !showsNoPageOfItsOwn())
        return false;
    m_goesWithOpener = true;
    if (!m_stoppingPage)
        stopPage();
    Q_EMIT WindowClosing();
    return true;
}

void WebBrowserControl::followOpenersStop()
{
    if (!closeWhenItShowsNothing())
        stopWithItsWindows();
}

void WebBrowserControl::stopPage()
{
    // Its scripts go with its document: the blank page takes its place, and its load the place
    // of the page's. Until it has, they run no more. The engine may be asking this control about
    // a navigation now: the blank page is asked for once it has its answer.
    m_stoppingPage = true;
    WebDownloads::refuseLateFiles(m_page->profile(), m_addressesOnTheirWay);
    m_addressesOnTheirWay.clear();
    Q_EMIT pageStopping();
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    PageSnapshotRunner::run(this, QStringLiteral("window.vantrelStoppedPage = true"));
    QMetaObject::invokeMethod(
        this,
        [this, stopped = LocationURL()] {
            // A window going with its stopped opener is told nothing: why its opener was stopped
            // is what the user is to read, not the blank page this one showed.
            if (m_goesWithOpener) {
                m_page->setUrl(QUrl(QStringLiteral("about:blank")));
                return;
            }
            // The engine loads the blank page without asking and reports only its end: the window
            // hears of it as of any navigation, so that it names what it shows (its caption, its
            // session entry) when the load has ended. Nothing is left to cancel: the page is gone.
            // Why is said once that load has begun, which takes the words of loads before.
            bool cancel = false;
            Q_EMIT BeforeNavigate2(QStringLiteral("about:blank"), true, false, cancel);
            m_page->setUrl(QUrl(QStringLiteral("about:blank")));
            Q_EMIT PageStopped(stopped);
        },
        Qt::QueuedConnection);
    awaitStoppedPageGone();
}

void WebBrowserControl::awaitStoppedPageGone()
{
    // The engine's reports of the blank page's load are no sure sign: it may report only the end
    // of the load the blank page replaced, under the blank page's address. The program's own
    // script world marked the stopped document; a document without the mark has taken its place.
    constexpr int kAskAgainMs = 50;
    PageSnapshotRunner::query(this, QStringLiteral("window.vantrelStoppedPage === true"), this,
                              [this](const QVariant& stoppedPageShown) {
                                  if (!m_stoppingPage)
                                      return;
                                  if (!stoppedPageShown.toBool()) {
                                      endPageStop();
                                      return;
                                  }
                                  QTimer::singleShot(kAskAgainMs, this,
                                                     &WebBrowserControl::awaitStoppedPageGone);
                              });
}

void WebBrowserControl::endPageStop()
{
    if (!m_stoppingPage)
        return;
    m_stoppingPage = false;
    m_page->settings()->resetAttribute(QWebEngineSettings::JavascriptEnabled);
}

bool WebBrowserControl::showsNothingYet() const
{
    return m_page->history()->count() == 0 && !m_showsOpenersFirstDocument;
}

bool WebBrowserControl::showsNoPageOfItsOwn() const
{
    return (showsNothingYet() && (m_page->url().isEmpty() || m_firstLoadIsAFile)) || m_blankInPlace;
}

void WebBrowserControl::judgeFirstLoadStop(const QUrl& url)
{
    // So ends a redirect to an address the engine never opens from the web, which it gives up
    // without asking and without naming where it went (neither acceptNavigationRequest nor the
    // request interceptor sees the target). A load another navigation took over ends the same
    // way, and under load the engine may report that end before the load that replaced it has
    // started. Only a stop that nothing followed by the time the page answers a script is one
    // the engine gave up: a page that has shown nothing is left blank then, and why is said. The
    // blank page itself is never given up, so no blank follows another. A file to download ends
    // the same way, and the engine tells of the download only later (a window opened only for
    // it closes then: showsNoPageOfItsOwn).
    if (url == QUrl(QStringLiteral("about:blank")))
        return;
    const quint64 navigationsBefore = m_navigationsSeen;
    PageSnapshotRunner::query(
        this, QStringLiteral("0"), this, [this, url, navigationsBefore](const QVariant&) {
            if (m_navigationsSeen != navigationsBefore || m_page->isLoading() || !showsNothingYet())
                return;
            Q_EMIT LoadGivenUp(url.toString());
            if (url.isLocalFile())
                SayLocalFileNotShownOnce(url);
            endLoadWithoutPage(url);
        });
}

void WebBrowserControl::SayLocalFileNotShownOnce(const QUrl& url)
{
    if (std::exchange(m_localFileSaidFor, m_navigationsSeen) == m_navigationsSeen)
        return;
    Q_EMIT LocalFileNotShown(url.toString());
}

void WebBrowserControl::endLoadWithoutPage(const QUrl& url)
{
    // A page's window keeps the first document its opener may have written into; the window,
    // which has heard of no load yet when this was its first, names it as it ends.
    if (m_showsOpenersFirstDocument) {
        reportFirstDocument();
        reportPageStays();
        return;
    }
    // The engine may name the address it did not load as its page's (a window a page opened) or
    // none (a window's first load): neither was ever shown.
    if (showsNothingYet() || m_page->url() == url) {
        m_blankInPlace = true;
        m_page->setUrl(QUrl(QStringLiteral("about:blank")));
    } else {
        reportPageStays();
    }
}

bool WebBrowserControl::mayOpenUnasked()
{
    if (m_family->MayOpenUnasked())
        return true;
    if (!std::exchange(m_toldNoRoomForWindows, true))
        Q_EMIT UnaskedWindowsRefused(LocationURL(), WindowFamily::kUnaskedLimit);
    return false;
}

QWebEnginePage* WebBrowserControl::pageForNewWindow(const QWebEngineNewWindowRequest& request)
{
    // A stopped page's requests still on their way open nothing, as its navigations do not. A
    // window keeps a page's memory until it is closed: those the user did not ask for are kept
    // to what the page's family may have open, whatever the pace they come at (a chain of
    // windows each opening the next among them). The one the user asked for always opens.
    const bool unasked = !request.isUserInitiated();
    if (m_stoppingPage || (unasked && !mayOpenUnasked()))
        return nullptr;
    AbstractWebBrowserControl* granted = nullptr;
    bool cancel = false;
    Q_EMIT NewWindow2(granted, cancel);
    auto* control = qobject_cast<WebBrowserControl*>(granted);
    if (cancel || !control)
        return nullptr;
    // The engine makes a window a popup exactly when the page's features leave out its toolbar
    // or address bar (what the new page reads as window.toolbar.visible); the new window hears
    // of it once it is wholly made.
    if (request.destination() == QWebEngineNewWindowRequest::InNewDialog) {
        QMetaObject::invokeMethod(
            control, [control] { Q_EMIT control->OnToolBar(false); }, Qt::QueuedConnection);
    }
    // The window's first document is its opener's, made by whichever frame called window.open,
    // which the engine does not tell: the window is judged by its opener's page, so a local
    // page's window opens the files beside it, and a web page's, also one it wrote, is the web's
    // (WebReach). A frame of the web inside a local page gets no further: the engine refuses a
    // web document's loads of local files itself.
    control->m_openedByPage = true;
    control->m_openersAddress = judgedAddress();
    control->m_showsOpenersFirstDocument = true;
    control->m_family = m_family;
    if (unasked)
        control->m_countedAsUnasked.emplace(m_family);
    connect(control, &WebBrowserControl::countedForOpener, this, &WebBrowserControl::countForThePage);
    // From the event loop: the window may be asking the engine about a navigation of its own.
    connect(this, &WebBrowserControl::pageStopping, control, &WebBrowserControl::closeWhenItShowsNothing,
            Qt::QueuedConnection);
    connect(this, &WebBrowserControl::windowsOfThePageStopped, control, &WebBrowserControl::followOpenersStop,
            Qt::QueuedConnection);
    control->adoptContentsOfTheEngine();
    return control->m_page;
}

void WebBrowserControl::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // A load that another navigation took over reports the address it started with; the
    // page's own address is the one that was reached.
    const QString url = shownAddress();
    if (followAskedLoad(info))
        return;
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && !m_page->isLoading())
        m_mainFrameNavigationUnderWay = false;
    // The engine reports the end of a load it was refused (a redirect's target, the first page of
    // a window a page opened): the page before stays, or a page that has shown nothing is left
    // blank.
    if (!m_refusedAddress.isEmpty() && info.url() == m_refusedAddress) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        m_refusedAddress.clear();
        endLoadWithoutPage(info.url());
        return;
    }
    if (isWrittenPage(info.url())) {
        m_showsErrorPage = false;
        m_writtenPageLoading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
        return;
    }
    // The end of a page written before the one now loading (two writes in quick succession, as
    // a feed window's emptied page and then its feed) is no load of the page's either.
    if (GeneratedPageStore::IsWrittenPage(info.url()))
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        m_writtenPageLoading = false;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        ++m_navigationsSeen;
        // The engine shows the blank page without asking: in a page's window (its first
        // document, or that entry again after Back, Forward or a reload) the window hears of it
        // as of any navigation, so that it names the page it shows; it is there already, so
        // nothing is left to cancel.
        if (m_openedByPage && info.url() == QUrl(QStringLiteral("about:blank"))) {
            m_firstDocumentReported = true;
            bool cancel = false;
            Q_EMIT BeforeNavigate2(url, true, false, cancel);
        }
        m_navigationPending = false;
        m_showsErrorPage = false;
        m_stopAsked = false;
        m_reloadAsked = false;
        m_toldNoRoomForWindows = false;
        m_questions->loadStarted();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A sound or a video opened directly is shown in a document the engine makes around its
        // player, and the engine ends that load as stopped once the player has the file: the
        // page is there, as after any finished load. A load the program stopped is not, nor one
        // another navigation took over.
        if (m_stopAsked || m_navigationPending || m_page->isLoading()) {
            Q_EMIT ProgressChange(-1, 100);
            Q_EMIT DownloadComplete();
            // A navigation that took over was counted as it was let through.
            if (!m_page->isLoading())
                m_pagesNavigationUnderWay = false;
            return;
        }
        // A load of another address that ended by itself without replacing the page (it was a
        // file to download, or had no content): the page shown before stays.
        if (info.url() != m_page->url() && !showsNothingYet()) {
            reportPageStays();
            if (std::exchange(m_pagesNavigationUnderWay, false))
                countFruitlessNavigation();
            return;
        }
        m_pagesNavigationUnderWay = false;
        // A page that has shown nothing yet: the load may have been given up by the engine, or
        // replaced (judgeFirstLoadStop).
        if (showsNothingYet()) {
            judgeFirstLoadStop(info.url());
            return;
        }
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_pagesNavigationUnderWay = false;
        // Refusing a site's certificate goes back to the page before, where there is one.
        if (m_questions->takeRefusedCertificate(info.url()) && m_page->history()->canGoBack()) {
            GoBack();
            return;
        }
        m_showsErrorPage = info.isErrorPage();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_pagesNavigationUnderWay = false;
        break;
    }
    reportLoadEnd(url, info.status() != QWebEngineLoadingInfo::LoadFailedStatus ? info.url() : QUrl());
}

void WebBrowserControl::reportLoadEnd(const QString& url, const QUrl& reached)
{
    const bool secure =
        reached.scheme() == QLatin1String("https") && !m_questions->certificateOverridden(reached);
    Q_EMIT ProgressChange(-1, 100);
    Q_EMIT SetSecureLockIcon(secure ? secureLockIconSecure128Bit : secureLockIconUnsecure);
    Q_EMIT NavigateComplete2(url);
    Q_EMIT DownloadComplete();
    Q_EMIT DocumentComplete(url);
}

bool WebBrowserControl::followAskedLoad(const QWebEngineLoadingInfo& info)
{
    ++m_loadReports;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_askedLoad.Started(info.url());
        return false;
    }
    if (!m_askedLoad.EndsAmiss(info.url(), endOf(info)))
        return false;
    // The load goes on unreported: the window hears its end once its document has loaded. Asking
    // for the address again would load a page that may have shown already a second time.
    awaitAskedDocument(m_askedLoad.Address(), m_loadReports, kAskedDocumentPolls);
    return true;
}

void WebBrowserControl::awaitAskedDocument(const QUrl& asked, quint64 reports, int pollsLeft)
{
    // The asked load's document began after the program asked for it; once it has loaded, the
    // load has ended. The wait ends, unanswered, when the engine reports a load again (it is
    // back in step: a navigation took the asked one's place, or the page's own) or the program
    // asks for anything else.
    constexpr int kAskAgainMs = 50;
    const QString script =
        QStringLiteral("document.readyState === 'complete' && performance.timeOrigin + 1 >= %1")
            .arg(m_askedLoad.AskedAtMs());
    PageSnapshotRunner::query(this, script, this, [this, asked, reports, pollsLeft](const QVariant& loaded) {
        if (reports != m_loadReports || m_askedLoad.Address() != asked)
            return;
        if (loaded.toBool() || pollsLeft <= 1) {
            m_askedLoad.Forget();
            m_navigationPending = false;
            m_mainFrameNavigationUnderWay = false;
            m_pagesNavigationUnderWay = false;
            m_showsErrorPage = false;
            // A document that never came: the page before stays.
            if (!loaded.toBool()) {
                reportPageStays();
                return;
            }
            reportLoadEnd(shownAddress(), m_page->url());
            return;
        }
        QTimer::singleShot(kAskAgainMs, this, [this, asked, reports, pollsLeft] {
            awaitAskedDocument(asked, reports, pollsLeft - 1);
        });
    });
}

void WebBrowserControl::adoptContentsOfTheEngine()
{
    // The engine hands a page's new window web contents of its own making, without the web
    // preferences a page's settings compute; Qt WebEngine 6.4 reads them when the renderer first
    // reports the colour scheme of a document there (painted or resized) and ends the process.
    // Asked for its history, the page makes contents of its own first, so its settings keep a
    // computed set; set again once the engine has adopted its contents, a setting sends that
    // set to them.
    (void)m_page->history()->count();
    QMetaObject::invokeMethod(
        m_page,
        [page = m_page] {
            QWebEngineSettings* settings = page->settings();
            constexpr auto attribute = QWebEngineSettings::ScrollAnimatorEnabled;
            settings->setAttribute(attribute, settings->testAttribute(attribute));
        },
        Qt::QueuedConnection);
}

void WebBrowserControl::watchPageSave(QWebEngineDownloadRequest* download)
{
    const QString file = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download, file] {
        if (download->isFinished())
            Q_EMIT SaveFinished(file, download->state() == QWebEngineDownloadRequest::DownloadCompleted);
    });
}

void WebBrowserControl::watchCommandState(QWebEnginePage::WebAction action, int command)
{
    // The page keeps its navigation actions' enabled state current after every navigation.
    QAction* control = m_page->action(action);
    connect(control, &QAction::changed, this,
            [this, control, command, enabled = control->isEnabled()]() mutable {
                if (control->isEnabled() == enabled)
                    return;
                enabled = control->isEnabled();
                Q_EMIT CommandStateChange(command, enabled);
            });
}
