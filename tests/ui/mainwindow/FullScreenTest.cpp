#include "MainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/AddressBox.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/FullScreenController.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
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

namespace {

// The keys as the user presses them: to the main window's native window, where the desktop
// delivers them, so that the toolkit itself decides which shortcut, if any, a key reaches.
class FullScreenKeysTest : public FullScreenTest
{
protected:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(form->windowHandle(), c.toLatin1());
    }

    bool bothBarsMark() const { return find(MainCommand::ActiveBothBars)->isChecked(); }

    int m_typed = 0;

    // Presses each key of a browser window in the window, which is the active one, and names
    // every key that did not do its work. Outside full screen the window ends with its bars
    // shown; in full screen with them hidden, as full screen has them, and without Alt+S, as
    // there is then no address box to go to.
    QStringList keysThatDidNothing(frmBrowser* window, bool outsideFullScreen)
    {
        QStringList idle;
        // Each press turns the check mark of 1516 and the bars follow the mark; after full
        // screen the mark is cleared while the bars are back. Pressed at least twice.
        for (int presses = 1; presses <= 3; ++presses) {
            const bool markBefore = bothBarsMark();
            press(Qt::Key_F11, Qt::ControlModifier);
            if (bothBarsMark() == markBefore || shown(window, window->CMDToolbar) != bothBarsMark() ||
                shown(window, window->CMDAdressbar) != bothBarsMark()) {
                idle << QStringLiteral("Ctrl+F11");
                break;
            }
            if (presses >= 2 && bothBarsMark() == outsideFullScreen)
                break;
        }

        if (outsideFullScreen) {
            const QString typed = QStringLiteral("http://127.0.0.1/typed-%1.html").arg(++m_typed);
            press(Qt::Key_S, Qt::AltModifier);
            type(typed);
            press(Qt::Key_Return);
            if (navigatedTo(window) != typed)
                idle << QStringLiteral("Alt+S (then typed: %1, opened: \"%2\")")
                            .arg(typed, navigatedTo(window));
        }

        press(Qt::Key_F, Qt::ControlModifier);
        if (!window->FindBar().isVisible())
            idle << QStringLiteral("Ctrl+F");
        press(Qt::Key_Escape);
        if (window->FindBar().isVisible())
            idle << QStringLiteral("Esc in the find bar");

        const qsizetype stops = fakeControl(window).calls.count(QStringLiteral("Stop"));
        press(Qt::Key_X, Qt::AltModifier);
        if (fakeControl(window).calls.count(QStringLiteral("Stop")) == stops)
            idle << QStringLiteral("Alt+X");
        return idle;
    }

    void switchFullScreenByKey()
    {
        const bool on = find(MainCommand::FullScreen)->isChecked();
        press(Qt::Key_F11);
        ASSERT_NE(find(MainCommand::FullScreen)->isChecked(), on) << "F11 did not switch full screen";
    }
};

} // namespace

// Going into full screen and out gives the main window its frame anew; the keys of every
// browser window work before, during and after, as often as the user goes in and out, also in
// a window opened afterwards and with the focus put in the address box by a click.
TEST_F(FullScreenKeysTest, EveryKeyWorksBeforeDuringAndAfterFullScreen)
{
    makeForm();
    frmBrowser* first = open("http://127.0.0.1/first.html");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    EXPECT_EQ(keysThatDidNothing(first, true), QStringList()) << "before full screen";

    for (int round = 1; round <= 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(switchFullScreenByKey());
        EXPECT_EQ(keysThatDidNothing(first, false), QStringList()) << "in full screen, time " << round;
        ASSERT_NO_FATAL_FAILURE(switchFullScreenByKey());
        EXPECT_EQ(keysThatDidNothing(first, true), QStringList()) << "after full screen, time " << round;
    }

    QTest::mouseClick(first->txtAdresstext->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(keysThatDidNothing(first, true), QStringList())
        << "after full screen, the focus put in the address box by a click";

    RecordedSignals executed(form->MDICommandBars(), &CommandBars::execute);
    press(Qt::Key_F12);
    ASSERT_EQ(form->Registry().Browser.Count(), 2) << "F12 after full screen opened no window";
    frmBrowser* later = form->Registry().Browser.Item(2);
    ASSERT_EQ(form->Registry().Active(), later) << "the window F12 opened is not the active one";
    EXPECT_EQ(keysThatDidNothing(later, true), QStringList()) << "in the window opened after full screen";

    press(Qt::Key_F5);
    press(Qt::Key_N, Qt::ControlModifier);
    press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(executedIds(executed), QList<int>({MainCommand::NewWindow, MainCommand::RefreshActive,
                                                 MainCommand::NewWindow, MainCommand::CloseActive}))
        << "the main window's keys after full screen";
}

// Full screen shows the active window maximised and gives it its state back on the way out; the
// windows it covered show again, and the user is still in the window they were in, not in
// whichever covered window showed last.
TEST_F(FullScreenKeysTest, TheUserIsStillInTheirWindowAfterFullScreen)
{
    makeForm();
    QList<frmBrowser*> windows;
    for (const char* page : {"first", "second", "third"})
        windows << open(QStringLiteral("http://127.0.0.1/%1.html").arg(page));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    const std::pair<int, const char*> states[] = {{0, "normal windows"}, {2, "maximised windows"}};
    forEachRow(states, [&](const auto& row) {
        const auto& [state, name] = row;
        SCOPED_TRACE(name);
        for (frmBrowser* window : windows)
            BrowserRegistry::SetWindowState(window, state);
        frmBrowser* used = windows.first();
        form->Workspace()->mdiArea()->setActiveSubWindow(BrowserRegistry::SubWindowOf(used));
        ASSERT_EQ(form->Registry().Active(), used);
        ASSERT_NO_FATAL_FAILURE(switchFullScreenByKey());
        ASSERT_NO_FATAL_FAILURE(switchFullScreenByKey());
        // Normal windows cover none: each shows its page again once the area has settled.
        EXPECT_TRUE(waitFor([&, state = state] {
            return state != 0 || std::all_of(windows.cbegin(), windows.cend(),
                                             [](const frmBrowser* window) { return window->isVisible(); });
        })) << "the windows full screen covered did not show again";
        QCoreApplication::processEvents();
        const frmBrowser* active = form->Registry().Active();
        EXPECT_TRUE(active == used) << "after F11 twice the active window is the one sent to \""
                                    << (active ? navigatedTo(active).toStdString() : "no window")
                                    << "\", not the one sent to \"" << navigatedTo(used).toStdString()
                                    << "\", where the user was";
    });
}
