/*
 * Checks how a browser window takes its size from a page, a feed or a media page's status. The
 * first tests call WindowSizing's static calculations with plain values and need no window. The
 * fixture's tests put a real frmBrowser with a fake control into a frame inside a main widget, and
 * read the outcome from the frame, because that is the widget the sizing changes.
 * ResizeHtmlDocument depends on the window's snapshot and on whether the view fills its room, so
 * both are arranged before a call. Media refits show up as calls in the recorder.
 */
#include "ui/browser/WindowSizing.h"
#include "../FakeControl.h"
#include "../RecordingServices.h"
#include "AppFixture.h"
#include "RecordingBrowserHost.h"
#include "media/MediaPageBridge.h"
#include "platform/ui/Twips.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

PageSnapshot pageOf(QSize root, QSize body, bool bodyInRoot = true)
{
    PageSnapshot page;
    page.valid = true;
    page.contentType = "text/html";
    page.rootOffsetWidth = root.width();
    page.rootOffsetHeight = root.height();
    page.bodyOffsetWidth = body.width();
    page.bodyOffsetHeight = body.height();
    page.bodyInRoot = bodyInRoot;
    return page;
}

} // namespace

// Width and height are judged separately: a root at least as large as the body gives its own
// measure, a smaller one gives 0. With a root of 700x600 and a body of 780x580 the width is 0 and
// the height 600. A body outside the root, or an empty snapshot, gives 0 for both.
TEST(WindowSizing, ThePagesSizeComesFromTheRootWhereverTheRootHoldsTheBody)
{
    const struct
    {
        PageSnapshot page;
        QSize size;
    } cases[] = {
        {pageOf({800, 600}, {780, 580}), {800, 600}},    {pageOf({800, 600}, {800, 600}), {800, 600}},
        {pageOf({700, 600}, {780, 580}), {0, 600}},      {pageOf({800, 500}, {780, 580}), {800, 0}},
        {pageOf({800, 600}, {780, 580}, false), {0, 0}}, {PageSnapshot{}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowSizing::GetNewSize(c.page), c.size)
            << c.page.rootOffsetWidth << "x" << c.page.rootOffsetHeight << " " << c.page.bodyInRoot;
}

TEST(WindowSizing, SizesDifferInAnyOfTheFourMeasures)
{
    const WindowSizing::DocSize base{780, 580, 640, 480};
    EXPECT_FALSE(WindowSizing::SizesDiffer(base, base));
    // Each entry is one pixel off in a single measure, so a comparison that left out a measure
    // would fail on its entry.
    for (const WindowSizing::DocSize& other :
         {WindowSizing::DocSize{781, 580, 640, 480}, WindowSizing::DocSize{780, 579, 640, 480},
          WindowSizing::DocSize{780, 580, 641, 480}, WindowSizing::DocSize{780, 580, 640, 479}})
        EXPECT_TRUE(WindowSizing::SizesDiffer(base, other));
}

TEST(WindowSizing, OnlyTheMediaPagesResizeStatesAskForARefit)
{
    for (const char* status : {"Resized", "ResizeReady", "OpenResizeReady", "TransResizeReady"})
        EXPECT_TRUE(WindowSizing::AsksForRefit(status)) << status;
    // The match is exact and case-sensitive: "F5ResizeReady" ends like an accepted status and
    // still must not count.
    for (const char* status : {"", "F5ResizeReady", "resizeready", "Ready"})
        EXPECT_FALSE(WindowSizing::AsksForRefit(status)) << status;
}

TEST(WindowSizing, AFeedWindowHasItsFixedWidthAndAtLeastHalfTheMainHeight)
{
    EXPECT_EQ(WindowSizing::FeedWindowSize({900, 200}, 389, 800), QSize(389, 400));
    EXPECT_EQ(WindowSizing::FeedWindowSize({100, 500}, 389, 800), QSize(389, 500));
    // Half of 799 is rounded down, so a height of 399 is already enough and stays.
    EXPECT_EQ(WindowSizing::FeedWindowSize({100, 399}, 389, 799), QSize(389, 399));
}

// The main widget owns the frame, and the frame owns the window. The main widget is declared after
// the wiring, the recorder and the host, so it is destroyed before them and the window never
// outlives what it was built with.
class WindowSizingTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The factory is static and has to be set before the window is constructed, or the window
        // would not get the fake control that the tests cast to.
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        main.resize(1000, 800);
        frame = new QWidget(&main);
        frame->resize(700, 200);
        recorder.install(wiring.services());
        window = new frmBrowser(&host, wiring.services(), frame);
        // As inside the main window's workspace: a child widget, not a window of its own.
        window->setWindowFlags(Qt::Widget);
        window->resize(600, 180);
        // Qt delivers a resize event at once only to a visible widget; while hidden, the window
        // would not react within the test's resize call.
        main.show();
        window->show();
    }

    // A page view that lost its fit to the window, as after the bars changed.
    void unfitView() { window->brwWebBrowser->resize(window->brwWebBrowser->size() - QSize(30, 20)); }

    ProgramWiring wiring;
    RecordingServices recorder;
    RecordingBrowserHost host;
    QWidget main;
    QWidget* frame = nullptr;
    frmBrowser* window = nullptr;
};

TEST_F(WindowSizingTest, AFeedWindowSnapsBackOnEveryResizeAnOrdinaryWindowDoesNot)
{
    window->resize(300, 150);
    EXPECT_EQ(frame->size(), QSize(700, 200));

    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->resize(310, 150);
    EXPECT_EQ(frame->size(), QSize(TwipsToPixels(WindowSizing::kFeedWidthTwips, window), 400));
    frame->resize(900, 600);
    // Each resize uses a new width, because Qt sends no event for an unchanged size. The frame's
    // 600 exceeds half of the main widget's 800, so the height stays and only the width snaps
    // back.
    window->resize(320, 150);
    EXPECT_EQ(frame->size(), QSize(TwipsToPixels(WindowSizing::kFeedWidthTwips, window), 600));
}

TEST_F(WindowSizingTest, AWindowWhoseViewDidNotFillItsRoomTakesThePagesSizeWithinTheClientArea)
{
    window->Snapshot = pageOf({400, 300}, {380, 280});
    unfitView();
    WindowSizing(*window, host, *window->brwWebBrowser).ResizeHtmlDocument();
    EXPECT_EQ(frame->size(), QSize(400, 300));

    // Fitted already: the window keeps its size.
    frame->resize(700, 200);
    WindowSizing(*window, host, *window->brwWebBrowser).ResizeHtmlDocument();
    EXPECT_EQ(frame->size(), QSize(700, 200));

    // A root narrower than its body keeps the window's width; the client area caps the rest.
    host.clientArea = QSize(900, 250);
    window->Snapshot = pageOf({300, 600}, {380, 280});
    unfitView();
    WindowSizing(*window, host, *window->brwWebBrowser).ResizeHtmlDocument();
    EXPECT_EQ(frame->size(), QSize(700, 250));
}

TEST_F(WindowSizingTest, AMaximisedWindowOrAPageWithoutARootIsNeverFitted)
{
    window->Snapshot = pageOf({400, 300}, {380, 280}, false);
    unfitView();
    WindowSizing(*window, host, *window->brwWebBrowser).ResizeHtmlDocument();
    EXPECT_EQ(frame->size(), QSize(700, 200));

    // The snapshot is usable again, so only the maximised state can now prevent the fit.
    window->Snapshot = pageOf({400, 300}, {380, 280});
    frame->setWindowState(Qt::WindowMaximized);
    unfitView();
    WindowSizing(*window, host, *window->brwWebBrowser).ResizeHtmlDocument();
    EXPECT_EQ(frame->size(), QSize(700, 200));
}

TEST_F(WindowSizingTest, AMediaPageIsRefittedOnResizeOnlyWhileItsStatusAsksForIt)
{
    auto* bridge = new MediaPageBridge(window);
    bridge->setObjectName(MediaPageBridge::ChannelName());
    // The recorder is cleared after the status is pushed, so only calls caused by the resize
    // count. Growing by 10 pixels makes each call a real change of size.
    const auto refitsAfterResize = [&](const QString& status) {
        bridge->pushState({{"status", status}});
        recorder.calls.clear();
        window->resize(window->size() + QSize(10, 10));
        return recorder.callsStartingWith("ResizeMediaWindow").size();
    };
    fakeControl(window).locationUrl = QUrl::fromLocalFile(window->MediaPageFile()).toString();
    for (const char* status : {"Resized", "ResizeReady", "OpenResizeReady", "TransResizeReady"})
        EXPECT_EQ(refitsAfterResize(status), 1) << status;
    for (const char* status : {"", "F5ResizeReady"})
        EXPECT_EQ(refitsAfterResize(status), 0) << status;
    // Another page in the window: its old page's state asks for nothing.
    fakeControl(window).locationUrl = "http://127.0.0.1/page";
    EXPECT_EQ(refitsAfterResize("ResizeReady"), 0);
}
