#include "AppFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "pagetools/frmHinweis.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

class ManyWindowsNoticeTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        prefer.LoadPref();
        settings = std::make_unique<PreferExt>(prefer);
        settings->LoadPrefExt();
        owner.resize(400, 300);
    }

    // The stored setting as the next start reads it.
    qint16 storedAlwaysShowClue()
    {
        PreferExt reread(prefer);
        reread.LoadPrefExt();
        return reread.AlwaysShowClue();
    }

    Prefer prefer;
    std::unique_ptr<PreferExt> settings;
    QWidget owner;
};

TEST_F(ManyWindowsNoticeTest, NamesTheCountAndOffersTheSettingChecked)
{
    frmHinweis notice(20, *settings, &owner);
    EXPECT_EQ(notice.windowTitle(), "Info");
    EXPECT_EQ(
        notice.Label1->text().toStdString(),
        "There are 20 Links. Open too much Windows can cause problems with System Resources.\n\nOpen all "
        "Links now ?");
    EXPECT_EQ(notice.Check1->text(), "Allways show this info.");
    EXPECT_TRUE(notice.Check1->isChecked());
    EXPECT_EQ(notice.Command1->text(), "OK");
    EXPECT_EQ(notice.Command2->text(), "Cancel");
    EXPECT_FALSE(notice.Image1->pixmap().isNull());
    EXPECT_TRUE(notice.bHinweisCancel) << "an unanswered notice counts as Cancel";
}

// Each way of closing the notice, with the check box kept or cleared before it.
TEST_F(ManyWindowsNoticeTest, EachWayOfClosingGivesItsAnswerAndStoresTheCheckBox)
{
    struct Case
    {
        const char* name;
        bool clearCheckBox;
        std::function<void(frmHinweis&)> close;
        bool mayOpen;
    };
    const Case cases[] = {
        {"OK", false, [](frmHinweis& n) { n.Command1->click(); }, true},
        {"OK with the box cleared", true, [](frmHinweis& n) { n.Command1->click(); }, true},
        {"Enter on the check box", false, [](frmHinweis& n) { QTest::keyClick(n.Check1, Qt::Key_Return); },
         true},
        {"Cancel", false, [](frmHinweis& n) { n.Command2->click(); }, false},
        {"Cancel with the box cleared", true, [](frmHinweis& n) { n.Command2->click(); }, false},
        {"Esc on the check box", false, [](frmHinweis& n) { QTest::keyClick(n.Check1, Qt::Key_Escape); },
         false},
        {"Esc on OK", false, [](frmHinweis& n) { QTest::keyClick(n.Command1, Qt::Key_Escape); }, false},
        {"the close box", true, [](frmHinweis& n) { n.close(); }, false},
    };
    for (const Case& c : cases) {
        settings->setAlwaysShowClue(-1);
        settings->SavePrefExt();
        bool checkedWhenShown = false;
        answerWhenShown<frmHinweis>(&owner, [&](frmHinweis& notice) {
            checkedWhenShown = notice.Check1->isChecked();
            if (c.clearCheckBox)
                notice.Check1->setChecked(false);
            c.close(notice);
        });
        EXPECT_EQ(frmHinweis::ConfirmOpening(12, *settings, &owner), c.mayOpen) << c.name;
        EXPECT_TRUE(checkedWhenShown) << c.name;
        const qint16 expected = c.clearCheckBox ? 0 : -1;
        EXPECT_EQ(settings->AlwaysShowClue(), expected) << c.name;
        EXPECT_EQ(storedAlwaysShowClue(), expected) << c.name;
    }
}

TEST_F(ManyWindowsNoticeTest, WithTheSettingClearedNoNoticeShowsAndTheOpeningGoesOn)
{
    settings->setAlwaysShowClue(0);
    bool shown = false;
    answerWhenShown<frmHinweis>(&owner, [&](frmHinweis& notice) {
        shown = true;
        notice.Command2->click();
    });
    EXPECT_TRUE(frmHinweis::ConfirmOpening(40, *settings, &owner));
    settle();
    EXPECT_FALSE(shown);
}

} // namespace
