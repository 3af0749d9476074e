/*
 * Drives the settings dialog from the main window the way a user does and checks what reaches the
 * preferences and the window. A test first seeds preferences and files, then calls makeForm, then
 * runSettings, whose callback works on the open dialog and ends it with OK, Cancel or Enter. What
 * the dialog left behind is checked after runSettings returns. Message boxes and file pickers are
 * answered by the fixture's dialogs object, which also records what was asked; its answers must be
 * set before the click that needs them.
 */
#include "ui/dialogs/frmEinstell.h"
#include "../mainwindow/MainWindowFixture.h"
#include "TestFiles.h"
#include "bookmarks/dialogs/frmStartUrlFolder.h"
#include "platform/ui/VisualThemes.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using F = SettingsForm;

class frmEinstellTest : public MainWindowFixture
{
protected:
    // Opens the settings with command 1808; answer runs on the shown dialog and must close it.
    void runSettings(std::function<void(frmEinstell&)> answer)
    {
        // Shows that the dialog did open. Without it a command that opens nothing would skip every
        // check in the callback and the test would pass.
        bool answered = false;
        // The handler is set up before the command runs, because the command returns only when the
        // dialog has closed.
        answerWhenShown<frmEinstell>(form.get(), [&, answer](frmEinstell& dialog) {
            acceptingWhileOpen = AppInit::State().bAcceptInput;
            answer(dialog);
            answered = true;
        });
        form->MDICommandBars_Execute(MainCommand::Settings);
        EXPECT_TRUE(answered);
    }

    // Starts as true, so a test expecting false fails unless the value was really read while the
    // dialog was open.
    bool acceptingWhileOpen = true;
};

TEST_F(frmEinstellTest, CommandOpensTheSettingsAndOkAppliesThemeAndStatusBarAtOnce)
{
    // The style number is also the index in the theme list and the offset from FirstTheme: 6 shows
    // "Access 2007", and picking index 2 below stores 2, "Office 2003".
    prefer->setVisualStyle(6);
    prefer->setStatusBar(1);
    makeForm();
    ASSERT_TRUE(form->Toggles().StatusBarCurr);

    runSettings([this](frmEinstell& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Vantrel Settings");
        const QStringList pages = {
            "General",          "Windows", "Program Startup", "E-mail checking", "Security Feature Opt-In",
            "News Feed Options"};
        ASSERT_EQ(dialog.SSTab1->count(), pages.size());
        for (int page = 0; page < pages.size(); ++page)
            EXPECT_EQ(dialog.SSTab1->tabText(page), pages[page]);
        // The page is hidden, not removed, so it still counts among the six and the pages after it
        // keep their index.
        EXPECT_FALSE(dialog.SSTab1->isTabVisible(4));
        EXPECT_EQ(dialog.SSTab1->currentIndex(), 0);
        EXPECT_EQ(dialog.Standard->text(), "&Default");
        EXPECT_EQ(dialog.Save->text(), "OK");
        EXPECT_EQ(dialog.Quit->text(), "Cancel");
        EXPECT_EQ(dialog.list(F::Combo3)->currentText(), "Access 2007");
        EXPECT_EQ(dialog.field(F::TextPwd1)->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(dialog.checkBox(F::Check12)->isVisibleTo(&dialog));
        EXPECT_LE(dialog.SSTab1->tabBar()->sizeHint().width(), dialog.width()) << "every tab shows whole";
        // Each theme is named as the View menu names the theme it applies.
        for (int theme = 0; theme < 8; ++theme)
            EXPECT_EQ(dialog.list(F::Combo3)->itemText(theme), find(MainCommand::FirstTheme + theme)->text())
                << theme;

        dialog.list(F::Combo3)->setCurrentIndex(2);
        dialog.checkBox(F::Check1)->setChecked(false);
        dialog.Save->click();
    });
    // Input is refused while the dialog is open and must be accepted again once it has closed.
    EXPECT_FALSE(acceptingWhileOpen);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_EQ(VisualThemes::nVisualStyle(), 2);
    EXPECT_FALSE(form->Toggles().StatusBarCurr);
    // A fresh object read from storage shows that OK wrote the values and did not just change them
    // in memory.
    Prefer saved;
    saved.LoadPref();
    EXPECT_EQ(saved.VisualStyle(), 2);
    EXPECT_EQ(saved.StatusBar(), 0);

    // The second round starts from the saved theme, changes both settings and cancels, so style 2
    // and the hidden status bar must remain.
    runSettings([](frmEinstell& dialog) {
        EXPECT_EQ(dialog.list(F::Combo3)->currentText(), "Office 2003");
        dialog.list(F::Combo3)->setCurrentIndex(5);
        dialog.checkBox(F::Check1)->setChecked(true);
        dialog.Quit->click();
    });
    EXPECT_EQ(VisualThemes::nVisualStyle(), 2);
    EXPECT_FALSE(form->Toggles().StatusBarCurr);
    EXPECT_EQ(prefer->VisualStyle(), 2);
}

TEST_F(frmEinstellTest, WidgetsFollowTheFormBothWays)
{
    // Load option 2 is the saved window layout: it selects Option3 and enables the path box and
    // its search button.
    prefer->setLoadOption(2);
    prefer->setLayout("/home/me/work.vtlt");
    makeForm();
    runSettings([](frmEinstell& dialog) {
        EXPECT_TRUE(dialog.option(F::Option3)->isChecked());
        EXPECT_TRUE(dialog.field(F::Text16)->isEnabled());
        EXPECT_EQ(dialog.field(F::Text16)->text(), "/home/me/work.vtlt");
        // click() acts as the user does and emits clicked, where setChecked would only emit
        // toggled. Ticking Check2 takes the selection from Option3, and with it the layout
        // controls are disabled.
        dialog.checkBox(F::Check2)->click();
        EXPECT_FALSE(dialog.option(F::Option3)->isChecked());
        EXPECT_FALSE(dialog.field(F::Text16)->isEnabled());
        EXPECT_FALSE(dialog.button(F::LayoutSearch_Btn)->isEnabled());

        // Radio buttons of one group exclude each other, the layout option stands alone.
        dialog.option(F::Option6)->click();
        EXPECT_TRUE(dialog.option(F::Option6)->isChecked());
        EXPECT_FALSE(dialog.option(F::Option4)->isChecked());
        dialog.option(F::Option6)->click();
        EXPECT_TRUE(dialog.option(F::Option6)->isChecked()) << "a selected option stays selected";
        // Selecting the layout option unticks Check2 again but leaves the radio group alone, so
        // Option6 stays selected.
        dialog.option(F::Option3)->click();
        EXPECT_TRUE(dialog.option(F::Option6)->isChecked());
        EXPECT_FALSE(dialog.checkBox(F::Check2)->isChecked());

        dialog.field(F::Text1)->setText("https://typed.example/");
        // Typed text reaches the form behind the widgets at once, not only on OK.
        EXPECT_EQ(dialog.Form().Text(F::Text1), "https://typed.example/");
        dialog.Quit->click();
    });
    EXPECT_EQ(prefer->LoadOption(), 2);
}

TEST_F(frmEinstellTest, EnterInAMailboxBoxRunsOkWithItsChecks)
{
    makeForm();
    runSettings([&](frmEinstell& dialog) {
        // The mailbox page has to be the current one, since a widget on a hidden page cannot take
        // the focus.
        dialog.SSTab1->setCurrentIndex(3);
        dialog.checkBox(F::CheckM3)->click();
        EXPECT_EQ(dialog.focusWidget(), dialog.field(F::TextSrv3)) << "an empty server takes the focus";
        dialog.field(F::TextSrv3)->setText("pop.example");
        dialog.field(F::TextUsr3)->setText("me");
        // A password of blanks counts as missing, so OK is refused, the dialog stays open and the
        // focus moves to the box at fault.
        dialog.field(F::TextPwd3)->setText("   ");
        QTest::keyClick(dialog.field(F::TextUsr3), Qt::Key_Return);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, "Field is required.");
        EXPECT_EQ(dialogs.shown()[0].title, "Message");
        EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.field(F::TextPwd3));

        dialog.field(F::TextPwd3)->setText("secret");
        // Enter elsewhere runs nothing; on OK it runs OK.
        QTest::keyClick(dialog.field(F::Text4), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        dialog.Save->setFocus();
        QTest::keyClick(dialog.Save, Qt::Key_Return);
    });
    // A ticked mailbox is stored as -1, not as 1.
    EXPECT_EQ(prefer->EnableMailCheck3(), -1);
    EXPECT_EQ(prefer->Pwd3(), "secret");
}

TEST_F(frmEinstellTest, DefaultThenOkShowsTheQuickButtonsAndPutsTheTabsOnTop)
{
    // Each pair holds the menu entry that carries the tick and the button on the bar that it shows
    // or hides.
    const QList<std::pair<int, int>> quick = {
        {MainCommand::HomeButtonShown, MainCommand::HomeButton},
        {MainCommand::BookmarkButtonShown, MainCommand::BookmarkTool},
        {MainCommand::HistoryButtonShown, MainCommand::HistoryTool},
        {MainCommand::MediaLibraryButtonShown, MainCommand::MediaLibraryTool},
        {MainCommand::SearchRowShown, MainCommand::SearchEngines},
        {MainCommand::MailButtonShown, MainCommand::Mail},
    };
    // The start values are the opposite of the defaults, so the later checks pass only if Default
    // and OK changed them.
    prefer->setTabAlign(3);
    preferExt->setToolBookmVisible(0);
    preferExt->setToolMailVisible(0);
    preferExt->setToolSearchRowVisible(0);
    makeForm();
    ASSERT_FALSE(find(MainCommand::BookmarkButtonShown)->isChecked());
    // Makes sure the mail button is hidden beforehand; otherwise its being visible at the end
    // would prove nothing.
    ASSERT_FALSE(CommandBars::FindControlIn(form->MainBars->MenuBar, MainCommand::Mail, false)->isVisible());

    runSettings([](frmEinstell& dialog) {
        dialog.Standard->click();
        EXPECT_TRUE(dialog.option(F::Option4)->isChecked());
        EXPECT_TRUE(dialog.checkBox(F::Check24)->isChecked());
        dialog.Save->click();
    });
    for (const auto& [entry, button] : quick) {
        EXPECT_TRUE(find(entry)->isChecked()) << entry;
        EXPECT_TRUE(CommandBars::FindControlIn(form->MainBars->MenuBar, button, false)->isVisible())
            << button;
    }
    // The search row has a second control besides the SearchEngines button in the table, and it
    // must appear with it.
    EXPECT_TRUE(
        CommandBars::FindControlIn(form->MainBars->MenuBar, MainCommand::SearchCombo, false)->isVisible());
    // The tab position must change in the running window, from 3 to 1, as well as in storage.
    EXPECT_EQ(form->TabStrip().nTabAlign, 1);
    Prefer saved;
    saved.LoadPref();
    EXPECT_EQ(saved.TabAlign(), 1);
}

TEST_F(frmEinstellTest, ThePickersAskWithTheirTitlesAndFiltersAndKeepInputRefused)
{
    makeForm();
    QStringList acceptingDuringPickers;
    // Notes for each picker, while it is open, whether the program accepts input.
    dialogs.whileOpenFileShown(
        [&] { acceptingDuringPickers << (AppInit::State().bAcceptInput ? "yes" : "no"); });
    runSettings([&](frmEinstell& dialog) {
        // Blanks at the end of the chosen path are cut off, while the layout answer further down
        // keeps its leading blank.
        dialogs.answerOpenFile("/e/engines.html  ");
        dialog.Command1->click();
        EXPECT_EQ(dialog.field(F::Text4)->text(), "/e/engines.html");
        // An empty answer stands for a cancelled picker.
        dialogs.answerOpenFile("");
        dialog.Command2->click();
        EXPECT_EQ(dialog.field(F::Text3)->text(), dialog.Form().Text(F::Text3)) << "Cancel keeps the text";
        // The layout search button is enabled only with this option, and click() on a disabled
        // button does nothing.
        dialog.option(F::Option3)->click();
        dialogs.answerOpenFile(" /l/work.vtlt");
        dialog.button(F::LayoutSearch_Btn)->click();
        EXPECT_EQ(dialog.field(F::Text16)->text(), " /l/work.vtlt");
        // A picker that closes must not turn input back on, because the settings dialog around it
        // is still open.
        EXPECT_FALSE(AppInit::State().bAcceptInput) << "the settings dialog is still open";
        dialog.Quit->click();
    });
    const auto& asked = dialogs.openFileAsked();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].title, "Choose Search Engine File...");
    EXPECT_EQ(asked[0].filter, "HTML File (*.htm;*.html)|*.htm;*.html");
    EXPECT_EQ(asked[0].filterIndex, 1);
    EXPECT_EQ(asked[1].title, "Choose E-mail Application...");
    EXPECT_EQ(asked[1].filter, "Application (*)|*");
    EXPECT_EQ(asked[2].title, "Choose Window Layout File...");
    EXPECT_EQ(asked[2].filter, "Window Layout File (*.vtlt)|*.vtlt");
    // The folder comes from "/e/engines.html". The mail program picker in between was cancelled
    // and so did not change it.
    EXPECT_EQ(asked[2].folder, "/e") << "the layout picker starts where the last dialog ended";
    EXPECT_EQ(acceptingDuringPickers, (QStringList{"no", "no", "no"}));
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(frmEinstellTest, TheStartFolderDialogConfirmedOnTheStoredFolderHandsItBackAsPicked)
{
    writeFile(AppInit::State().sBookmarkFile,
              "<?xml version='1.0'?>\n<vtx version=\"1.0\">"
              "<folder idinfo=\"1\"><title>Work</title></folder>"
              "<folder idinfo=\"2\" start=\"set\"><title>Music</title></folder></vtx>");
    // Title and key both name the second folder of the file, idinfo 2, and load option 3 makes the
    // start folder the active choice, which ticks Check6.
    prefer->setGroup("Music");
    prefer->setGroupFile("2");
    prefer->setLoadOption(3);
    makeForm();
    runSettings([&](frmEinstell& dialog) {
        EXPECT_TRUE(dialog.checkBox(F::Check6)->isChecked());
        EXPECT_EQ(dialog.field(F::Text5)->text(), "Music");
        ASSERT_TRUE(dialog.button(F::StartFolder_Btn)->isEnabled());
        EXPECT_FALSE(dialog.Form().StartFolderChanged());
        // Set up before the click, which opens the folder dialog on top of the settings.
        answerWhenShown<frmStartUrlFolder>(&dialog, [](frmStartUrlFolder& folders) { folders.Ok->click(); });
        dialog.button(F::StartFolder_Btn)->click();
        // OK counts as a pick even when the folder is the one already stored: the key stays "2",
        // but the form now reports a change.
        EXPECT_TRUE(dialog.Form().StartFolderChanged());
        EXPECT_EQ(dialog.Form().StartFolderKey(), "2");
        EXPECT_EQ(dialog.field(F::Text5)->text(), "Music");
        dialog.Save->click();
    });
    EXPECT_EQ(prefer->LoadOption(), 3);
    EXPECT_EQ(prefer->GroupFile(), "2");
}

TEST_F(frmEinstellTest, TheMailProgramListOffersTheMailLaunchersAndAsksBeforeItChanges)
{
    // The mailto type is what makes this launcher a mail program. The file must exist before the
    // dialog fills its list.
    writeFile(QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications/first.desktop"),
              "[Desktop Entry]\nName=First Mail\nMimeType=x-scheme-handler/mailto;\nExec=mailer %u\n");
    prefer->setMailClient("old-mailer");
    makeForm();
    dialogs.answerMessages(QMessageBox::Cancel);
    runSettings([&](frmEinstell& dialog) {
        const int entry = dialog.Text3->findText("First Mail");
        ASSERT_GE(entry, 0);
        // The stored program is not among the launchers, yet the box shows it as its text.
        EXPECT_EQ(dialog.Text3->currentText(), "old-mailer");
        dialog.Text3->setCurrentIndex(entry);
        // Setting the index in code does not emit activated, which Qt sends for a choice by the
        // user, so the test emits it itself.
        Q_EMIT dialog.Text3->activated(entry);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, "First Mail will be set as the default mail client ?");
        EXPECT_EQ(dialogs.shown()[0].title, "Message");
        EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Question);
        EXPECT_EQ(dialogs.shown()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // Cancel in the question puts the former program back in the box, although the index had
        // already moved to the new entry.
        EXPECT_EQ(dialog.Text3->currentText(), "old-mailer");
        dialog.Quit->click();
    });
    EXPECT_EQ(prefer->MailClient(), "old-mailer");
}

// The list offers the launchers, but what is typed is the program: Enter stores it as typed,
// not a listed name that begins the same way, and asks nothing.
TEST_F(frmEinstellTest, AMailProgramTypedIsStoredAsTypedNotCompletedFromTheList)
{
    writeFile(QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications/first.desktop"),
              "[Desktop Entry]\nName=First Mail\nMimeType=x-scheme-handler/mailto;\nExec=mailer %u\n");
    makeForm();
    runSettings([&](frmEinstell& dialog) {
        ASSERT_GE(dialog.Text3->findText("First Mail"), 0);
        // An editable combo box gets a completer from Qt by default, which ignores case and would
        // extend "first" to the listed name.
        EXPECT_FALSE(dialog.Text3->completer());
        // Emptied first, so the keys do not add to a program already shown.
        dialog.Text3->setEditText(QString());
        dialog.Text3->setFocus();
        QTest::keyClicks(dialog.Text3, "first");
        EXPECT_EQ(dialog.Text3->currentText(), "first");
        // Enter in this box acts as OK, so it also closes the dialog and no click on Save is
        // needed.
        QTest::keyClick(dialog.Text3, Qt::Key_Return);
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(prefer->MailClient(), "first");
}

} // namespace
