#include "ArchiveTestSupport.h"
#include "TableRows.h"
#include "TestFiles.h"

namespace {

constexpr char kItemX[] = "<item idinfo=\"2\"><title>x</title><link>http://x/</link></item>";

QByteArray NewItem(int id, const char* title = "n")
{
    return QByteArray("<item idinfo=\"") + QByteArray::number(id) + "\"><title>" + title +
           "</title><link toolbar=\"0\" adressbar=\"0\">http://n/</link><descr/></item>";
}

QByteArray NewFolder(int id)
{
    return QByteArray("<folder idinfo=\"") + QByteArray::number(id) + "\"><title>n</title></folder>";
}

} // namespace

TEST_F(ArchiveTest, InsertsGoWhereTheSelectionSays)
{
    struct Case
    {
        const char* name;
        QByteArray body; // the root's content
        const char* selected;
        bool folder; // add a folder instead of a bookmark
        bool binto;
        QByteArray expected;
        const char* parentKey; // whose children are then listed
        QStringList children;
        const char* added;
        bool folderExpanded; // k1 afterwards, by the insert or by showing the new node
    };
    const QByteArray folderF = "<folder idinfo=\"1\"><title>F</title></folder>";
    const QByteArray folderFx = QByteArray("<folder idinfo=\"1\"><title>F</title>") + kItemX + "</folder>";
    const Case cases[] = {
        {"root alone", "", "", false, true, NewItem(1), "", {"k1"}, "k1", false},
        {"root before its first child",
         "\n" + folderF,
         "",
         false,
         false,
         NewItem(2) + "\n" + folderF,
         "",
         {"k2", "k1"},
         "k2",
         false},
        {"into an empty folder, before its title",
         folderF,
         "k1",
         false,
         true,
         "<folder idinfo=\"1\">" + NewItem(2) + "<title>F</title></folder>",
         "k1",
         {"k2"},
         "k2",
         true},
        {"folder without binto: after it",
         folderF,
         "k1",
         false,
         false,
         folderF + NewItem(2),
         "",
         {"k1", "k2"},
         "k2",
         false},
        {"bookmark with binto: after it in its folder",
         folderFx,
         "k2",
         false,
         true,
         QByteArray("<folder idinfo=\"1\"><title>F</title>") + kItemX + NewItem(3) + "</folder>",
         "k1",
         {"k2", "k3"},
         "k3",
         true},
        {"folder into a folder",
         folderF,
         "k1",
         true,
         true,
         "<folder idinfo=\"1\">" + NewFolder(2) + "<title>F</title></folder>",
         "k1",
         {"k2"},
         "k2",
         true},
        {"folder after a bookmark despite binto",
         folderFx,
         "k2",
         true,
         true,
         QByteArray("<folder idinfo=\"1\"><title>F</title>") + kItemX + NewFolder(3) + "</folder>",
         "k1",
         {"k2", "k3"},
         "k3",
         true},
        {"folder at the root",
         folderF,
         "",
         true,
         true,
         NewFolder(2) + folderF,
         "",
         {"k2", "k1"},
         "k2",
         false},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        Open("<vtx version=\"1.0\">" + c.body + "</vtx>");
        Select(c.selected);
        const bool added = c.folder
                               ? archive.AddTreeFolder(tree, "n", c.binto)
                               : archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), c.binto, false);
        ASSERT_TRUE(added);
        EXPECT_EQ(SavedBody(), c.expected);
        const QModelIndex parent = *c.parentKey ? tree.Nodes(c.parentKey) : tree.Root();
        EXPECT_EQ(ChildKeys(parent), c.children);
        EXPECT_EQ(tree.Key(tree.SelectedItem()), c.added);
        EXPECT_EQ(tree.Model().IsExpanded(tree.Nodes("k1")), c.folderExpanded);
    });
}

TEST_F(ArchiveTest, BookmarksAddedOneAfterAnotherKeepTheirOrder)
{
    Open(QByteArray("<vtx><folder idinfo=\"1\"><title>F</title>") + kItemX + "</folder></vtx>");
    Select("k1");
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("first", "http://n/"), true, true));
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("second", "http://n/"), true, true));
    EXPECT_EQ(ChildKeys(tree.Nodes("k1")), QStringList({"k3", "k4", "k2"}));
    EXPECT_EQ(tree.Text(tree.Nodes("k4")), "second");
}

TEST_F(ArchiveTest, LinksTypesAndImagesOfNewAndUpdatedBookmarks)
{
    Open("<vtx/>");
    Select("");
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("song", "http://h/a%20b.mp3"), false, false));
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("query", "http://h/a.avi?x=1"), false, false));
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("feed", "http://h/a.avi", true), false, false));
    EXPECT_EQ(tree.Image(tree.Nodes("k1")), "wmp");
    EXPECT_EQ(tree.Image(tree.Nodes("k2")), "Url");
    EXPECT_EQ(tree.Image(tree.Nodes("k3")), "xml");

    const QByteArray saved = Saved();
    EXPECT_TRUE(saved.contains("<link toolbar=\"0\" adressbar=\"0\">http://h/a b.mp3</link>"));
    EXPECT_TRUE(saved.contains(
        "<link toolbar=\"0\" adressbar=\"0\" type=\"application/rss+xml\">http://h/a.avi</link>"));

    Bookmark changed = MakeBookmark("song 2", "http://h/a%20b.mp3");
    changed.Info = "notes";
    changed.Toolbar = true;
    ASSERT_TRUE(archive.UpdateItem(changed, "1"));
    EXPECT_TRUE(Saved().contains("<item idinfo=\"1\"><title>song 2</title>"
                                 "<link toolbar=\"1\" adressbar=\"0\" type=\"\">http://h/a%20b.mp3</link>"
                                 "<descr>notes</descr></item>"));
    EXPECT_EQ(tree.Text(tree.Nodes("k1")), "song 2");

    const QByteArray before = Saved();
    EXPECT_FALSE(archive.UpdateItem(changed, "99"));
    EXPECT_EQ(Saved(), before);
}

TEST_F(ArchiveTest, AnAddWithoutSaveLeavesTheFileAlone)
{
    Open("<vtx><item idinfo=\"1\"><title>x</title><link>u</link></item></vtx>");
    const QByteArray before = Saved();
    Select("k1");
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, true));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(tree.Text(tree.Nodes("k2")), "n");
    ASSERT_TRUE(archive.Save());
    EXPECT_TRUE(Saved().contains("<title>n</title>"));
}

TEST_F(ArchiveTest, RemovingTakesTheEntryWithEverythingInside)
{
    Open("<vtx><folder><title>A</title><folder><title>B</title><item><title>y</title><link>u</link></item>"
         "</folder></folder><item><title>z</title><link>u</link></item></vtx>");
    ASSERT_TRUE(tree.Nodes("k3").isValid());
    const QByteArray before = Saved();

    tree.Select({});
    EXPECT_FALSE(archive.RemoveTreeItem(tree));
    Select("");
    EXPECT_FALSE(archive.RemoveTreeItem(tree));
    EXPECT_EQ(Saved(), before);

    Select("k2");
    ASSERT_TRUE(archive.RemoveTreeItem(tree));
    EXPECT_FALSE(tree.Nodes("k2").isValid());
    EXPECT_FALSE(tree.Nodes("k3").isValid());
    EXPECT_FALSE(archive.GetXmlItemNode("3"));
    EXPECT_EQ(ChildKeys(tree.Nodes("k1")), QStringList());
    EXPECT_EQ(SavedBody(), "<folder idinfo=\"1\"><title>A</title></folder>"
                           "<item idinfo=\"4\"><title>z</title><link>u</link></item>");

    Select("k4");
    ASSERT_TRUE(archive.RemoveTreeItem(tree));
    EXPECT_EQ(ChildKeys(tree.Root()), QStringList({"k1"}));
}

TEST_F(ArchiveTest, NothingSelectedChangesNothing)
{
    Open("<vtx><item><title>x</title><link>u</link></item></vtx>");
    const QByteArray before = Saved();
    tree.Select({});
    EXPECT_FALSE(archive.AddTreeUrl(tree, MakeBookmark("n", "http://n/"), false, false));
    EXPECT_FALSE(archive.AddTreeFolder(tree, "n", false));
    EXPECT_EQ(Saved(), before);
}
