/*
 * Follows the loading of a feed window from its first blank page to the shown feed, with a fake
 * loader that answers only when a test tells it to. Once the blank page has loaded, the window
 * writes an emptied page, starts a loader and animates its address icon. An answer, a failure or
 * an abort marks the document as done, and the next ticks end the animation. The pages written,
 * counted in order, show what the user got to see at each stage.
 */
#include "PageFeedsFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "WindowProbes.h"
#include "app/UiText.h"
#include "platform/web/FakeXmlLoader.h"

#include <QPointer>
#include <QToolBar>

using AppInit::UIText;

namespace {

const QString kFeedUrl = "http://127.0.0.1:8080/news.xml";

// The title appears twice, as the channel's title for the window caption and inside the item's
// title for the page text, so each can be checked separately.
QByteArray rssFeed(const QByteArray& title)
{
    return "<rss version='2.0'><channel><title>" + title + "</title><item><title>Item of " + title +
           "</title></item></channel></rss>";
}

class FeedLoadingTest : public PageFeedsFixture
{
protected:
    // A feed window whose blank page has loaded, so that its feed load has begun.
    frmBrowser* openFeedWindow(const QString& url = kFeedUrl)
    {
        // The new window is the last in the registry, which counts from 1. Nothing is loaded until
        // its blank page is reported finished, which the next step does by hand.
        form->OpenXmlFeedBkm(url);
        frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
        finishLoad(window, htmlPage("about:blank"));
        return window;
    }

    static FakeXmlLoader* lastLoader(const frmBrowser* window)
    {
        // The fake keeps weak pointers to the loaders it made. Null therefore means either that
        // none was made or that the latest has already been deleted, and tests use the second
        // meaning to see a document let go.
        const auto& made = fakeControl(window).xmlLoaders;
        return made.isEmpty() ? nullptr : made.last().data();
    }

    static const QList<FakeWebBrowserControl::WrittenPage>& written(const frmBrowser* window)
    {
        return fakeControl(window).writtenPages;
    }

    // Waits until the window's current document has completed and been let go.
    static bool documentDone(const frmBrowser* window)
    {
        return waitFor([&] { return window->bFeedDocDone; });
    }

    // Ticks the animation as its timer would until it stops (at most a few ticks).
    static void tickUntilStopped(frmBrowser* window)
    {
        // The limit makes an animation that never stops fail the caller's check instead of hanging
        // the test.
        for (int tick = 0; tick < 5 && window->timTimer2.isActive(); ++tick)
            window->timTimer2_Timer();
    }
};

TEST_F(FeedLoadingTest, AFeedWindowEmptiesItsPageAnimatesAndLoadsTheFeedThenShowsIt)
{
    frmBrowser* window = openFeedWindow();

    // The start: an empty page written at once, the hourglass, the animation from frame 200.
    FakeXmlLoader* loader = lastLoader(window);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->started, QStringList({kFeedUrl}));
    ASSERT_EQ(written(window).size(), 1);
    EXPECT_TRUE(written(window).first().html.contains("Content-Security-Policy"));
    // No table means that the page is only the emptied one, with no feed content in it.
    EXPECT_FALSE(written(window).first().html.contains("<table"));
    EXPECT_EQ(window->sFormCaption, UIText(1139));
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(form->bXmlFeedComplete);
    EXPECT_TRUE(window->timTimer2.isActive());
    EXPECT_EQ(window->AddressIcon(), 200);
    // A page has been written, yet the flag is still false: it stands for the final page, feed or
    // error, and not for the emptied one.
    EXPECT_FALSE(window->bFeedWritten);

    loader->answer(rssFeed("First"));
    ASSERT_TRUE(documentDone(window));
    // The emptied page and the feed page.
    ASSERT_EQ(written(window).size(), 2);
    EXPECT_TRUE(written(window).last().html.contains("Item of First"));
    EXPECT_EQ(window->sFormCaption, "First");
    EXPECT_TRUE(window->bIsXmlFeed);
    EXPECT_TRUE(window->bFeedWritten);
    EXPECT_TRUE(window->bRoundtripStepReady);
    EXPECT_TRUE(form->bXmlFeedComplete);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    // The document is let go once it has been shown.
    EXPECT_TRUE(waitFor([&] { return lastLoader(window) == nullptr; }));

    tickUntilStopped(window);
    EXPECT_FALSE(window->timTimer2.isActive());
    EXPECT_EQ(window->AddressIcon(), 0);
    // The flag is cleared as the animation ends, so documentDone has to be waited for before the
    // ticks, not after them.
    EXPECT_FALSE(window->bFeedDocDone);
}

// The document's links are read against where it came from; the window names the feed by the
// address it loaded.
TEST_F(FeedLoadingTest, AFeedThatCameFromElsewhereLinksItsItemsFromThere)
{
    const QString announced = "http://127.0.0.1:8080/feedredir";
    frmBrowser* window = openFeedWindow(announced);
    FakeXmlLoader* loader = lastLoader(window);
    ASSERT_NE(loader, nullptr);
    // The item's link is relative. Read against /feeds/rel.xml it gives /feeds/item1.html, while
    // against the announced /feedredir it would give /item1.html, which the page must not contain.
    loader->answerFrom("http://127.0.0.1:8080/feeds/rel.xml",
                       "<rss version='2.0'><channel><title>Moved</title><item><title>One</title>"
                       "<link>item1.html</link></item></channel></rss>");
    ASSERT_TRUE(documentDone(window));
    ASSERT_TRUE(holdsEntries(written(window), 1, "page written"));
    const QString page = written(window).last().html;
    EXPECT_TRUE(page.contains("href=\"http://127.0.0.1:8080/feeds/item1.html\"")) << page.toStdString();
    EXPECT_FALSE(page.contains("http://127.0.0.1:8080/item1.html"));
    EXPECT_EQ(window->sXmlFeedUrl, announced);
    EXPECT_EQ(window->txtAdresstext->currentText(), announced);
}

TEST_F(FeedLoadingTest, RefreshDuringALoadEmptiesThePageAndOnlyTheNewDocumentIsShown)
{
    frmBrowser* window = openFeedWindow();
    // Held weakly because the refresh may delete the first loader at once. If it has, the check on
    // its stop count below takes that as stopped.
    const QPointer<FakeXmlLoader> first = lastLoader(window);
    window->RefreshPage(true, false);
    const QPointer<FakeXmlLoader> second = lastLoader(window);
    ASSERT_FALSE(first == second) << "the refresh left the feed with the loader it had";
    EXPECT_EQ(written(window).size(), 2); // emptied again
    EXPECT_EQ(second->started, QStringList({kFeedUrl}));

    // The replaced document is aborted and let go: whatever it would still bring comes to nothing.
    EXPECT_GE(first ? first->stopped : 1, 1);
    settle();
    EXPECT_TRUE(first.isNull());
    second->answer(rssFeed("Second"));
    ASSERT_TRUE(documentDone(window));
    // Emptied at the start, emptied by the refresh, then the second feed. A fourth page would mean
    // that the first document was shown after all.
    ASSERT_EQ(written(window).size(), 3);
    EXPECT_EQ(window->sFormCaption, "Second");
}

TEST_F(FeedLoadingTest, AWindowClosedDuringTheLoadWritesNothingAndLeavesNoTimer)
{
    frmBrowser* window = openFeedWindow();
    const QPointer<FakeXmlLoader> loader = lastLoader(window);
    // The close may delete the window at once or later. The timer is read only while the window
    // still exists, and both cases must leave it stopped.
    const QPointer<frmBrowser> closing(window);
    window->CloseWithReason(frmBrowser::CloseCommand);
    EXPECT_FALSE(closing && closing->timTimer2.isActive());
    settle();
    EXPECT_TRUE(closing.isNull());
    EXPECT_TRUE(loader.isNull());
}

TEST_F(FeedLoadingTest, AnAbortedLoadShowsNothingAndTheAnimationEnds)
{
    struct Case
    {
        const char* what;
        std::function<void(frmBrowser*)> abort;
        // A window the user stopped says no longer that its page is opening.
        QString caption;
    };
    // Both ways end the load alike but differ in the caption: an abort through the feed service
    // leaves the opening text, while StopAll puts the feed's address there.
    const Case cases[] = {
        {"aborted", [this](frmBrowser* w) { wiring.services().feeds().AbortXMLFeedDoc(*w); }, UIText(1139)},
        {"stopped", [](frmBrowser* w) { w->StopAll(); }, kFeedUrl},
    };
    forEachRow(cases, [&](const Case& c) {
        frmBrowser* window = openFeedWindow();
        // Taken before the abort, since the loader may be gone afterwards and its deletion is what
        // the last check waits for.
        const QPointer<FakeXmlLoader> loader = lastLoader(window);
        c.abort(window);
        ASSERT_TRUE(documentDone(window)) << c.what;
        EXPECT_EQ(written(window).size(), 1) << c.what; // the emptied page only
        EXPECT_EQ(window->sFormCaption, c.caption) << c.what;
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor) << c.what;
        // The abort counts as done for the window but not as a completed feed for the main window.
        EXPECT_FALSE(form->bXmlFeedComplete) << c.what;
        tickUntilStopped(window);
        EXPECT_FALSE(window->timTimer2.isActive()) << c.what;
        EXPECT_TRUE(waitFor([&] { return loader.isNull(); })) << c.what;
    });
}

TEST_F(FeedLoadingTest, AFeedThatCannotBeLoadedShowsTheParseErrorPageWithItsReason)
{
    frmBrowser* window = openFeedWindow();
    lastLoader(window)->fail("The server answered 404 Not Found.");
    ASSERT_TRUE(documentDone(window));
    ASSERT_EQ(written(window).size(), 2);
    const QString page = written(window).last().html;
    EXPECT_TRUE(page.contains(UIText(1061)));
    EXPECT_TRUE(page.contains("The server answered 404 Not Found."));
    EXPECT_TRUE(page.contains(kFeedUrl));
    EXPECT_EQ(window->sFormCaption, UIText(1061));
    // The error page is a final page, so bFeedWritten is set, but the window does not count as
    // showing a feed.
    EXPECT_FALSE(window->bIsXmlFeed);
    EXPECT_TRUE(window->bFeedWritten);
    // Not a feed page, but its document is done: the animation ends.
    tickUntilStopped(window);
    EXPECT_FALSE(window->timTimer2.isActive());
}

TEST_F(FeedLoadingTest, HomeWithAFeedAsHomePageLoadsThatFeedUnderItsOwnAddress)
{
    const QString home = "http://127.0.0.1:8080/home.xml";
    prefer->setHomeUrl(home);
    prefer->setHomeTitle("<FEED />Home feed");
    frmBrowser* window = openFeedWindow();
    // The first feed is shown in full before going home, so the window holds another address and
    // title that the home feed has to replace.
    lastLoader(window)->answer(rssFeed("Other"));
    ASSERT_TRUE(documentDone(window));

    window->GoToHome();
    EXPECT_EQ(window->sXmlFeedUrl, home);
    // A new loader was made for the home address, and that is the only address it was asked to
    // load.
    EXPECT_EQ(lastLoader(window)->started, QStringList({home}));
    lastLoader(window)->answer(rssFeed("Home"));
    ASSERT_TRUE(documentDone(window));
    EXPECT_EQ(window->sFormCaption, "Home");
    EXPECT_EQ(window->txtAdresstext->currentText(), home);
}

} // namespace
