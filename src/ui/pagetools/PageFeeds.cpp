#include "ui/pagetools/PageFeeds.h"

#include "app/ErrorLog.h"
#include "app/settings/PreferExt.h"
#include "pagetools/FeedDiscovery.h"
#include "pagetools/FeedPageBuilder.h"
#include "pagetools/FeedReader.h"
#include "pagetools/SiteIconRules.h"
#include "platform/AbstractXmlLoader.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/pagetools/FeedPageWriter.h"
#include "ui/pagetools/WindowFeedLoad.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace {

constexpr int kFeedEntryIcon = 426;

QMenu* windowFeedsPopup(const frmBrowser& window)
{
    QAction* button = CommandBars::FindControlIn(window.CMDAnim, BrowserCommand::NewsFeeds);
    return button ? button->menu() : nullptr;
}

} // namespace

Feeds::DiscoveredFeeds PageFeeds::DiscoverFeeds(const frmBrowser& window, const PageSnapshot& snapshot)
{
    DiscoveredFeeds discovered;
    AppInit::RunLogged(QStringLiteral("frmBrowser_DiscoverFeeds()"), [&] {
        FeedDiscovery::Page page{
            {}, snapshot.url, snapshot.pathname, window.bIsVideoWindow, snapshot.base, snapshot.origin};
        for (const PageSnapshot::HeadLink& link : snapshot.headLinks) {
            if (page.headLinks.size() >= FeedDiscovery::kMaxHeadLinks)
                break;
            page.headLinks.append({link.rel, link.type, link.hrefAsWritten, link.title});
        }
        const FeedDiscovery::Result found = FeedDiscovery::DiscoverFeeds(page);
        for (const FeedDiscovery::FeedLink& feed : found.feeds)
            discovered.feeds.append({feed.Title, feed.Url});
        discovered.iconLink = found.iconUrl;
    });
    return discovered;
}

QString PageFeeds::EntryCaption(const QString& title)
{
    return QString(title).replace(u'&', QLatin1String("&&"));
}

void PageFeeds::FillPopup(CommandBars& bars, QMenu* popup, int firstId, int count, const frmBrowser& window)
{
    if (!popup)
        return;
    // The entries go later: a click on one of them may be what leads here.
    for (QAction* entry : popup->actions()) {
        popup->removeAction(entry);
        entry->deleteLater();
    }
    const QList<QPair<QString, QString>>& feeds = window.FeedList();
    for (int i = 1; i <= count && i < feeds.size(); ++i) {
        QAction* entry = bars.addControl(popup, firstId + i - 1, EntryCaption(feeds.at(i).first));
        bars.setIconId(entry, kFeedEntryIcon);
        CommandBars::setDisplayStyle(entry, CommandBars::DisplayIconAndCaption);
        CommandBars::setBeginGroup(entry, true);
    }
}

void PageFeeds::CreateFeedsMenu(int count, frmBrowser& window)
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.CreateFeedsMenu()"), [&](MainWindow& main) {
        if (CommandBars* mainBars = main.MainWindowBars())
            FillPopup(*mainBars, mainBars->popup(MainCommand::NewsFeedsMenu), MainCommand::FirstFeed, count,
                      window);
    });
    if (CommandBars* windowBars = window.WindowBars())
        FillPopup(*windowBars, windowFeedsPopup(window), BrowserCommand::FirstFeed, count, window);
}

void PageFeeds::CreateMainFeedsMenu(int count)
{
    frmBrowser* active = m_mainWindow.Ask(QStringLiteral("MDIForm1.CreateFeedsMenu()"), nullptr,
                                          [](MainWindow& main) { return main.ActiveBrowser(); });
    if (active)
        CreateFeedsMenu(count, *active);
}

void PageFeeds::WriteXmlFeed(frmBrowser& window, const XmlDocument& document, const QString& documentUrl)
{
    const PreferExt* settings =
        m_mainWindow.Ask(QStringLiteral("frmBrowser.WriteXmlFeed()"), static_cast<PreferExt*>(nullptr),
                         [](MainWindow& main) { return main.ExtSettings(); });
    FeedPageWriter::WriteXmlFeed(window, document, documentUrl, settings);
}

void PageFeeds::CollectXmlFeed(frmBrowser& window, const QString& url)
{
    window.bFeedWritten = false;
    window.InitTimer2();
    WindowFeedLoad& load = WindowFeedLoad::Of(window);
    load.Release();
    // The page empties at once, whatever the window showed before.
    window.WriteGeneratedPage(FeedPageBuilder::BuildPage(FeedContent(), FeedPageLook()));
    window.setCursor(Qt::WaitCursor);
    SetXmlFeedComplete(false);
    SetFeedIconUrl(&window, url);
    AbstractXmlLoader& document = load.NewDocument(
        [this, &window](const AbstractXmlLoader& completed) { FeedDocumentCompleted(window, completed); });
    window.bFeedDocDone = false;
    window.timTimer2.start();
    window.SetAddressIcon(BrowserIcon::Idle);
    window.CMDAdressbar->update();
    document.load(url);
}

void PageFeeds::FeedDocumentCompleted(frmBrowser& window, const AbstractXmlLoader& completed)
{
    if (!window.bUnloading && !completed.aborted()) {
        const QPointer<frmBrowser> guard(&window);
        WriteXmlFeed(window, completed.document(), completed.documentUrl());
        // Writing lets the event loop run: the window may have closed, or begun another load,
        // which the rest of this one must leave alone.
        WindowFeedLoad* load = guard ? WindowFeedLoad::Find(window) : nullptr;
        if (!load || load->Document() != &completed)
            return;
        window.bFeedWritten = true;
        SetXmlFeedComplete(true);
    }
    window.unsetCursor();
    WindowFeedLoad::Of(window).Release();
    window.bFeedDocDone = true;
}

void PageFeeds::AbortXMLFeedDoc(frmBrowser& window)
{
    if (WindowFeedLoad* load = WindowFeedLoad::Find(window))
        load->Abort();
}

void PageFeeds::SetXmlFeedComplete(bool complete)
{
    m_mainWindow.Do(QStringLiteral("frmBrowser.CollectXmlFeed()"),
                    [complete](MainWindow& main) { main.SetXmlFeedComplete(complete); });
}

void PageFeeds::UpdateFeedsButton(frmBrowser& window)
{
    if (!window.Snapshot.valid || !window.Snapshot.isHtml())
        return;
    if (QAction* button = CommandBars::FindControlIn(window.CMDAnim, BrowserCommand::NewsFeeds))
        button->setEnabled(window.FeedList().size() > 1);
}

int PageFeeds::GetFeedCount(const frmBrowser* window)
{
    if (!window || window->brwWebBrowser->Busy() || !window->Snapshot.valid || !window->Snapshot.isHtml())
        return 0;
    return int(window->FeedList().size()) - 1;
}

void PageFeeds::OpenFeedItem(int feed)
{
    m_mainWindow.Do(QStringLiteral("MDIForm1.mn_FeedItem_Click()"), [&](MainWindow& main) {
        const frmBrowser* active = main.ActiveBrowser();
        if (!active || feed < 1 || feed >= active->FeedList().size())
            return;
        main.OpenXmlFeedBkm(active->FeedList().at(feed).second);
    });
}

void PageFeeds::SetFeedIconUrl(frmBrowser* window, const QString& feedUrl)
{
    if (!window)
        return;
    PageLoadPoll& poll = window->LoadPoll();
    poll.sDefaultIconUrl = SiteIconRules::SiteFaviconUrl(feedUrl);
    if (!SiteIconRules::IsHostFavicon(poll.sDefaultIconUrl))
        return;
    const bool iconsShown =
        m_mainWindow.Ask(QStringLiteral("frmBrowser.SetFeedIconUrl()"), false, [](MainWindow& main) {
            return main.ExtSettings() && main.ExtSettings()->TabIconVisible() != 0;
        });
    SiteIcons& icons = window->services().siteIcons();
    if (iconsShown)
        icons.LoadFavicon(*window, poll.sDefaultIconUrl);
    else
        icons.SetWindowIcon(*window, QStringLiteral(" "));
}
