#include "ImportCommandFixture.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "app/UiText.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/exchange/frmProgress.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

using AppInit::UIText;
namespace {

// A browser's export with a folder, a described bookmark, a feed and a bookmark at the top.
constexpr char kExportPage[] = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000">Imported</H3>
    <DL><p>
        <DT><A HREF="https://one.example/" ADD_DATE="1700000000">One</A>
        <DD>Described
        <DT><A HREF="https://feed.example/rss"><FEED />Feed</A>
    </DL><p>
    <DT><A HREF="https://top.example/">Top</A>
</DL><p>
)";

} // namespace

class NetscapeImportCommandTest : public ImportCommandFixture
{
protected:
    QString pageFile(const QByteArray& content)
    {
        const QString path = QDir(AppInit::State().sDocumentsFolder).filePath(QStringLiteral("export.html"));
        writeFile(path, content);
        return path;
    }
    // Runs command 224 on the file and waits for the import to end.
    void import(const QString& path, const std::function<void()>& meanwhile = {})
    {
        dialogs.answerOpenFile(path);
        panel()->CommandTBars_Execute(ToolCommand::ImportNetscapeFile);
        if (meanwhile)
            meanwhile();
        ASSERT_TRUE(waitFor([&] { return !exchange().ImportRunning(); }));
        settle();
    }
    static frmProgress* progressWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<frmProgress*>(widget))
                return progress;
        }
        return nullptr;
    }
};

TEST_F(NetscapeImportCommandTest, TheChosenFileBecomesTheArchiveAndTheFolderSettingsAreReset)
{
    const QByteArray before = readAll(archivePath());
    const QString path = pageFile(kExportPage);
    // The panel shows another page by the time the import ends: the tree follows all the same.
    import(path, [this] {
        ASSERT_NE(progressWindow(), nullptr);
    EXPECT_EQ(progressWindow()->windowTitle(), UIText(1017));
    form->Docking().ShowHistoryTool();
});

ASSERT_EQ(dialogs.openFileAsked().size(), 1);
const ScriptedDialogs::OpenFileAsked& asked = dialogs.openFileAsked().first();
EXPECT_EQ(asked.title, UIText(1005));
EXPECT_EQ(asked.folder, AppInit::State().sDocumentsFolder);
EXPECT_EQ(asked.filter, UIText(1009) + " (*.htm;*.html)|*.htm;*.html");
EXPECT_TRUE(AppInit::State().bAcceptInput) << "external input is accepted again";

EXPECT_FALSE(progressWindow());
// The import ends by saying where the archive it replaced was kept.
ASSERT_EQ(dialogs.shown().size(), 1);
EXPECT_EQ(readAll(keptFileShown()), before);
EXPECT_EQ(keptCopies(), QStringList{QFileInfo(keptFileShown()).fileName()});
EXPECT_EQ(topTitles(), (QStringList{"Imported", "Top"}));
const QByteArray archive = readAll(archivePath());
EXPECT_TRUE(archive.contains("<folder idinfo=\"1\"><title>Imported</title><item idinfo=\"2\">"));
EXPECT_TRUE(archive.contains(
    "<link toolbar=\"0\" adressbar=\"0\" type=\"application/rss+xml\">https://feed.example/rss</link>"));
EXPECT_FALSE(archive.contains("quick=") || archive.contains("start="));
EXPECT_FALSE(QFile::exists(archivePath() + ".import"));

// Both stores were written with the folder settings off.
EXPECT_EQ(savedFolderSettings(), (QStringList{"", "0", "", ""}));
}

TEST_F(NetscapeImportCommandTest, AFileWithoutBookmarksLeavesTheArchiveByteForByte)
{
    const QByteArray before = readAll(archivePath());
    const QByteArray pages[] = {
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><H1>Bookmarks</H1><p>no list", "<DL><p><p></DL><p>",
        QByteArray("\xFF\xFE<\0D\0L\0>\0", 10), // a list without bookmarks, in UTF-16
    };
    forEachRow(pages, [&](const QByteArray& content) {
        SCOPED_TRACE(content.constData());
        const qsizetype shownBefore = dialogs.shown().size();
        const QString file = pageFile(content);
        import(file);
        ASSERT_EQ(dialogs.shown().size(), shownBefore + 1);
        EXPECT_EQ(importFailureShown(), file + " holds no bookmark list with a folder or bookmark");
        EXPECT_FALSE(progressWindow());
        EXPECT_EQ(readAll(archivePath()), before);
        EXPECT_TRUE(keptCopies().isEmpty());
        EXPECT_FALSE(QFile::exists(archivePath() + ".import"));
        EXPECT_EQ(topTitles(), (QStringList{"Old"}));
    });
    EXPECT_EQ(prefer->LoadOption(), 2);
}

// A file that cannot be read is refused as one without bookmarks is, and the box says which.
TEST_F(NetscapeImportCommandTest, AFileThatCannotBeReadSaysWhy)
{
    const QByteArray before = readAll(archivePath());
    const QString folder = QDir(AppInit::State().sDocumentsFolder).filePath(QStringLiteral("folder.html"));
    ASSERT_TRUE(QDir().mkpath(folder));
    import(folder);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(importFailureShown(), folder + " is no file");
    EXPECT_EQ(readAll(archivePath()), before);
}

// Two imports in a row: each keeps the archive it replaced, the second leaving the first's copy
// as it was.
TEST_F(NetscapeImportCommandTest, EveryImportKeepsTheArchiveItReplaced)
{
    const QByteArray original = readAll(archivePath());
    import(pageFile(kExportPage));
    const QString first = keptFileShown();
    const QByteArray imported = readAll(archivePath());
    import(pageFile("<DL><DT><A HREF=\"https://second.example/\">Second</A></DL>"));
    const QString second = keptFileShown();

    ASSERT_EQ(dialogs.shown().size(), 2);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(readAll(first), original);
    EXPECT_EQ(readAll(second), imported);
    EXPECT_EQ(keptCopies().size(), 2);
    EXPECT_EQ(topTitles(), (QStringList{"Second"}));
    // A kept copy is an archive file: the archive-file import takes it back.
    EXPECT_TRUE(CBookmarkArchiv::IsArchiveFile(first));
}

// The page would refuse such an archive: installed, it would leave the user's archive only in
// a copy; no copy is made either.
TEST_F(NetscapeImportCommandTest, AFileDeeperThanThePageShowsLeavesArchiveAndCopiesByteForByte)
{
    const QString earlier =
        QDir(AppInit::State().sArchivFolder).filePath("bookmarks.replaced-20100101-000000.xml");
    writeFile(earlier, "the copy of an earlier import");
    const QByteArray before = readAll(archivePath());
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>";
    for (int level = 0; level < CBookmarkArchiv::kDeepestLevel; ++level)
        html += "<DT><H3>F</H3><DL><p>";
    html += "<DT><A HREF=\"https://deep.example/\">deep</A>";

    const QString file = pageFile(html);
    import(file);

    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString reason = importFailureShown();
    EXPECT_TRUE(reason.startsWith(file + " was not read: its elements nest more than 1000 levels deep"))
        << reason.toStdString();
    EXPECT_EQ(readAll(archivePath()), before);
    EXPECT_EQ(readAll(earlier), "the copy of an earlier import");
    EXPECT_EQ(keptCopies().size(), 1);
    EXPECT_FALSE(QFile::exists(archivePath() + ".import"));
    EXPECT_EQ(topTitles(), (QStringList{"Old"}));
    EXPECT_EQ(prefer->LoadOption(), 2);
}

// An archive that is a link stays one: the import puts the new archive in the file the link
// names, beside it or in another folder, as every save of the archive writes through the link;
// the copy of the old archive is kept beside the link, where every copy is.
TEST_F(NetscapeImportCommandTest, AnImportOverALinkedArchivePutsTheNewArchiveBehindTheLink)
{
    const QString archiveFolder = AppInit::State().sArchivFolder;
    const QString elsewhere = QDir(AppInit::State().sDocumentsFolder).filePath("Synced");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const std::pair<QString, QString> links[] = {
        {"bookmarks-real.xml", archiveFolder + "/bookmarks-real.xml"}, // what the link says, its file
        {elsewhere + "/bookmarks.xml", elsewhere + "/bookmarks.xml"},
    };
    forEachRow(links, [&](const auto& row) {
        const auto& [linkText, behind] = row;
        SCOPED_TRACE(behind.toStdString());
        const QByteArray before = readAll(archivePath());
        QFile::remove(archivePath());
        writeFile(behind, before);
        ASSERT_TRUE(QFile::link(linkText, archivePath()));
        const qsizetype shown = dialogs.shown().size();

        import(pageFile(kExportPage));

        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(readAll(keptFileShown()), before);
        EXPECT_EQ(QFileInfo(keptFileShown()).path(), archiveFolder);
        EXPECT_TRUE(QFileInfo(archivePath()).isSymLink());
        EXPECT_EQ(QFileInfo(archivePath()).symLinkTarget(), behind);
        EXPECT_TRUE(readAll(behind).contains("<title>Imported</title>"));
        EXPECT_EQ(topTitles(), (QStringList{"Imported", "Top"}));
        EXPECT_FALSE(QFile::exists(behind + ".import"));
        EXPECT_FALSE(QFile::exists(archivePath() + ".import"));
    });
}

// Beside the file a linked archive leads to (a synced or shared folder), what stands at the
// import's prepared file's name is the user's (or what an interrupted import left): an import
// neither writes over it nor removes it, whether the page could be read or not, and says what
// stands there and what the user can do; the archive stays as it was.
TEST_F(NetscapeImportCommandTest, AFileOfTheUsersWhereTheImportPreparesItsFileStays)
{
    const QString elsewhere = QDir(AppInit::State().sDocumentsFolder).filePath("Synced");
    const QString behind = elsewhere + "/bookmarks.xml";
    const QString prepared = behind + ".import";
    const QByteArray before = readAll(archivePath());
    QFile::remove(archivePath());
    writeFile(behind, before);
    ASSERT_TRUE(QFile::link(behind, archivePath()));
    const QString unreadable =
        QDir(AppInit::State().sDocumentsFolder).filePath(QStringLiteral("folder.html"));
    ASSERT_TRUE(QDir().mkpath(unreadable));
    const QString usersFile = elsewhere + "/mine.xml";
    writeFile(usersFile, "the user's");
    const struct
    {
        const char* name;
        std::function<void()> put;
        QString standing; // what the refusal says stands there
    } cases[] = {
        {"a file", [&] { writeFile(prepared, "the user's"); }, "a file"},
        {"a folder", [&] { writeFile(prepared + "/inside", "the user's"); }, "a folder"},
        {"a link to a file", [&] { QFile::link(usersFile, prepared); }, "a link to \"" + usersFile + '"'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.put();
        const QByteArray standing = snapshotOf(prepared);
        for (const QString& page : {pageFile(kExportPage), unreadable}) {
            SCOPED_TRACE(page.toStdString());
            import(page);
            EXPECT_EQ(importFailureShown(),
                      '"' + prepared + "\" is " + c.standing +
                          " and stands where the new archive is prepared; it may be what "
                          "an interrupted import left. It is left as it is: move it "
                          "away, and the import can run.");
            EXPECT_EQ(snapshotOf(prepared), standing);
            EXPECT_EQ(readAll(behind), before);
        }
        QDir(prepared).removeRecursively();
        QFile::remove(prepared);
    }
    EXPECT_EQ(readAll(usersFile), "the user's");
    // Moved away, it lets the import run.
    import(pageFile(kExportPage));
    EXPECT_TRUE(readAll(behind).contains("<title>Imported</title>"));
    EXPECT_FALSE(QFileInfo::exists(prepared));
}

TEST_F(NetscapeImportCommandTest, CancellingTheDialogChangesNothing)
{
    const QByteArray before = readAll(archivePath());
    import(QString());
    EXPECT_FALSE(exchange().ImportRunning());
    EXPECT_FALSE(progressWindow());
    EXPECT_EQ(readAll(archivePath()), before);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(NetscapeImportCommandTest, TheProgressBarCountsAnchorsAndEndsAtTheBookmarksMade)
{
    QByteArray html = "<DL>";
    for (int i = 0; i < 3000; ++i)
        html += "<DT><A HREF=\"https://n" + QByteArray::number(i) + ".example/\">n</A>\n";
    html += "</DL><p><A HREF=\"https://outside.example/\">outside the list</A>";
    dialogs.answerOpenFile(pageFile(html));
    panel()->CommandTBars_Execute(ToolCommand::ImportNetscapeFile);
    QPointer<frmProgress> progress = progressWindow();
    ASSERT_NE(progress, nullptr);
    int maximum = 0;
    int value = 0;
    QProgressBar* bar = progress->ProgressBar1;
    QObject::connect(bar, &QProgressBar::valueChanged, [&, bar](int now) {
        value = now;
        maximum = bar->maximum();
    });
    ASSERT_TRUE(waitFor([&] { return !exchange().ImportRunning(); }));
    EXPECT_EQ(maximum, 3001);
    EXPECT_EQ(value, 3000);
    EXPECT_TRUE(progress.isNull());
}

TEST_F(NetscapeImportCommandTest, TheFirstStartWithoutArchiveImportsTheSamplePageOnNo)
{
    form->Docking().ShowHistoryTool();
    QFile::remove(archivePath());
    dialogs.answerMessages(QMessageBox::No);
    // The page loads its tree afresh at its next showing.
    form.reset();
    settle();
    makeForm();
    form->Docking().ShowBookmarkTool();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(dialogs.shown().size(), 1) << "the Favorites question alone";
    EXPECT_EQ(topTitles(), (QStringList{"Vantrel", "Getting Started", "Vantrel Search"}));
    const QByteArray archive = readAll(archivePath());
    EXPECT_TRUE(archive.contains("<link toolbar=\"0\" adressbar=\"0\" "
                                 "type=\"application/rss+xml\">https://vantrel.example.org/news/rss.xml"));
    EXPECT_TRUE(archive.contains("<descr>The browser's home page</descr>"));
}

TEST_F(NetscapeImportCommandTest, NoOtherImportStartsWhileOneRuns)
{
    const QString path = pageFile(kExportPage);
    writeFile(QDir(AppInit::State().sDocumentsFolder).filePath("archive.xml"),
              "<vtx version=\"1.0\"><folder><title>Other</title></folder></vtx>");
    dialogs.answerOpenFile(path);
    panel()->CommandTBars_Execute(ToolCommand::ImportNetscapeFile);
    // Its end is an event: until the loop runs again the import is still running.
    ASSERT_TRUE(exchange().ImportRunning());
    dialogs.answerOpenFile(QDir(AppInit::State().sDocumentsFolder).filePath("archive.xml"));
    dialogs.answerFolder(AppInit::State().sDocumentsFolder);
    dialogs.answerMessages(QMessageBox::Ok);
    for (const int command : {ToolCommand::ImportNetscapeFile, ToolCommand::ImportBookmFile,
                              ToolCommand::ImportBookmFileToFolder, ToolCommand::ImportFavorites})
        panel()->CommandTBars_Execute(command);
    EXPECT_EQ(dialogs.openFileAsked().size(), 1);
    EXPECT_TRUE(dialogs.folderAsked().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !exchange().ImportRunning(); }));
    settle();
    EXPECT_EQ(topTitles(), (QStringList{"Imported", "Top"}));
    // The Favorites question, then the running import's closing message: a refused import
    // says nothing more.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().first().text, UIText(1617));
    EXPECT_FALSE(keptFileShown().isEmpty());
}
