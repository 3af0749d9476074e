#include "../WebMainWindowFixture.h"
#include "WindowProbes.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolBar>

using namespace WindowProbes;

namespace {

QByteArray pageWithHead(const QByteArray& head)
{
    return "<html><head><title>Page</title>" + head + "</head><body>Page</body></html>";
}

class FeedsAndIconsWebTest : public WebMainWindowFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        settle();
    }

    // The icon files that downloads left in TMP.
    static QStringList iconFilesLeft()
    {
        return QDir(AppInit::State().sTmpFolder).entryList({"favicon-*"}, QDir::Files);
    }
};

TEST_F(FeedsAndIconsWebTest, ThreeFeedsFillBothPopupsAndTheSecondOpensInAFeedWindow)
{
    server.setPage(
        "/news/index.html",
        pageWithHead("<link rel='alternate' type='application/rss+xml' title='First' href='one.xml'>"
                     "<link rel='alternate' type=' Application/RSS+XML ' title='A&amp;B' href='/two.xml'>"
                     "<link rel='alternate' type='application/atom+xml' title='Atom' href='a.xml'>"
                     "<link rel='alternate' type='text/xml' title='Third' href='./three.xml'>"));
    const QString address = server.url("/news/index.html");
    frmBrowser* window = open(address);
    ASSERT_TRUE(loaded(window, address));

    QAction* button = CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds);
    EXPECT_TRUE(button->isEnabled());
    QMenu* mainPopup = form->MDICommandBars()->popup(MainCommand::NewsFeedsMenu);
    EXPECT_EQ(feedEntries(mainPopup), QStringList({"1262 First", "1263 A&&B", "1264 Third"}));
    EXPECT_EQ(feedEntries(button->menu()), QStringList({"4001 First", "4002 A&&B", "4003 Third"}));

    const BrowserRegistry& registry = form->Registry();
    CommandBars::FindControlIn(mainPopup, MainCommand::FirstFeed + 1)->trigger();
    ASSERT_EQ(registry.Browser.Count(), 2);
    EXPECT_EQ(registry.Browser.Item(2)->sXmlFeedUrl, server.url("/two.xml"));

    activate(*form, window);
    CommandBars::FindControlIn(button->menu(), BrowserCommand::FirstFeed + 1)->trigger();
    ASSERT_EQ(registry.Browser.Count(), 3);
    EXPECT_EQ(registry.Browser.Item(3)->sXmlFeedUrl, server.url("/two.xml"));
}

// A BASE element moves what the engine resolves the page's links against, so the feed the menu
// opens and the icon the window fetches too.
TEST_F(FeedsAndIconsWebTest, AFeedAndAnIconLinkGoUnderThePagesBase)
{
    server.setPage("/a/p.html", pageWithHead("<base href='/feeds/'>"
                                             "<link rel='alternate' type='application/rss+xml' title='News' "
                                             "href='rss.xml'><link rel='icon' href='i.png'>"));
    server.setFile("/feeds/i.png", pictureBytes(Qt::blue), "image/png");
    frmBrowser* window = open(server.url("/a/p.html"));
    ASSERT_TRUE(loaded(window, server.url("/a/p.html")));
    ASSERT_TRUE(waitFor([&] { return hasOwnIcon(window); }));
    EXPECT_EQ(tabColour(*form, window), QColor(Qt::blue));

    QMenu* popup = CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds)->menu();
    EXPECT_EQ(feedEntries(popup), QStringList({"4001 News"}));
    CommandBars::FindControlIn(popup, BrowserCommand::FirstFeed)->trigger();
    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_EQ(form->Registry().Browser.Item(2)->sXmlFeedUrl, server.url("/feeds/rss.xml"));
    EXPECT_TRUE(waitFor([&] { return server.requests().contains("/feeds/rss.xml"); }));
    EXPECT_EQ(server.requests().filter(QRegularExpression("^/a/(rss.xml|i.png)")), QStringList());
}

TEST_F(FeedsAndIconsWebTest, AnIconLinkThatIsNotFoundFallsBackToTheSiteIcon)
{
    server.setPage("/page", pageWithHead("<link rel='shortcut icon' href='/missing.ico'>"));
    server.setFile("/favicon.ico", pictureBytes(Qt::red), "image/x-icon");
    frmBrowser* window = open(server.url("/page"));
    ASSERT_TRUE(waitFor([&] { return hasOwnIcon(window); }));
    EXPECT_EQ(tabColour(*form, window), QColor(Qt::red));
    EXPECT_EQ(server.requests().filter(".ico"), QStringList({"/missing.ico", "/favicon.ico"}));
    EXPECT_TRUE(iconFilesLeft().isEmpty());
}

TEST_F(FeedsAndIconsWebTest, APageWhoseSiteIconFailsShowsNoneAndAsksOnce)
{
    server.setPage("/page", pageWithHead(QByteArray()));
    frmBrowser* window = open(server.url("/page"));
    ASSERT_TRUE(loaded(window, server.url("/page")));
    ASSERT_TRUE(waitFor([&] { return server.requests().contains("/favicon.ico"); }));
    // A second page load would ask again; none comes, and no retry either.
    server.setPage("/other", pageWithHead(QByteArray()));
    frmBrowser* other = open(server.url("/other"));
    ASSERT_TRUE(loaded(other, server.url("/other")));
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/favicon.ico") == 2; }));
    settle();
    EXPECT_EQ(server.requests().count("/favicon.ico"), 2);
    EXPECT_FALSE(hasOwnIcon(window));
    EXPECT_TRUE(iconFilesLeft().isEmpty());
}

TEST_F(FeedsAndIconsWebTest, TwoWindowsLoadingAtOnceShowTheirOwnIcons)
{
    server.setPage("/red", pageWithHead("<link rel='icon' href='/red.ico'>"));
    server.setPage("/blue", pageWithHead("<link rel='icon' href='/blue.ico'>"));
    server.setFile("/red.ico", pictureBytes(Qt::red), "image/x-icon");
    server.setFile("/blue.ico", pictureBytes(Qt::blue), "image/x-icon");
    frmBrowser* red = open(server.url("/red"));
    frmBrowser* blue = open(server.url("/blue"));
    ASSERT_TRUE(waitFor([&] { return hasOwnIcon(red) && hasOwnIcon(blue); }));
    EXPECT_EQ(tabColour(*form, red), QColor(Qt::red));
    EXPECT_EQ(tabColour(*form, blue), QColor(Qt::blue));
    EXPECT_TRUE(iconFilesLeft().isEmpty());
}

class FeedsAndIconsWithoutTabIconsWebTest : public FeedsAndIconsWebTest
{
protected:
    void AdjustSettings() override { preferExt->setTabIconVisible(0); }
};

TEST_F(FeedsAndIconsWithoutTabIconsWebTest, NothingIsAsked)
{
    server.setPage("/page", pageWithHead("<link rel='icon' href='/own.ico'>"));
    server.setFile("/own.ico", pictureBytes(Qt::red), "image/x-icon");
    frmBrowser* window = open(server.url("/page"));
    ASSERT_TRUE(loaded(window, server.url("/page")));
    settle();
    EXPECT_TRUE(server.requests().filter(".ico").isEmpty());
    EXPECT_FALSE(hasOwnIcon(window));
}

} // namespace
