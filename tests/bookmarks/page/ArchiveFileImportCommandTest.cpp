#include "ArchiveGenerator.h"
#include "ImportCommandFixture.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "app/UiText.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QDir>
#include <QFile>

using AppInit::UIText;
using namespace QuickFolderArchive;

namespace {

// An archive with ids other than the ones a load gives, and a quick folder that is not the first.
constexpr char kSourceArchive[] =
    "<?xml version='1.0'?>\n<vtx version=\"1.0\">"
    "<folder idinfo=\"40\"><title>News</title><item idinfo=\"41\"><title>n</title>"
    "<link toolbar=\"1\" adressbar=\"1\">http://n.test/</link><descr>d</descr></item></folder>"
    "<folder idinfo=\"42\" quick=\"set\" start=\"set\"><title>Quick</title></folder>"
    "<item idinfo=\"43\"><title>t</title><link toolbar=\"0\" "
    "adressbar=\"1\">http://t.test/</link><descr/></item>"
    "</vtx>";

} // namespace

class ArchiveFileImportCommandTest : public ImportCommandFixture
{
protected:
    // The archive the merges go into: folder "Old" (1, quick and start) with bookmark 2, folder
    // "Target" (3) with bookmark "t" (4), and bookmark "top" (5) at the top level.
    void openMergeArchive()
    {
        write(folder(1, "Old", item("o", "http://old.test/"), " quick=\"set\" start=\"set\"") +
              folder(3, "Target",
                     "<item idinfo=\"4\"><title>t</title><link>http://t.test/</link><descr/></item>") +
              "<item idinfo=\"5\"><title>top</title><link>http://top.test/</link><descr/></item>");
        page()->ReloadBookmarkTree();
    }
    QString documentsFile(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(AppInit::State().sDocumentsFolder).filePath(name);
        writeFile(path, content);
        return path;
    }
    // Exports the source archive's folder "News" as the folder export writes it: its bookmark
    // "n" and a copy of the folder "Quick" with its marks.
    QString folderExport()
    {
        const QString source = documentsFile("source.xml", kSourceArchive);
        CBookmarkArchiv reader;
        EXPECT_TRUE(reader.Load(source));
        const QString path = QDir(AppInit::State().sDocumentsFolder).filePath("folder.xml");
        pugi::xml_node news = reader.GetXmlFolderNode("40");
        news.append_copy(reader.GetXmlFolderNode("42"));
        EXPECT_TRUE(CBookmarkArchiv::CreateBookmarkFileFromNode(news, path).ok());
        return path;
    }
    void run(int command, const QString& file)
    {
        dialogs.answerOpenFile(file);
        panel()->CommandTBars_Execute(command);
        settle();
    }
};

TEST_F(ArchiveFileImportCommandTest, AnArchiveExportReplacesTheArchiveRenumberedWithItsQuickFolder)
{
    const QByteArray before = readAll(archivePath());
    CBookmarkArchiv reader;
    ASSERT_TRUE(reader.Load(documentsFile("source.xml", kSourceArchive)));
    const QString exported = QDir(AppInit::State().sDocumentsFolder).filePath("archive.xml");
    ASSERT_TRUE(reader.SaveBookArchivToFile(exported).ok());

    run(ToolCommand::ImportBookmFile, exported);

    ASSERT_EQ(dialogs.openFileAsked().size(), 1);
    const ScriptedDialogs::OpenFileAsked& asked = dialogs.openFileAsked().first();
    EXPECT_EQ(asked.title, "Import From Vantrel Bookmark File...");
    EXPECT_EQ(asked.folder, AppInit::State().sDocumentsFolder);
    EXPECT_EQ(asked.filter, "Vantrel Bookmark File (*.xml)|*.xml");
    EXPECT_TRUE(AppInit::State().bAcceptInput) << "external input is accepted again";
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString kept = keptFileShown();
    EXPECT_EQ(readAll(kept), before);

    QByteArray renumbered = readAll(exported);
    const char* const ids[][2] = {
        {"\"40\"", "\"1\""}, {"\"41\"", "\"2\""}, {"\"42\"", "\"3\""}, {"\"43\"", "\"4\""}};
    for (const auto& [from, to] : ids)
        renumbered.replace(from, to);
    EXPECT_EQ(readAll(archivePath()), renumbered);
    EXPECT_EQ(topTitles(), (QStringList{"News", "Quick", "t"}));
    // The file's quick folder is the quick folder again; the start layout is off.
    EXPECT_EQ(savedFolderSettings(), (QStringList{"3", "0", "", ""}));
    EXPECT_TRUE(waitFor([&] { return panelFocused(); }));

    // The kept copy takes the archive back, and the archive it replaces is kept in turn.
    run(ToolCommand::ImportBookmFile, kept);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_NE(keptFileShown(), kept);
    EXPECT_EQ(readAll(keptFileShown()), renumbered);
    EXPECT_EQ(readAll(kept), before);
    EXPECT_EQ(readAll(archivePath()), before);
    EXPECT_EQ(topTitles(), (QStringList{"Old"}));
}

TEST_F(ArchiveFileImportCommandTest, AFolderExportIsMergedAtTheEndOfTheInsertionFolder)
{
    struct Case
    {
        const char* name;
        const char* selectedKey; // "" the root, nullptr nothing
        const char* targetKey;   // the folder the content goes into, "" the top level
        QStringList titlesThere;
    };
    const Case cases[] = {
        {"a bookmark selected", "k4", "k3", {"t", "n", "Quick"}},
        {"a folder selected", "k3", "k3", {"t", "n", "Quick"}},
        {"the root selected", "", "", {"Old", "Target", "top", "n", "Quick"}},
        {"nothing selected", nullptr, "", {"Old", "Target", "top", "n", "Quick"}},
    };
    const QString exported = folderExport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMergeArchive();
        if (!c.selectedKey)
            tree().Selection().clearCurrentIndex();
        else
            tree().Select(*c.selectedKey ? tree().Nodes(c.selectedKey) : tree().Root());

        run(ToolCommand::ImportBookmFileToFolder, exported);

        EXPECT_TRUE(dialogs.shown().isEmpty());
        const QModelIndex target = *c.targetKey ? tree().Nodes(c.targetKey) : tree().Root();
        EXPECT_EQ(childTitles(target), c.titlesThere);
        // The folder export's folder itself is not imported, its content is, with ids above
        // every one given before (the archive had 5) and without the marks it carried.
        const QByteArray archive = readAll(archivePath());
        EXPECT_FALSE(archive.contains("<title>News</title>")) << archive.constData();
        EXPECT_TRUE(archive.contains("<item idinfo=\"6\"><title>n</title>")) << archive.constData();
        EXPECT_TRUE(archive.contains("<folder idinfo=\"7\" quick=\"\" start=\"\"><title>Quick</title>"))
            << archive.constData();
        EXPECT_TRUE(archive.contains("<folder idinfo=\"1\" quick=\"set\" start=\"set\"><title>Old</title>"));
        EXPECT_EQ(folderSettingsInMemory(), (QStringList{"1", "2", "Old", "1"}));
        EXPECT_TRUE(waitFor([&] { return panelFocused(); }));
    }
}

TEST_F(ArchiveFileImportCommandTest, AFileThatIsNoArchiveFailsAndChangesNothing)
{
    const struct
    {
        QByteArray content;
        const char* reason; // said below the failure, after the file's name
    } files[] = {
        {"<vtx version=\"1.0\"><folder><title>unclosed</title></vtx>", "(line 1, column"},
        {"<bookmarks><folder><title>F</title></folder></bookmarks>",
         "Its root is not vtx or holds no folder or bookmark."},
        {"<vtx version=\"1.0\"><title>no folder</title><!-- and no item --></vtx>",
         "Its root is not vtx or holds no folder or bookmark."},
    };
    forEachRow({ToolCommand::ImportBookmFile, ToolCommand::ImportBookmFileToFolder}, [&](const int command) {
        forEachRow(files, [&](const auto& file) {
            SCOPED_TRACE(file.content.constData());
            const QByteArray before = readAll(archivePath());
            const qsizetype shownBefore = dialogs.shown().size();
            tree().Select(tree().Root());
            const QString path = documentsFile("import.xml", file.content);
            run(command, path);
            ASSERT_EQ(dialogs.shown().size(), shownBefore + 1);
            const QString reason = importFailureShown();
            EXPECT_TRUE(reason.startsWith('"' + path + "\" is not a readable bookmark archive.\n"))
                << reason.toStdString();
            EXPECT_TRUE(reason.contains(file.reason)) << reason.toStdString();
            EXPECT_EQ(readAll(archivePath()), before);
            EXPECT_TRUE(keptCopies().isEmpty());
            EXPECT_EQ(topTitles(), (QStringList{"Old"}));
            EXPECT_EQ(folderSettingsInMemory(), (QStringList{"1", "2", "Old", "1"}));
        });
    });
}

// Saved, an archive deeper than the bookmark page shows would be refused at its next load and
// every edit blocked: neither command takes a file that would make one, whether the file
// itself is too deep or the folder it is merged into adds the last levels.
TEST_F(ArchiveFileImportCommandTest, AFileThatWouldMakeTheArchiveTooDeepIsRefusedAndChangesNothing)
{
    const struct
    {
        const char* name;
        int command;
        int folders; // the file's folders, each inside the one before, a bookmark in the deepest
        const char* selectedKey;
        const char* reason; // said below the failure
    } cases[] = {
        {"replacing the archive", ToolCommand::ImportBookmFile, CBookmarkArchiv::kDeepestLevel, "",
         "is not a readable bookmark archive."},
        {"merged at the top level", ToolCommand::ImportBookmFileToFolder, CBookmarkArchiv::kDeepestLevel, "",
         "is not a readable bookmark archive."},
        {"merged one folder down", ToolCommand::ImportBookmFileToFolder, CBookmarkArchiv::kDeepestLevel - 1,
         "k3", "was not merged into the folder."},
    };
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.name);
        openMergeArchive();
        const QString earlier =
            QDir(AppInit::State().sArchivFolder).filePath("bookmarks.replaced-20100101-000000.xml");
        writeFile(earlier, "the copy of an earlier import");
        const QByteArray before = readAll(archivePath());
        pugi::xml_document deep;
        GenerateDeepArchive(deep, c.folders);
        const QString file = QDir(AppInit::State().sDocumentsFolder).filePath("deep.xml");
        ASSERT_TRUE(ArchiveFile::Write(file, deep).isEmpty());
        tree().Select(*c.selectedKey ? tree().Nodes(c.selectedKey) : tree().Root());
        const qsizetype shownBefore = dialogs.shown().size();

        run(c.command, file);

        ASSERT_EQ(dialogs.shown().size(), shownBefore + 1);
        const QString reason = importFailureShown();
        EXPECT_TRUE(reason.startsWith('"' + file + '"')) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(
            QStringLiteral("the bookmark page shows at most %1 levels.").arg(CBookmarkArchiv::kDeepestLevel)))
            << reason.toStdString();
        EXPECT_EQ(readAll(archivePath()), before);
        EXPECT_EQ(readAll(earlier), "the copy of an earlier import");
        EXPECT_EQ(keptCopies().size(), 1);
        EXPECT_EQ(topTitles(), (QStringList{"Old", "Target", "top"}));
        EXPECT_EQ(childTitles(tree().Nodes("k3")), QStringList{"t"});
        // The page still edits and saves the archive.
        tree().Select(tree().Nodes("k3"));
        page()->AddDirToArchive(QStringLiteral("still editable"), true);
        EXPECT_TRUE(readAll(archivePath()).contains("<title>still editable</title>"));
    });
}

TEST_F(ArchiveFileImportCommandTest, CancellingTheDialogChangesNothing)
{
    const QByteArray before = readAll(archivePath());
    for (const int command : {ToolCommand::ImportBookmFile, ToolCommand::ImportBookmFileToFolder})
        run(command, QString());
    EXPECT_EQ(dialogs.openFileAsked().size(), 2);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(readAll(archivePath()), before);
    EXPECT_EQ(folderSettingsInMemory(), (QStringList{"1", "2", "Old", "1"}));
}
