/*
 * Runs edits and reloads against the bookmark tree's item model while a QAbstractItemModelTester
 * in Fatal mode watches, so an inconsistent model signal ends the run at the spot. The first test
 * goes through file, reload, edit and reload again on a generated archive. The second shows that
 * sorting a level changes only the view, not the document or the saved file.
 */
#include "ArchiveGenerator.h"
#include "ArchiveTestSupport.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "bookmarks/ArchiveFile.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>

TEST_F(ArchiveTest, TheModelStaysConsistentThroughEditsAndReloads)
{
    pugi::xml_document generated;
    GenerateArchive(generated, 3000);
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(ArchiveFile::Write(file, generated).isEmpty());
    // Attached before the reload, so the tester also checks the signals of the first fill.
    QAbstractItemModelTester tester(&tree.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    archive.ReloadBookmarkTree(tree);
    ASSERT_TRUE(host.loadFailures.isEmpty());
    EXPECT_EQ(tree.Model().rowCount(tree.Root()), 8);
    // A deep item is found by its key and shown below its folders.
    const QModelIndex deep = tree.Nodes("k2999");
    ASSERT_TRUE(deep.isValid());
    EXPECT_EQ(tree.Model().Element(deep).attribute("idinfo").as_int(), 2999);
    int depth = 0;
    for (QModelIndex above = deep.parent(); above.isValid(); above = above.parent())
        ++depth;
    EXPECT_EQ(depth, 5);

    // Recording starts before Select, so the single request counted below covers the selection and
    // the insert together.
    RecordedSignals scrolled(&tree, &BookmarkTree::scrollToRequested);
    tree.Select(deep);
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, true));
    const QModelIndex added = tree.SelectedItem();
    EXPECT_EQ(added.parent(), deep.parent());
    EXPECT_EQ(added.row(), deep.row() + 1);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_TRUE(tree.Model().IsExpanded(deep.parent().parent()));

    tree.Select(deep.parent());
    ASSERT_TRUE(archive.RemoveTreeItem(tree));
    EXPECT_FALSE(tree.Nodes("k2999").isValid());

    tree.Select(tree.Nodes("k2"));
    ASSERT_TRUE(archive.AddTreeFolder(tree, "new", true));
    archive.ReloadBookmarkTree(tree);
    // The reload numbers depth first again, so the folder added after k2 comes back as k3.
    EXPECT_EQ(tree.Text(tree.Nodes("k3")), "new");
}

TEST_F(ArchiveTest, ASortedLevelNeverTouchesTheDocument)
{
    Open("<vtx><item><title>b</title><link>u</link></item><folder><title>C</title></folder>"
         "<item><title>a</title><link>u</link></item></vtx>");
    QAbstractItemModelTester tester(&tree.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QByteArray saved = Saved();
    const QPersistentModelIndex b = tree.Nodes("k1");

    tree.SetSorted(tree.Root(), true);
    EXPECT_TRUE(tree.Sorted(tree.Root()));
    // Titles a, b, C: case is ignored and the folder is not put first.
    EXPECT_EQ(ChildKeys(tree.Root()), QStringList({"k3", "k1", "k2"}));
    EXPECT_EQ(b.row(), 1);

    tree.SetSorted(tree.Root(), false);
    EXPECT_EQ(ChildKeys(tree.Root()), QStringList({"k1", "k2", "k3"}));
    EXPECT_EQ(b.row(), 0);

    // An insert into a sorted level shows the level as the document keeps it, the new entry
    // right after the selected one.
    tree.SetSorted(tree.Root(), true);
    // k3 is first in the sorted view but last in the document, so the new k4 lands at the end.
    Select("k3");
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("bb", "http://n/"), false, false));
    EXPECT_FALSE(tree.Sorted(tree.Root()));
    EXPECT_EQ(ChildKeys(tree.Root()), QStringList({"k1", "k2", "k3", "k4"}));
    EXPECT_TRUE(SavedBody().contains("<title>a</title><link>u</link></item><item idinfo=\"4\">"));
    EXPECT_EQ(b.row(), 0);
    EXPECT_EQ(tree.Key(tree.SelectedItem()), "k4");
    // Everything before the closing root tag is unchanged, so neither sorting nor inserting
    // rewrote older entries.
    EXPECT_TRUE(Saved().startsWith(saved.left(saved.indexOf("</vtx>"))));
}
