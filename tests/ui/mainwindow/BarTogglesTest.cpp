/*
 * Runs the bar commands against a real main window and reads back what became visible, checked or
 * separated; one test checks the separator rule on plain lists instead. The form tests build the
 * window with makeForm and open browser windows, then drive it through MDICommandBars_Execute or
 * by calling Toggles() and PageNavigation() directly. Within a test each step starts from the
 * state the previous one left, so steps cannot be reordered without working out the expected
 * values again.
 */
#include "ui/mainwindow/BarToggles.h"
#include "MainWindowFixture.h"
#include "ui/mainwindow/PageNavigationMirror.h"

#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include <array>

class BarTogglesTest : public MainWindowFixture
{
protected:
    // Whether each of the window's toolbar, address bar and animation bar shows.
    static std::array<bool, 3> barsOf(const frmBrowser* w)
    {
        // The expected triples in the tests rely on this order: {true, false, true} is a window
        // with its toolbar and animation bar but no address bar.
        return {shown(w, w->CMDToolbar), shown(w, w->CMDAdressbar), shown(w, w->CMDAnim)};
    }
};

// A button starts a group as long as no button before it is visible, so hidden buttons ahead of
// the first visible one are marked too. For {false, true, true} the first two have nothing visible
// before them and get true; the third follows a visible one and gets false.
TEST(PageNavigationMirrorGroups, TheFirstVisibleButtonCarriesTheSeparator)
{
    using List = QList<bool>;
    const struct
    {
        List visible;
        // The expected mark for the button at the same index in visible; an empty list gives an
        // empty list.
        List starts;
    } cases[] = {
        {{true, true, true}, {true, false, false}},
        {{false, true, true}, {true, true, false}},
        {{false, false, true}, {true, true, true}},
        {{false, false, false}, {true, true, true}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageNavigationMirror::GroupStarts(c.visible), c.starts) << c.visible.size();
}

TEST_F(BarTogglesTest, AllAddressBarsThenAllBarsHideBothEverywhereAndAFurtherOneShowsThem)
{
    makeForm();
    frmBrowser* first = open();
    frmBrowser* second = open();
    // One window's address bar already switched off by hand: the all-windows state wins.
    form->Toggles().ToggleAddressBar(first);
    // Makes sure the two windows really start out different, otherwise the next step would not
    // show that the common state overrides a single window's.
    ASSERT_FALSE(shown(first, first->CMDAdressbar));

    // The common state still says shown, so the command flips it to hidden for both windows,
    // including the one already hidden. The toolbars stay, and with them the animation bar.
    form->MDICommandBars_Execute(MainCommand::AllAddressBars);
    for (const frmBrowser* w : {first, second})
        EXPECT_EQ(barsOf(w), (std::array<bool, 3>{true, false, true}));

    // Toolbars are on and address bars off here; the command settles that difference by hiding
    // everything, not by showing everything.
    form->MDICommandBars_Execute(MainCommand::AllBars);
    for (const frmBrowser* w : {first, second})
        EXPECT_EQ(barsOf(w), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(form->Toggles().bAdressbarsShown);
    EXPECT_FALSE(form->Toggles().bToolbarsShown);
    EXPECT_TRUE(find(MainCommand::AllBars)->isVisible());

    // Both common flags are now false, so this flip brings back toolbar, address bar and animation
    // bar together.
    form->MDICommandBars_Execute(MainCommand::AllBars);
    for (const frmBrowser* w : {first, second})
        EXPECT_EQ(barsOf(w), (std::array<bool, 3>{true, true, true}));

    // A second 1504 flips from the state the last toggle left.
    form->MDICommandBars_Execute(MainCommand::AllAddressBars);
    EXPECT_FALSE(shown(second, second->CMDAdressbar));
}

// The animation bar shows while at least one of the other two does, and goes only with the last of
// them. Switching a bar by hand also ends the window's full-screen mark.
TEST_F(BarTogglesTest, OneWindowsBarsFollowTheAnimationRuleAndClearTheFullScreenMark)
{
    makeForm();
    frmBrowser* window = open();
    // Set by hand, without entering full screen, so that the check after the first toggle can see
    // it being cleared.
    window->bFullScreenWin = true;

    form->MDICommandBars_Execute(MainCommand::ActiveToolbar); // the toolbar of the active window
    EXPECT_EQ(barsOf(window), (std::array<bool, 3>{false, true, true}));
    EXPECT_FALSE(window->bFullScreenWin);
    form->MDICommandBars_Execute(MainCommand::ActiveAddressBar); // now neither: the animation bar goes too
    EXPECT_EQ(barsOf(window), (std::array<bool, 3>{false, false, false}));
    // Only the address bar is switched back; the toolbar keeps its hidden state, and one bar is
    // enough to bring the animation bar along.
    form->MDICommandBars_Execute(MainCommand::ActiveAddressBar);
    EXPECT_EQ(barsOf(window), (std::array<bool, 3>{false, true, true}));
}

TEST_F(BarTogglesTest, BothBarsOfTheActiveWindowGoByTheCheckMarkOf1516)
{
    makeForm();
    frmBrowser* window = open();
    ASSERT_TRUE(find(MainCommand::ActiveBothBars)->isChecked()); // the new window showed both bars

    // The command turns the check mark first and the bars follow it: checked becomes unchecked, so
    // all three hide.
    form->MDICommandBars_Execute(MainCommand::ActiveBothBars);
    EXPECT_FALSE(find(MainCommand::ActiveBothBars)->isChecked());
    EXPECT_EQ(barsOf(window), (std::array<bool, 3>{false, false, false}));
    // Called directly, the method must do the same as the command, here completing the round from
    // hidden back to shown.
    form->ToggleBothToolb();
    EXPECT_TRUE(find(MainCommand::ActiveBothBars)->isChecked());
    EXPECT_EQ(barsOf(window), (std::array<bool, 3>{true, true, true}));
}

TEST_F(BarTogglesTest, AllBarsHidesTheBothItemWhileAWindowsTwoBarsDiffer)
{
    makeForm();
    open();
    frmBrowser* last = open();
    form->MDICommandBars_Execute(MainCommand::AllAddressBars); // address bars off, toolbars on
    // The states differ: 1506 keeps its own (shown) state, flips it and hides everything, so
    // the bars agree and the item stays.
    form->MDICommandBars_Execute(MainCommand::AllBars);
    EXPECT_TRUE(find(MainCommand::AllBars)->isVisible());
    // The popup has its own control for this command, which must agree with the one found above.
    EXPECT_TRUE(inPopup(MainCommand::AllBars)->isVisible());
    EXPECT_EQ(barsOf(last), (std::array<bool, 3>{false, false, false}));
}

TEST_F(BarTogglesTest, WithBothBarsHiddenTheChosenPageButtonsMirrorOnTheMenuBar)
{
    // Back not offered, Forward, Refresh and Home offered.
    preferExt->setActivePagePrev(0);
    // In these preferences -1 offers a button and 0 withholds it.
    preferExt->setActivePageNext(-1);
    preferExt->setActivePageStop(0);
    preferExt->setActivePageRefresh(-1);
    preferExt->setActivePageHome(-1);
    prefer->setHomeUrl("http://127.0.0.1/start");
    makeForm();
    frmBrowser* window = open();
    // While the window shows its own bars the mirror stays empty, even for the buttons the
    // preferences offer.
    for (int id : {MainCommand::PageBack, MainCommand::PageForward, MainCommand::PageStop,
                   MainCommand::PageRefresh, MainCommand::PageHome})
        EXPECT_FALSE(menuBarButton(id)->isVisible()) << id;

    form->MDICommandBars_Execute(MainCommand::ActiveBothBars);
    // The marks follow the group rule tested at the top: visibility {false, true, false, true,
    // true} gives starts {true, true, false, false, false}. Hidden Back is therefore marked as
    // well as Forward, the first visible button.
    const struct
    {
        int id;
        bool visible;
        bool beginGroup;
    } expected[] = {
        {MainCommand::PageBack, false, true},  {MainCommand::PageForward, true, true},
        {MainCommand::PageStop, false, false}, {MainCommand::PageRefresh, true, false},
        {MainCommand::PageHome, true, false},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(menuBarButton(e.id)->isVisible(), e.visible) << e.id;
        EXPECT_EQ(CommandBars::beginGroup(menuBarButton(e.id)), e.beginGroup) << e.id;
    }
    EXPECT_EQ(menuBarButton(MainCommand::PageHome)->toolTip(), "http://127.0.0.1/start");

    // Showing one bar again takes the mirror away.
    form->Toggles().ToggleToolbar(window);
    for (int id : {MainCommand::PageForward, MainCommand::PageRefresh, MainCommand::PageHome})
        EXPECT_FALSE(menuBarButton(id)->isVisible()) << id;
}

// In these rows the progress pane simply follows busy. The icon stands in for a hidden address bar
// when the page is loading or secure, and with the address bar shown it appears only for a loading
// feed.
TEST_F(BarTogglesTest, ProgressPaneAndStatusIconFollowTheActiveWindow)
{
    makeForm();
    frmBrowser* window = open();
    QLabel* progress = form->MainBars->ProgressPane;
    QAction* anim = form->MainBars->barAnimMenuButt;

    const struct
    {
        bool busy;
        bool addressShown;
        bool secure;
        bool feed;
        bool progressShown;
        bool animShown;
    } cases[] = {
        {true, false, false, false, true, true},  // loading without address bar
        {false, false, true, false, false, true}, // secure page without address bar
        {true, true, false, true, true, true},    // a feed loading, address bar shown
        {true, true, false, false, true, false},  // an ordinary page loading
        {false, true, true, false, false, false}, // secure, address bar shown
    };
    for (const auto& c : cases) {
        // The inputs are written straight into the window and its fake control, so
        // CheckPageNavigation has to be called to bring the pane and the icon up to date.
        fakeControl(window).busy = c.busy;
        window->CMDAdressbar->setVisible(c.addressShown);
        window->bSecure = c.secure;
        window->bIsXmlFeed = c.feed;
        form->CheckPageNavigation();
        // isVisibleTo leaves out whether the form itself is on screen and asks only about the pane
        // and what lies between them.
        EXPECT_EQ(progress->isVisibleTo(form.get()), c.progressShown);
        EXPECT_EQ(anim->isVisible(), c.animShown);
    }

    // The last window's unload hides the page buttons but leaves the progress pane alone.
    form->PageNavigation().HidePageNavigationOnly();
    for (int id : {MainCommand::PageBack, MainCommand::PageForward, MainCommand::PageStop,
                   MainCommand::PageRefresh, MainCommand::PageHome, MainCommand::AnimButton})
        EXPECT_FALSE(menuBarButton(id)->isVisible()) << id;
}

TEST_F(BarTogglesTest, WindowNavigationShowsFromTwoWindowsWhenWanted)
{
    preferExt->setPageNavigationVisible(-1);
    makeForm();
    open();
    // One window is not enough, although the preference wants the buttons.
    form->PageNavigation().SetMenuPrevNext();
    for (int id : {MainCommand::FirstWindow, MainCommand::PrevWindow, MainCommand::NextWindow,
                   MainCommand::LastWindow})
        EXPECT_FALSE(menuBarButton(id)->isVisible()) << id;
    // SetMenuPrevNext is not called by the test this time: opening the second window has to
    // refresh the buttons by itself.
    open();
    for (int id : {MainCommand::FirstWindow, MainCommand::PrevWindow, MainCommand::NextWindow,
                   MainCommand::LastWindow})
        EXPECT_TRUE(menuBarButton(id)->isVisible()) << id;
    // Two windows are still open, so the preference alone must hide the buttons.
    preferExt->setPageNavigationVisible(0);
    form->PageNavigation().SetMenuPrevNext();
    EXPECT_FALSE(menuBarButton(MainCommand::FirstWindow)->isVisible());
}

TEST_F(BarTogglesTest, TheFirstVisibleQuickButtonCarriesTheSeparator)
{
    // The setters share one signature, which lets a braced list hold them; get() is needed because
    // ->* works on the raw pointer.
    for (auto setter :
         {&PreferExt::setToolBookmVisible, &PreferExt::setToolLayoutVisible, &PreferExt::setToolSearchVisible,
          &PreferExt::setToolBiblioVisible, &PreferExt::setToolMediaLibVisible})
        (preferExt.get()->*setter)(0);
    preferExt->setToolHistoryVisible(-1);
    preferExt->setToolMailVisible(-1);
    makeForm();
    form->PageNavigation().CheckToolButtonGroup();
    const auto top = [this](int id) {
        return CommandBars::FindControlIn(form->MainBars->MenuBar, id, false);
    };
    // History is the first button left visible and takes the separator, Mail follows it without
    // one. The hidden bookmark button carries no mark, unlike hidden Back in the mirror test.
    EXPECT_TRUE(CommandBars::beginGroup(top(MainCommand::HistoryTool)));
    EXPECT_FALSE(CommandBars::beginGroup(top(MainCommand::Mail)));
    EXPECT_FALSE(CommandBars::beginGroup(top(MainCommand::BookmarkTool)));
}

TEST_F(BarTogglesTest, StatusBarToggleSetsBothMarksAndTheTextGoesToItsPane)
{
    makeForm();
    open();
    ASSERT_TRUE(form->statusBar()->isVisible());
    // One command has to move four things together: the bar, the StatusBarCurr flag and the check
    // marks of both controls.
    form->MDICommandBars_Execute(MainCommand::StatusBar);
    EXPECT_FALSE(form->statusBar()->isVisible());
    EXPECT_FALSE(form->Toggles().StatusBarCurr);
    EXPECT_FALSE(find(MainCommand::StatusBar)->isChecked());
    EXPECT_FALSE(inPopup(MainCommand::StatusBar)->isChecked());
    // The tab strip comes back after the status bar's switch.
    EXPECT_TRUE(form->Workspace()->tabsVisible());
    form->MDICommandBars_Execute(MainCommand::StatusBar);
    EXPECT_TRUE(form->statusBar()->isVisible());
    EXPECT_TRUE(inPopup(MainCommand::StatusBar)->isChecked());

    form->SetStatusbarText("Loading page");
    EXPECT_EQ(form->MainBars->StatusPanes->FindPane(0)->text(), "Loading page");
}

TEST_F(BarTogglesTest, OpeningTheWindowMenuHidesTheBothItemWhileTheActiveWindowsBarsDiffer)
{
    makeForm();
    frmBrowser* window = open();
    QMenu* windowMenu = form->MDICommandBars()->popup(MainCommand::WindowMenu);
    ASSERT_TRUE(windowMenu);

    form->Toggles().ToggleAddressBar(window);
    // Emitting the signal stands in for the user opening the menu, which is when the items are
    // brought in line with the active window.
    Q_EMIT form->MDICommandBars()->initCommandsPopup(windowMenu, MainCommand::WindowMenu);
    EXPECT_FALSE(find(MainCommand::ActiveAddressBar)->isChecked());
    EXPECT_TRUE(find(MainCommand::ActiveToolbar)->isChecked());
    EXPECT_FALSE(find(MainCommand::ActiveBothBars)->isVisible());
    EXPECT_FALSE(inPopup(MainCommand::ActiveBothBars)->isVisible());

    // Now both bars are hidden: they agree again, so the item returns, unchecked.
    form->Toggles().ToggleToolbar(window);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(windowMenu, MainCommand::WindowMenu);
    EXPECT_TRUE(find(MainCommand::ActiveBothBars)->isVisible());
    EXPECT_FALSE(find(MainCommand::ActiveBothBars)->isChecked());
}
