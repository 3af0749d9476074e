/*
 * Drives the program's main window against a fake web control and checks how it opens, queues,
 * tiles, switches and closes its browser windows. Tests read the result from the window registry,
 * the workspace's tabs and sub-windows, the recorded dialogs and service calls, and the files
 * written on disk. Much of the work runs later from the event loop, so a test starts an action,
 * then settles or waits for a condition before it checks. Positions in the registry count from 1,
 * while IDs keep rising as windows close, so the two part after the first close.
 */
#include "ui/mainwindow/MDIForm1.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/WindowSizing.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/WindowOpenQueue.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>

#include <stdexcept>

class MDIForm1Test : public MainWindowFixture
{
protected:
    // The base fixture is set up before the form is made, and no window is opened here. Tests rely
    // on that: the first window they open gets ID 1 and position 1.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
    }

    // Closes the sub-window that wraps the browser, as a user would, not the browser widget
    // itself. The browser's parent must therefore be a QMdiSubWindow, or the cast gives null.
    // Settling afterwards lets the removal finish, so don't use the pointer passed in once this
    // returns.
    void closeWindow(frmBrowser* window)
    {
        qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
        settle();
    }

    // Lists the IDs of the open windows in registry order, in the bracketed form that sFrontWinKey
    // also has, such as "[3]". The registry counts from 1, so the loop runs up to and including
    // Count().
    QStringList keys() const
    {
        QStringList out;
        for (int i = 1; i <= form->Registry().Browser.Count(); ++i)
            out << "[" + QString::number(form->Registry().Browser.Item(i)->ID) + "]";
        return out;
    }
};

TEST_F(MDIForm1Test, KeysAreNeverReusedAndTheCountFollowsTheWindows)
{
    frmBrowser* first = open("http://127.0.0.1/a");
    frmBrowser* second = open();
    open();
    EXPECT_EQ(keys(), QStringList({"[1]", "[2]", "[3]"}));
    EXPECT_EQ(first->StartingAddress, "http://127.0.0.1/a");
    EXPECT_EQ(second->StartingAddress, prefer->HomeUrl()); // no address: the home page
    EXPECT_EQ(form->Registry().sFrontWinKey, "[3]");

    // Closing the middle of three windows leaves a gap. The counter drops to 2, yet the next
    // window gets [4]: a key derived from the counter would be [3], which still belongs to an open
    // window.
    closeWindow(second);
    EXPECT_EQ(keys(), QStringList({"[1]", "[3]"}));
    EXPECT_EQ(form->Registry().counter, 2);
    open();
    EXPECT_EQ(keys(), QStringList({"[1]", "[3]", "[4]"}));
    EXPECT_EQ(form->Registry().counter, form->Registry().Browser.Count());
    EXPECT_EQ(form->Workspace()->count(), 3);
    EXPECT_FALSE(AppInit::IsAppBusy());
}

TEST_F(MDIForm1Test, TheWindowLimitShowsItsMessageAndMakesNothing)
{
    // Lowering the limit lets two windows reach it. The message keeps its fixed text with 250,
    // whatever MaxBrowser holds.
    form->Registry().MaxBrowser = 2;
    open();
    open();
    // A refused creation still hands back a window, here the second one, so the returned pointer
    // doesn't show whether anything was made. The count below does.
    EXPECT_EQ(open(), form->Registry().Browser.Item(2)); // nothing new
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_TRUE(form->Registry().bExitloop);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, "Only 250 open Windows are possible !");
    EXPECT_EQ(dialogs.shown().first().title, "Message");
    EXPECT_TRUE(AppInit::State().bAcceptInput); // accepted again after the message

    // Falling below the limit again has to clear the flag that the refusal set.
    closeWindow(form->Registry().Browser.Item(1));
    EXPECT_FALSE(form->Registry().bExitloop);
}

TEST_F(MDIForm1Test, QueueOpensEachWaitingTextOnceWithoutItsEnclosingQuotes)
{
    form->OpenQueue().AddWndUrl("\"http://127.0.0.1/page\"");
    // Duplicates are dropped when the text is added, before the timer starts, which is why the
    // collection holds two entries and not three.
    form->OpenQueue().AddWndUrl("\"HTTP://127.0.0.1/PAGE\""); // the same text but for letter case: dropped
    form->OpenQueue().AddWndUrl("\"http://127.0.0.1/other\"");
    EXPECT_EQ(form->OpenQueue().WndUrlColl().Count(), 2);
    form->OpenQueue().StartWndOpenTimer();
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2; }));
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "http://127.0.0.1/page");
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(2)), "http://127.0.0.1/other");
    // The timer has to stop by itself once the queue is empty; nothing in the test stops it.
    EXPECT_TRUE(waitFor([&] { return !form->OpenQueue().WndOpenTimer.isActive(); }));
}

// An address that is a script itself, handed over on the command line or by a later start, opens
// nothing: the program says why in the status bar, in a notice over the main window and in the
// error log, and opens what follows it.
TEST_F(MDIForm1Test, AScriptAddressHandedOverOpensNothingAndSaysWhy)
{
    form->OpenQueue().AddWndUrl("javascript:alert(1)");
    // Neither the enclosing quotes nor the mixed case keeps this from being recognised as a script
    // address. The expected reason shows the text with its quotes already removed but its case
    // unchanged.
    form->OpenQueue().AddWndUrl("\"VBScript:x\"");
    form->OpenQueue().AddWndUrl("http://127.0.0.1/after");
    form->OpenQueue().StartWndOpenTimer();
    // Refused texts make no window, so the window count can't tell when the queue is done. The
    // stopped timer can: by then all three texts have been dealt with.
    ASSERT_TRUE(waitFor([&] { return !form->OpenQueue().WndOpenTimer.isActive(); }));
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "http://127.0.0.1/after");
    const QStringList reasons = {"Not opened: the address could run a script: javascript:alert(1)",
                                 "Not opened: the address could run a script: VBScript:x"};
    // The notices are waited for separately, since the queue may finish before both have been
    // shown.
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 2; }));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dialogs.shown()[i].text, reasons[i]);
        EXPECT_EQ(dialogs.shown()[i].title, "Message");
        EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains(reasons[i].toUtf8()));
    }
}

TEST_F(MDIForm1Test, TheFirstQueuedTextOpensAtTheLoopsFirstTurnWithoutWaitingForATick)
{
    form->OpenQueue().AddWndUrl("http://127.0.0.1/first");
    form->OpenQueue().AddWndUrl("http://127.0.0.1/second");
    form->OpenQueue().StartWndOpenTimer();
    EXPECT_EQ(form->Registry().Browser.Count(), 0); // nothing opens inside the call
    // Delivers what is already posted without waiting for time to pass. A window that exists after
    // this call was opened by a posted event, not by a timer interval. The check asks for at least
    // one window, because the second text may or may not have been opened by then.
    QCoreApplication::sendPostedEvents();
    ASSERT_GE(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(navigatedTo(form->Registry().Browser.Item(1)), "http://127.0.0.1/first");
    EXPECT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2; }));
}

TEST_F(MDIForm1Test, AQueuedTextLosesOnlyQuotesThatEncloseIt)
{
    // Quotes go only as a pair, one at each end. The second text merely ends with a quote and the
    // third merely begins with one, so both stay whole. The fourth has two pairs and loses just
    // the outer one.
    const std::pair<QString, QString> cases[] = {
        {"\"http://127.0.0.1/a b\"", "http://127.0.0.1/a b"},
        {"http://127.0.0.1/find?q=\"a b\"", "http://127.0.0.1/find?q=\"a b\""},
        {"\"http://127.0.0.1/open", "\"http://127.0.0.1/open"},
        {"\"\"http://127.0.0.1/twice\"\"", "\"http://127.0.0.1/twice\""},
    };
    for (const auto& [text, address] : cases)
        form->OpenQueue().AddWndUrl(text);
    form->OpenQueue().StartWndOpenTimer();
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == int(std::size(cases)); }))
        << "windows opened: " << form->Registry().Browser.Count();
    // The array counts from 0 and the registry from 1, hence i + 1. Matching them by position also
    // checks that windows open in the order in which the texts were queued.
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(form->Registry().Browser.Item(i + 1)->StartingAddress, cases[i].second)
            << "queued: " << cases[i].first.toStdString();
}

TEST_F(MDIForm1Test, TheOnlyQueuedWindowOpensMaximised)
{
    form->OpenQueue().AddWndUrl("http://127.0.0.1/");
    form->OpenQueue().StartWndOpenTimer();
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 1; }));
    // State 2 is maximised and 0 is normal. The state gets its own wait because it may be set
    // after the window is already counted.
    EXPECT_TRUE(waitFor([&] { return form->Registry().Browser.Item(1)->WindowState() == 2; }));
}

TEST_F(MDIForm1Test, ABusyProgramDelaysTheQueueWithoutStrandingIt)
{
    {
        const AppInit::BusyGuard busy;
        form->OpenQueue().AddWndUrl("http://127.0.0.1/late");
        form->OpenQueue().StartWndOpenTimer();
        // The condition is never true, so this lasts the full 300 ms while events are handled.
        waitFor([] { return false; }, 300); // let the timer tick while busy
        EXPECT_EQ(form->Registry().Browser.Count(), 0);
    }
    // The guard's scope has ended and nobody starts the timer again. The window can only appear if
    // the timer kept running through the busy time.
    EXPECT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 1; }));
}

TEST_F(MDIForm1Test, MediaAddressesGoToTheMediaWindows)
{
    // Replaces the services with the recorder, which notes calls as text, so no real media window
    // is needed. The media test ignores case, as the queued name ends in .MP3.
    recorder.install(wiring.services());
    recorder.isMedia = [](const QString& url) { return url.contains(".mp3", Qt::CaseInsensitive); };
    form->OpenQueue().AddWndUrl("\"/music/song.MP3\"");
    form->OpenQueue().StartWndOpenTimer();
    ASSERT_TRUE(waitFor([&] { return !recorder.callsStartingWith("OpenWMPWindow").isEmpty(); }));
    // Playback is paused before the media window opens, and the order in the list checks that. The
    // quotes are still around the address here, while a browser window gets its address without
    // them.
    EXPECT_EQ(recorder.calls, QStringList({"PauseMediaPlaying 1", "OpenWMPWindow \"/music/song.MP3\""}));
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
}

TEST_F(MDIForm1Test, TabsFollowTitlesAndPositionsAreSaved)
{
    frmBrowser* window = open();
    form->SetChildCaption(window, QString::fromUtf8("Grüße – ✓"));
    EXPECT_EQ(form->Workspace()->tabBar()->tabText(0), QString::fromUtf8("Grüße – ✓"));
    EXPECT_EQ(form->windowTitle(), "Vantrel");

    // Positions count from 1 and command IDs from TabPositionFirst, so position 3 is marked at
    // TabPositionFirst + 2. The mark has to agree on the bar and in the popup menus.
    form->TabStrip().SetTabPosition(3);
    EXPECT_EQ(form->Workspace()->position(), TabWorkspace::Left);
    EXPECT_TRUE(form->MDICommandBars()->FindControl(MainCommand::TabPositionFirst + 2)->isChecked());
    EXPECT_TRUE(CommandBars::FindControlIn(form->MDICommandBars()->popup(MainCommand::TabPopup),
                                           MainCommand::TabPositionFirst + 2)
                    ->isChecked());
    // A separate Prefer object reads the stored settings, so this shows that the position was
    // written at once and not merely kept in memory.
    Prefer reloaded;
    reloaded.LoadPref();
    EXPECT_EQ(reloaded.TabAlign(), 3);

    // Out of range: the strip stays, every mark is cleared, the value is still stored.
    form->TabStrip().SetTabPosition(0);
    EXPECT_EQ(form->Workspace()->position(), TabWorkspace::Left);
    for (int id = MainCommand::TabPositionFirst; id <= MainCommand::TabPositionLast; ++id) {
        EXPECT_FALSE(form->MDICommandBars()->FindControl(id)->isChecked());
        EXPECT_FALSE(CommandBars::FindControlIn(form->MDICommandBars()->popup(MainCommand::AreaPopup), id)
                         ->isChecked());
    }
    EXPECT_EQ(form->TabStrip().nTabAlign, 0);
    reloaded.LoadPref();
    EXPECT_EQ(reloaded.TabAlign(), 0);

    // The same position again, as each activation and each new window sets it, writes nothing.
    ASSERT_TRUE(QFile::remove(AppInit::State().sSysFolder + "/Pref.vtp"));
    form->TabStrip().SetTabPosition(0);
    open();
    form->TabStrip().SetTabPosition(0);
    EXPECT_FALSE(QFile::exists(AppInit::State().sSysFolder + "/Pref.vtp"));
    form->TabStrip().SetTabPosition(2);
    EXPECT_TRUE(QFile::exists(AppInit::State().sSysFolder + "/Pref.vtp"));
}

TEST_F(MDIForm1Test, NineWindowsNeitherGrowTheMaximisedWindowNorLeaveTheAreaWhenTiled)
{
    form->showMaximized();
    settle();
    const QSize maximised = form->size();
    form->TabStrip().bTabVisible = true;
    // Nine long titles ask for more tab space than the window has. In every tab position that
    // demand must stay within the strip and not enlarge the main window.
    for (int i = 0; i < 9; ++i)
        form->SetChildCaption(open(), "A page with a title of some length " + QString::number(i));
    form->TabStrip().ShowWhenSwitchedOn();
    for (int id = MainCommand::TabPositionFirst; id <= MainCommand::TabPositionLast; ++id) {
        form->MDICommandBars_Execute(id);
        settle();
        EXPECT_EQ(form->size(), maximised) << id;
    }

    form->MDICommandBars_Execute(MainCommand::TileVertical);
    settle();
    // Sub-window geometry is relative to the viewport, so the viewport's own rectangle is the one
    // to compare with.
    const QRect area = form->Workspace()->mdiArea()->viewport()->rect();
    for (QMdiSubWindow* window : form->Workspace()->mdiArea()->subWindowList())
        EXPECT_TRUE(area.contains(window->geometry())) << window->widget()->windowTitle().toStdString();
}

// Two pages and a feed window, whose own width (the feed width) is wider than a column.
TEST_F(MDIForm1Test, TilingGivesAFeedWindowItsShareToo)
{
    open("http://127.0.0.1/one");
    open("http://127.0.0.1/two");
    form->OpenXmlFeedBkm("http://127.0.0.1/feed.xml");
    frmBrowser* feed = form->Registry().Browser.Item(3);
    ASSERT_FALSE(feed->sXmlFeedUrl.isEmpty());
    form->SetActiveFormState(feed, 0);
    settle();
    QMdiArea* area = form->Workspace()->mdiArea();
    const QRect room = area->viewport()->rect();
    // Makes sure the case is a real one: if a third of the room were as wide as the feed window,
    // the columns would fit without tiling overriding its own width.
    ASSERT_LT(room.width() / 3, TwipsToPixels(WindowSizing::kFeedWidthTwips, feed));

    const auto expectTiled = [&](int command, const char* name) {
        SCOPED_TRACE(name);
        form->MDICommandBars_Execute(command);
        settle();
        QRect covered;
        for (QMdiSubWindow* window : area->subWindowList()) {
            EXPECT_TRUE(room.contains(window->geometry())) << window->widget()->windowTitle().toStdString();
            for (QMdiSubWindow* other : area->subWindowList()) {
                if (other != window) {
                    EXPECT_FALSE(window->geometry().intersects(other->geometry()));
                }
            }
            // Uniting rectangles gives their bounding box. Equality with the room shows that the
            // tiles together reach all four edges, while the inner loop checks that no two
            // overlap.
            covered |= window->geometry();
        }
        EXPECT_EQ(covered, room);
    };
    // The command names run against the layout: TileHorizontal puts windows side by side as
    // columns, TileVertical stacks them as rows. That is why the feed window spans the whole width
    // after the second command.
    expectTiled(MainCommand::TileHorizontal, "columns");
    expectTiled(MainCommand::TileVertical, "rows");
    EXPECT_EQ(feed->Frame()->width(), room.width());

    // Resized afterwards, the feed window takes its own width again.
    feed->Frame()->resize(feed->Frame()->width() - 10, feed->Frame()->height());
    EXPECT_EQ(feed->Frame()->width(), TwipsToPixels(WindowSizing::kFeedWidthTwips, feed));
}

TEST_F(MDIForm1Test, TabControlToggleWaitsForAWindow)
{
    form->TabStrip().bTabVisible = true;
    // Two toggles take the setting from on to off and back to on. The menu mark follows the
    // setting, but the strip itself also needs a window to show.
    form->TabStrip().ToggleTabControl();
    form->TabStrip().ToggleTabControl();
    EXPECT_FALSE(form->Workspace()->tabsVisible()); // no window: stays hidden
    EXPECT_TRUE(form->MDICommandBars()->FindControl(MainCommand::TabControl)->isChecked());
    open();
    EXPECT_TRUE(form->Workspace()->tabsVisible());
    form->TabStrip().ToggleTabControl();
    EXPECT_FALSE(form->Workspace()->tabsVisible());
    EXPECT_FALSE(form->MDICommandBars()->FindControl(MainCommand::TabPositionMenu)->isVisible());
    EXPECT_FALSE(CommandBars::FindControlIn(form->MDICommandBars()->popup(MainCommand::AreaPopup),
                                            MainCommand::TabControl)
                     ->isChecked());
}

TEST_F(MDIForm1Test, NextAndPreviousWrapOverSparseIds)
{
    QList<frmBrowser*> windows;
    for (int i = 0; i < 5; ++i)
        windows << open();
    closeWindow(windows.at(2));
    closeWindow(windows.at(3));
    EXPECT_EQ(keys(), QStringList({"[1]", "[2]", "[5]"}));
    // NextIndex and PrevIndex take an ID and return a registry position. With IDs 1, 2 and 5 open,
    // the next after 5 wraps to position 1, the one before 5 is position 2 (ID 2), and the one
    // before 1 wraps to position 3 (ID 5).
    EXPECT_EQ(form->Registry().Browser.Item(form->Registry().NextIndex(5))->ID, 1);
    EXPECT_EQ(form->Registry().Browser.Item(form->Registry().PrevIndex(5))->ID, 2);
    EXPECT_EQ(form->Registry().Browser.Item(form->Registry().PrevIndex(1))->ID, 5);
    // ID 3 belongs to a closed window. The answer is 0, which is no valid position because the
    // registry counts from 1, so callers must check for it before calling Item.
    EXPECT_EQ(form->Registry().NextIndex(3), 0);

    form->Workspace()->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(windows.at(4)->parentWidget()));
    form->ActivateNextBrowser();
    EXPECT_EQ(form->ActiveBrowser(), windows.at(0));
    form->ActivatePrevBrowser();
    EXPECT_EQ(form->ActiveBrowser(), windows.at(4));
    form->ActivateFirstBrowser();
    EXPECT_EQ(form->ActiveBrowser(), windows.at(0));
    form->ActivateLastBrowser();
    EXPECT_EQ(form->ActiveBrowser(), windows.at(4));
}

TEST_F(MDIForm1Test, OnlyTheLastDeferredActionRuns)
{
    recorder.install(wiring.services());
    const auto loaded = [this] { return recorder.callsStartingWith("Load"); };
    form->sWaitFile = "first.vtlt";
    form->StartWaitMethod(1, 30);
    form->sWaitFile = "second";
    // The second request replaces the first before its 30 ms are up, so just one action is ever
    // pending.
    form->StartWaitMethod(5, 30);
    ASSERT_TRUE(waitFor([&] { return !loaded().isEmpty(); }));
    // Gives a wrongly surviving first action up to 300 ms to show itself. Without this wait the
    // test would end before a second load could be noticed.
    waitFor([&] { return loaded().size() > 1; }, 300);
    EXPECT_EQ(loaded(), QStringList({"LoadArchiveLayout second"}));
    EXPECT_TRUE(form->sWaitFile.isEmpty());
}

TEST_F(MDIForm1Test, ACleanExitSavesAndClearsTheRunningMark)
{
    AppInit::WriteSessionLog("Session running...", "");
    preferExt->setSessionReload(-1);
    // The value -1 is stored first, so the 0 read back at the end must have been written by the
    // exit.
    preferExt->SavePrefExt();
    open();
    open();
    form->resize(640, 480);
    settle();
    ASSERT_EQ(form->WindowState(), 0);

    {
        const AppInit::BusyGuard busy;
        form->close();
        settle();
        EXPECT_TRUE(form->isVisible()); // refused while busy
        EXPECT_TRUE(AppInit::State().bAppClosing);
    }
    // There is no second close() call. The refused request was remembered in bAppClosing and has
    // to complete by itself once the guard is gone.
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); })); // retried once the work ended
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_FALSE(QFile::exists(AppInit::SessionLogPath()));

    Prefer saved;
    saved.LoadPref();
    EXPECT_EQ(saved.MdiState(), 0);
    // Sizes are stored in twips, at 15 to the pixel: 640 pixels become 9600 and 480 become 7200.
    // The tolerance of 30 twips allows for two pixels.
    EXPECT_NEAR(saved.MdiWidth(), 640 * 15, 30);
    EXPECT_NEAR(saved.MdiHeight(), 480 * 15, 30);
    PreferExt savedExt(saved);
    savedExt.LoadPrefExt();
    EXPECT_EQ(savedExt.SessionReload(), 0);
}

TEST_F(MDIForm1Test, ExitKeepsTheSizeOfTheNormalWindowWhenMaximised)
{
    // These stand for the size of the normal window. An exit while maximised stores state 2 but
    // must not overwrite them with the screen-filling size.
    prefer->setMdiWidth(7000);
    prefer->setMdiHeight(5000);
    form->showMaximized();
    settle();
    form->close();
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    Prefer saved;
    saved.LoadPref();
    EXPECT_EQ(saved.MdiState(), 2);
    EXPECT_EQ(saved.MdiWidth(), 7000);
    EXPECT_EQ(saved.MdiHeight(), 5000);
}

TEST_F(MDIForm1Test, SessionFilesGoOnExitUnlessTheLastSessionIsReloaded)
{
    const QString sessionFile = AppInit::State().sSessionFolder + "/4242.url";
    writeFile(sessionFile, "URL=http://127.0.0.1/\r\n");
    // Reloading the last session needs its files at the next start, so the exit leaves them. The
    // failing-step test below uses 0 and expects the file to be gone.
    preferExt->setLastSessionReload(-1);
    form->close();
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    EXPECT_TRUE(QFile::exists(sessionFile));
}

// Each step of the unload stands alone: one that fails is logged, and the steps before and
// after it still save the settings, the history and the clean-exit state of the session.
class UnloadWithAFailingStep : public MDIForm1Test, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(UnloadWithAFailingStep, IsLoggedAndTheOtherStepsStillRun)
{
    recorder.install(wiring.services());
    const QString failing = GetParam();
    // Throws only for the call whose text equals the parameter, so exactly one step fails per run.
    // The recorder still lists the failed call, which lets the checks below expect both names in
    // either run.
    recorder.onCall = [failing](const QString& call) {
        if (call == failing)
            throw AppError("the step failed: " + call, 0);
    };
    AppInit::WriteSessionLog("Session running...", "");
    prefer->setHistoryRows(1); // the history is deleted at the exit
    preferExt->setSessionReload(-1);
    preferExt->setLastSessionReload(0);
    const QString sessionFile = AppInit::State().sSessionFolder + "/4242.url";
    writeFile(sessionFile, "URL=http://127.0.0.1/\r\n");

    form->close();
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    const QByteArray logged = "the step failed: " + failing.toUtf8();
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains(logged));
    EXPECT_TRUE(recorder.calls.contains("DeleteHistoryFiles"));
    EXPECT_TRUE(recorder.calls.contains("SaveHistoryAndSearchTerms"));
    EXPECT_FALSE(QFile::exists(AppInit::SessionLogPath()));
    EXPECT_FALSE(QFile::exists(sessionFile));
    Prefer saved;
    saved.LoadPref();
    PreferExt savedExt(saved);
    savedExt.LoadPrefExt();
    EXPECT_EQ(savedExt.SessionReload(), 0);
}

INSTANTIATE_TEST_SUITE_P(EarlyOrLateStep, UnloadWithAFailingStep,
                         ::testing::Values("DeleteHistoryFiles", "SaveHistoryAndSearchTerms"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The name depends on the order of the values above. A third value
                             // would also be called SavingHistory, and GoogleTest rejects
                             // duplicate names, so extend this together with the list.
                             return std::string(info.index == 0 ? "DeletingHistory" : "SavingHistory");
                         });

TEST_F(MDIForm1Test, VisitUrlBarsHoldForOneWindowOnly)
{
    // An empty address and one of the ::{...} form open nothing, even with both bars requested.
    form->VisitUrl("", true, true);
    form->VisitUrl("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true, true);
    EXPECT_EQ(form->Registry().Browser.Count(), 0);

    form->VisitUrl("http://127.0.0.1/bare", false, false);
    frmBrowser* bare = form->Registry().Browser.Item(1);
    // isVisibleTo asks whether the bar would show if its window did, so the answer doesn't depend
    // on the window being on screen.
    EXPECT_FALSE(bare->CMDToolbar->isVisibleTo(bare));
    EXPECT_FALSE(bare->CMDAdressbar->isVisibleTo(bare));
    EXPECT_FALSE(bare->CMDAnim->isVisibleTo(bare));
    EXPECT_EQ(navigatedTo(bare), "http://127.0.0.1/bare");

    // The hidden bars applied to the previous window alone; this one follows the preferences
    // again.
    frmBrowser* plain = open();
    EXPECT_EQ(plain->CMDToolbar->isVisibleTo(plain), prefer->Toolbar() != 0);
    EXPECT_EQ(plain->CMDAdressbar->isVisibleTo(plain), prefer->Adresszeile() != 0);
}

TEST_F(MDIForm1Test, ANewWindowTakesTheStateOfTheLastClosedOne)
{
    frmBrowser* first = open();
    form->SetActiveFormState(first, 2);
    // Closing the only window leaves none active to copy from, so the next one must fall back on
    // the remembered state 2.
    closeWindow(first);
    EXPECT_EQ(form->Registry().LastWindowState, 2);
    EXPECT_EQ(open()->WindowState(), 2);
    form->SetActiveFormState(form->Registry().Browser.Item(1), 0);
    EXPECT_EQ(open()->WindowState(), 0); // an active window gives its own state
}

TEST_F(MDIForm1Test, NothingQueuedRunsInsideTheEnginesNavigationDecision)
{
    // Every navigation changes the caption inside the engine's decision; a close that is
    // already waiting must run after the decision, never inside it.
    QList<frmBrowser*> opened;
    for (int i = 0; i < 5; ++i)
        opened << open("http://127.0.0.1/" + QString::number(i));
    settle();
    // A QPointer turns null when its window is deleted, which lets the test tell a pending close
    // from a finished one.
    QPointer<frmBrowser> victim = opened.last();
    bool deciding = false;
    bool ranInside = false;
    for (int round = 0; round < 10; ++round) {
        for (frmBrowser* window : opened.mid(0, 4)) {
            // Posted just before the decision so that it is waiting when the decision starts. If
            // the caption change handled queued events, this would run with deciding set and be
            // caught. It captures locals by reference, so the queue must be emptied before the
            // test returns; the last settle() does that.
            QMetaObject::invokeMethod(
                form.get(), [&] { ranInside = ranInside || deciding; }, Qt::QueuedConnection);
            deciding = true;
            fakeControl(window).raiseBeforeNavigate2("http://127.0.0.1/page" + QString::number(round));
            deciding = false;
            EXPECT_EQ(window->sFormCaption, "Opening page...");
        }
    }
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
            ranInside = ranInside || deciding;
            qobject_cast<QMdiSubWindow*>(victim->parentWidget())->close();
        },
        Qt::QueuedConnection);
    deciding = true;
    fakeControl(opened.first()).raiseBeforeNavigate2("http://127.0.0.1/last");
    // Checked straight after the decision and before settling: the close is queued, but the window
    // must still exist.
    EXPECT_FALSE(victim.isNull());
    deciding = false;
    settle();
    EXPECT_FALSE(ranInside);
    EXPECT_TRUE(victim.isNull());
}

TEST_F(MDIForm1Test, ABatchOfWindowCreationsKeepsTheProgramBusyToItsEnd)
{
    {
        const AppInit::BusyGuard batch;
        open();
        // Each creation ended its own busy mark; the batch's still holds.
        EXPECT_TRUE(AppInit::IsAppBusy());
        // Refused because the batch's guard still holds. The request stays pending, and neither
        // the next creation nor settling may let it through until the guard's scope ends.
        form->close();
        settle();
        EXPECT_TRUE(form->isVisible());
        open();
        settle();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Registry().Browser.Count(), 2);
    }
    EXPECT_FALSE(AppInit::IsAppBusy());
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
}
