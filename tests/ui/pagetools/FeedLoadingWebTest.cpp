/*
 * Checks how a browser window loads a feed and shows it as a page, whether it comes by address,
 * redirect, menu entry, home page, local file or layout, and what remains when the load fails. The
 * answers are set up on the local server first, because opening the feed starts the request. The
 * test then waits in feedShown until the load has ended, and reads the rendered page with
 * pageText, a script run in the page. That text is polled, since it comes from the web engine and
 * not from the window's own fields. Caption, address text and session file are compared beside it.
 */
#include "../WebMainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WindowProbes.h"
#include "app/UiText.h"
#include "layouts/LayoutItem.h"
#include "platform/XmlDocument.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTcpServer>

namespace {

// The byte 0x80 is the euro sign in windows-1252 but cannot start a character in UTF-8, so the
// document reads correctly only if its encoding declaration is followed. The item has no link, so
// its header on the page is the bare title, for example "Item of News".
QByteArray feedNamed(const QByteArray& title)
{
    return "<?xml version='1.0' encoding='windows-1252'?><rss version='2.0'><channel><title>" + title +
           "</title><item><title>Item of " + title +
           "</title><description>Text \x80</description></item>"
           "</channel></rss>";
}

class FeedLoadingWebTest : public WebMainWindowFixture
{
protected:
    // The registry counts from 1, so the item at Count() is the last one, which is taken to be the
    // window just opened. A caller that needs to know that a window was really added must check it
    // itself.
    frmBrowser* openFeedWindow(const QString& url)
    {
        form->OpenXmlFeedBkm(url);
        return form->Registry().Browser.Item(form->Registry().Browser.Count());
    }

    // The window's feed load has ended: its page is written and its animation has stopped.
    static bool feedShown(frmBrowser* window)
    {
        // Both conditions are needed: the written flag alone would let a test go on while the
        // window still animates. The result is false when the wait runs out.
        return waitFor([&] { return window->bFeedWritten && !window->timTimer2.isActive(); });
    }

    // What the page shows: its item titles joined by "|", or its text when it has none.
    static QString pageText(frmBrowser* window)
    {
        // The protocol in front shows that the program's own page is up and not the feed's
        // address. Two items R1 and R2 give "vantrel: R1|R2", and a page without items or text
        // gives "vantrel: " with its trailing space. The body is checked first because a document
        // still being built may have none.
        return pageValue(
                   window,
                   "var items = Array.from(document.querySelectorAll('.itemhdr'))"
                   "  .map(function (e) { return e.textContent.trim(); }).join('|');"
                   "location.protocol + ' ' + (items || (document.body ? document.body.innerText : ''))")
            .toString();
    }
};

TEST_F(FeedLoadingWebTest, AFeedOpensInItsOwnWindowWhichAnimatesWhileItLoadsAndThenShowsIt)
{
    server.setFile("/news.xml", feedNamed("News"), "application/rss+xml");
    // The late answer keeps the load under way long enough for the checks before feedShown, which
    // hold only during the load.
    server.setDelay("/news.xml", 1500);
    const QString url = server.url("/news.xml");
    frmBrowser* window = openFeedWindow(url);

    ASSERT_TRUE(waitFor([&] { return window->timTimer2.isActive(); }));
    EXPECT_EQ(window->sFormCaption, AppInit::UIText(1139));
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    // The window has no address bar: the main window's button shows the load.
    EXPECT_TRUE(waitFor([&] { return form->MainBars->barAnimMenuButt->isVisible(); }));

    ASSERT_TRUE(feedShown(window));
    // The written flag belongs to the window, while the items are read from the engine's document,
    // so the content gets a wait of its own.
    EXPECT_TRUE(waitFor([&] { return pageText(window) == "vantrel: Item of News"; }))
        << pageText(window).toStdString();
    // The channel's title has replaced the loading text that the caption held while the answer was
    // awaited.
    EXPECT_EQ(window->sFormCaption, "News");
    EXPECT_EQ(window->txtAdresstext->currentText(), url);
    EXPECT_TRUE(window->bIsXmlFeed);
    EXPECT_TRUE(readAll(window->SessionFilePath()).contains("IsRSS=1"));
    EXPECT_FALSE(form->MainBars->barAnimMenuButt->isVisible());
    EXPECT_EQ(window->AddressIcon(), 0);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

// A feed announced at an address that redirects links its items as the document it came from
// does, while the window still names the feed by the address it was announced at.
TEST_F(FeedLoadingWebTest, AFeedReachedThroughARedirectLinksItsItemsWhereItCameFrom)
{
    // The item's link is relative on purpose. Against /feeds/rel.xml it becomes /feeds/item1.html,
    // while against the announced /feedredir it would become /item1.html, so the result tells
    // which address served as the base.
    server.setFile("/feeds/rel.xml",
                   "<rss "
                   "version='2.0'><channel><title>Moved</title><item><title>One</title><link>item1.html</"
                   "link></item></channel></rss>",
                   "application/rss+xml");
    server.setRedirect("/feedredir", "/feeds/rel.xml");
    const QString announced = server.url("/feedredir");
    frmBrowser* window = openFeedWindow(announced);
    ASSERT_TRUE(feedShown(window));
    // An item with a link gets two spaces and three bullets after its title, so "One" is read back
    // as "One  •••".
    ASSERT_TRUE(waitFor([&] { return pageText(window) == "vantrel: One  \u2022\u2022\u2022"; }))
        << pageText(window).toStdString();
    // The href property gives the address as the engine resolves it, so a link left relative to a
    // wrong base would show here too.
    EXPECT_EQ(pageValue(window, "document.querySelector('a.lnka').href").toString(),
              server.url("/feeds/item1.html"));
    EXPECT_EQ(window->sXmlFeedUrl, announced);
    EXPECT_EQ(window->txtAdresstext->currentText(), announced);
    // The session file must hold the announced address as well, not the one the redirect led to.
    EXPECT_TRUE(readAll(window->SessionFilePath()).contains(announced.toUtf8()));
}

// As a user meets feeds: a page announces them, and each entry of the main window's News Feeds
// menu opens its feed in a window of its own that shows the feed's items, in each format.
TEST_F(FeedLoadingWebTest, EachFeedAPageAnnouncesOpensFromTheNewsFeedsMenuAndShowsItsItems)
{
    // The title holds an escaped ampersand, so the caption must come out as "RSS & more". R1 has
    // no description and R2 has one with escaped markup, and both must be listed.
    server.setFile("/rss.xml",
                   "<rss version='2.0'><channel><title>RSS &amp; more</title><item><title>R1</title></item>"
                   "<item><title>R2</title><description>&lt;b&gt;bold&lt;/b&gt;</description></item>"
                   "</channel></rss>",
                   "application/rss+xml");
    server.setFile("/rdf.xml",
                   "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
                   "xmlns='http://purl.org/rss/1.0/'><channel><title>RDF</title></channel>"
                   "<item><title>D1</title></item></rdf:RDF>",
                   "application/rdf+xml");
    server.setFile("/atom.xml",
                   "<feed xmlns='http://www.w3.org/2005/Atom'><title>Atom</title><entry><title>A1</title>"
                   "<link href='http://127.0.0.1/a1'/><content type='html'>text</content></entry></feed>",
                   "application/atom+xml");
    // The links are relative to the page, and the third is announced as plain text/xml, which must
    // still give a menu entry. Their titles R, D and A differ from the channel titles, so the
    // captions checked below can only come from the feeds themselves.
    server.setPage("/news.html", "<html><head><title>News</title>"
                                 "<link rel='alternate' type='application/rss+xml' title='R' href='rss.xml'>"
                                 "<link rel='alternate' type='application/rss+xml' title='D' href='rdf.xml'>"
                                 "<link rel='alternate' type='text/xml' title='A' href='atom.xml'>"
                                 "</head><body>News</body></html>");
    frmBrowser* page = open(server.url("/news.html"));
    ASSERT_TRUE(loaded(page, server.url("/news.html")));
    QMenu* popup = form->MDICommandBars()->popup(MainCommand::NewsFeedsMenu);

    const struct
    {
        // Offset from MainCommand::FirstFeed, in the order in which the page's link elements
        // stand.
        int entry;
        const char* caption;
        const char* shown;
    } feeds[] = {{0, "RSS & more", "vantrel: R1|R2"},
                 {1, "RDF", "vantrel: D1"},
                 {2, "Atom", "vantrel: A1  \u2022\u2022\u2022"}}; // its entry's link
    forEachRow(feeds, [&](const auto& feed) {
        // The row before has opened a window of its own, so the announcing page is made active
        // again before its entry is looked up in the menu.
        WindowProbes::activate(*form, page);
        QAction* entry = CommandBars::FindControlIn(popup, MainCommand::FirstFeed + feed.entry);
        ASSERT_TRUE(entry) << feed.caption;
        entry->trigger();
        frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
        // If the last window were the page itself, the entry would have opened nothing new.
        ASSERT_NE(window, page) << feed.caption;
        ASSERT_TRUE(feedShown(window)) << feed.caption;
        // The bullets stand in a narrow string literal, so the expected text has to be decoded
        // from UTF-8 before it is compared.
        EXPECT_TRUE(waitFor([&] { return pageText(window) == QString::fromUtf8(feed.shown); }))
            << feed.caption << ": " << pageText(window).toStdString();
        EXPECT_EQ(window->sFormCaption, feed.caption);
        EXPECT_TRUE(window->bIsXmlFeed) << feed.caption;
    });
}

TEST_F(FeedLoadingWebTest, RefreshDuringTheLoadEmptiesThePageAndShowsOnlyTheNewDocument)
{
    server.setFile("/news.xml", feedNamed("Before"), "application/rss+xml");
    const QString url = server.url("/news.xml");
    frmBrowser* window = openFeedWindow(url);
    ASSERT_TRUE(feedShown(window));

    server.setFile("/news.xml", feedNamed("After"), "application/rss+xml");
    // The hold is set before the refresh, so that the new request cannot be answered before the
    // empty page has been looked at.
    server.holdAnswers("/news.xml");
    window->RefreshPage(true, false);
    // The page shown before is gone at once: the page is empty while the new document is on its
    // way, which the server holds until the test has seen it.
    ASSERT_TRUE(waitFor([&] { return server.openHeldRequests("/news.xml") == 1; }));
    EXPECT_TRUE(waitFor([&] { return pageText(window) == "vantrel: "; })) << pageText(window).toStdString();
    // Refreshed again while that answer is on its way: only the newest document shows, though
    // the one before would arrive first.
    server.releaseAnswers("/news.xml");
    server.setFile("/news.xml", feedNamed("Latest"), "application/rss+xml");
    server.setDelay("/news.xml", 1500);
    window->RefreshPage(true, false);
    ASSERT_TRUE(feedShown(window));
    // "After" in this place would mean that the answer to the superseded request had been written.
    EXPECT_EQ(window->sFormCaption, "Latest");
    EXPECT_TRUE(waitFor([&] { return pageText(window) == "vantrel: Item of Latest"; }))
        << pageText(window).toStdString();
    // One request for opening the window and one for each of the two refreshes: the second refresh
    // must ask the server again and not reuse the answer still on its way.
    EXPECT_EQ(server.requests().count("/news.xml"), 3);
}

TEST_F(FeedLoadingWebTest, AFeedThatCannotBeShownEndsInTheErrorPageWithItsReason)
{
    // Listening for a moment yields a port that was free, and closing it again leaves nobody there
    // to accept a connection. The port has to be read before close(), as a closed server reports
    // 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/news.xml").arg(closed.serverPort());
    closed.close();
    // The document is well formed and exceeds the limit of 10 MiB by its blanks alone, so its size
    // is the only ground for refusing it.
    server.setFile("/huge.xml", "<rss>" + QByteArray(20 * 1024 * 1024, ' ') + "</rss>",
                   "application/rss+xml");
    // Unclosed meta, p and br elements and an unquoted attribute are fine in HTML but not well
    // formed as XML, so this document arrives and then fails in the parser.
    server.setPage("/page.html", "<!DOCTYPE html><html><head><meta charset=utf-8><title>Page</title></head>"
                                 "<body><p>Not a feed<br></body></html>");
    const struct
    {
        const char* what;
        QString url;
        // Looked for anywhere in the page's text, so a fragment is enough where the full message
        // is not spelled out here.
        const char* reason;
    } cases[] = {
        {"not found", server.url("/missing.xml"), "The server answered 404 Not Found."},
        {"refused", refused, "refused"},
        {"20 MiB", server.url("/huge.xml"), "The document is larger than 10 MiB."},
        {"an HTML page", server.url("/page.html"), "Error: "},
    };
    forEachRow(cases, [&](const auto& c) {
        frmBrowser* window = openFeedWindow(c.url);
        ASSERT_TRUE(feedShown(window)) << c.what;
        // Only the heading is waited for; the text is then read once for the reason and the
        // source, and printed if the reason is not in it.
        EXPECT_TRUE(waitFor([&] { return pageText(window).contains(AppInit::UIText(1061)); })) << c.what;
        const QString text = pageText(window);
        EXPECT_TRUE(text.contains(c.reason)) << c.what << ": " << text.toStdString();
        EXPECT_TRUE(text.contains("Source: " + c.url)) << c.what;
        EXPECT_EQ(window->sFormCaption, AppInit::UIText(1061)) << c.what;
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor) << c.what;
    });

    // The window stays usable: it goes on to a page.
    frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
    // Cleared before the navigation, so that a value left over from the error page cannot pass for
    // the end of the new page's load.
    window->bPageDone = false;
    window->txtAdresstext->setEditText(server.url("/page.html"));
    window->NavigateToAddressText();
    EXPECT_TRUE(loaded(window, server.url("/page.html")));
    EXPECT_EQ(window->sFormCaption.toStdString(), "Page");
}

TEST_F(FeedLoadingWebTest, AFeedAsHomePageAndALocalFeedFileOpenRendered)
{
    server.setFile("/home.xml", feedNamed("Home"), "application/rss+xml");
    prefer->setHomeUrl(server.url("/home.xml"));
    // The home title carries the same <FEED /> mark that a layout stores for a feed window. The
    // caption is expected without it.
    prefer->setHomeTitle("<FEED />Home");
    server.setPage("/page.html", LocalPageServer::titledPage("Page"));
    frmBrowser* page = open(server.url("/page.html"));
    ASSERT_TRUE(loaded(page, server.url("/page.html")));
    // The feed must load in the window that showed the ordinary page, so the checks go on with the
    // same pointer.
    page->GoToHome();
    ASSERT_TRUE(feedShown(page));
    EXPECT_EQ(page->sFormCaption, "Home");
    EXPECT_EQ(page->txtAdresstext->currentText(), server.url("/home.xml"));
    EXPECT_TRUE(readAll(page->SessionFilePath())
                    .contains(QByteArray(QByteArray("URL=") + server.url("/home.xml").toLatin1())));

    // A plain file path goes through the same call as a web address, and the result is again the
    // program's own page.
    const QString path = AppInit::State().sTmpFolder + "/local.xml";
    writeFile(path, feedNamed("Local"));
    frmBrowser* local = openFeedWindow(path);
    ASSERT_TRUE(feedShown(local));
    EXPECT_EQ(local->sFormCaption, "Local");
    EXPECT_TRUE(waitFor([&] { return pageText(local) == "vantrel: Item of Local"; }))
        << pageText(local).toStdString();
}

// A feed window stored in a layout, a layout file or an archived one, loads its feed as a feed
// window opened from a menu does; saved again, it is still a feed under its title.
TEST_F(FeedLoadingWebTest, AFeedWindowOfALayoutLoadsItsFeedAndIsSavedAgainAsAFeed)
{
    server.setFile("/news.xml", feedNamed("News"), "application/rss+xml");
    const QString url = server.url("/news.xml");
    const BrowserRegistry& registry = form->Registry();
    ASSERT_TRUE(feedShown(openFeedWindow(url)));
    // Saves the open windows under the given name and returns the address and caption of the first
    // window in the file. The dialog's answer is laid ready before the command, which asks for it
    // while it runs. The checks inside use EXPECT, because ASSERT cannot be used in a function
    // that returns a value.
    const auto saveLayout = [&](const QString& name) {
        const QString path = QDir(home.path()).filePath(name);
        dialogs.answerSaveFile(path);
        form->MDICommandBars_Execute(MainCommand::SaveLayout);
        XmlDocument document;
        EXPECT_TRUE(document.load(path));
        const pugi::xml_node window = document.selectSingleNode("/vtxlayout/layout/window");
        return QStringList{XmlDocument::attribute(window, "url").trimmed(),
                           XmlDocument::attribute(window, "caption").trimmed()};
    };
    const QString first = QDir(home.path()).filePath("first.vtlt");
    // The stored caption is the feed's title behind the <FEED /> mark, the sign in the layout that
    // this window is a feed.
    ASSERT_EQ(saveLayout("first.vtlt"), QStringList({url, "<FEED />News"}));

    dialogs.answerOpenFile(first);
    // One window is open both before and after the layout loads, so the count alone proves
    // nothing. The QPointer becomes null when the old window is destroyed, which shows that the
    // remaining one is new.
    const QPointer<frmBrowser> fromMenu = registry.Browser.Item(1);
    form->MDICommandBars_Execute(MainCommand::LoadLayout);
    // The layout closes the windows open before it.
    ASSERT_TRUE(waitFor([&] {
        return !fromMenu && registry.Browser.Count() == 1 && !form->TimerWait.isActive();
    })) << "the feed window opened before the layout is "
        << (fromMenu ? "still open" : "closed") << "; " << registry.Browser.Count() << " windows open";
    QPointer<frmBrowser> fromFile = registry.Browser.Item(1);
    ASSERT_TRUE(feedShown(fromFile));
    EXPECT_EQ(fromFile->sFormCaption, "News");
    EXPECT_TRUE(waitFor([&] { return pageText(fromFile) == "vantrel: Item of News"; }))
        << pageText(fromFile).toStdString();
    // A feed window restored from a file must be stored just as the one opened by address was,
    // with the mark neither lost nor doubled.
    EXPECT_EQ(saveLayout("again.vtlt"), QStringList({url, "<FEED />News"}));

    LayoutItem archived(AppInit::State().sWltFolder);
    // The number returns in the name of the archive file loaded below, WL4.vtw, so the two have to
    // be changed together.
    archived.Sequenz = 4;
    FensterInfo stored;
    stored.URL = url;
    stored.Titel = "<FEED />News";
    archived.colFensterInfo << stored;
    // The result is an error text, and an empty one means that the windows were stored.
    ASSERT_EQ(archived.SaveAllFensterInfos(), QString());
    form->services().layouts().ArchivAnordnungLaden("WL4.vtw", "Feeds");
    // The layout closes the windows open before it.
    ASSERT_TRUE(
        waitFor([&] { return !fromFile && registry.Browser.Count() == 1 && !form->TimerWait.isActive(); }));
    frmBrowser* fromArchive = registry.Browser.Item(1);
    ASSERT_TRUE(feedShown(fromArchive));
    EXPECT_EQ(fromArchive->sFormCaption, "News");
    EXPECT_TRUE(waitFor([&] { return pageText(fromArchive) == "vantrel: Item of News"; }))
        << pageText(fromArchive).toStdString();
}

} // namespace
