/*
 * Checks the import of a Favorites folder into the bookmark archive, both from the tool panel's
 * command and at a start without an archive. Each test scripts the answers of the message box and
 * the folder dialog first, then triggers the import, and afterwards compares the boxes shown, the
 * archive file and the tree's top titles. The log of shown boxes grows throughout a test, so the
 * table-driven tests note its size before each row and look at the new entries alone.
 */
#include "ImportCommandFixture.h"
#include "WaitFor.h"
#include "platform/TerminationSignals.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>

namespace {

constexpr char kFavoritesQuestion[] = "Do you want to import your Microsoft Internet Explorer Favorites ?";
constexpr char kFavoritesTitle[] = "Microsoft Internet Explorer Favorites Import";

} // namespace

class FavoritesImportCommandTest : public ImportCommandFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first: it writes the archive with the folder "Old" and shows the
        // page that the commands work on.
        ImportCommandFixture::SetUp();
        writeFile(favorites + "/Tools/Search.url", "[InternetShortcut]\r\nURL=http://search.test/\r\n");
        writeFile(favorites + "/Home.url", "[InternetShortcut]\r\nURL=http://home.test/\r\n");
    }
    // The texts of the message boxes shown from the one with the index on.
    QStringList messageTexts(qsizetype from = 0) const
    {
        QStringList texts;
        for (qsizetype n = from; n < dialogs.shown().size(); ++n)
            texts << dialogs.shown()[n].text;
        return texts;
    }
    // The program starts without an archive and the bookmark page is shown.
    void firstStart()
    {
        // The archive must be gone before the new form shows its page, since its absence is what
        // brings up the question. The old form is destroyed and pending events are run before
        // another is made.
        QFile::remove(archivePath());
        form.reset();
        settle();
        makeForm();
        form->Docking().ShowBookmarkTool();
        // A failed assertion here leaves this helper only; the calling test goes on with its next
        // statement.
        ASSERT_NE(page(), nullptr);
    }

    // Set when the test object is constructed, before SetUp runs, so a home directory changed in
    // SetUp would not be seen here.
    QString favorites = QDir::home().filePath("Favorites");
};

TEST_F(FavoritesImportCommandTest, TheChosenFolderBecomesTheArchive)
{
    const QByteArray before = readAll(archivePath());
    dialogs.answerMessages(QMessageBox::Ok);
    dialogs.answerFolder(favorites);
    panel()->CommandTBars_Execute(ToolCommand::ImportFavorites);
    settle();

    // The question, then where the replaced archive was kept.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().first().text, kFavoritesQuestion);
    EXPECT_EQ(dialogs.shown().first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // The path is cut out of the last message, so this checks that box's wording as well as the
    // copy's bytes.
    EXPECT_EQ(readAll(keptFileShown()), before);
    EXPECT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(dialogs.folderAsked(), QStringList{QString(kFavoritesTitle) + '|' + favorites});
    EXPECT_TRUE(AppInit::State().bAcceptInput) << "external input is accepted again";
    QStringList titles = topTitles();
    // Sorted so that the order in which the import places the entries does not matter.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Home", "Tools"}));
    EXPECT_TRUE(
        readAll(archivePath())
            .contains("<title>Search</title><link toolbar=\"1\" adressbar=\"1\">http://search.test/</link>"));
    // The old archive's quick and start folders are gone: the settings name none.
    EXPECT_EQ(savedFolderSettings(), (QStringList{"", "0", "", ""}));
    EXPECT_TRUE(waitFor([&] { return panelFocused(); }));
}

TEST_F(FavoritesImportCommandTest, AMissingFolderFailsAndCancelSaysNothingBothLeavingTheArchive)
{
    struct Case
    {
        const char* name;
        QString folder; // "" cancels the dialog
        QStringList messages;
    };
    // In the first row the boxes are numbers 0 and 1, the question and the failure. The second row
    // starts from 2 and so sees its own question alone. Both rows can share one archive because
    // neither may change it.
    const Case cases[] = {
        {"missing",
         favorites + "/missing",
         {kFavoritesQuestion,
          "Bookmarks import failure !\n\nThe folder " + favorites + "/missing cannot be read"}},
        {"cancelled", QString(), {kFavoritesQuestion}},
    };
    const QByteArray before = readAll(archivePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype shownBefore = dialogs.shown().size();
        dialogs.answerMessages(QMessageBox::Ok);
        dialogs.answerFolder(c.folder);
        panel()->CommandTBars_Execute(ToolCommand::ImportFavorites);
        settle();
        EXPECT_EQ(messageTexts(shownBefore), c.messages);
        EXPECT_EQ(readAll(archivePath()), before);
        EXPECT_TRUE(keptCopies().isEmpty());
        EXPECT_EQ(topTitles(), QStringList{"Old"});
        EXPECT_EQ(folderSettingsInMemory(), (QStringList{"1", "2", "Old", "1"}));
    }
}

// Here the question offers Yes and No, where the panel's command offers Ok and Cancel, and no
// closing box about a kept archive follows.
TEST_F(FavoritesImportCommandTest, TheFirstStartImportsTheChosenFolderOrOnCancelTheSamplePage)
{
    struct Case
    {
        const char* name;
        QString folder;
        QStringList titles;
    };
    // The expected titles stand in sorted order, as the tree's titles are sorted before the
    // comparison.
    const Case cases[] = {
        {"a folder chosen", favorites, {"Home", "Tools"}},
        {"cancelled", QString(), {"Getting Started", "Vantrel", "Vantrel Search"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype shownBefore = dialogs.shown().size();
        dialogs.answerMessages(QMessageBox::Yes);
        dialogs.answerFolder(c.folder);
        firstStart();
        EXPECT_EQ(messageTexts(shownBefore), QStringList{kFavoritesQuestion}) << "the question alone";
        EXPECT_EQ(dialogs.shown().last().buttons, QMessageBox::Yes | QMessageBox::No);
        QStringList titles = topTitles();
        titles.sort();
        EXPECT_EQ(titles, c.titles);
    }
}

// A signal that ends the program while the first start's question or its folder dialog is open
// answers nothing: no archive and no sample page, and the next first showing asks again.
TEST_F(FavoritesImportCommandTest, TheFirstStartClosedBySignalWritesNoArchiveAndAsksAgain)
{
    struct Case
    {
        const char* name;
        QMessageBox::StandardButton answer; // as the box closed by the signal answers
        bool atFolderDialog;
    };
    // Without the signal, either row's answers would bring in the sample page: No does so
    // directly, Yes through the cancelled folder dialog. An absent archive therefore shows that
    // the signal was told apart from an answer.
    const Case cases[] = {
        {"at the question", QMessageBox::No, false},
        {"at the folder dialog", QMessageBox::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // SIGTERM ends a process by default, so the watch must exist before the signal is
            // raised. It goes out of scope with this block, ahead of the start that has to ask
            // again.
            const TerminationSignals watch;
            const qsizetype shownBefore = dialogs.shown().size();
            dialogs.answerMessages(c.answer);
            dialogs.answerFolder(QString());
            const std::function<void()> signal = [] { ::raise(SIGTERM); };
            if (c.atFolderDialog)
                dialogs.whileFolderShown(signal);
            else
                dialogs.whileMessageShown(signal);
            firstStart();
            EXPECT_EQ(messageTexts(shownBefore), QStringList{kFavoritesQuestion}) << "the question alone";
            EXPECT_FALSE(QFile::exists(archivePath()));
            EXPECT_EQ(topTitles(), QStringList());
        }
        // This time No is a real answer, so the sample page is imported and an archive appears.
        // The next row's start removes that archive again.
        dialogs.answerMessages(QMessageBox::No);
        const qsizetype shownBefore = dialogs.shown().size();
        firstStart();
        EXPECT_EQ(messageTexts(shownBefore), QStringList{kFavoritesQuestion});
        EXPECT_TRUE(QFile::exists(archivePath()));
    }
}
