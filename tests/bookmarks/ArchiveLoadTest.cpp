/*
 * Drives the bookmark archive through loading: a first run without a file, malformed and foreign
 * files, links, saves by another copy, replacement and text encodings. The fixture tests put a
 * file at the path the page uses, reload or edit, and then compare what the recording host noted,
 * what the tree shows and which bytes lie on disk. Table rows share that path, so a row removes or
 * rewrites the file before it starts. Tree edits work on the selected node, so a test selects one
 * first, and after a reload may have given nodes new keys it selects again.
 */
#include "ArchiveTestSupport.h"
#include "BoundByPermissions.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/FollowedNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

// The two imports differ in what they put under the root, one child here and two in kSamples, so
// the titles in the tree tell which import wrote the archive.
constexpr char kFavorites[] = "<vtx version=\"1.0\"><folder><title>Favorites</title></folder></vtx>";
constexpr char kSamples[] =
    "<vtx version=\"1.0\"><folder><title>Samples</title></folder><item><title>s</title>"
    "<link>http://vantrel.example.org/</link></item></vtx>";
// The exact bytes expected when no import delivers anything: the declaration, a line break and a
// root without children.
constexpr char kRootOnly[] = "<?xml version='1.0'?>\n<vtx version=\"1.0\"/>";
constexpr FirstArchiveAnswer kYes = FirstArchiveAnswer::Favorites;
constexpr FirstArchiveAnswer kNo = FirstArchiveAnswer::SamplePage;

} // namespace

// The imports succeed or fail by the canned bytes given to the host, so the rows cover the answers
// together with the results that can follow them.
TEST_F(ArchiveTest, TheFirstRunAsksOnceAndAlwaysLeavesAnArchive)
{
    struct Case
    {
        const char* name;
        FirstArchiveAnswer answer;
        bool cancelFolder;             // no Favorites folder chosen
        QByteArray favorites, samples; // what each import writes; empty: it fails
        int favoritesImports, sampleImports;
        QStringList failures; // the reasons of the failure boxes, one box for both imports
        QStringList titles;   // of the root node's children afterwards
    };
    // In the row "favorites fail" the empty bytes make the Favorites import fail, so the sample
    // import runs as well: one call each, one failure reason, and the sample titles in the tree.
    // In "both fail" only the first reason is shown, although the sample import has one of its
    // own.
    const Case cases[] = {
        {"declined", kNo, false, kFavorites, kSamples, 0, 1, {}, {"Samples", "s"}},
        {"favorites", kYes, false, kFavorites, kSamples, 1, 0, {}, {"Favorites"}},
        {"favorites fail", kYes, false, {}, kSamples, 1, 1, {"no Favorites"}, {"Samples", "s"}},
        {"no favorites folder chosen", kYes, true, kFavorites, kSamples, 1, 1, {}, {"Samples", "s"}},
        {"both fail", kYes, false, {}, {}, 1, 1, {"no Favorites"}, {}},
        {"declined, samples fail", kNo, false, kFavorites, {}, 0, 1, {"no sample page"}, {}},
    };
    QDir().mkpath(QFileInfo(file).path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before left an archive here, and with a file present this would be no first run.
        QFile::remove(file);
        RecordingLoadHost firstRun;
        firstRun.answer = c.answer;
        // The host counts the import before it looks at this value, so a cancelled folder dialog
        // still gives one Favorites import, without a failure reason, and the sample page follows.
        if (c.cancelFolder)
            firstRun.favoritesFolderClosed = ImportAnswer::Cancelled;
        firstRun.favoritesArchive = c.favorites;
        firstRun.sampleArchive = c.samples;
        const QString samplePage = home.path() + "/vtbooksamples.html";
        CBookmarkArchiv page(firstRun, file, samplePage);
        BookmarkTree pageTree("Archive");
        page.ReloadBookmarkTree(pageTree);
        // The second load must find the archive that the first one left. If it did not, the
        // question and import counts checked below would be two.
        page.ReloadBookmarkTree(pageTree);
        EXPECT_EQ(firstRun.questions, 1);
        EXPECT_EQ(firstRun.favoritesImports, c.favoritesImports);
        // QStringList(n, text) holds n copies of the text, so this checks the number of sample
        // imports and the path they were given at once; with 0 it is the empty list.
        EXPECT_EQ(firstRun.samplePages, QStringList(c.sampleImports, samplePage));
        EXPECT_EQ(firstRun.importFailures, c.failures);
        EXPECT_TRUE(firstRun.loadFailures.isEmpty());
        QStringList titles;
        // Only the root's own children are listed. In the samples the item stands beside the
        // folder, not in it, hence the two titles "Samples" and "s".
        for (int row = 0; row < pageTree.Model().rowCount(pageTree.Root()); ++row)
            titles << pageTree.Text(pageTree.Model().index(row, 0, pageTree.Root()));
        EXPECT_EQ(titles, c.titles);
        // Even with no import to fill it, the file has been written, and it is this bare root that
        // keeps the second load from asking again.
        if (c.titles.isEmpty()) {
            EXPECT_EQ(Saved(), kRootOnly);
        }
    }
}

// A signal that ends the program while the first run's question or its Favorites folder dialog is
// open answers nothing: no archive is written, and the next load asks again, whose answer counts.
TEST_F(ArchiveTest, AFirstRunClosedUnansweredWritesNothingAndAsksAgain)
{
    struct Case
    {
        const char* name;
        FirstArchiveAnswer answer;
        // Without a value the host does not treat the dialog as closed. The first row never gets
        // that far, since the question itself stays open.
        std::optional<ImportAnswer> folderClosed;
        int favoritesImports;
    };
    // The import counts tell the two moments apart: 0 when the question was left open, 1 when the
    // import had begun and its folder dialog was closed.
    const Case cases[] = {
        {"the question", FirstArchiveAnswer::Unanswered, std::nullopt, 0},
        {"the Favorites folder dialog", kYes, ImportAnswer::Unanswered, 1},
    };
    QDir().mkpath(QFileInfo(file).path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        RecordingLoadHost firstRun;
        firstRun.answer = c.answer;
        firstRun.favoritesFolderClosed = c.folderClosed;
        // Both imports could deliver an archive, so a missing file afterwards means that none was
        // used, not that one failed.
        firstRun.favoritesArchive = kFavorites;
        firstRun.sampleArchive = kSamples;
        CBookmarkArchiv page(firstRun, file, home.path() + "/vtbooksamples.html");
        BookmarkTree pageTree("Archive");
        page.ReloadBookmarkTree(pageTree);
        EXPECT_EQ(firstRun.questions, 1);
        EXPECT_EQ(firstRun.favoritesImports, c.favoritesImports);
        EXPECT_EQ(firstRun.samplePages, QStringList());
        EXPECT_EQ(firstRun.importFailures, QStringList());
        EXPECT_FALSE(QFileInfo::exists(file));
        // The whole folder is listed, so that a file under another name, such as a copy kept
        // beside the archive, would be noticed too.
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList());

        // The same page goes on with a new answer, so nothing may remain of the unanswered run.
        // The host's counter keeps running, which makes the expected number of questions 2.
        firstRun.answer = kNo;
        page.ReloadBookmarkTree(pageTree);
        EXPECT_EQ(firstRun.questions, 2);
        EXPECT_EQ(firstRun.samplePages.size(), 1);
        // The two rows are the folder and the item of kSamples.
        EXPECT_EQ(pageTree.Model().rowCount(pageTree.Root()), 2);
    }
}

// Separates the two ways of telling the user: a load reports through ShowLoadFailure, an edit on
// the unloaded archive through ShowEditRefused, and neither touches the file.
TEST_F(ArchiveTest, AMalformedArchiveIsShownAndNeverWrittenOver)
{
    const QByteArray broken =
        "<?xml version='1.0'?>\n<vtx version=\"1.0\">\n<folder><title>A</title>\n</vtx>\n";
    writeFile(file, broken);
    {
        CBookmarkArchiv page(host, file, {});
        page.ReloadBookmarkTree(tree);
        ASSERT_EQ(host.loadFailures.size(), 1);
        EXPECT_TRUE(host.loadFailures.first().contains("(line 4, column"))
            << host.loadFailures.first().toStdString();
        // A malformed file is reported again at each explicit reload, unlike the unreachable link
        // further down, which is told once.
        page.ReloadBookmarkTree(tree);
        EXPECT_EQ(host.loadFailures.size(), 2);

        // With the root selected the edits have a place to work on, so a missing selection cannot
        // be what stops them.
        tree.Select(tree.Root());
        EXPECT_FALSE(page.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, false));
        EXPECT_FALSE(page.AddTreeFolder(tree, "n", false));
        EXPECT_FALSE(page.RemoveTreeItem(tree));
        EXPECT_FALSE(page.UpdateItem(MakeBookmark("n", "http://n/"), "1"));
        EXPECT_EQ(host.loadFailures.size(), 2);
        // The four edits above are refused with the very text of the first load failure, one entry
        // each, while the count of load failures stays at 2.
        EXPECT_EQ(host.editsRefused, QStringList(4, host.loadFailures.first()));
        EXPECT_FALSE(page.Save());
        EXPECT_EQ(Saved(), broken);
    }
    // The page is gone by now, so this also covers anything its destruction might have written.
    EXPECT_EQ(Saved(), broken);
}

// A well-formed file that is no archive (another document, or the archive's element around
// elements nested far deeper than any archive) is told as a malformed one, by what it is, and
// never written over; no reader of the archive takes it for an empty one.
TEST_F(ArchiveTest, AFileThatIsNoArchiveIsToldAndNeverWrittenOver)
{
    // The first file does contain a "vtx" element, but below another document element, and only
    // the outermost one counts. The second is well formed and has the right root; its 100,000
    // nested elements go far beyond the 5002 levels that the message names.
    const std::pair<const char*, QByteArray> cases[] = {
        {"its document element is \"notes\", not \"vtx\"",
         "<?xml version='1.0'?>\n<notes><vtx version=\"1.0\"/></notes>\n"},
        {"its elements nest more than 5002 levels deep",
         "<?xml version='1.0'?>\n<vtx version=\"1.0\">" + QByteArray("<deep>").repeated(100'000) +
             QByteArray("</deep>").repeated(100'000) + "</vtx>\n"},
    };
    forEachRow(cases, [&](const auto& row) {
        const auto& [reason, content] = row;
        SCOPED_TRACE(reason);
        writeFile(file, content);
        // The host belongs to the fixture and is shared by the rows, so without clearing it the
        // second row would count the first one's message as well.
        host.loadFailures.clear();
        CBookmarkArchiv page(host, file, {});
        page.ReloadBookmarkTree(tree);
        ASSERT_EQ(host.loadFailures.size(), 1) << "the page showed the file as an archive";
        EXPECT_TRUE(host.loadFailures.first().contains(reason)) << host.loadFailures.first().toStdString();
        tree.Select(tree.Root());
        EXPECT_FALSE(page.AddTreeFolder(tree, "n", false));
        EXPECT_FALSE(page.Save());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents on a failure,
        // and the nested one is about 1.3 million bytes long.
        EXPECT_TRUE(readAll(file) == content) << "the file was written over";
    });
    // Where no page shows the archive (the start folder, the folder lists), any depth of folders
    // reads, but another document is still no archive.
    CBookmarkArchiv reader;
    writeFile(file, "<?xml version='1.0'?>\n<notes><vtx version=\"1.0\"/></notes>\n");
    // This archive was built without a host, so the failure is seen only in the return value and
    // the text that ParseError gives.
    EXPECT_FALSE(reader.Load(file));
    EXPECT_TRUE(reader.ParseError().contains("not \"vtx\"")) << reader.ParseError().toStdString();
}

// A malformed archive behind a link is told naming the link and the file it leads to, the one
// the user mends; neither is written.
TEST_F(ArchiveTest, AMalformedArchiveBehindALinkNamesTheFileItLeadsTo)
{
    const QByteArray broken =
        "<?xml version='1.0'?>\n<vtx version=\"1.0\">\n<folder><title>A</title>\n</vtx>\n";
    // The path is compared as text with the message and with symLinkTarget, so it has to be in its
    // cleaned form, without doubled slashes or dot steps.
    const QString target = QDir::cleanPath(home.path() + "/Drive/bookmarks.xml");
    writeFile(target, broken);
    // QFile::link does not create folders, so the one that holds the link must exist first.
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(QFile::link(target, file));

    archive.ReloadBookmarkTree(tree);
    ASSERT_EQ(host.loadFailures.size(), 1);
    EXPECT_TRUE(host.loadFailures.first().startsWith(
        QString("\"%1\" (a link to \"%2\") is not a readable bookmark archive.\n").arg(file, target)))
        << host.loadFailures.first().toStdString();
    EXPECT_FALSE(archive.Save());
    EXPECT_EQ(readAll(target), broken);
    // A save that put a regular file in place of the link would leave the target's bytes alone and
    // pass the check above; this one would catch it.
    EXPECT_EQ(QFileInfo(file).symLinkTarget(), target);
}

// An archive the user linked to a folder out of reach (a drive that is away, a folder closed to
// the user) is no first run: nothing is asked or written, the user is told once where the link
// leads and why, and edits wait; once the folder is back the archive loads through the link and
// saves into it.
TEST_F(ArchiveTest, AnArchiveLinkedOutOfReachAsksNothingAndIsToldOnce)
{
    struct Case
    {
        const char* what;
        QString folder; // where the link leads
        bool closed;    // there, but closed to the user; else away
        const char* why;
    };
    // The last column completes the sentence built below: for the first row it ends "which is not
    // there." The two rows differ in whether the target exists, so both a dangling link and an
    // unreadable folder are covered.
    const Case cases[] = {
        {"a drive that is away", QDir::cleanPath(home.path() + "/Drive/Bookmarks"), false, "is not there"},
        {"a folder closed to the user", QDir::cleanPath(home.path() + "/Closed"), true,
         "cannot be opened: Permission denied"},
    };
    const QByteArray users =
        QByteArray(kDeclaration) + "<vtx><item><title>y</title><link>u</link></item></vtx>";
    QDir().mkpath(QFileInfo(file).path());
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        const QString target = c.folder + "/bookmarks.xml";
        // Removes the previous row's link, not the file it leads to. QFile::link does not replace
        // an existing file, so without this the second row could not make its link.
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(target, file));
        // Only the closed folder holds an archive from the start, and it has to be written before
        // the folder is closed. For the drive that is away the link is left dangling.
        if (c.closed)
            writeFile(target, users);
        RecordingLoadHost linked;
        // With a yes and two imports that would work, taking the dead link for a first run would
        // show up at once in the question count and on disk.
        linked.answer = kYes;
        linked.favoritesArchive = kFavorites;
        linked.sampleArchive = kSamples;
        CBookmarkArchiv page(linked, file, home.path() + "/vtbooksamples.html");
        BookmarkTree pageTree("Archive");
        {
            // The surrounding block bounds the life of this guard, because the checks behind the
            // block read the target and need the folder open again. The row of the absent drive
            // has nothing to close and leaves it empty.
            const std::optional<ClosedFolder> closed =
                c.closed ? std::optional<ClosedFolder>(std::in_place, c.folder) : std::nullopt;
            runBoundByPermissions(home.path(), [&] {
                page.ReloadBookmarkTree(pageTree);
                page.ReloadBookmarkTree(pageTree);
                EXPECT_EQ(linked.questions, 0);
                EXPECT_EQ(linked.samplePages, QStringList());
                // Two reloads and a list of exactly one message: the second reload keeps quiet.
                EXPECT_EQ(
                    linked.loadFailures,
                    QStringList{QString("The file \"%1\" cannot be reached: it is a link to "
                                        "\"%2\", which %3. The bookmarks are not saved in this session.")
                                    .arg(file, target, c.why)});
                pageTree.Select(pageTree.Root());
                EXPECT_FALSE(page.AddTreeFolder(pageTree, "n", false));
                EXPECT_FALSE(page.Save());
            });
        }
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), target);
        if (c.closed) {
            EXPECT_EQ(readAll(target), users);
        } else {
            // Neither the loads nor the refused save may have created the missing folder, which
            // would then look as if the drive were back.
            EXPECT_FALSE(QFileInfo::exists(c.folder));
        }

        // The folder comes back with the user's archive in it. The page object stays the same, so
        // a plain reload has to be enough to allow edits again.
        writeFile(target, users);
        page.ReloadBookmarkTree(pageTree);
        pageTree.Select(pageTree.Root());
        EXPECT_TRUE(page.AddTreeFolder(pageTree, "n", false));
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), target);
        // The title y comes from the target and n from the edit. Finding both shows that the save
        // built on the loaded archive and did not start from an empty one.
        EXPECT_TRUE(readAll(target).contains("<title>y</title>"));
        EXPECT_TRUE(readAll(target).contains("<title>n</title>"));
    });
}

// Here a good load came first, so there is a tree to keep, unlike in the tests where the file was
// broken from the start.
TEST_F(ArchiveTest, AnArchiveThatBreaksOnDiskKeepsTheTreeAndWaitsForAGoodLoad)
{
    Open("<vtx><item><title>x</title><link>u</link></item></vtx>");
    const QByteArray broken = "<vtx><item></vtx>";
    writeFile(file, broken);
    archive.ReloadBookmarkTree(tree);
    ASSERT_EQ(host.loadFailures.size(), 1);
    // The node still comes from the first load, since the file on disk no longer has any title.
    // The edit below therefore has a valid selection and is refused for the broken file alone.
    EXPECT_EQ(tree.Text(tree.Nodes("k1")), "x");
    Select("k1");
    EXPECT_FALSE(archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, false));
    EXPECT_EQ(Saved(), broken);

    // The title changes from x to y, so that the last checks can tell a save based on this load
    // from one based on the old tree.
    writeFile(file, "<vtx><item><title>y</title><link>u</link></item></vtx>");
    archive.ReloadBookmarkTree(tree);
    Select("k1");
    EXPECT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, false));
    EXPECT_TRUE(Saved().contains("<title>y</title>"));
    EXPECT_TRUE(Saved().contains("<title>n</title>"));
}

TEST_F(ArchiveTest, AnotherInstancesSaveIsReadBeforeTheNextEdit)
{
    // Loading numbers the nodes in document order: A is 1, x is 2 and Other is 3. A node's key in
    // the tree is "k" followed by that id.
    Open("<vtx><folder><title>A</title><item><title>x</title><link>u</link></item></folder>"
         "<folder><title>Other</title></folder></vtx>");
    tree.Expand(tree.Nodes("k1"));
    Select("k2");

    // A second archive object on the same file plays the other instance. Its change lies in folder
    // 3, away from the edit that follows, so both have to survive.
    CBookmarkArchiv dialog;
    dialog.SetBookmFileName(file);
    ASSERT_TRUE(dialog.Load());
    ArchiveXml::SetAttribute(dialog.GetXmlFolderNode("3"), "quick", "set");
    ASSERT_TRUE(dialog.Save());

    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, false));
    // The attribute quick="set" is there only if the edit read the file again before saving. The
    // new item goes behind the selected x into folder A and takes 4, the next free id, although
    // folder 3 comes after it in the document.
    EXPECT_EQ(SavedBody(),
              "<folder idinfo=\"1\"><title>A</title><item idinfo=\"2\"><title>x</title><link>u</link></item>"
              "<item idinfo=\"4\"><title>n</title><link toolbar=\"0\" adressbar=\"0\">http://n/</link>"
              "<descr/></item></folder><folder idinfo=\"3\" quick=\"set\"><title>Other</title></folder>");
    // The reread must not fold the tree: A is still shown open, and the selection has moved to the
    // new item.
    EXPECT_EQ(tree.Image(tree.Nodes("k1")), "OpenDir");
    EXPECT_EQ(tree.Key(tree.SelectedItem()), "k4");
}

TEST_F(ArchiveTest, AReloadThatRenumbersKeepsEveryHeldNodeOnTheSameFolderOrItem)
{
    // The ids after this load are a 1, B 2, in 3, C 4 and x 5. Removing a leaves a gap at the
    // front, so a later renumbering moves all the others.
    Open("<vtx><item><title>a</title><link>u</link></item>"
         "<folder><title>B</title><item><title>in</title><link>u</link></item></folder>"
         "<folder><title>C</title></folder><item><title>x</title><link>u</link></item></vtx>");
    Select("k1");
    ASSERT_TRUE(archive.RemoveTreeItem(tree)); // B 2, in 3, C 4, x 5 until the next load
    tree.Expand(tree.Nodes("k2"));
    Select("k5");
    // Two nodes are held across the reload, a folder whose id will change and the root.
    const FollowedNode heldFolder(archive, tree.Model().Element(tree.Nodes("k4")));
    const FollowedNode heldRoot(archive, tree.Model().Element(tree.Root()));

    CBookmarkArchiv dialog;
    dialog.SetBookmFileName(file);
    ASSERT_TRUE(dialog.Load());
    ASSERT_TRUE(dialog.Save());

    // The id as the caller read it, before the reload that this edit makes.
    ASSERT_TRUE(archive.UpdateItem(MakeBookmark("x2", "http://x2/"), "5"));
    // The ids ran from 2 to 5 before the edit and run from 1 to 4 now. No node has id 5 any more,
    // so the edit can only have reached x by following the caller's old id to the new one.
    EXPECT_EQ(SavedBody(),
              "<folder idinfo=\"1\"><title>B</title><item idinfo=\"2\"><title>in</title><link>u</link>"
              "</item></folder><folder idinfo=\"3\"><title>C</title></folder><item idinfo=\"4\">"
              "<title>x2</title><link toolbar=\"0\" adressbar=\"0\" type=\"\">http://x2/</link>"
              "<descr/></item>");
    EXPECT_EQ(tree.Text(tree.SelectedItem()), "x2");
    // The open state went with B from k2 to k1, and C, formerly k4 and now k3, is still closed.
    // Matching by key instead of by folder would have mixed them up.
    EXPECT_EQ(tree.Image(tree.Nodes("k1")), "OpenDir");
    EXPECT_EQ(tree.Image(tree.Nodes("k3")), "Dir");
    EXPECT_EQ(ArchiveXml::ChildText(heldFolder.Element(), "title"), "C");
    // The root is compared with the element of the document as it is now, not with the one held
    // before the reload.
    EXPECT_EQ(heldRoot.Element(), archive.oDOMDoc().document_element());

    // A node that another copy took away, or changed, is no longer held.
    dialog.Load();
    // The load just above is needed because the page has saved x2 since this copy last read the
    // file; without it the copy would be working on the old title.
    ArchiveXml::SetElementText(dialog.GetXmlFolderNode("3").child("title"), "C renamed");
    ASSERT_TRUE(dialog.Save());
    ASSERT_TRUE(archive.ReloadIfChangedElsewhere());
    // The renamed folder no longer counts as the one that was held, so the result is an empty
    // node, while the untouched x2 keeps its selection.
    EXPECT_FALSE(heldFolder.Element());
    EXPECT_EQ(tree.Text(tree.SelectedItem()), "x2");
    Select("k4");
    // The same rule for a removal made by this archive itself, without any reload between.
    const FollowedNode removed(archive, tree.Model().Element(tree.SelectedItem()));
    ASSERT_TRUE(archive.RemoveTreeItem(tree));
    EXPECT_FALSE(removed.Element());
}

// Every replacement keeps the archive it replaces in a copy of its own: a later one never
// writes over an earlier copy.
TEST_F(ArchiveTest, ReplacingTheArchiveKeepsEveryOldFile)
{
    Open("<vtx><item><title>old</title><link>u</link></item></vtx>");
    const QByteArray old = Saved();
    const QString other = home.path() + "/other.xml";
    writeFile(other, "<vtx><item><title>other</title><link>u</link></item></vtx>");
    ASSERT_TRUE(archive.LoadArchiveFile(tree, other));
    const QString keptOld = archive.KeptArchiveFile();
    // The copy lies beside the archive and holds the old bytes unchanged, as the comparisons below
    // require.
    EXPECT_EQ(QFileInfo(keptOld).path(), QFileInfo(file).path());
    EXPECT_TRUE(QFileInfo(keptOld).fileName().startsWith("bookmarks.replaced-")) << keptOld.toStdString();
    EXPECT_EQ(readAll(keptOld), old);
    EXPECT_TRUE(Saved().contains("<title>other</title>"));
    EXPECT_EQ(tree.Text(tree.Nodes("k1")), "other");

    const QByteArray beforeImport = Saved();
    pugi::xml_document imported;
    ASSERT_TRUE(imported.load_string("<vtx><item><title>imported</title><link>u</link></item></vtx>"));
    // This way in takes a parsed document and no tree, so the tree still shows the former archive
    // until the next edit rereads the file.
    ASSERT_TRUE(archive.ReplaceArchiveFile(imported));
    EXPECT_NE(archive.KeptArchiveFile(), keptOld);
    EXPECT_EQ(readAll(archive.KeptArchiveFile()), beforeImport);
    EXPECT_EQ(readAll(keptOld), old);
    // The next edit works on the new file.
    Select("");
    ASSERT_TRUE(archive.AddTreeFolder(tree, "n", false));
    // The count alone would also fit the former content, "other" plus n. It is the title checked
    // next that shows the edit worked on the imported file.
    EXPECT_EQ(ChildKeys(tree.Root()).size(), 2);
    EXPECT_TRUE(Saved().contains("<title>imported</title>"));

    // A file that does not load changes nothing and keeps no copy.
    writeFile(other, "<vtx>");
    // The bytes and the file names are noted before the failing load, so that both a change to the
    // archive and a stray copy would be seen.
    const QByteArray current = Saved();
    const QStringList copies = QDir(QFileInfo(file).path()).entryList(QDir::Files);
    EXPECT_FALSE(archive.LoadArchiveFile(tree, other));
    EXPECT_EQ(Saved(), current);
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), copies);
    EXPECT_EQ(ChildKeys(tree.Root()).size(), 2);
    // The failure concerned another file, so the archive in use stays editable, unlike after a
    // failed load of the archive's own file.
    EXPECT_TRUE(archive.AddTreeFolder(tree, "m", false));
}

TEST_F(ArchiveTest, OnlyAnArchiveIsSaved)
{
    CBookmarkArchiv reader;
    const QString other = home.path() + "/other.xml";
    reader.SetBookmFileName(other);
    // Nothing has been loaded, so the document has no root at all. The next step gives it one of
    // the wrong name, and neither attempt may create the file.
    EXPECT_FALSE(reader.Save());
    reader.oDOMDoc().append_child("notes");
    EXPECT_FALSE(reader.Save());
    EXPECT_FALSE(QFile::exists(other));
    pugi::xml_document notes;
    notes.append_child("notes");
    EXPECT_FALSE(reader.ReplaceArchiveFile(notes));

    CBookmarkArchiv unnamed;
    unnamed.oDOMDoc().append_child("vtx");
    // With a "vtx" root and no file name set, Save reports success.
    EXPECT_TRUE(unnamed.Save());
}

// An archive from another program is read in the encoding its declaration names, also behind a
// line break, whether its white space is kept or not; the save writes UTF-8 that reads the same.
TEST(ArchiveFileEncoding, AnArchiveIsReadInItsDeclaredEncodingAndSavedWhole)
{
    // In the first row the byte E9 is é in ISO-8859-1 and becomes C3 A9 in UTF-8. The second uses
    // the byte 80, the euro sign in windows-1252 but a control character in ISO-8859-1, so mixing
    // up the two would show. In the third the word "encoding" stands inside the value of another
    // attribute and must not count, so the title is read as UTF-8.
    const struct
    {
        QByteArray declaration;
        QByteArray title;  // as the file holds it
        const char* shown; // UTF-8
    } cases[] = {
        {"\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "Caf\xe9 M\xfcller",
         "Caf\xc3\xa9 M\xc3\xbcller"},
        {"<?xml version='1.0' encoding='windows-1252'?>", "\x80 Caf\xe9", "\xe2\x82\xac Caf\xc3\xa9"},
        {"<?xml version='1.0' note=' encoding=\"latin1\"'?>", "Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"<?xml version='1.0'?>", "Caf\xc3\xa9", "Caf\xc3\xa9"},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("bookmarks.xml");
    forEachRow(cases, [&](const auto& c) {
        SCOPED_TRACE(c.declaration.toStdString());
        writeFile(path,
                  c.declaration + "<vtx version=\"1.0\"><item><title>" + c.title + "</title></item></vtx>");
        forEachRow({true, false}, [&](const bool keepWhitespace) {
            pugi::xml_document document;
            // Load and Write return the reason of a failure, so the empty text means success.
            ASSERT_EQ(ArchiveFile::Load(path, document, keepWhitespace), QString());
            EXPECT_STREQ(document.child("vtx").child("item").child_value("title"), c.shown);
        });
        pugi::xml_document document;
        ASSERT_EQ(ArchiveFile::Load(path, document, true), QString());
        const QString saved = folder.filePath("saved.xml");
        // The round trip goes to a second file and back, so the title must survive the change from
        // the declared encoding to the one that is written.
        ASSERT_EQ(ArchiveFile::Write(saved, document), QString());
        pugi::xml_document again;
        ASSERT_EQ(ArchiveFile::Load(saved, again, true), QString());
        EXPECT_STREQ(again.child("vtx").child("item").child_value("title"), c.shown);
    });

    // An unknown encoding is refused with its name in the message; the file is not read as UTF-8
    // instead, although its content is plain ASCII.
    writeFile(path, "<?xml version='1.0' encoding='x-no-such-code'?><vtx version=\"1.0\"/>");
    pugi::xml_document document;
    EXPECT_EQ(ArchiveFile::Load(path, document, true),
              ArchiveFile::Unreadable(path, "The encoding \"x-no-such-code\" is not supported."));
}
