/*
 * Follows the quick bookmark folder from the archive file to the popup menu and on to the window,
 * feed or player that an entry opens. A test usually writes an archive, stores a folder id in the
 * extended settings, creates the main window and reads the popup through opened(). Entries run by
 * command id, which is QuickFolderChooser plus their position. The stored id and the quick="set"
 * mark in the file can disagree, and several tests settle which of them wins and what is saved
 * afterwards.
 */
#include "MainWindowFixture.h"
#include "QuickFolderArchive.h"
#include "TestFiles.h"

#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/dialogs/frmQuickUrlFolder.h"
#include "ui/mainwindow/QuickUrlMenu.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace QuickFolderArchive;

// A quick folder with a feed, a page, a media file and a sub-folder whose item is not listed.
const QByteArray kQuickFolder =
    folder(1, "Other", item("Elsewhere", "http://elsewhere.test/")) +
    folder(2, "Daily",
           item("News", " http://feeds.test/rss ",
                " toolbar=\"1\" adressbar=\"1\" type=\"application/rss+xml\"") +
               item("  Tom & Jerry  ", " http://page.test/a ", " toolbar=\"1\" adressbar=\"0\" type=\"\"") +
               item("Radio", " http://radio.test/a.mp3 ") +
               folder(3, "Inner", item("Deep", "http://deep.test/")),
           " quick=\"set\"");

class QuickUrlMenuTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Just this address counts as media, so the test itself fixes which entry goes to the
        // player.
        recorder.isMedia = [](const QString& url) { return url == "http://radio.test/a.mp3"; };
        recorder.install(wiring.services());
    }

    QMenu* popup() const
    {
        return CommandBars::FindControlIn(form->MainBars->MenuBar, MainCommand::BookmarkTool, false)->menu();
    }

    // The popup as it shows when opened: caption, icon id and separator of each entry, by id.
    QStringList opened()
    {
        // The popup is really shown, because opening it brings the entries up to date: tests
        // change the file between two calls and expect the new titles. The entries stay in the
        // menu after it closes.
        popup()->popup(form->mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(waitFor([this] { return popup()->isVisible(); }));
        popup()->close();
        QStringList entries;
        for (QAction* entry : CommandBars::Controls(popup())) {
            // The entry "36001 News 413 |" has id 36001, the caption News, icon 413 and a
            // separator.
            entries << QStringLiteral("%1 %2 %3%4")
                           .arg(CommandBars::idOf(entry))
                           .arg(entry->text())
                           .arg(CommandBars::iconIdOf(entry))
                           .arg(CommandBars::beginGroup(entry) ? " |" : "");
        }
        return entries;
    }

    // The extended settings as the file holds them.
    QString storedQuickFolder()
    {
        // Read through new objects, so a value that was changed in memory but not saved does not
        // pass.
        Prefer reloaded;
        reloaded.LoadPref();
        PreferExt ext(reloaded);
        ext.LoadPrefExt();
        return ext.QuickUrlFolder();
    }

    // A step that failed to close the dialog must not leave the test waiting.
    static void closeIfOpen(QDialog& dialog)
    {
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog.reject();
        }
    }

    // The collection counts from 1, so the item at Count() is the newest. At least one window must
    // be open.
    frmBrowser* lastWindow() const { return form->Registry().Browser.Item(form->Registry().Browser.Count()); }

    const QString chooser = "36000 Select Quick Bookmark Folder... 416";
};

TEST_F(QuickUrlMenuTest, TheQuickFolderListsItsOwnBookmarksByKindAndOpensEachItsWay)
{
    write(kQuickFolder);
    preferExt->setQuickUrlFolder("2");
    makeForm();
    // The icon tells the kind: 413 for a feed, 414 for a page, 415 for media. Captions lose their
    // outer spaces, the ampersand is doubled for Qt, and the separator stands at the first
    // bookmark only.
    EXPECT_EQ(opened(),
              (QStringList{chooser, "36001 News 413 |", "36002 Tom && Jerry 414 |", "36003 Radio 415 |"}));

    form->MDICommandBars_Execute(MainCommand::QuickFolderChooser + 2);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    frmBrowser* page = lastWindow();
    // The page's address reaches the window with its spaces, while the player and the feed below
    // get theirs trimmed. The link's attributes decide which bars the new window shows.
    EXPECT_EQ(page->StartingAddress, " http://page.test/a ");
    EXPECT_TRUE(shown(page, page->CMDToolbar));
    EXPECT_FALSE(shown(page, page->CMDAdressbar));

    form->MDICommandBars_Execute(MainCommand::QuickFolderChooser + 3);
    EXPECT_EQ(recorder.calls.filter("WMP").join(';'), "OpenWMPWindowWithOptions http://radio.test/a.mp3 0 1");
    // The pause must come directly before the player opens. If both calls were missing, -1 would
    // be compared with -2 and the check would still fail.
    EXPECT_EQ(recorder.calls.indexOf("PauseMediaPlaying 0"),
              recorder.calls.indexOf("OpenWMPWindowWithOptions http://radio.test/a.mp3 0 1") - 1);

    form->MDICommandBars_Execute(MainCommand::QuickFolderChooser + 1);
    ASSERT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_EQ(lastWindow()->sXmlFeedUrl, "http://feeds.test/rss");

    // The folder has three direct bookmarks, so a fourth position has no entry and opens nothing.
    form->MDICommandBars_Execute(MainCommand::QuickFolderChooser + 4);
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
}

TEST_F(QuickUrlMenuTest, AfterRenumberingTheMarkFindsTheFolderAndTheSettingFollows)
{
    write(kQuickFolder);
    // No folder has the id 7, so the lookup falls back to the mark, finds folder 2 and saves that
    // id.
    preferExt->setQuickUrlFolder("7");
    makeForm();
    EXPECT_EQ(opened().size(), 4);
    EXPECT_EQ(preferExt->QuickUrlFolder(), "2");
    EXPECT_EQ(storedQuickFolder(), "2");
}

TEST_F(QuickUrlMenuTest, WithoutAReadableArchiveOnlyTheChooserShowsAndTheSettingStays)
{
    preferExt->setQuickUrlFolder("2");
    makeForm();
    EXPECT_EQ(opened(), QStringList{chooser});
    // The folder is not closed, so the file does not parse. It then says nothing about the choice,
    // and the stored id must survive until the archive can be read.
    writeFile(AppInit::State().sBookmarkFile, "<vtx><folder quick=\"set\">");
    EXPECT_EQ(opened(), QStringList{chooser});
    EXPECT_EQ(preferExt->QuickUrlFolder(), "2");
}

TEST_F(QuickUrlMenuTest, WithoutAMarkedFolderTheSettingIsEmptiedAndSaved)
{
    // The id matches but the mark is missing. In a readable archive that counts as no quick
    // folder, so the id alone is not enough.
    write(folder(2, "Daily", item("Page", "http://page.test/")));
    preferExt->setQuickUrlFolder("2");
    makeForm();
    EXPECT_EQ(opened(), QStringList{chooser});
    EXPECT_EQ(preferExt->QuickUrlFolder(), "");
    EXPECT_EQ(storedQuickFolder(), "");
}

TEST_F(QuickUrlMenuTest, TheFileIsParsedAgainWhenItChangedOrAnotherArchiveSavedIt)
{
    write(folder(2, "Daily", item("Before", "http://page.test/"), " quick=\"set\""));
    preferExt->setQuickUrlFolder("2");
    makeForm();
    EXPECT_EQ(opened().value(1), "36001 Before 414 |");

    // Same size and time: the kept copy stands.
    const QString file = AppInit::State().sBookmarkFile;
    const QDateTime time = QFileInfo(file).lastModified();
    // "Beside" is as long as "Before", which keeps the file size, and the time is put back below.
    write(folder(2, "Daily", item("Beside", "http://page.test/"), " quick=\"set\""));
    {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(time, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(opened().value(1), "36001 Before 414 |");

    // Another archive of the program saves: read again, even with size and time unchanged.
    CBookmarkArchiv other;
    other.SetBookmFileName(file);
    ASSERT_TRUE(other.Load());
    // This saves the archive, and that save is what makes the menu drop its kept copy. The title
    // "Beside" written earlier shows only now.
    other.SetAsQuickFolder(other.GetXmlFolderNode("2"));
    {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(time, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(opened().value(1), "36001 Beside 414 |");

    // The longer title changes the size, so the change is noticed even if the file time happens to
    // be equal.
    write(folder(2, "Daily", item("After a change", "http://page.test/"), " quick=\"set\""));
    EXPECT_EQ(opened().value(1), "36001 After a change 414 |");
}

TEST_F(QuickUrlMenuTest, ChoosingAFolderInTheDialogMarksItAndRebuildsTheMenu)
{
    write(kQuickFolder);
    // An empty setting means switched off: the mark on folder 2 is not followed here, unlike with
    // an id that no longer fits.
    preferExt->setQuickUrlFolder("");
    makeForm();
    EXPECT_EQ(opened(), QStringList{chooser});

    // The answer is prepared first, since the command below comes back only after the dialog has
    // closed.
    answerWhenShown<frmQuickUrlFolder>(form.get(), [](frmQuickUrlFolder& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Quick Bookmark Folder...");
        EXPECT_FALSE(dialog.Check6->isChecked());
        dialog.Check6->setChecked(true);
        QTreeWidgetItem* other = dialog.ListView1->topLevelItem(0);
        EXPECT_EQ(other->text(0), "Other");
        // What a click on the row raises.
        Q_EMIT dialog.ListView1->itemClicked(other, 0);
        dialog.Ok->click();
        closeIfOpen(dialog);
    });
    form->MDICommandBars_Execute(MainCommand::QuickFolderChooser);

    EXPECT_EQ(preferExt->QuickUrlFolder(), "1");
    EXPECT_EQ(storedQuickFolder(), "1");
    const QByteArray saved = readAll(AppInit::State().sBookmarkFile);
    // The mark has moved from folder 2 to folder 1; there must not be two.
    EXPECT_EQ(saved.count("quick=\"set\""), 1);
    EXPECT_TRUE(saved.contains("<folder idinfo=\"1\" quick=\"set\">"));
    // Read without opening the popup, which shows that the command itself rebuilt the menu: the
    // chooser and one bookmark.
    EXPECT_EQ(CommandBars::Controls(popup()).size(), 2);
    EXPECT_EQ(CommandBars::Controls(popup()).value(1)->text(), "Elsewhere");

    // Switched off: the setting empties, the mark stays in the file.
    answerWhenShown<frmQuickUrlFolder>(form.get(), [](frmQuickUrlFolder& dialog) {
        EXPECT_TRUE(dialog.Check6->isChecked());
        EXPECT_EQ(dialog.ListView1->headerItem()->text(0), "Quick Bookmark Folder");
        EXPECT_EQ(dialog.Text1->text(), "Other");
        dialog.Check6->setChecked(false);
        dialog.Ok->click();
        closeIfOpen(dialog);
    });
    form->MDICommandBars_Execute(MainCommand::QuickFolderChooser);
    EXPECT_EQ(storedQuickFolder(), "");
    EXPECT_TRUE(readAll(AppInit::State().sBookmarkFile).contains("<folder idinfo=\"1\" quick=\"set\">"));
    EXPECT_EQ(opened(), QStringList{chooser});
}

TEST(QuickUrlMenuItems, CaptionsAreTrimmedAndShowEveryAmpersand)
{
    // Qt takes a single ampersand as the sign for a shortcut key, so each one is doubled and "&&"
    // becomes four.
    EXPECT_EQ(QuickUrlMenu::EntryCaption("  A & B && C \t"), "A && B &&&& C");
    EXPECT_EQ(QuickUrlMenu::EntryCaption(""), "");
}

} // namespace
