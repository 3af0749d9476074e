#include "ui/browser/WindowSizing.h"
#include "AppFixture.h"
#include "RecordingBrowserHost.h"
#include "platform/ui/Twips.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"

#include <gtest/gtest.h>

TEST(WindowSizing, AFeedWindowHasItsFixedWidthAndAtLeastHalfTheMainHeight)
{
    EXPECT_EQ(WindowSizing::FeedWindowSize({900, 200}, 389, 800), QSize(389, 400));
    EXPECT_EQ(WindowSizing::FeedWindowSize({100, 500}, 389, 800), QSize(389, 500));
    EXPECT_EQ(WindowSizing::FeedWindowSize({100, 399}, 389, 799), QSize(389, 399));
}

class WindowSizingTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        main.resize(1000, 800);
        frame = new QWidget(&main);
        frame->resize(700, 200);
        window = new frmBrowser(&host, frame);
        // As inside the main window's workspace: a child widget, not a window of its own.
        window->setWindowFlags(Qt::Widget);
        main.show();
    }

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
    window->resize(320, 150);
    EXPECT_EQ(frame->size(), QSize(TwipsToPixels(WindowSizing::kFeedWidthTwips, window), 600));
}
