/*
 * Tests how a browser window answers a page that asks for a new window, a new size or its own
 * closing, with no web engine involved. A fake control raises the page's requests, the window
 * under test handles them, and a recording host supplies the policy and keeps what it was told.
 * Each test sets the host's switches first, raises a request, then reads the returned cancel flag,
 * the host's records or the window's state. The refuse flag is static, so it is shared by all
 * windows and outlives a test.
 */
#include "ui/browser/PageWindowRequests.h"
#include "../FakeControl.h"
#include "AppFixture.h"
#include "RecordingBrowserHost.h"
#include "TableRows.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <memory>
#include <vector>

namespace {

// The main window's side of page-opened windows: its policy flags, the windows it makes (none
// at the limit) and where it placed each one.
class PopupHost : public RecordingBrowserHost
{
public:
    bool PagesMayOpenWindows() const override { return mayOpen; }
    bool PageWindowsBehind() const override { return behind; }
    bool PagesMayResizeWindows() const override { return mayResize; }
    frmBrowser* CreatePageOpenedWindow() override
    {
        // Null is how the host reports its limit; the request must then end cancelled, with no
        // control granted.
        if (atLimit)
            return nullptr;
        // The host owns the new window and hands out a plain pointer, which stays valid until the
        // host is destroyed.
        made.push_back(std::make_unique<frmBrowser>(this, wiring.services()));
        return made.back().get();
    }
    void PageWindowOpened(frmBrowser* opener, frmBrowser* window, bool placedBehind) override
    {
        // "self" would show that the opener was passed as its own new window; the tests expect
        // "new".
        placed
            << QString("%1 %2").arg(placedBehind ? "behind" : "front").arg(opener == window ? "self" : "new");
    }

    bool mayOpen = true;
    bool behind = false;
    bool mayResize = true;
    bool atLimit = false;
    QStringList placed;
    ProgramWiring wiring;
    // Declared after wiring so that these windows are destroyed before the services they were
    // given.
    std::vector<std::unique_ptr<frmBrowser>> made;
};

} // namespace

class PageWindowRequestsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Set before the window is constructed, so that it and the windows the host makes later
        // get fake controls.
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        // A flag left set by an earlier test would refuse this test's first request.
        frmBrowser::bRefuseNextPopup = false;
        window = std::make_unique<frmBrowser>(&host, host.wiring.services());
        window->resize(600, 400);
        window->show();
    }

    FakeWebBrowserControl& control() const { return fakeControl(window.get()); }

    // Declared before window, which holds a pointer to it and so must be destroyed first.
    PopupHost host;
    std::unique_ptr<frmBrowser> window;
};

TEST_F(PageWindowRequestsTest, RequestsAreRefusedByPolicyRefuseFlagAndWindowLimit)
{
    struct Case
    {
        const char* name;
        bool mayOpen;
        bool refuseNext;
        bool atLimit;
        // What the status bar says; the window limit says it in a message of its own.
        QStringList told;
    };
    for (const Case& c :
         {Case{"policy off", false, false, false, {"status HTML Documents open Windows disabled"}},
          Case{
              "refuse next",
              true,
              true,
              false,
              {"status Not opened: a window the page asked for while a command of its window was under way"}},
          Case{"window limit", true, false, true, {}}}) {
        host.mayOpen = c.mayOpen;
        host.atLimit = c.atLimit;
        frmBrowser::bRefuseNextPopup = c.refuseNext;
        AbstractWebBrowserControl* granted = nullptr;
        // The result is the cancel flag: true means refused, false means a window was granted.
        EXPECT_TRUE(control().raiseNewWindow2(&granted)) << c.name;
        EXPECT_FALSE(granted) << c.name;
        EXPECT_FALSE(frmBrowser::bRefuseNextPopup) << c.name;
        EXPECT_TRUE(host.placed.isEmpty()) << c.name;
        EXPECT_EQ(host.log.filter("status "), c.told) << c.name;
        // Each row compares the whole list of status messages, so the previous row's must go.
        host.log.clear();
    }
    // The refuse flag was spent by its one refusal: the next request opens a window.
    host.atLimit = false;
    frmBrowser::bRefuseNextPopup = true;
    EXPECT_TRUE(control().raiseNewWindow2());
    EXPECT_FALSE(control().raiseNewWindow2());
    EXPECT_EQ(host.made.size(), 1u);
}

// The control refuses a window itself when the page's family keeps as many open as it may
// unasked: the status bar says so, whichever window is active, with the page's address.
TEST_F(PageWindowRequestsTest, AWindowTheControlRefusedForThePagesOpenWindowsIsSaid)
{
    for (bool active : {true, false}) {
        host.active = active;
        host.log.clear();
        Q_EMIT control().UnaskedWindowsRefused("http://127.0.0.1/flood", 10);
        EXPECT_EQ(host.log.filter("status "),
                  QStringList({"status Not opened: windows the page asked for by itself beyond the 10 of its "
                               "own still open; closing some of them lets it open more: "
                               "http://127.0.0.1/flood"}))
            << (active ? "the active window" : "a window behind");
    }
}

TEST_F(PageWindowRequestsTest, AGrantedRequestHandsTheNewWindowsControlToThePage)
{
    forEachRow({false, true}, [&](bool behind) {
        host.behind = behind;
        AbstractWebBrowserControl* granted = nullptr;
        EXPECT_FALSE(control().raiseNewWindow2(&granted));
        // Guards the back() calls below, which are undefined on an empty vector.
        ASSERT_FALSE(host.made.empty());
        EXPECT_EQ(granted, host.made.back()->brwWebBrowser);
        EXPECT_TRUE(host.made.back()->bIsPopup);
        EXPECT_FALSE(window->bIsPopup);
    });
    EXPECT_EQ(host.placed, QStringList({"front new", "behind new"}));
}

TEST_F(PageWindowRequestsTest, SizesStretchTheFrameAllowanceAndStayWithinTheClientArea)
{
    // The first two arguments differ by 8, which is stretched to 12: 400 + 12 = 412. A last
    // argument of 0 sets no cap.
    EXPECT_EQ(PageWindowRequests::RequestedOuterWidth(408, 400, 400, 0), 412);
    // Here 330 - 300 = 30 is stretched to 33, giving 333; the 40 passed first in the next call is
    // added unstretched, giving 373.
    EXPECT_EQ(PageWindowRequests::RequestedOuterHeight(0, 330, 300, 300, 0), 333);
    EXPECT_EQ(PageWindowRequests::RequestedOuterHeight(40, 330, 300, 300, 0), 373);
    // The 5000 asked for exceeds the cap in the last argument, so the cap itself comes back.
    EXPECT_EQ(PageWindowRequests::RequestedOuterWidth(408, 400, 5000, 900), 900);
    EXPECT_EQ(PageWindowRequests::RequestedOuterHeight(40, 330, 300, 5000, 700), 700);
}

TEST_F(PageWindowRequestsTest, ResizingFollowsThePolicyButTheLayoutIsAlwaysRedone)
{
    host.mayResize = false;
    Q_EMIT control().WindowSetWidth(300);
    Q_EMIT control().WindowSetHeight(200);
    EXPECT_EQ(window->size(), QSize(600, 400));
    // The size was refused, yet the layout is still marked to be redone.
    EXPECT_TRUE(window->bResizePending);

    host.mayResize = true;
    host.clientArea = QSize(1000, 500);
    // Cleared so that the final check proves the allowed requests set it again.
    window->bResizePending = false;
    Q_EMIT control().WindowSetWidth(300);
    EXPECT_EQ(window->width(), 300);
    // 2000 exceeds the client area's height of 500 and is cut to it, while the width of 300 fitted
    // within 1000.
    Q_EMIT control().WindowSetHeight(2000);
    EXPECT_EQ(window->height(), 500);
    EXPECT_TRUE(window->bResizePending);
}

TEST_F(PageWindowRequestsTest, APageClosingItsWindowClosesTheBrowserWindow)
{
    Q_EMIT control().WindowClosing();
    EXPECT_EQ(window->UnloadModeReceived(), frmBrowser::ClosedByProgram);
    EXPECT_EQ(host.unloads.size(), 1);
}

TEST_F(PageWindowRequestsTest, AClosingPageOpenedWindowOpensNothingMore)
{
    // Set by hand because the fixture made this window itself; the flag is what separates this
    // case from the ordinary window in the next test.
    window->bIsPopup = true;
    window->CloseWithReason(frmBrowser::ClosedByProgram);
    EXPECT_TRUE(control().raiseNewWindow2());
    EXPECT_TRUE(host.made.empty());
}

TEST_F(PageWindowRequestsTest, AClosingOrdinaryWindowStillOpensWindowsWhilePagesMay)
{
    window->CloseWithReason(frmBrowser::ClosedByProgram);
    EXPECT_FALSE(control().raiseNewWindow2());
    EXPECT_EQ(host.made.size(), 1u);
}
