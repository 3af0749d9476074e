/*
 * Carries out the main window's commands for opening, copying and reloading browser windows.
 * Addresses take one of three ways: feeds go through OpenXmlFeedBkm, media through OpenMediaWindow
 * and the rest through the BrowserMaker. Commands on the active window do nothing when there is
 * none. Opening the home page or a feed applies the tab position again if exactly one window is
 * then open.
 */
#include "ui/mainwindow/WindowCommands.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "ui/browser/WindowSizing.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserMaker.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/Services.h"

#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QToolBar>

using AppInit::UIText;

WindowCommands::WindowCommands(QWidget& window, BrowserMaker& maker, const BrowserRegistry& registry,
                               TabStripPlacement& tabStrip, const Services& services, Prefer* prefer,
                               PreferExt* preferExt)
    : m_window(window), m_maker(maker), m_registry(registry), m_tabStrip(tabStrip), m_services(services),
      m_prefer(prefer), m_preferExt(preferExt)
{}

QString WindowCommands::OpenFileFilter()
{
    // Labels and pattern lists alternate, parted by bars, and the dialog gets kOpenFileFilterIndex
    // along with them. Adding or moving a pair therefore means checking that index too.
    return UIText(1079) + " |*.*|" + UIText(1078) +
           " |*.htm;*.html;*.xml;*.xsl;*.txt;*.doc;*.rtf;*.xls;*.ppt;*.pdf;*.jpg;*.jpeg;*.gif;*.wpl; |" +
           UIText(1083) + " |" + "*.avi;*.mpg;*.mpeg;*.m1v;*.mp2;*.mpa;*.mpe;*.ifo;*.vob;*.wmv;" +
           "*.wav;*.snd;*.mid;*.midi;*.rmi;*.au;*.aif;*.aifc;*.aiff;*.wma;*.mp3;" +
           "*.wpl;*.asx;*.m3u;*.wax;*.wmx;*.wvx;*.asf;*.wmd;*.wm;";
}

void WindowCommands::NewBlankBrowser()
{
    m_maker.mn_Browser_Click(QStringLiteral("about:blank"));
}

QString WindowCommands::SelectOpenFile()
{
    AppInit::LockExternalInput(true);
    const auto acceptAgain = qScopeGuard([] { AppInit::LockExternalInput(false); });
    // Stays empty if the dialog gives no path or its code fails before the assignment;
    // OpenFileInBrowser takes an empty path as nothing to open.
    QString chosen;
    AppInit::RunLogged(QStringLiteral("MDIForm1.SelectOpenFile()"), [&] {
        chosen = ShowOpenFile(&m_window, UIText(1075), AppInit::State().sDocumentsFolder, OpenFileFilter(),
                              kOpenFileFilterIndex);
    });
    return chosen;
}

void WindowCommands::OpenMediaWindow(const QString& url, bool bNoToolb)
{
    MediaWindows& media = m_services.media();
    // The pause is asked for before the new player window exists, so it concerns only what was
    // playing until now.
    media.PauseMediaPlaying(false);
    media.OpenWMPWindowWithOptions(url.trimmed(), false, bNoToolb);
}

void WindowCommands::OpenFileInBrowser()
{
    const QString path = SelectOpenFile();
    if (path.isEmpty())
        return;
    if (m_services.media().IsWMPUrl(path)) {
        OpenMediaWindow(path, true);
        return;
    }
    m_maker.mn_Browser_Click(path);
}

void WindowCommands::CloneActive()
{
    const frmBrowser* active = m_registry.Active();
    if (!active)
        return;
    QString address;
    // The order decides the outcome: folder, feed and video are tested before the plain document,
    // and a window that is none of the four is not copied. Feeds and videos return early because
    // they open windows of their own; only folders and documents reach VisitUrl.
    if (active->IsFolder()) {
        address = active->GetFolderUrl();
    } else if (!active->sXmlFeedUrl.isEmpty()) {
        OpenXmlFeedBkm(active->sXmlFeedUrl);
        return;
    } else if (active->bIsVideoWindow) {
        OpenMediaWindow(active->sVideoUrl, true);
        return;
    } else if (!active->IsHTMLDocument()) {
        return;
    } else {
        address = active->LocationURL();
    }
    // isVisibleTo tells whether a bar would show if its window did, so the copy gets the right
    // bars even while the active window is itself hidden, when isVisible would be false for both.
    m_maker.VisitUrl(address, active->CMDAdressbar->isVisibleTo(active),
                     active->CMDToolbar->isVisibleTo(active));
}

void WindowCommands::GoHomePage()
{
    const QString home = m_prefer ? m_prefer->HomeUrl() : QString();
    if (m_prefer && m_prefer->HomeIsFeed()) {
        OpenXmlFeedBkm(home.trimmed());
    } else if (m_services.media().IsWMPUrl(home.trimmed())) {
        OpenMediaWindow(home, false);
    } else {
        // Unlike the feed and media branches, this one does not hand over the home address read
        // above but an empty string.
        m_maker.mn_Browser_Click(QString());
    }
    // Runs after all three branches. For a feed, OpenXmlFeedBkm may already have done the same,
    // and it runs here even if the feed was refused and one older window is open.
    if (m_registry.Browser.Count() == 1)
        m_tabStrip.ReapplyTabPosition();
}

void WindowCommands::RefreshActiveBrowser()
{
    if (m_registry.Browser.Count() < 1)
        return;
    if (frmBrowser* active = m_registry.Active())
        active->RefreshPage(false, false);
}

void WindowCommands::RefreshAllBrowsers()
{
    // The windows are gathered before the first reload, so one that goes away meanwhile neither
    // shifts the walk nor leaves a dangling pointer.
    QList<QPointer<frmBrowser>> windows;
    for (int i = 1; i <= m_registry.Browser.Count(); ++i)
        windows << m_registry.Browser.Item(i);
    for (const QPointer<frmBrowser>& window : windows) {
        // A window that cannot reload logs it itself and the others still reload.
        if (window)
            window->RefreshPage(true, false);
    }
}

void WindowCommands::SetActiveRefreshInterval()
{
    if (frmBrowser* active = m_registry.Active())
        active->SetRefreshInterval();
}

void WindowCommands::OpenXmlFeedBkm(const QString& sUrl)
{
    const QString tag = QStringLiteral("MDIForm.OpenXmlFeedBkm()");
    // Nothing is created or resized before the main window agrees, so a refusal leaves the windows
    // as they were.
    if (!m_services.mainWindow().Ask(tag, false, [&](MainWindow& w) { return w.MayOpenForUser(sUrl, tag); }))
        return;
    // The window starts on a blank page; its icon and width are set first and the feed is loaded
    // last.
    frmBrowser* window = m_maker.CreateBrowser(QStringLiteral("MDI"), true, QStringLiteral("about:blank"));
    if (window) {
        if (m_preferExt && m_preferExt->TabIconVisible() != 0)
            m_services.feeds().SetFeedIconUrl(window, sUrl);
        if (m_prefer && m_prefer->AllowResizeWin() != 0) {
            if (frmBrowser* active = m_registry.Active()) {
                BrowserRegistry::SetWindowState(active, 0);
                // Only the new window's frame is resized, and only its width: the twips are
                // converted for that frame and the height stays. Without a parent widget the size
                // is left alone.
                if (QWidget* frame = window->parentWidget())
                    frame->resize(TwipsToPixels(WindowSizing::kFeedWidthTwips, frame), frame->height());
            }
        }
        window->NavigateToFeed(sUrl);
        if (m_registry.Browser.Count() == 1)
            m_tabStrip.ReapplyTabPosition();
    }
}
