#include "ArchiveGenerator.h"
#include "ArchiveTestSupport.h"
#include "NamedPipe.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/BookmarkSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

namespace {

// The archive is named as the user finds it: a link with the file it leads to.
QString Unreadable(const QString& path)
{
    const QFileInfo file(path);
    const QString named = '"' + QDir::toNativeSeparators(path) + '"' +
                          (file.isSymLink() ? " (a link to \"" + file.symLinkTarget() + "\")" : QString());
    return named + " is not a readable bookmark archive.\n";
}

// What the notice says follows: the file stays for the user to mend, the bookmarks wait for it.
const QString kLeftAsItIs = QStringLiteral(
    "\nThe file is left as it is. Until it can be read, the bookmarks can be neither changed nor saved.");

void RemoveAnything(const QString& path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

mode_t Mode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void SetMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void WriteGenerated(const QString& path, const pugi::xml_document& document)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(ArchiveFile::Write(path, document).isEmpty());
}

} // namespace

// Whatever lies at the archive's path, the page names the file, says it is no readable
// archive and why, refuses edits and leaves the file as it was.
TEST_F(ArchiveTest, WhatIsNoReadableArchiveIsNamedWithItsReasonAndLeftAlone)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a NUL byte",
         [](const QString& path) {
             writeFile(path, QByteArray("<?xml version='1.0'?>\n<vtx><item><title>a") + '\0' +
                                 "b</title></item></vtx>");
         },
         "(line 2, column"},
        {"an empty file", [](const QString& path) { writeFile(path, {}); }, "No document element found"},
        {"a folder", [](const QString& path) { QDir().mkpath(path); }, "It is a folder, not a file."},
        {"a device", [](const QString& path) { QFile::link("/dev/zero", path); },
         "It is a device, not a regular file."},
        {"a pipe", [](const QString& path) { EXPECT_TRUE(makeNamedPipe(path)); },
         "It is a named pipe, not a regular file."},
        {"a file over the bound",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(ArchiveFile::kLargestFile + 1)); // sparse: costs no disk
         },
         "The file is larger than 256 MiB, the most a bookmark archive may hold."},
    };
    QDir().mkpath(QFileInfo(file).path());
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        RemoveAnything(file);
        c.make(file);
        const QFileInfo before(file);
        const QByteArray content = before.isFile() && before.size() < 1024 ? readAll(file) : QByteArray();
        RecordingLoadHost pageHost;
        CBookmarkArchiv page(pageHost, file, {});
        BookmarkTree pageTree("Archive");
        page.ReloadBookmarkTree(pageTree);
        ASSERT_EQ(pageHost.loadFailures.size(), 1);
        EXPECT_TRUE(pageHost.loadFailures[0].startsWith(Unreadable(file)))
            << pageHost.loadFailures[0].toStdString();
        EXPECT_TRUE(pageHost.loadFailures[0].contains(c.reason)) << pageHost.loadFailures[0].toStdString();
        EXPECT_TRUE(pageHost.loadFailures[0].endsWith(kLeftAsItIs)) << pageHost.loadFailures[0].toStdString();
        pageTree.Select(pageTree.Root());
        EXPECT_FALSE(page.AddTreeFolder(pageTree, "n", false));
        EXPECT_EQ(pageHost.questions, 0);
        EXPECT_TRUE(pageHost.saveFailures.isEmpty());

        const QFileInfo after(file);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.size(), before.size());
        if (!content.isEmpty()) {
            EXPECT_EQ(readAll(file), content);
        }
        EXPECT_FALSE(CBookmarkArchiv::IsArchiveFile(file));
    });
    RemoveAnything(file);
}

// The page's tree view follows every expanded level with a call of its own, so the page
// refuses an archive nested deeper than it can show, like any archive it cannot read; a
// reader, which shows no tree, takes it.
TEST_F(ArchiveTest, AnArchiveNestedDeeperThanThePageShowsIsRefusedByNameAndDepth)
{
    forEachRow({CBookmarkArchiv::kDeepestLevel, 200000}, [&](const int folders) {
        SCOPED_TRACE(folders);
        pugi::xml_document deep;
        GenerateDeepArchive(deep, folders);
        WriteGenerated(file, deep);
        const QByteArray before = Saved();

        RecordingLoadHost pageHost;
        CBookmarkArchiv page(pageHost, file, {});
        BookmarkTree pageTree("Archive");
        page.ReloadBookmarkTree(pageTree);
        ASSERT_EQ(pageHost.loadFailures.size(), 1);
        const QString reason =
            QStringLiteral("Its folders lie %1 levels deep; the bookmark page shows at most %2 "
                           "levels.")
                .arg(folders + 1)
                .arg(CBookmarkArchiv::kDeepestLevel);
        EXPECT_EQ(pageHost.loadFailures[0], Unreadable(file) + reason + kLeftAsItIs);
        pageTree.Select(pageTree.Root());
        EXPECT_FALSE(page.AddTreeUrl(pageTree, MakeBookmark("n", "http://n/"), false, false));
        EXPECT_EQ(Saved(), before);

        CBookmarkArchiv reader;
        EXPECT_TRUE(reader.Load(file)) << reader.ParseError().toStdString();
    });
}

// What an import installs must load in the page afterwards: a new archive is measured by the
// page's own rule, as a file (the bookmark HTML and archive file imports) or as a document (the
// Favorites import), and one deeper than the page shows replaces nothing.
TEST_F(ArchiveTest, AnImportTakesANewArchiveOnlyAsDeepAsThePageShows)
{
    Open("<vtx version=\"1.0\"><folder idinfo=\"1\"><title>Kept</title></folder></vtx>");
    const QByteArray before = Saved();
    const QString imported = home.path() + QStringLiteral("/imported.xml");
    for (const int folders : {CBookmarkArchiv::kDeepestLevel - 1, CBookmarkArchiv::kDeepestLevel}) {
        SCOPED_TRACE(folders);
        pugi::xml_document deep;
        GenerateDeepArchive(deep, folders);
        WriteGenerated(imported, deep);
        const bool shown = folders + 1 <= CBookmarkArchiv::kDeepestLevel;
        const QString refusal = CBookmarkArchiv::ArchiveFileRefusal(imported);
        EXPECT_EQ(refusal.isEmpty(), shown) << refusal.toStdString();
        if (!shown) {
            EXPECT_EQ(refusal, Unreadable(imported) + CBookmarkArchiv::DepthRefusal(folders + 1));
            EXPECT_FALSE(archive.ReplaceArchiveFile(deep));
            EXPECT_TRUE(archive.SaveError().contains(CBookmarkArchiv::DepthRefusal(folders + 1)));
            EXPECT_EQ(Saved(), before);
            EXPECT_TRUE(archive.KeptArchiveFile().isEmpty());
            EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{"bookmarks.xml"});
        }
    }
}

// Loading, searching, finding and forgetting the nodes of a deep file take no call per level.
TEST_F(ArchiveTest, ADeepFileIsSearchedListedAndForgottenWithoutACallPerLevel)
{
    constexpr int kFolders = 200000;
    pugi::xml_document deep;
    GenerateDeepArchive(deep, kFolders);
    const QList<BookmarkSearch::Hit> hits =
        BookmarkSearch::SearchBookmarkArchive(deep, "bottom", {.title = true, .folder = true});
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].id, QString::number(kFolders + 1));

    BookmarkTreeModel model("Archive");
    model.Reset(deep.document_element());
    pugi::xml_node bottom = deep.document_element();
    while (bottom.child("folder"))
        bottom = bottom.child("folder");
    bottom = bottom.child("item");
    const QModelIndex node = model.IndexOf(bottom);
    ASSERT_TRUE(node.isValid());
    int levels = 0;
    for (QModelIndex above = node.parent(); above.isValid(); above = above.parent())
        ++levels;
    EXPECT_EQ(levels, kFolders + 1);

    const pugi::xml_node outermost = deep.document_element().child("folder");
    model.RemoveElement(outermost);
    EXPECT_EQ(model.rowCount(model.RootIndex()), 0);
    EXPECT_FALSE(model.IndexOf(outermost).isValid());
}

// The folder chooser's list: every folder with its path, made in one walk.
TEST(FolderPathNames, EachFolderTakesItsParentsPathAndItsTitle)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<vtx><folder><title>Music</title><folder><title>Jazz</title><folder><title>Labels</title></folder>"
        "</folder></folder><FOLDER><title>Upper</title><folder><title>In</title></folder></FOLDER>"
        "<group><folder><title>Grouped</title></folder></group><folder><title></title><folder><title>x"
        "</title></folder></folder></vtx>"));
    QStringList paths;
    for (const CBookmarkArchiv::FolderPath& folder : CBookmarkArchiv::FolderPathNames(document)) {
        paths << folder.path;
        EXPECT_EQ(folder.path, CBookmarkArchiv::GetFolderPathName(folder.folder));
    }
    // Only lower-case folders are listed, but an upper-case one still leads to its folders.
    EXPECT_EQ(paths, (QStringList{"Music", "Music\\Jazz", "Music\\Jazz\\Labels", "Upper\\In", "Grouped", "",
                                  "\\x"}));
}

TEST(FolderPathNames, ADeepFileKeepsEachPathShortAndItsEnd)
{
    constexpr int kFolders = 200000;
    pugi::xml_document deep;
    GenerateDeepArchive(deep, kFolders);
    const std::vector<CBookmarkArchiv::FolderPath> folders = CBookmarkArchiv::FolderPathNames(deep);
    ASSERT_EQ(folders.size(), size_t(kFolders));
    EXPECT_EQ(folders[0].path, "Folder 1");
    EXPECT_EQ(folders[2].path, "Folder 1\\Folder 2\\Folder 3");
    forEachRow(folders, [&](const CBookmarkArchiv::FolderPath& folder) {
        ASSERT_LE(folder.path.size(), CBookmarkArchiv::kLongestPathName);
    });
    const QString& last = folders.back().path;
    EXPECT_TRUE(last.startsWith(u'…')) << last.toStdString();
    EXPECT_TRUE(last.endsWith("Folder 199999\\Folder 200000")) << last.toStdString();
}

// A save that fails says why once, keeps the edits in the document, and the next save that
// succeeds writes them all.
TEST_F(ArchiveTest, AnUnwritableArchiveSaysSoOnceAndTheNextGoodSaveWritesEveryEdit)
{
    Open("<vtx><folder><title>A</title></folder></vtx>");
    const QByteArray before = Saved();
    SetMode(file, 0444);
    const auto add = [this](const char* title) {
        Select("");
        return archive.AddTreeFolder(tree, title, true);
    };
    ASSERT_TRUE(add("B"));
    ASSERT_TRUE(add("C"));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Mode(file), 0444u);
    ASSERT_EQ(host.saveFailures.size(), 1);
    EXPECT_TRUE(host.saveFailures[0].contains(
        QString('"' + QDir::toNativeSeparators(file) + "\": The file is read-only.")))
        << host.saveFailures[0].toStdString();
    EXPECT_EQ(ChildKeys(tree.Root()).size(), 3);

    SetMode(file, 0644);
    ASSERT_TRUE(add("D"));
    for (const char* title : {"<title>B</title>", "<title>C</title>", "<title>D</title>"})
        EXPECT_TRUE(Saved().contains(title)) << title;
    EXPECT_EQ(host.saveFailures.size(), 1);

    // A later failure is a new one.
    SetMode(file, 0400);
    ASSERT_TRUE(add("E"));
    EXPECT_EQ(host.saveFailures.size(), 2);
}

TEST_F(ArchiveTest, ASaveKeepsTheFilesPermissions)
{
    Open("<vtx><folder><title>A</title></folder></vtx>");
    forEachRow({0600u, 0640u, 0604u, 0660u, 0644u}, [&](const mode_t mode) {
        SCOPED_TRACE(mode);
        SetMode(file, mode);
        Select("");
        ASSERT_TRUE(archive.AddTreeFolder(tree, "n", true));
        EXPECT_EQ(Mode(file), mode);
    });
    EXPECT_TRUE(host.saveFailures.isEmpty());
}

// The copy of a replaced archive is a new file every time: named by the moment, a second copy
// of the same second numbered, and whatever holds a name already left as it is.
TEST_F(ArchiveTest, AKeptCopyNeverWritesOverAnotherFile)
{
    Open("<vtx><folder><title>A</title></folder></vtx>");
    const QByteArray content = Saved();
    const QDateTime moment(QDate(2010, 11, 5), QTime(9, 4, 7));
    const QString folder = QFileInfo(file).path() + '/';
    EXPECT_EQ(ArchiveFile::KeptFileName(file, moment, 1), folder + "bookmarks.replaced-20101105-090407.xml");
    writeFile(ArchiveFile::KeptFileName(file, moment, 2), "not a copy: someone's own file");

    SetMode(file, 0640);
    const ArchiveFile::Replacement first = ArchiveFile::KeepBackup(file, moment);
    EXPECT_EQ(first.keptFile, ArchiveFile::KeptFileName(file, moment, 1));
    EXPECT_EQ(Mode(first.keptFile), 0640u);
    const ArchiveFile::Replacement third = ArchiveFile::KeepBackup(file, moment);
    EXPECT_EQ(third.keptFile, ArchiveFile::KeptFileName(file, moment, 3));
    for (const ArchiveFile::Replacement& kept : {first, third}) {
        EXPECT_TRUE(kept.ok()) << kept.failure.toStdString();
        EXPECT_EQ(readAll(kept.keptFile), content);
    }
    EXPECT_EQ(readAll(ArchiveFile::KeptFileName(file, moment, 2)), "not a copy: someone's own file");

    // Nothing to keep: no copy. A file that is not going to be replaced: no copy either.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    const ArchiveFile::Replacement none = ArchiveFile::KeepBackup(folder + "missing.xml", moment);
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.keptFile.isEmpty());
    SetMode(file, 0444);
    const ArchiveFile::Replacement readOnly = ArchiveFile::KeepBackup(file, moment);
    EXPECT_EQ(readOnly.failure, "The file is read-only.");
    EXPECT_TRUE(readOnly.keptFile.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
}
