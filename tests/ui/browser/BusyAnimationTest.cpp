/*
 * Steps the busy animation of a browser window by hand: the tests call the timer's handler
 * themselves, so none has to wait for a timeout. InitTimer2 starts the animation, the load flags
 * and the fake control's busy state decide whether a tick ends it, and the recording host's active
 * flag decides whether frames move. Results are read from the window's address icon, from the
 * timer's state and from what the host and the services recorded.
 */
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include <QToolBar>

namespace {

class BusyAnimationTest : public BrowserWindowFixture
{
protected:
    void SetUp() override
    {
        BrowserWindowFixture::SetUp();
        host.active = true;
    }

    // Starts the animation as a feed load does and forgets what the start reported.
    void startAnimation()
    {
        window->InitTimer2();
        // Cleared so that the log a test reads begins with its first tick.
        host.log.clear();
        recorder.calls.clear();
    }
};

TEST_F(BusyAnimationTest, TheActiveWindowCyclesTheFourFramesOnItsAddressBoxAndTheHiddenBarsButton)
{
    for (const bool addressBarShown : {true, false}) {
        window->CMDAdressbar->setVisible(addressBarShown);
        startAnimation();
        EXPECT_TRUE(window->timTimer2.isActive());
        EXPECT_EQ(window->timTimer2.interval(), 150);
        QList<int> frames;
        for (int tick = 0; tick < 5; ++tick) {
            window->timTimer2_Timer();
            frames << window->AddressIcon();
        }
        // The second pass begins at 201 again although the first one ended there, so a start goes
        // back to frame 200.
        EXPECT_EQ(frames, QList<int>({201, 202, 203, 200, 201})) << addressBarShown;
        // The main window's button shows the load exactly when the window's own address bar
        // does not.
        const QString button = addressBarShown ? "anim hidden" : "anim shown";
        // The first two entries belong to the first tick; the later ticks add their own behind
        // them.
        EXPECT_EQ(host.log.mid(0, 2), QStringList({button, "anim icon 201"})) << addressBarShown;
        EXPECT_TRUE(window->timTimer2.isActive());
        window->timTimer2.stop();
    }
}

TEST_F(BusyAnimationTest, AnInactiveWindowsAnimationStandsStill)
{
    startAnimation();
    // Three moving ticks from 200 would end on 203, so an unchanged 200 shows that no frame was
    // drawn.
    window->SetAddressIcon(200);
    host.active = false;
    for (int tick = 0; tick < 3; ++tick)
        window->timTimer2_Timer();
    EXPECT_EQ(window->AddressIcon(), 200);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(window->timTimer2.isActive());
}

TEST_F(BusyAnimationTest, TheTickThatFindsTheLoadOverAndTheControlIdleEndsTheAnimation)
{
    struct Case
    {
        const char* what;
        bool isXmlFeed;
        bool feedWritten;
        bool docDone;
        bool busy;
        bool ends;
    };
    // A written page ends the animation only in a feed window, a finished document in other
    // windows too, but not while the control is busy.
    const Case cases[] = {
        {"still loading", false, false, false, false, false},
        {"a feed page written", true, true, false, false, true},
        {"a page written that is no feed (its document not yet released)", false, true, false, false, false},
        {"the document done", false, false, true, false, true},
        {"the document done while the control is busy", false, false, true, true, false},
        {"a feed window still showing an earlier feed", true, false, false, false, false},
    };
    for (const bool active : {true, false}) {
        for (const Case& c : cases) {
            // The cases share one window, so each restarts the timer that the case before may have
            // stopped and sets all four conditions anew.
            startAnimation();
            host.active = active;
            window->bIsXmlFeed = c.isXmlFeed;
            window->bFeedWritten = c.feedWritten;
            window->bFeedDocDone = c.docDone;
            control().busy = c.busy;
            window->timTimer2_Timer();
            EXPECT_EQ(!window->timTimer2.isActive(), c.ends) << c.what << " active " << active;
            if (!c.ends)
                continue;
            EXPECT_EQ(window->AddressIcon(), 0) << c.what;
            // A flag left set would end the next animation at its first idle tick.
            EXPECT_FALSE(window->bFeedDocDone) << c.what;
            const QStringList mainWindowReset{"pane hidden", "anim hidden", "anim icon 200"};
            // The reset must come last in the log of an active window and must be missing for an
            // inactive one, hence the comparison with active.
            EXPECT_EQ(host.log.mid(host.log.size() - 3) == mainWindowReset, active) << c.what;
        }
    }
}

TEST_F(BusyAnimationTest, StartingTakesTheSmallIconOffOnlyWhenTheAnimationWasNotRunning)
{
    window->InitTimer2();
    EXPECT_EQ(recorder.callsStartingWith("SetWindowIcon"), QStringList({"SetWindowIcon  "}));
    recorder.calls.clear();
    window->timTimer2_Timer();
    window->InitTimer2();
    EXPECT_TRUE(recorder.callsStartingWith("SetWindowIcon").isEmpty());
    // Back to the first frame: the next tick shows the second.
    host.active = true;
    // The tick before the second start had moved on to 201; without the return to the first frame
    // this one would show 202.
    window->timTimer2_Timer();
    EXPECT_EQ(window->AddressIcon(), 201);
}

} // namespace
