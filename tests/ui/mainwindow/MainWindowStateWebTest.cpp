#include "../WebMainWindowFixture.h"
#include "WaitFor.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QWindow>

class MainWindowStateWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/news", "<html><head><title>News</title><link rel='alternate' "
                                "type='application/rss+xml' title='Headlines' href='/feed.xml'></head>"
                                "<body>news</body></html>");
        server.setPage("/page", LocalPageServer::titledPage("Page", "<p>text</p>"));
        server.setFile("/feed.xml",
                       "<rss version='2.0'><channel><title>Headlines</title><item><title>One</title>"
                       "<description>Text</description></item></channel></rss>",
                       "application/rss+xml");
    }

    void TearDown() override
    {
        form.reset();
        settle();
    }

    // The window made last, once its feed page is written.
    frmBrowser* feedWindowShown()
    {
        frmBrowser* feed = form->Registry().Browser.Item(form->Registry().Browser.Count());
        EXPECT_TRUE(waitFor([&] { return feed->bIsXmlFeed && feed->sFormCaption == "Headlines"; }))
            << feed->sFormCaption.toStdString();
        settle();
        return feed;
    }

    void activate(frmBrowser* window) const
    {
        form->Workspace()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->Frame()));
    }
};

TEST_F(MainWindowStateWebTest, AMaximisedWindowStaysMaximisedWhenTheFirstPageShows)
{
    // The page's view makes the toolkit replace the main window's native window; the window
    // manager must still be told the window is maximised.
    form->setWindowState(Qt::WindowMaximized);
    const QString url = server.url("/page");
    frmBrowser* window = open(url);
    ASSERT_TRUE(loaded(window, url));
    settle();
    EXPECT_TRUE(form->isMaximized());
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_TRUE(form->windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
}

// The window's feed button, and the layout page's archived feed window (which opens its feed
// the same way), among maximised windows.
TEST_F(MainWindowStateWebTest, AFeedOpenedAmongMaximisedWindowsOpensMaximisedAndLeavesTheOthersSo)
{
    ASSERT_EQ(prefer->AllowResizeWin(), 0);
    frmBrowser* page = open(server.url("/page"));
    ASSERT_TRUE(loaded(page, server.url("/page")));
    form->SetActiveFormState(page, 2);
    frmBrowser* news = open(server.url("/news"));
    ASSERT_TRUE(loaded(news, server.url("/news")));
    ASSERT_EQ(news->WindowState(), 2);

    QAction* button = CommandBars::FindControlIn(news->CMDAnim, BrowserCommand::NewsFeeds);
    ASSERT_TRUE(button && button->isEnabled());
    CommandBars::FindControlIn(button->menu(), BrowserCommand::FirstFeed)->trigger();
    frmBrowser* fromButton = feedWindowShown();
    EXPECT_EQ(fromButton->sXmlFeedUrl, server.url("/feed.xml"));
    EXPECT_EQ(fromButton->WindowState(), 2);

    form->OpenXmlFeedBkm(server.url("/feed.xml"));
    frmBrowser* archived = feedWindowShown();
    EXPECT_EQ(archived->WindowState(), 2);
    EXPECT_EQ(archived->Frame()->size(), form->Workspace()->mdiArea()->viewport()->size());

    // Every window comes to the front as maximised as it was.
    for (frmBrowser* window : {page, news, fromButton, archived}) {
        activate(window);
        settle();
        EXPECT_EQ(window->WindowState(), 2) << window->sFormCaption.toStdString();
    }
}

// Windows a start reopens maximised before the main window shows (the last session), then
// made normal: with pages allowed to resize windows, a feed window beside them does that.
TEST_F(MainWindowStateWebTest, WindowsMadeMaximisedBeforeTheMainWindowShowedGoBackToAUsableSize)
{
    form.reset();
    form = std::make_unique<MDIForm1>(prefer.get(), preferExt.get(), wiring.services());
    form->SetSessionManager(&sessions);
    form->setWindowState(Qt::WindowNoState);
    form->resize(1000, 700);
    const QStringList addresses = {server.url("/page"), server.url("/news")};
    QList<frmBrowser*> pages;
    for (const QString& address : addresses) {
        pages << open(address);
        form->SetActiveFormState(pages.last(), 2);
    }
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), waitLimit()));
    for (int i = 0; i < pages.size(); ++i)
        ASSERT_TRUE(loaded(pages.at(i), addresses.at(i)));

    prefer->setAllowResizeWin(-1);
    form->OpenXmlFeedBkm(server.url("/feed.xml"));
    feedWindowShown();
    const QSize cascade = form->Workspace()->mdiArea()->viewport()->size() * 3 / 4;
    for (frmBrowser* window : pages) {
        EXPECT_EQ(window->WindowState(), 0) << window->sFormCaption.toStdString();
        EXPECT_EQ(window->Frame()->size(), cascade) << window->sFormCaption.toStdString();
    }
}
