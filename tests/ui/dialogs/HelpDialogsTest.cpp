/*
 * Runs the Help menu's commands through the main window and checks which box appears, where it
 * stands and what its link or offer does to the list of browser windows. A modal box blocks the
 * command until it closes, so its checks are registered with answerWhenShown beforehand. The about
 * box is not modal and is looked up among the window's children after the command has returned.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "LocalPageServer.h"
#include "app/ProgramVersion.h"
#include "ui/dialogs/SettingsAndInfoDialogs.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSecSettings.h"
#include "ui/dialogs/frmVersionCheck.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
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
    // Must be registered before the command runs. The callback has to close the report, because
    // the command returns only then.
    answerWhenShown<frmSecSettings>(form.get(), [&](frmSecSettings& report) {
        EXPECT_EQ(report.parentWidget(), form.get());
        EXPECT_EQ(report.TreeView1->topLevelItem(0)->text(0), "Security Report");
        shown = true;
        report.close();
    });
    form->MDICommandBars_Execute(MainCommand::SecurityReport);
    // Without this flag the test would also pass if the report had never been shown.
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
    // The halves are rounded down one by one: for a main window at 100, 801 wide, and a box 301
    // wide, this is 100 + 400 - 150 = 350.
    EXPECT_EQ(box->x(), main.left() + main.width() / 2 - box->width() / 2);
    EXPECT_EQ(box->y(), main.top() + main.height() / 2 - box->height() / 2);

    const int before = form->Registry().Browser.Count();
    QTest::mouseClick(box->D0, Qt::LeftButton, {}, QPoint(2, 2));
    // Item counts from 1, so the newest window is number before + 1; the test stops here if there
    // is none.
    ASSERT_EQ(form->Registry().Browser.Count(), before + 1);
    frmBrowser* window = form->Registry().Browser.Item(before + 1);
    EXPECT_TRUE(fakeControl(window).calls.contains("Navigate https://vantrel.example.org/"))
        << fakeControl(window).calls.join(", ").toStdString();
    EXPECT_TRUE(waitFor([&] { return box.isNull(); }));
}

TEST_F(HelpDialogsTest, TheUpdateCheckAsksModallyAndItsOfferOpensTheDownloadPageInAWindow)
{
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    AppInit::ProgramVersion newer = AppInit::OwnVersion();
    // Raises the program's own version instead of naming a fixed one, so the offer stays newer:
    // 1.0.0 would be offered 1.1.0.
    ++newer.minor;
    server.setFile(
        "/updates.xml",
        QStringLiteral("<updates><product name=\"Vantrel\" lang=\"en\"><version><major>%1</major>"
                       "<minor>%2</minor><revision>%3</revision></version><reldate>01.01.2000</reldate>"
                       "<link>https://vantrel.example.org/download</link></product></updates>")
            .arg(newer.major)
            .arg(newer.minor)
            .arg(newer.revision)
            .toUtf8(),
        "text/xml");
    // The check must ask the local server, so the address is replaced before the command runs. The
    // cast to a reference throws if the services hold another dialogs class.
    dynamic_cast<SettingsAndInfoDialogs&>(wiring.services().dialogs())
        .SetUpdateDocumentUrl(server.url("/updates.xml"));
    makeForm();
    bool answered = false;
    answerWhenShown<frmVersionCheck>(form.get(), [&](frmVersionCheck& check) {
        EXPECT_EQ(check.parentWidget(), form.get());
        // The answer arrives over HTTP after the box has been shown. Cancel becoming visible tells
        // that the offer stands, and OK then accepts it.
        answered = waitFor([&] { return check.Cancel->isVisible(); });
        check.Ok->click();
    });
    const int before = form->Registry().Browser.Count();
    form->MDICommandBars_Execute(MainCommand::VersionCheck);
    ASSERT_TRUE(answered);
    ASSERT_EQ(form->Registry().Browser.Count(), before + 1);
    frmBrowser* window = form->Registry().Browser.Item(before + 1);
    EXPECT_TRUE(fakeControl(window).calls.contains("Navigate https://vantrel.example.org/download"))
        << fakeControl(window).calls.join(", ").toStdString();
}
