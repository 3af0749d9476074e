#include "platform/ui/Dialogs.h"
#include "MarkupProbe.h"
#include "Recorded.h"
#include "TempHome.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

class DialogsTest : public ::testing::Test
{
protected:
    TempHome home;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
};

// A dialog never opens in the process's working folder: what is not an existing folder given
// by its full path becomes the Documents folder, keeping the proposed file name.
TEST_F(DialogsTest, DialogsStartInTheGivenFolderOrInDocuments)
{
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString folder = home.path() + "/chosen";
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        QString proposed;
        QString folder;
        QString path;
    } cases[] = {
        {folder, folder, folder},
        {folder + "/page.mhtml", documents, folder + "/page.mhtml"},
        {"", documents, documents},
        {"page.mhtml", documents, documents + "/page.mhtml"},
        {"sub/page.mhtml", documents, documents + "/page.mhtml"},
        {home.path() + "/missing", documents, home.path() + "/missing"},
        {home.path() + "/missing/page.mhtml", documents, documents + "/page.mhtml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dialogs::StartFolder(c.proposed), c.folder) << c.proposed.toStdString();
        EXPECT_EQ(Dialogs::StartPath(c.proposed), c.path) << c.proposed.toStdString();
    }

    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(Dialogs::StartFolder(""), QDir::homePath());
    EXPECT_EQ(Dialogs::StartPath("page.mhtml"), QDir::homePath() + "/page.mhtml");
}

// The toolkit's dialogs as the program shows them, answered as soon as they are shown.
TEST_F(DialogsTest, TheSaveAndFolderDialogsOpenWhereAskedWithTheirChoices)
{
    ASSERT_TRUE(QDir().mkpath(documents));
    QWidget owner;
    struct Seen
    {
        QString title;
        QString folder;
        QStringList names;
        QStringList filters;
        bool asksOverwrite = false;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
    } seen;
    const auto look = [&](QFileDialog& dialog) {
        seen = {dialog.windowTitle(),
                dialog.directory().absolutePath(),
                dialog.selectedFiles(),
                dialog.nameFilters(),
                !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                dialog.fileMode()};
        dialog.reject();
    };

    answerWhenShown<QFileDialog>(&owner, look);
    EXPECT_EQ(ShowSaveFile(&owner, "Export", "bookmarks.html", "HTML|*.html;*.htm|Text|*.txt",
                           Dialogs::Overwrite::Silently),
              "");
    EXPECT_EQ(seen.title, "Export");
    EXPECT_EQ(seen.folder, documents);
    EXPECT_EQ(seen.names, QStringList{documents + "/bookmarks.html"});
    EXPECT_EQ(seen.filters, QStringList({"HTML (*.html *.htm)", "Text (*.txt)"}));
    EXPECT_FALSE(seen.asksOverwrite);

    answerWhenShown<QFileDialog>(&owner, look);
    ShowSaveFile(&owner, "Save As", home.path() + "/data.zip");
    EXPECT_EQ(seen.folder, home.path());
    EXPECT_TRUE(seen.asksOverwrite);

    answerWhenShown<QFileDialog>(&owner, look);
    EXPECT_EQ(ShowFolderChooser(&owner, "Select a Folder...", ""), "");
    EXPECT_EQ(seen.title, "Select a Folder...");
    EXPECT_EQ(seen.folder, documents);
    EXPECT_EQ(seen.mode, QFileDialog::Directory);
}

// The log-in dialog names what the server protects in the server's own words: markup there is
// shown as written, and no picture it names is read.
TEST_F(DialogsTest, TheLogInDialogShowsTheServersWordsAsWritten)
{
    const MarkupProbe probe;
    const QString text = "The server at 127.0.0.1 asks for a name: " + probe.markup();
    QWidget owner;
    QString shown;
    answerWhenShown<QDialog>(&owner, [&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            label->grab();
            if (MarkupProbe::shownCharacters(*label).startsWith("The server"))
                shown = MarkupProbe::shownCharacters(*label);
        }
        dialog.reject();
    });
    QString user;
    QString password;
    EXPECT_FALSE(Dialogs::current().logIn(&owner, "Log in", text, user, password));
    EXPECT_EQ(shown, text);
    EXPECT_FALSE(probe.pipeOpened()) << "the named pipe the markup names was opened";
}

// A name typed without an extension gets the chosen filter's, so a layout saved as "mine" is
// offered again by the dialogs that list "*.vtlt"; a name with an extension keeps it.
TEST_F(DialogsTest, TheSaveDialogAddsTheChosenFiltersExtensionToANameWithoutOne)
{
    ASSERT_TRUE(QDir().mkpath(documents));
    QWidget owner;
    const struct
    {
        QString typed;
        int filter;
        QString saved;
    } cases[] = {
        {"mine", 0, "mine.vtlt"},  {QString::fromUtf8("Рабочий"), 0, QString::fromUtf8("Рабочий.vtlt")},
        {"mine.v2", 0, "mine.v2"}, {"page", 1, "page.html"},
        {"notes", 2, "notes"},
    };
    for (const auto& c : cases) {
        answerWhenShown<QFileDialog>(&owner, [&](QFileDialog& dialog) {
            dialog.selectNameFilter(entryAt(dialog.nameFilters(), c.filter, "name filter"));
            // Typed into the name field, as a user does (selectFile leaves a focused field alone).
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            QMetaObject::invokeMethod(&dialog, "accept"); // as the Save button does
        });
        EXPECT_EQ(ShowSaveFile(&owner, "Save", documents + "/",
                               "Layout (*.vtlt)|*.vtlt|HTML|*.html;*.htm|All|*.*",
                               Dialogs::Overwrite::Silently),
                  documents + "/" + c.saved)
            << c.typed.toStdString();
    }
    EXPECT_EQ(Dialogs::FilterExtension("Window Layout File (*.vtlt) (*.vtlt)"), "vtlt");
    EXPECT_EQ(Dialogs::FilterExtension("HTML (*.htm *.html)"), "htm");
    EXPECT_EQ(Dialogs::FilterExtension("Any file (*)"), "");
}

} // namespace
