/*
 * Checks how the feeds named in a page's head reach the window's feed list, the two popups, the
 * toolbar button and finally a feed window. Each test ends a load with a hand-made PageSnapshot
 * through openPage or finishLoad, then reads what the window and the main form made of it. The
 * main form has one popup shared by all windows, while each browser window has its own, so the
 * tests follow which window last filled the shared one.
 */
#include "PageFeedsFixture.h"
#include "TableRows.h"
#include "WindowProbes.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/PopupMenuState.h"
#include "ui/services/Services.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

using namespace WindowProbes;

namespace {

const QString kFeedsPage = "http://127.0.0.1:8080/news/index.html";

class PageFeedsTest : public PageFeedsFixture
{
protected:
    QMenu* mainPopup() const { return form->MDICommandBars()->popup(MainCommand::NewsFeedsMenu); }
    static QMenu* windowPopup(const frmBrowser* window)
    {
        // The popup hangs on the same control that feedsButton returns, so the button's state and
        // the popup's entries can be compared, and they may differ.
        return CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds)->menu();
    }
    static QAction* feedsButton(const frmBrowser* window)
    {
        return CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds);
    }

    frmBrowser* openThreeFeeds()
    {
        // The three hrefs cover a relative, a root-relative and an absolute address. The icon
        // between them must neither be taken for a feed nor leave a gap in the numbering, and the
        // title with an ampersand tests the menu text.
        return openPage(htmlPage(kFeedsPage, {feed("one.xml", "One"), icon("/i.ico"), feed("/two.xml", "A&B"),
                                              feed("http://other.example/three.xml", "Three")}));
    }

    Feeds& feeds() { return wiring.services().feeds(); }
};

TEST_F(PageFeedsTest, APageWithThreeFeedsFillsBothPopupsAndEnablesTheButton)
{
    frmBrowser* window = openThreeFeeds();
    // Entries are numbered on from a first id that differs between the two popups. The ampersand
    // is doubled because Qt takes a single one in a menu text as the mark of a shortcut letter.
    EXPECT_EQ(feedEntries(mainPopup()), QStringList({"1262 One", "1263 A&&B", "1264 Three"}));
    EXPECT_EQ(feedEntries(windowPopup(window)), QStringList({"4001 One", "4002 A&&B", "4003 Three"}));
    EXPECT_TRUE(feedsButton(window)->isEnabled());
    // Feeds start at index 1 of the list; entry 0 is none of them. one.xml resolves against the
    // folder /news/, /two.xml against the host.
    EXPECT_EQ(window->FeedList().value(1).second, "http://127.0.0.1:8080/news/one.xml");
    EXPECT_EQ(window->FeedList().value(2).second, "http://127.0.0.1:8080/two.xml");
    EXPECT_EQ(window->FeedList().value(3).second, "http://other.example/three.xml");

    // The View menu offers them while the page is not loading.
    form->PopupMenus().mn_Ansicht_Click();
    EXPECT_TRUE(find(MainCommand::NewsFeedsMenu)->isVisible());
    EXPECT_EQ(feeds().GetFeedCount(window), 3);
    // Only the busy flag changes, the page's list does not, yet the count drops to 0. The View
    // menu is opened again because that is when the entry's visibility is worked out.
    fakeControl(window).busy = true;
    EXPECT_EQ(feeds().GetFeedCount(window), 0);
    form->PopupMenus().mn_Ansicht_Click();
    EXPECT_FALSE(find(MainCommand::NewsFeedsMenu)->isVisible());
}

TEST_F(PageFeedsTest, ChoosingTheSecondEntryOfEitherPopupOpensThatFeedInAFeedWindow)
{
    frmBrowser* window = openThreeFeeds();
    // The new window is taken to be the last in the registry, and the check against the offering
    // window catches a feed that opened in place.
    const auto choose = [&](QMenu* popup, int id) {
        CommandBars::FindControlIn(popup, id)->trigger();
        frmBrowser* opened = form->Registry().Browser.Item(form->Registry().Browser.Count());
        EXPECT_NE(opened, window);
        return opened;
    };

    frmBrowser* fromMain = choose(mainPopup(), MainCommand::FirstFeed + 1);
    EXPECT_EQ(fromMain->sXmlFeedUrl, "http://127.0.0.1:8080/two.xml");
    EXPECT_EQ(navigatedTo(fromMain), "about:blank");
    EXPECT_FALSE(shown(fromMain, fromMain->CMDToolbar));

    activate(*form, window);
    // Set to something first, so that the empty value expected below shows it was cleared and not
    // merely never set.
    window->sXmlFeedUrl = "http://127.0.0.1:8080/earlier.xml";
    frmBrowser* fromWindow = choose(windowPopup(window), BrowserCommand::FirstFeed + 1);
    EXPECT_EQ(fromWindow->sXmlFeedUrl, "http://127.0.0.1:8080/two.xml");
    // The window that offered the feed leaves its own feed state.
    EXPECT_EQ(window->sXmlFeedUrl, "");
    // The offering window and one new window for each of the two choices.
    EXPECT_EQ(form->Registry().Browser.Count(), 3);
}

TEST_F(PageFeedsTest, TheMainPopupFollowsTheLastLoadUntilTheViewMenuOpensForTheActiveWindow)
{
    frmBrowser* background = open("http://127.0.0.1:8080/b.html");
    frmBrowser* active = openThreeFeeds();
    ASSERT_EQ(form->Registry().Active(), active);
    // The window behind finishes last and takes over the shared popup although another is active;
    // the active window's own popup keeps its three entries.
    finishLoad(background, htmlPage("http://127.0.0.1:8080/b.html", {feed("b.xml", "Bee")}));
    EXPECT_EQ(feedEntries(mainPopup()), QStringList({"1262 Bee"}));
    EXPECT_EQ(feedEntries(windowPopup(background)), QStringList({"4001 Bee"}));
    EXPECT_EQ(feedEntries(windowPopup(active)).size(), 3);

    // Opening the View menu refills the shared popup from the active window, so a user does not
    // choose from another page's feeds.
    form->PopupMenus().mn_Ansicht_Click();
    EXPECT_EQ(feedEntries(mainPopup()), QStringList({"1262 One", "1263 A&&B", "1264 Three"}));
}

TEST_F(PageFeedsTest, APageWithoutFeedsDisablesTheButtonAndLeavesThePopups)
{
    frmBrowser* window = openThreeFeeds();
    finishLoad(window, htmlPage("http://127.0.0.1:8080/plain.html", {icon("/i.ico")}));
    EXPECT_FALSE(feedsButton(window)->isEnabled());
    EXPECT_EQ(feeds().GetFeedCount(window), 0);
    // The old entries stay in both popups; the disabled button and the count of 0 are what show
    // that the page has none.
    EXPECT_EQ(feedEntries(mainPopup()).size(), 3);
    EXPECT_EQ(feedEntries(windowPopup(window)).size(), 3);

    // Bars shown again follow the page's list.
    window->SetToolVisible(false);
    // Enabled by hand against the page's state, so that finding it disabled again proves that
    // showing the bars sets it anew.
    feedsButton(window)->setEnabled(true);
    window->SetToolVisible(true);
    EXPECT_FALSE(feedsButton(window)->isEnabled());
}

// A document that is no HTML page announces no feeds: the previous page's are not offered for it.
TEST_F(PageFeedsTest, OnlyAnHtmlPageCountsItsFeeds)
{
    // Still a valid snapshot, differing from an HTML page in its content type alone.
    PageSnapshot picture = htmlPage("http://127.0.0.1:8080/p.png");
    picture.contentType = "image/png";
    PageSnapshot errorPage; // the engine's own page for an address it could not reach: no snapshot
    errorPage.url = "http://127.0.0.1:9/gone.html";
    forEachRow({picture, errorPage}, [&](const PageSnapshot& page) {
        // Each row starts from a window that does offer feeds, so the empty result must come from
        // the second load.
        frmBrowser* window = openThreeFeeds();
        ASSERT_TRUE(feedsButton(window)->isEnabled());
        finishLoad(window, page);
        EXPECT_EQ(feeds().GetFeedCount(window), 0) << page.url.toStdString();
        // Entry 0 remains when there are no feeds, so an empty list has size 1.
        EXPECT_EQ(window->FeedList().size(), 1) << page.url.toStdString();
        EXPECT_FALSE(feedsButton(window)->isEnabled()) << page.url.toStdString();
    });
    EXPECT_EQ(feeds().GetFeedCount(nullptr), 0);
}

} // namespace
