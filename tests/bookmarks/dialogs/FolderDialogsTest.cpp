#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/dialogs/FolderChoiceReceiver.h"
#include "bookmarks/dialogs/frmQuickUrlFolder.h"
#include "bookmarks/dialogs/frmStartUrlFolder.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Work\Daily (id 2) inside Work (id 1), then two folders both titled Music (ids 3 and 4).
constexpr char kFolders[] = "<?xml version='1.0'?>\n<vtx version=\"1.0\">"
                            "<folder idinfo=\"1\"><title>Work</title>"
                            "<folder idinfo=\"2\"><title>Daily</title></folder></folder>"
                            "<folder idinfo=\"3\"><title>Music</title></folder>"
                            "<folder idinfo=\"4\"><title>Music</title></folder></vtx>";

// The owner's side: each answer as "key|path|archive?".
class RecordingReceiver : public FolderChoiceReceiver
{
public:
    void Update(const QString& sKey, const QString& sFolder, CBookmarkArchiv* oArc) override
    {
        answers << sKey + '|' + sFolder + '|' + (oArc ? "archive" : "none");
        if (oArc)
            rowsInAnswer = oArc->oDOMDoc().select_nodes("//folder").size();
    }
    QStringList answers;
    size_t rowsInAnswer = 0;
};

class FolderDialogsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeFile(AppInit::State().sBookmarkFile, kFolders);
        prefer.LoadPref();
        preferExt.LoadPrefExt();
        owner.setGeometry(200, 150, 900, 700);
        owner.show();
    }

    static QStringList rows(const FolderListDialog& dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = dialog.ListView1->topLevelItem(i);
            texts << row->text(0) + '=' + row->data(0, FolderListDialog::kTagRole).toString() + '/' +
                         row->data(0, FolderListDialog::kKeyRole).toString();
        }
        return texts;
    }

    static QString selected(const FolderListDialog& dialog)
    {
        const auto rows = dialog.ListView1->selectedItems();
        return rows.isEmpty() ? QString() : rows.first()->text(0) + '=' + dialog.SelectedTag();
    }

    // A click on the row, as the user makes it.
    static void click(FolderListDialog& dialog, int row)
    {
        QTreeWidgetItem* item = dialog.ListView1->topLevelItem(row);
        dialog.ListView1->scrollToItem(item);
        QTest::mouseClick(dialog.ListView1->viewport(), Qt::LeftButton, {},
                          dialog.ListView1->visualItemRect(item).center());
    }

    // Shows the dialog as its owner does and runs the test's part while it is open.
    template <typename Dialog> void showModal(Dialog& dialog, std::function<void(Dialog&)> whileOpen)
    {
        dialog.frmMyParent = &receiver;
        answerWhenShown<Dialog>(&dialog, [whileOpen = std::move(whileOpen)](Dialog& shown) {
            whileOpen(shown);
            // A step that failed to close the dialog must not leave the test waiting.
            if (shown.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                shown.reject();
            }
        });
        dialog.exec();
    }

    ScriptedDialogs messages;
    Prefer prefer;
    PreferExt preferExt{prefer};
    QWidget owner;
    RecordingReceiver receiver;
};

TEST_F(FolderDialogsTest, WithoutAQuickFolderTheListWaitsForTheBoxAndARow)
{
    preferExt.setQuickUrlFolder("");
    frmQuickUrlFolder dialog(&owner, preferExt);
    EXPECT_FALSE(dialog.Check6->isChecked());
    EXPECT_FALSE(dialog.ListView1->isEnabled());
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.Ok->isEnabled());

    showModal<frmQuickUrlFolder>(dialog, [](frmQuickUrlFolder& shown) {
        shown.Check6->click();
        EXPECT_TRUE(shown.ListView1->isEnabled());
        EXPECT_EQ(shown.ListView1->headerItem()->text(0), "Quick Bookmark Folder:");
        EXPECT_EQ(rows(shown), (QStringList{"Work=1/k1", "Work\\Daily=2/k2", "Music=3/k3", "Music=4/k4"}));
        EXPECT_EQ(selected(shown), "Work=1");
        EXPECT_FALSE(shown.Ok->isEnabled());
        click(shown, 1);
        EXPECT_EQ(shown.Text1->text(), "Work\\Daily");
        EXPECT_TRUE(shown.Ok->isEnabled());
        shown.Ok->click();
    });
    EXPECT_EQ(receiver.answers, QStringList{"2|Work\\Daily|archive"});
    EXPECT_EQ(receiver.rowsInAnswer, 4u);
    EXPECT_EQ(preferExt.QuickUrlFolder(), "2");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FolderDialogsTest, TheStoredQuickFolderIsShownSelectedAndClearingTheBoxSwitchesItOff)
{
    preferExt.setQuickUrlFolder(" 2 ");
    frmQuickUrlFolder dialog(&owner, preferExt);
    EXPECT_TRUE(dialog.Check6->isChecked());
    EXPECT_TRUE(dialog.Ok->isEnabled());
    EXPECT_EQ(dialog.Text1->text(), "Work\\Daily");
    EXPECT_EQ(selected(dialog), "Work\\Daily=2");
    EXPECT_EQ(dialog.ListView1->currentItem(), dialog.ListView1->topLevelItem(1));

    showModal<frmQuickUrlFolder>(dialog, [](frmQuickUrlFolder& shown) {
        shown.Check6->click();
        EXPECT_EQ(shown.ListView1->topLevelItemCount(), 0);
        EXPECT_FALSE(shown.ListView1->isEnabled());
        EXPECT_EQ(shown.Text1->text(), "");
        EXPECT_TRUE(shown.Ok->isEnabled());
        shown.Ok->click();
    });
    EXPECT_EQ(receiver.answers, QStringList{"||none"});
    EXPECT_EQ(preferExt.QuickUrlFolder(), "");
}

TEST_F(FolderDialogsTest, AStoredQuickFolderThatIsGoneLeavesOnlySwitchingOff)
{
    preferExt.setQuickUrlFolder("9");
    frmQuickUrlFolder dialog(&owner, preferExt);
    EXPECT_TRUE(dialog.Check6->isChecked());
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.Text1->text(), "");
    showModal<frmQuickUrlFolder>(dialog, [](frmQuickUrlFolder& shown) { shown.Ok->click(); });
    EXPECT_EQ(receiver.answers, QStringList{"||none"});
    EXPECT_EQ(preferExt.QuickUrlFolder(), "");
}

TEST_F(FolderDialogsTest, CancelChangesNothingInEitherDialog)
{
    preferExt.setQuickUrlFolder("2");
    frmQuickUrlFolder quick(&owner, preferExt);
    showModal<frmQuickUrlFolder>(quick, [](frmQuickUrlFolder& shown) {
        shown.Check6->click();
        shown.Cancel->click();
    });
    prefer.setGroupFile("3");
    frmStartUrlFolder start(&owner, prefer);
    showModal<frmStartUrlFolder>(start, [](frmStartUrlFolder& shown) {
        click(shown, 0);
        shown.reject();
    });
    EXPECT_TRUE(receiver.answers.isEmpty());
    EXPECT_EQ(preferExt.QuickUrlFolder(), "2");
    EXPECT_EQ(readAll(AppInit::State().sBookmarkFile), kFolders);
}

TEST_F(FolderDialogsTest, AMalformedArchiveShowsTheParsersReasonAndListsNothing)
{
    writeFile(AppInit::State().sBookmarkFile, "<vtx><folder>");
    preferExt.setQuickUrlFolder("2");
    frmQuickUrlFolder quick(&owner, preferExt);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(messages.shown().first().title, "Message");
    EXPECT_FALSE(messages.shown().first().text.isEmpty());
    EXPECT_EQ(quick.ListView1->topLevelItemCount(), 0);
    showModal<frmQuickUrlFolder>(quick, [](frmQuickUrlFolder& shown) { shown.Ok->click(); });
    EXPECT_EQ(receiver.answers, QStringList{"||none"});

    // The start folder dialog answers the stored folder while it shows one, and nothing else.
    receiver.answers.clear();
    prefer.setGroup("Work\\Daily   ");
    prefer.setGroupFile(" 2 ");
    frmStartUrlFolder stored(&owner, prefer);
    EXPECT_EQ(messages.shown().size(), 2);
    showModal<frmStartUrlFolder>(stored, [](frmStartUrlFolder& shown) { shown.Ok->click(); });
    prefer.setGroup("");
    frmStartUrlFolder none(&owner, prefer);
    showModal<frmStartUrlFolder>(none, [](frmStartUrlFolder& shown) { shown.Ok->click(); });
    EXPECT_EQ(receiver.answers, QStringList{"2|Work\\Daily|archive"});
}

TEST_F(FolderDialogsTest, TheStartDialogAnswersTheStoredFolderUnlessTheUserPickedAnother)
{
    prefer.setGroup("Music  ");
    prefer.setGroupFile("  4  ");
    frmStartUrlFolder dialog(&owner, prefer);
    EXPECT_EQ(dialog.windowTitle(), "Startup Folder");
    EXPECT_EQ(dialog.ListView1->headerItem()->text(0), "Startup Folder");
    EXPECT_EQ(dialog.Text1->text(), "Music");
    EXPECT_EQ(selected(dialog), "Music=4");
    showModal<frmStartUrlFolder>(dialog, [](frmStartUrlFolder& shown) { shown.Ok->click(); });

    // The other folder of the same path, picked by the user, is the answer.
    frmStartUrlFolder picked(&owner, prefer);
    showModal<frmStartUrlFolder>(picked, [](frmStartUrlFolder& shown) {
        click(shown, 2);
        EXPECT_EQ(shown.Text1->text(), "Music");
        shown.Ok->click();
    });

    // Nothing stored: the first row is selected but the empty stored folder is what shows.
    prefer.setGroup("");
    prefer.setGroupFile("");
    frmStartUrlFolder fresh(&owner, prefer);
    EXPECT_EQ(selected(fresh), "Work=1");
    showModal<frmStartUrlFolder>(fresh, [](frmStartUrlFolder& shown) { shown.Ok->click(); });
    EXPECT_EQ(receiver.answers, (QStringList{"4|Music|archive", "3|Music|archive", "||archive"}));
}

TEST_F(FolderDialogsTest, BothDialogsAreCentredOnTheirOwnerAtTheirDesignedSize)
{
    preferExt.setQuickUrlFolder("");
    frmQuickUrlFolder quick(&owner, preferExt);
    frmStartUrlFolder start(&owner, prefer);
    const QPoint ownerCentre = owner.frameGeometry().center();
    forEachRow({static_cast<FolderListDialog*>(&quick), static_cast<FolderListDialog*>(&start)},
               [&](FolderListDialog* dialog) {
                   dialog->show();
                   ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, waitLimit()));
                   EXPECT_LE((dialog->geometry().center() - ownerCentre).manhattanLength(), 4);
                   EXPECT_TRUE(dialog->rect().contains(dialog->Cancel->geometry()));
                   EXPECT_TRUE(dialog->Ok->isDefault());
                   dialog->close();
               });
    EXPECT_EQ(quick.width(), TwipsToPixels(6255, &quick));
    EXPECT_EQ(start.height(), TwipsToPixels(3120, &start));
}

} // namespace
