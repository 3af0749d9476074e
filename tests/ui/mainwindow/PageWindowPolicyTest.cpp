#include "MainWindowFixture.h"

class PageWindowPolicyTest : public MainWindowFixture
{
protected:
    // Check mark and enabled state of a command in the Window menu and in popup 2500.
    void expectBoth(int id, bool checked, bool enabled) const
    {
        for (const QAction* item : {find(id), inPopup(id)}) {
            ASSERT_TRUE(item) << id;
            EXPECT_EQ(item->isChecked(), checked) << id;
            EXPECT_EQ(item->isEnabled(), enabled) << id;
        }
    }
};

TEST_F(PageWindowPolicyTest, DisablingGreysTheOptionsInBothPlacesAndEnablingKeepsTheirMarks)
{
    makeForm();
    form->MDICommandBars_Execute(1510);
    ASSERT_TRUE(form->bPopupBackgrnd);

    form->MDICommandBars_Execute(1509);
    EXPECT_FALSE(form->bPopup);
    expectBoth(1509, true, true);
    expectBoth(1508, false, true);
    expectBoth(1510, true, false);
    expectBoth(1511, false, false);
    expectBoth(1512, false, false);

    form->MDICommandBars_Execute(1508);
    EXPECT_TRUE(form->bPopup);
    expectBoth(1508, true, true);
    expectBoth(1509, false, true);
    expectBoth(1510, true, true);
    expectBoth(1511, false, true);
}

TEST_F(PageWindowPolicyTest, TheToggleFollowsTheMenusMarkAndBothPlacesAgree)
{
    makeForm();
    // The flag says on, the mark says off: the mark decides.
    form->bPopupReferenz = true;
    form->MDICommandBars_Execute(1512);
    EXPECT_TRUE(form->bPopupReferenz);
    expectBoth(1512, true, true);
    form->MDICommandBars_Execute(1512);
    EXPECT_FALSE(form->bPopupReferenz);
    expectBoth(1512, false, true);
}

TEST_F(PageWindowPolicyTest, OnlyTheResizeChoiceOutlivesTheRun)
{
    prefer->setAllowResizeWin(0);
    prefer->setAllowWinInBack(0);
    prefer->setAllowWinRef(-1);
    prefer->SavePref();
    makeForm();
    form->MDICommandBars_Execute(1511);
    form->MDICommandBars_Execute(1510);
    form->MDICommandBars_Execute(1512);
    EXPECT_TRUE(form->bPopupResize);
    EXPECT_EQ(prefer->AllowResizeWin(), -1);
    form->close(); // the ordinary exit saves the settings record
    form.reset();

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
    form->MDICommandBars_Execute(1511);
    form->MDICommandBars_Execute(1511);
    EXPECT_FALSE(form->bPopupResize);
    EXPECT_EQ(prefer->AllowResizeWin(), 0);
}
