#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/FullScreenController.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

#include <stdexcept>

using Action = FullScreenController::Action;

TEST(FullScreenDecision, TheTableOfWindowsMarkAndVideo)
{
    const struct
    {
        bool windows;
        bool on;
        bool video;
        int playState;
        bool playerFull;
        Action action;
    } cases[] = {
        {false, false, false, 0, false, Action::Enter},
        {false, true, false, 0, false, Action::Leave},
        {true, false, false, 3, false, Action::Enter},
        {true, false, true, 3, false, Action::FlipPlayer},
        {true, false, true, 2, false, Action::Nothing}, // paused
        {true, true, false, 0, false, Action::Leave},
        {true, true, true, 3, false, Action::Leave}, // the player shows no full screen of its own
        {true, true, true, 3, true, Action::FlipPlayer},
        {true, true, true, 2, true, Action::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullScreenController::Decide(c.windows, c.on, c.video, c.playState, c.playerFull), c.action)
            << c.windows << c.on << c.video << c.playState << c.playerFull;
}

class FullScreenTest : public MainWindowFixture
{
protected:
    bool captionShown() const { return !(form->windowFlags() & Qt::FramelessWindowHint); }
    QMdiSubWindow* sub(frmBrowser* window) const
    {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }
};

TEST_F(FullScreenTest, F11EntersAndLeavingRestoresWhatWasShown)
{
    makeForm();
    frmBrowser* window = open();
    sub(window)->showNormal();
    ASSERT_TRUE(form->statusBar()->isVisible());
    ASSERT_TRUE(form->Workspace()->tabsVisible());

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_TRUE(find(MainCommand::FullScreen)->isChecked());
    EXPECT_FALSE(captionShown());
    EXPECT_FALSE(form->statusBar()->isVisible());
    EXPECT_FALSE(form->Workspace()->tabsVisible());
    EXPECT_TRUE(form->isMaximized());
    EXPECT_TRUE(window->bFullScreenWin);
    EXPECT_TRUE(sub(window)->isMaximized());
    for (QWidget* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim})
        EXPECT_FALSE(shown(window, bar));
    EXPECT_TRUE(menuBarButton(MainCommand::FullScreenButton)->isVisible());

    // The menu-bar button leaves as the key does.
    form->MDICommandBars_Execute(MainCommand::FullScreenButton);
    EXPECT_FALSE(find(MainCommand::FullScreen)->isChecked());
    EXPECT_TRUE(captionShown());
    EXPECT_TRUE(form->statusBar()->isVisible());
    EXPECT_TRUE(form->Workspace()->tabsVisible());
    EXPECT_TRUE(form->isMaximized()); // the main window stays maximised
    EXPECT_FALSE(window->bFullScreenWin);
    EXPECT_FALSE(sub(window)->isMaximized());
    for (QWidget* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim})
        EXPECT_TRUE(shown(window, bar));
    EXPECT_FALSE(menuBarButton(MainCommand::FullScreenButton)->isVisible());
    // Entering cleared the both-bars mark; it stays cleared.
    EXPECT_FALSE(find(MainCommand::ActiveBothBars)->isChecked());
}

TEST_F(FullScreenTest, WithoutWindowsOnlyWhatWasOnComesBack)
{
    makeForm();
    form->MDICommandBars_Execute(MainCommand::StatusBar); // status bar off before
    form->TryFullScreen();
    EXPECT_FALSE(captionShown());
    EXPECT_FALSE(form->FullScreen().bStatusBeforeFull);
    form->TryFullScreen();
    EXPECT_TRUE(captionShown());
    EXPECT_FALSE(form->statusBar()->isVisible());
}

TEST_F(FullScreenTest, AWindowThatShowedOnlyItsAddressBarGetsOnlyThatBack)
{
    makeForm();
    frmBrowser* window = open();
    form->Toggles().ToggleToolbar(window);
    form->TryFullScreen();
    EXPECT_EQ(form->FullScreen().nBarsBeforeFull, 2);
    form->TryFullScreen();
    EXPECT_TRUE(shown(window, window->CMDAdressbar));
    EXPECT_FALSE(shown(window, window->CMDToolbar));
    EXPECT_TRUE(shown(window, window->CMDAnim));
}

TEST_F(FullScreenTest, BarsSwitchedByHandDuringFullScreenAreNotRestoredAgain)
{
    makeForm();
    frmBrowser* window = open();
    form->TryFullScreen();
    form->Toggles().ToggleAddressBar(window); // by hand: no longer the full-screen window
    form->TryFullScreen();
    EXPECT_TRUE(shown(window, window->CMDAdressbar));
    EXPECT_FALSE(shown(window, window->CMDToolbar));
}

TEST_F(FullScreenTest, APlayingVideoSwitchesOnlyThePlayersDisplay)
{
    int playState = 3;
    recorder.install(wiring.services());
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp4"); };
    recorder.playState = [&](frmBrowser*) { return playState; };
    makeForm();
    frmBrowser* window = open();
    window->bIsVideoWindow = true;
    window->sVideoUrl = "http://127.0.0.1/clip.mp4";

    form->TryFullScreen();
    EXPECT_TRUE(recorder.playerFullScreen);
    EXPECT_FALSE(find(MainCommand::FullScreen)->isChecked());
    EXPECT_TRUE(captionShown());

    playState = 2; // paused: nothing happens
    form->TryFullScreen();
    EXPECT_TRUE(recorder.playerFullScreen);
    EXPECT_FALSE(find(MainCommand::FullScreen)->isChecked());
}

TEST_F(FullScreenTest, AFailureIsLoggedAndTheCommandEnds)
{
    recorder.install(wiring.services());
    recorder.isMedia = [](const QString&) { return true; };
    recorder.playState = [](frmBrowser*) -> int { throw std::runtime_error("player gone"); };
    makeForm();
    frmBrowser* window = open();
    window->bIsVideoWindow = true;
    form->TryFullScreen();
    EXPECT_FALSE(find(MainCommand::FullScreen)->isChecked());
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("MDIForm1_TryFullScreen()"));
}

TEST_F(FullScreenTest, ThePointerAtTheTopEdgeBringsTheMenuBarBack)
{
    makeForm();
    form->MainBars->MenuBar->hide();
    form->FullScreen().BackgroundMouseMove(1);
    EXPECT_FALSE(form->MainBars->MenuBar->isVisible());
    form->FullScreen().BackgroundMouseMove(0);
    EXPECT_TRUE(form->MainBars->MenuBar->isVisible());
}
