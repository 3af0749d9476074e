/*
 * Checks the commands that close browser windows: all, others, pop-ups and the active one. A
 * command that needs a choice asks the recorder's chooseWindows hook, which notes the mode and
 * returns the windows to close, and the test then looks at which windows are gone. Windows are
 * held as QPointers, so a null pointer means the window was destroyed. Closing finishes in the
 * event loop, hence settle or waitFor before the results are read.
 */
#include "Recorded.h"
#include "WaitFor.h"
#include "WindowsFixture.h"
#include "app/AppState.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/WindowCloser.h"

#include <gtest/gtest.h>

#include <QPointer>

// The checklist stands in for the URL checklist dialog: it records the mode it was asked
// with and answers with the windows the test chooses (by default every listed one, as a
// dialog confirmed with every row ticked).
class WindowClosingTest : public WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        recorder.chooseWindows = [this](int mode, const QList<frmBrowser*>&) {
            modes << mode;
            // Read inside the hook because input is refused only while the list is open. After the
            // command the flag is true again and would tell nothing.
            inputAcceptedInChecklist = AppInit::State().bAcceptInput;
            return choose ? choose(mode) : listed(mode);
        };
    }

    // The rows the dialog lists in each mode.
    QList<frmBrowser*> listed(int mode) const
    {
        QList<frmBrowser*> rows;
        const frmBrowser* active = form->ActiveBrowser();
        for (frmBrowser* window : windows()) {
            // Mode 4 lists every window, 5 all but the active one, 6 only pop-ups. Another mode
            // gives an empty list, which closes nothing.
            if (mode == 4 || (mode == 5 && window != active) || (mode == 6 && window->bIsPopup))
                rows << window;
        }
        return rows;
    }

    // The windows come back in opening order with addresses ending in /1, /2 and so on. The last
    // one opened is the active one.
    QList<QPointer<frmBrowser>> openSome(int count)
    {
        QList<QPointer<frmBrowser>> opened;
        for (int i = 0; i < count; ++i)
            opened << open(QStringLiteral("http://127.0.0.1/%1").arg(i + 1));
        return opened;
    }

    QList<int> modes;
    bool inputAcceptedInChecklist = true;
    // Left empty, the hook answers with listed(mode). A test sets it to untick rows or to cancel.
    std::function<QList<frmBrowser*>(int mode)> choose;
};

TEST_F(WindowClosingTest, CloseAllWithOneWindowClosesItAtOnce)
{
    QPointer<frmBrowser> only = open();
    form->MDICommandBars_Execute(MainCommand::CloseAll);
    settle();
    // A single window leaves nothing to choose, so the checklist must not have been asked.
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_TRUE(only.isNull());
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_EQ(media, QStringList({"pause"}));
}

TEST_F(WindowClosingTest, ClosingABatchOfWindowsReturnsTheFreedMemoryOnceAfterTheLast)
{
    const auto opened = openSome(3);
    const HeapRelease::AfterSettling& release = form->FreedMemoryRelease();
    // Opening windows can leave a release pending. It is waited out so that it does not count
    // towards the batch.
    ASSERT_TRUE(waitFor([&] { return !release.isPending(); }));
    const int before = release.releases();

    form->MDICommandBars_Execute(MainCommand::CloseAll);
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 0; }));
    ASSERT_TRUE(waitFor([&] { return !release.isPending(); }));
    // Three closes give one release: the count rises by 1, not by 3.
    EXPECT_EQ(release.releases(), before + 1);

    // A single close later returns it again.
    open();
    ASSERT_TRUE(waitFor([&] { return !release.isPending(); }));
    const int afterOpening = release.releases();
    form->MDICommandBars_Execute(MainCommand::CloseActive);
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 0; }));
    ASSERT_TRUE(waitFor([&] { return !release.isPending(); }));
    EXPECT_EQ(release.releases(), afterOpening + 1);
}

TEST_F(WindowClosingTest, CloseAllWithSeveralWindowsClosesTheCheckedOnes)
{
    const auto opened = openSome(3);
    choose = [this](int mode) {
        QList<frmBrowser*> rows = listed(mode);
        rows.removeAt(1); // the user unticks the second row
        return rows;
    };
    form->MDICommandBars_Execute(MainCommand::CloseAll);
    settle();
    EXPECT_EQ(modes, QList<int>({4}));
    EXPECT_EQ(form->Closer().nUrlListCommand, 4);
    EXPECT_EQ(form->Closer().nStarterWindow, 0);
    // The first flag was noted while the list was open, the second is read after it closed: input
    // is blocked just for that time.
    EXPECT_FALSE(inputAcceptedInChecklist);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_TRUE(opened[0].isNull());
    EXPECT_FALSE(opened[1].isNull());
    EXPECT_TRUE(opened[2].isNull());
    EXPECT_EQ(form->Registry().Browser.Count(), 1);
    EXPECT_EQ(form->Registry().counter, 1);
}

TEST_F(WindowClosingTest, CancelOrNoChecklistClosesNothing)
{
    openSome(3);
    // An empty answer stands both for a cancelled dialog and for no dialog at all, and either way
    // every window must stay.
    choose = [](int) { return QList<frmBrowser*>(); };
    form->CloseAllBrowser(true);
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 3);

    form->ClosePopups();
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 3);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(WindowClosingTest, CloseAllWithoutTheListPausesMediaAndClosesEveryWindow)
{
    openSome(2);
    wiring.services().media().OpenWMPWindowWithOptions("/music/a.mp3", false, true);
    // Drops what opening the player recorded, so that the list holds only what the closing does.
    media.clear();
    form->CloseAllBrowser(false);
    settle();
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
    EXPECT_EQ(form->Registry().counter, 0);
    // Paused together, then stopped by its own unload.
    EXPECT_EQ(media, QStringList({"pause", "stop player /music/a.mp3"}));
}

TEST_F(WindowClosingTest, CloseOthersRunsDeferredAndKeepsTheActiveWindow)
{
    const auto opened = openSome(3);
    form->MDICommandBars_Execute(MainCommand::CloseOthers);
    EXPECT_TRUE(modes.isEmpty()); // not yet: it runs from the timer
    ASSERT_TRUE(waitFor([&] { return !modes.isEmpty(); }));
    settle();
    EXPECT_EQ(modes, QList<int>({5}));
    EXPECT_TRUE(opened[0].isNull());
    EXPECT_TRUE(opened[1].isNull());
    // The third window was opened last and is therefore the active one that mode 5 leaves out.
    ASSERT_FALSE(opened[2].isNull());
    EXPECT_EQ(form->Registry().Browser.Count(), 1);
}

TEST_F(WindowClosingTest, ClosePopupsAsksForThePageOpenedWindows)
{
    const auto opened = openSome(3);
    opened[1]->bIsPopup = true;
    form->MDICommandBars_Execute(MainCommand::ClosePopups);
    settle();
    EXPECT_EQ(modes, QList<int>({6}));
    EXPECT_FALSE(opened[0].isNull());
    EXPECT_TRUE(opened[1].isNull());
    EXPECT_FALSE(opened[2].isNull());
}

TEST_F(WindowClosingTest, AChosenMediaWindowHasItsPlayerStoppedBeforeItCloses)
{
    openSome(1);
    wiring.services().media().OpenWMPWindowWithOptions("/music/a.mp3", false, true);
    media.clear();
    QStringList order;
    ASSERT_TRUE(holdsEntries(windows(), 1, "open window"));
    // The media window was opened after the ordinary one, so it is the last in the list.
    const frmBrowser* player = windows().last();
    recorder.onCall = [&](const QString& call) {
        // mid(11) cuts off "StopPlayer ", ten letters and a space, and leaves the media address.
        // Registry positions start at 1, so 0 means that the window is no longer registered.
        if (call.startsWith("StopPlayer "))
            order << "stop " + call.mid(11) +
                         (form->Registry().Browser.PositionOfId(player->ID) != 0 ? " while open"
                                                                                 : " too late");
        else if (call.startsWith("PauseMediaPlaying"))
            media << call;
    };
    // With two windows open the list is asked, and the default answer ticks both. The player is
    // then stopped on its own instead of every player being paused.
    form->CloseAllBrowser(true);
    settle();
    // Stopped while still open; its unload stops it again.
    EXPECT_EQ(order, QStringList({"stop /music/a.mp3 while open", "stop /music/a.mp3 too late"}));
    EXPECT_TRUE(media.isEmpty()); // no pause of every player
    EXPECT_EQ(form->Registry().Browser.Count(), 0);
}

TEST_F(WindowClosingTest, CloseActiveClosesOnlyTheActiveWindow)
{
    form->MDICommandBars_Execute(MainCommand::CloseActive); // no window: nothing happens
    const auto opened = openSome(2);
    form->MDICommandBars_Execute(MainCommand::CloseActive);
    settle();
    EXPECT_FALSE(opened[0].isNull());
    EXPECT_TRUE(opened[1].isNull());
    EXPECT_TRUE(modes.isEmpty());
}
