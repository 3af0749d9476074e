/*
 * Drives the window commands of the main window's menus and checks what each one leaves behind:
 * the flags in PageWindows().current(), the marks and enabled states in two menus, and the text in
 * the message pane. The commands go through MDICommandBars_Execute, so the path from the command
 * id to the flag is covered as well. The last two tests also follow the preferences, where the
 * resize choice is written back while the background and reference choices leave the stored values
 * alone.
 */
#include "ui/mainwindow/PageWindowPolicy.h"
#include "MainWindowFixture.h"
#include "TableRows.h"
#include "platform/ui/StatusBarPanes.h"

#include <QLabel>

class PageWindowPolicyTest : public MainWindowFixture
{
protected:
    // Check mark and enabled state of a command in the Window menu and in popup 2500.
    void expectBoth(int id, bool checked, bool enabled) const
    {
        // ASSERT_TRUE leaves only the lambda, so a missing item is reported without its null
        // pointer being used.
        forEachRow({find(id), inPopup(id)}, [&](const QAction* item) {
            ASSERT_TRUE(item) << id;
            EXPECT_EQ(item->isChecked(), checked) << id;
            EXPECT_EQ(item->isEnabled(), enabled) << id;
        });
    }
};

TEST_F(PageWindowPolicyTest, DisablingGreysTheOptionsInBothPlacesAndEnablingKeepsTheirMarks)
{
    makeForm();
    // Switched on first so that there is a mark to keep: the greyed item below must still be
    // checked, and must still be so when it is enabled again.
    form->MDICommandBars_Execute(MainCommand::PopupBackground);
    ASSERT_TRUE(form->PageWindows().current().openBehind);

    form->MDICommandBars_Execute(MainCommand::PagesOpenNoWindows);
    EXPECT_FALSE(form->PageWindows().current().mayOpenWindows);
    expectBoth(MainCommand::PagesOpenNoWindows, true, true);
    expectBoth(MainCommand::PagesOpenWindows, false, true);
    expectBoth(MainCommand::PopupBackground, true, false);
    expectBoth(MainCommand::PopupResize, false, false);
    expectBoth(MainCommand::PopupReference, false, false);

    form->MDICommandBars_Execute(MainCommand::PagesOpenWindows);
    EXPECT_TRUE(form->PageWindows().current().mayOpenWindows);
    expectBoth(MainCommand::PagesOpenWindows, true, true);
    expectBoth(MainCommand::PagesOpenNoWindows, false, true);
    expectBoth(MainCommand::PopupBackground, true, true);
    expectBoth(MainCommand::PopupResize, false, true);
}

TEST_F(PageWindowPolicyTest, TheMessagePaneShowsTheStateLastChosen)
{
    makeForm();
    frmBrowser* window = open("http://x/");
    const auto pane = [this] {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    };

    form->MDICommandBars_Execute(MainCommand::PagesOpenNoWindows);
    EXPECT_EQ(pane(), "HTML Documents open Windows disabled");
    // Overwrites the pane, so the next match can only come from the page's request and not from
    // the command before it.
    form->SetStatusbarText("elsewhere");
    // A page that asks for a window meanwhile is told why none opens.
    EXPECT_TRUE(fakeControl(window).raiseNewWindow2());
    EXPECT_EQ(pane(), "HTML Documents open Windows disabled");

    form->MDICommandBars_Execute(MainCommand::PagesOpenWindows);
    EXPECT_EQ(pane(), "HTML Documents open Windows enabled");
    // The result is the cancel answer to the page: true while windows are disabled, false once
    // they are allowed.
    EXPECT_FALSE(fakeControl(window).raiseNewWindow2());
}

TEST_F(PageWindowPolicyTest, TheToggleFollowsTheMenusMarkAndBothPlacesAgree)
{
    makeForm();
    // The flag says on, the mark says off: the mark decides.
    form->PageWindows().current().answerTargets = true;
    // Inverting the flag would turn true into false here; inverting the unset mark gives true, and
    // from then on flag and mark agree.
    form->MDICommandBars_Execute(MainCommand::PopupReference);
    EXPECT_TRUE(form->PageWindows().current().answerTargets);
    expectBoth(MainCommand::PopupReference, true, true);
    form->MDICommandBars_Execute(MainCommand::PopupReference);
    EXPECT_FALSE(form->PageWindows().current().answerTargets);
    expectBoth(MainCommand::PopupReference, false, true);
}

TEST_F(PageWindowPolicyTest, OnlyTheResizeChoiceOutlivesTheRun)
{
    prefer->setAllowResizeWin(0);
    prefer->setAllowWinInBack(0);
    prefer->setAllowWinRef(-1);
    // Puts known values into the file before the window exists, so the read-back at the end can
    // tell a changed setting from an untouched one.
    prefer->SavePref();
    makeForm();
    form->MDICommandBars_Execute(MainCommand::PopupResize);
    form->MDICommandBars_Execute(MainCommand::PopupBackground);
    form->MDICommandBars_Execute(MainCommand::PopupReference);
    EXPECT_TRUE(form->PageWindows().current().mayResize);
    // On is stored as -1, not as 1.
    EXPECT_EQ(prefer->AllowResizeWin(), -1);
    form->close(); // the ordinary exit saves the settings record
    form.reset();

    // A fresh object reads the file, so the values cannot come from the settings still held in
    // memory.
    Prefer next;
    next.LoadPref();
    EXPECT_EQ(next.AllowResizeWin(), -1);
    EXPECT_EQ(next.AllowWinInBack(), 0);
    EXPECT_EQ(next.AllowWinRef(), -1);
}

TEST_F(PageWindowPolicyTest, TwoResizeTogglesRestoreFlagAndSetting)
{
    prefer->setAllowResizeWin(0);
    makeForm();
    form->MDICommandBars_Execute(MainCommand::PopupResize);
    // The setting goes from 0 to -1 and back to 0.
    form->MDICommandBars_Execute(MainCommand::PopupResize);
    EXPECT_FALSE(form->PageWindows().current().mayResize);
    EXPECT_EQ(prefer->AllowResizeWin(), 0);
}
