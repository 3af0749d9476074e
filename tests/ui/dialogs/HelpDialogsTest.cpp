#include "../mainwindow/MainWindowFixture.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSecSettings.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The Help menu's boxes as the main window's commands open them.
class HelpDialogsTest : public MainWindowFixture
{
};

TEST_F(HelpDialogsTest, TheSecurityReportOpensModallyOverTheMainWindow)
{
    makeForm();
    bool shown = false;
    answerWhenShown<frmSecSettings>(form.get(), [&](frmSecSettings& report) {
        EXPECT_EQ(report.parentWidget(), form.get());
        EXPECT_EQ(report.TreeView1->topLevelItem(0)->text(0), "Security Report");
        shown = true;
        report.close();
    });
    form->MDICommandBars_Execute(MainCommand::SecurityReport);
    EXPECT_TRUE(shown);
}

TEST_F(HelpDialogsTest, TheAboutBoxStandsCentredOnTheMainWindowAndItsWebLinkOpensAWindow)
{
    makeForm();
    form->MDICommandBars_Execute(MainCommand::About);
    QPointer<frmAbout> box = form->findChild<frmAbout*>();
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    const QRect main = form->frameGeometry();
    EXPECT_EQ(box->x(), main.left() + main.width() / 2 - box->width() / 2);
    EXPECT_EQ(box->y(), main.top() + main.height() / 2 - box->height() / 2);

    const int before = form->Registry().Browser.Count();
    QTest::mouseClick(box->D0, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(form->Registry().Browser.Count(), before + 1);
    frmBrowser* window = form->Registry().Browser.Item(before + 1);
    EXPECT_TRUE(fakeControl(window).calls.contains("Navigate https://vantrel.example.org/"))
        << fakeControl(window).calls.join(", ").toStdString();
    EXPECT_TRUE(waitFor([&] { return box.isNull(); }));
}
