/*
 * Checks how bookmark XML becomes a numbered tree and how edits get back into the file. The usual
 * path is Open with a text, an edit or lookup through the fixture's archive and tree, then a
 * comparison of keys, of elements or of the saved bytes. Opening a tree may assign new ids, so
 * tests that need ids exactly as written load them into a separate CBookmarkArchiv without a tree.
 * Tree keys are "k" followed by the element's idinfo, which ties the model's rows to the XML. The
 * last tests cover recognising archive files and media addresses.
 */
#include "ArchiveTestSupport.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "bookmarks/ArchiveXml.h"

#include <QFile>

namespace {

// A(x, B(y)), z
constexpr char kNested[] =
    "<vtx version=\"1.0\">"
    "<folder><title>A</title><item><title>x</title><link>http://x/</link><descr/></item>"
    "<folder><title>B</title><item><title>y</title><link>http://y/</link><descr/></item></folder></folder>"
    "<item><title>z</title><link>http://z/</link><descr/></item>"
    "</vtx>";

} // namespace

TEST_F(ArchiveTest, BuildingTheTreeNumbersDepthFirstAndSaves)
{
    Open(kNested);
    // The counter holds the last number given: A=1, x=2, B=3, y=4, z=5.
    EXPECT_EQ(archive.nNodeCounter(), 5);
    // z gets 5, not 2, because a folder's whole content is numbered before its next sibling.
    EXPECT_EQ(ChildKeys(tree.Root()), QStringList({"k1", "k5"}));
    EXPECT_EQ(ChildKeys(tree.Nodes("k1")), QStringList({"k2", "k3"}));
    EXPECT_EQ(ChildKeys(tree.Nodes("k3")), QStringList({"k4"}));
    EXPECT_EQ(tree.Nodes("k3").parent(), tree.Nodes("k1"));
    EXPECT_EQ(tree.Text(tree.Nodes("k4")), "y");
    EXPECT_EQ(tree.Tag(tree.Nodes("k4")), "4");
    EXPECT_EQ(tree.Text(tree.Root()), "Archive");
    EXPECT_EQ(tree.Image(tree.Root()), "Archiv");
    EXPECT_TRUE(tree.Key(tree.Root()).isEmpty());
    EXPECT_TRUE(tree.Model().IsExpanded(tree.Root()));
    const QByteArray saved = Saved();
    EXPECT_TRUE(saved.startsWith(kDeclaration));
    // The opened text had no ids, so finding them here shows that building the tree wrote the file
    // back.
    for (const char* id : {"1", "2", "3", "4", "5"})
        EXPECT_TRUE(saved.contains(QByteArray(QByteArray("idinfo=\"") + id + "\""))) << id;
}

TEST_F(ArchiveTest, RepeatedIdsAreRenumberedAndSaved)
{
    Open("<vtx version=\"1.0\"><item idinfo=\"7\"><title>a</title><link>l</link></item>"
         "<item idinfo=\"3\"><title>b</title><link>l</link></item>"
         "<item idinfo=\"3\"><title>c</title><link>l</link></item></vtx>");
    // One repeated id renumbers the whole archive by position: 7, 3, 3 becomes 1, 2, 3, and the
    // unique 7 is not kept.
    EXPECT_EQ(SavedBody(), "<item idinfo=\"1\"><title>a</title><link>l</link></item>"
                           "<item idinfo=\"2\"><title>b</title><link>l</link></item>"
                           "<item idinfo=\"3\"><title>c</title><link>l</link></item>");
}

TEST_F(ArchiveTest, AFileWhoseIdsStandIsNotWrittenAgain)
{
    const QByteArray original = "<?xml version=\"1.0\"?>\r\n<vtx version=\"1.0\">\r\n"
                                "  <item idinfo=\"1\"><title>a</title><link>l</link></item>\r\n</vtx>\r\n";
    writeFile(file, original);
    archive.ReloadBookmarkTree(tree);
    // Without this check a load that failed would pass too, since it would also leave the file
    // untouched.
    ASSERT_TRUE(tree.Nodes("k1").isValid());
    EXPECT_EQ(Saved(), original);
}

TEST_F(ArchiveTest, SavingKeepsWhatTheArchiveDoesNotShowAndAddsUnindented)
{
    // Holds things the tree has no row for: a comment, a processing instruction, an unknown
    // element with an item inside, an unknown child, and blanks around a description. All of them
    // must survive a save.
    const QByteArray body = "<!-- mine -->\n<vtx version=\"1.0\">\n"
                            "  <folder idinfo=\"1\">\n    <title>A</title>\n    <?note keep?>\n  </folder>\n"
                            "  <other kind=\"unknown\"><item idinfo=\"9\"/></other>\n"
                            "  <item idinfo=\"2\">\n    <title>x</title>\n    <link>http://x/</link>\n"
                            "    <descr>  spaced  </descr>\n    <extra/>\n  </item>\n</vtx>";
    Open(body);
    Select("k2");
    ASSERT_TRUE(archive.AddTreeUrl(tree, MakeBookmark("new", "http://n/"), false, false));
    QByteArray expected = kDeclaration + body;
    // The new item follows the selected one directly, with no line break or indentation of its
    // own. It gets 3 although an idinfo of 9 exists, because that item lies inside an unknown
    // element and is not counted.
    expected.replace("<extra/>\n  </item>",
                     "<extra/>\n  </item><item idinfo=\"3\"><title>new</title>"
                     "<link toolbar=\"0\" adressbar=\"0\">http://n/</link><descr/></item>");
    // Blanks outside the root element are not part of the archive.
    expected.replace("<!-- mine -->\n", "<!-- mine -->");
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(tree.Key(tree.SelectedItem()), "k3");
}

TEST_F(ArchiveTest, ReadingOneBookmarkFollowsTheReaderRules)
{
    Open("<vtx version=\"1.0\">"
         "<item><title>plain</title><link>http://p/</link></item>"
         "<item><title>flags</title><link toolbar=\"1\" adressbar=\"1\" type=\"application/rss+xml\">u</link>"
         "<descr>d</descr></item>"
         "<item><title>loose</title><link toolbar=\"true\" adressbar=\" 1\" "
         "type=\"APPLICATION/RSS+XML\">u</link></item>"
         "<ITEM><title>capital</title><link>u</link></ITEM>"
         "<item><link>no title</link></item>"
         "<item><title>no link</title></item>"
         "<item><title>feed</title><link type=\"application/rss+xml\">http://m/a.mp3</link></item>"
         "</vtx>");
    struct Case
    {
        const char* key;
        bool record;
        bool toolbar, adressbar, feed, isFeedItem;
        const char* info;
        const char* image;
    };
    // Flags count only when they are exactly "1": "true" and " 1" in k3 read as false. The feed
    // type is matched without regard to case for the record's IsFeed, but exactly for IsFeedItem,
    // which goes with the "xml" image; so k3 is a feed with the "Url" image. k4 to k6 show that an
    // element with a capital name, no title or no link still gets a row and a number but yields no
    // record.
    const Case cases[] = {
        {"k1", true, false, false, false, false, "", "Url"},
        {"k2", true, true, true, true, true, "d", "xml"},
        {"k3", true, false, false, true, false, "", "Url"},
        {"k4", false, false, false, false, false, "", "Url"},
        {"k5", false, false, false, false, false, "", "Url"},
        {"k6", false, false, false, false, false, "", "Url"},
        {"k7", true, false, false, true, true, "", "xml"},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.key);
        const QModelIndex node = tree.Nodes(c.key);
        ASSERT_TRUE(node.isValid());
        EXPECT_EQ(tree.Image(node), c.image);
        const pugi::xml_node element = tree.Model().Element(node);
        EXPECT_EQ(CBookmarkArchiv::IsFeedItem(element), c.isFeedItem);
        const auto bookmark = CBookmarkArchiv::GetUrlFromXml(element);
        ASSERT_EQ(bookmark.has_value(), c.record);
        // Rows without a record end here, so their flag and info columns are never compared; the
        // image and isFeedItem columns were checked above.
        if (!bookmark)
            return;
        EXPECT_EQ(bookmark->Toolbar, c.toolbar);
        EXPECT_EQ(bookmark->Adresszeile, c.adressbar);
        EXPECT_EQ(bookmark->IsFeed, c.feed);
        EXPECT_EQ(bookmark->Info, c.info);
        // The record carries the number in the key: "k2" gives 2.
        EXPECT_EQ(bookmark->MapIndex, QString(c.key).mid(1).toLongLong());
    });
}

TEST_F(ArchiveTest, IdsBeyondSixteenBitsStillYieldRecords)
{
    CBookmarkArchiv reader;
    writeFile(file, "<vtx><item idinfo=\"40000\"><title>t</title><link>u</link></item>"
                    "<item "
                    "idinfo=\"abc\"><title>t</title><link>u</link></item><item><title>t</title><link>u</"
                    "link></item></vtx>");
    // Load alone keeps ids as written, which the checks below rely on; 40000 lies above 32767, the
    // largest signed 16-bit value.
    ASSERT_TRUE(reader.Load(file));
    const pugi::xml_node first = reader.oDOMDoc().document_element().first_child();
    ASSERT_TRUE(CBookmarkArchiv::GetUrlFromXml(first));
    EXPECT_EQ(CBookmarkArchiv::GetUrlFromXml(first)->MapIndex, 40000);
    // An id that is not a number still gives a record, with index 0, whereas an item lacking the
    // attribute gives none.
    EXPECT_EQ(CBookmarkArchiv::GetUrlFromXml(first.next_sibling())->MapIndex, 0);
    EXPECT_FALSE(CBookmarkArchiv::GetUrlFromXml(first.next_sibling().next_sibling()));
}

TEST_F(ArchiveTest, LookupsByIdAndFolderPaths)
{
    Open(kNested);
    const pugi::xml_node root = archive.oDOMDoc().document_element();
    // An empty or blank id means the root element for folders, but finds nothing for items.
    EXPECT_EQ(archive.GetXmlFolderNode(""), root);
    EXPECT_EQ(archive.GetXmlFolderNode("  "), root);
    EXPECT_EQ(archive.GetXmlFolderNode("3"), tree.Model().Element(tree.Nodes("k3")));
    // The id must belong to the kind asked for: 2 is the item x and 3 the folder B, so each lookup
    // of the other kind comes back empty.
    EXPECT_FALSE(archive.GetXmlFolderNode("2"));
    EXPECT_FALSE(archive.GetXmlItemNode("3"));
    EXPECT_FALSE(archive.GetXmlItemNode(""));
    // The path runs from the outermost folder inwards and leaves out the root element.
    EXPECT_EQ(CBookmarkArchiv::GetFolderPathName(archive.GetXmlFolderNode("3")), "A\\B");
    EXPECT_EQ(CBookmarkArchiv::GetFolderPathName(archive.GetXmlFolderNode("1")), "A");

    // A lookup completes the item so that every part of it can be written.
    const pugi::xml_node item = archive.GetXmlItemNode(" 2 ");
    // Blanks around the id are ignored. The link had no attributes in the opened text, so those
    // checked below come from the lookup itself.
    ASSERT_TRUE(item);
    EXPECT_STREQ(item.child("link").attribute("toolbar").value(), "0");
    EXPECT_STREQ(item.child("link").attribute("adressbar").value(), "0");
    EXPECT_TRUE(item.child("link").attribute("type"));
    EXPECT_TRUE(item.child("descr"));
}

TEST_F(ArchiveTest, ReadersFindTheFirstElementOfAnIdAndOfTheKindAsked)
{
    writeFile(file, "<vtx><item idinfo=\"3\"><title>i</title><link>u</link></item>"
                    "<folder idinfo=\"3\"><title>f</title></folder>"
                    "<folder idinfo=\"03\"><title>g</title><item "
                    "idinfo=\"3\"><title>j</title><link>u</link></item></folder></vtx>");
    CBookmarkArchiv reader;
    ASSERT_TRUE(reader.Load(file));
    // The item titled j has id 3 as well, but i comes first in the document.
    EXPECT_EQ(ArchiveXml::ChildText(reader.GetXmlItemNode("3"), "title"), "i");
    EXPECT_EQ(ArchiveXml::ChildText(reader.GetXmlFolderNode("3"), "title"), "f");
    // Ids are compared as text: read as a number, "03" would have found f, the earlier folder.
    EXPECT_EQ(ArchiveXml::ChildText(reader.GetXmlFolderNode("03"), "title"), "g");
}

TEST_F(ArchiveTest, ImportingAnArchiveAppendsRenumberedCopiesWithoutMarks)
{
    Open(kNested);
    pugi::xml_document imported;
    ASSERT_TRUE(imported.load_string(
        "<vtx><folder quick=\"set\" start=\"set\" idinfo=\"1\"><title>C</title>"
        "<folder start=\"set\"><title>D</title></folder>"
        "<item idinfo=\"2\"><title>w</title><link>u</link></item></folder>"
        "<!-- skipped --><item idinfo=\"3\"><title>v</title><link>u</link></item></vtx>"));
    archive.CreateImportTree(tree, tree.Nodes("k1"), imported.document_element());
    // The children of the imported root are appended, not the root itself. Numbering goes on from
    // 5, depth first: C=6, D=7, w=8, v=9, and the comment takes no number.
    EXPECT_EQ(ChildKeys(tree.Nodes("k1")), QStringList({"k2", "k3", "k6", "k9"}));
    EXPECT_EQ(ChildKeys(tree.Nodes("k6")), QStringList({"k7", "k8"}));
    EXPECT_EQ(tree.Text(tree.Nodes("k8")), "w");
    const pugi::xml_node c = archive.GetXmlFolderNode("6");
    EXPECT_STREQ(c.attribute("quick").value(), "");
    // value() is also "" for an attribute that does not exist, so this check shows that the mark
    // was emptied rather than removed.
    EXPECT_TRUE(c.attribute("quick"));
    EXPECT_STREQ(c.attribute("start").value(), "");
    // Marks are cleared in nested folders too, here in D.
    EXPECT_STREQ(archive.GetXmlFolderNode("7").attribute("start").value(), "");
    EXPECT_EQ(archive.nNodeCounter(), 9);
    EXPECT_TRUE(tree.Model().IsExpanded(tree.Nodes("k1")));

    // Into the root node: at the end of the root element.
    archive.CreateImportTree(tree, tree.Root(), imported.document_element());
    // The imported document serves a second time, as its nodes were copied. The new copies get 10
    // to 13, and only C and v stand at the top level.
    EXPECT_EQ(ChildKeys(tree.Root()), QStringList({"k1", "k5", "k10", "k13"}));
    EXPECT_STREQ(archive.oDOMDoc().document_element().last_child().attribute("idinfo").value(), "13");
}

TEST_F(ArchiveTest, ArchiveFileTest)
{
    struct Case
    {
        const char* content;
        bool archive;
    };
    // An archive needs well-formed XML, a root named vtx in lower case, and an item or folder
    // directly below it. Text alone, or an item inside another element, is not enough; an empty
    // item is.
    const Case cases[] = {
        {"<vtx><item/></vtx>", true},
        {"<vtx>\n  <folder/>\n</vtx>", true},
        {"<vtx>only text</vtx>", false},
        {"<VTX><item/></VTX>", false},
        {"<vtx><other><item/></other></vtx>", false},
        {"<vtx><item></vtx>", false},
    };
    for (const Case& c : cases) {
        writeFile(file, c.content);
        EXPECT_EQ(CBookmarkArchiv::IsArchiveFile(file), c.archive) << c.content;
    }
    // A missing file is answered with false, just like one with the wrong content.
    EXPECT_FALSE(CBookmarkArchiv::IsArchiveFile(home.path() + "/missing.xml"));
}

TEST(ArchiveMediaUrl, TellsMediaFilesByTheirExtension)
{
    using ArchiveXml::MediaPictures;
    struct Case
    {
        const char* url;
        bool media;
        bool withPictures; // JPEG and PNG pictures taken too
    };
    // The extension must end the address, so a query after it hides it, as in "a.avi?x=1". Case
    // and enclosing quotes do not matter, but a bare "mp3" or a path ending in "/mid" is no media
    // file.
    const Case cases[] = {
        {"http://h/a.mp3", true, true},
        {"http://h/a.MPEG", true, true},
        {"http://h/a.au", true, true},
        {"http://h/a.mp.3", true, true},
        {"\"http://h/a.wav\"", true, true},
        {"http://h/a.avi?x=1", false, false},
        {"http://h/a.html", false, false},
        {"http://h/abc.d", false, false},
        {"mp3", false, false},
        {"http://h/a.aiff", true, true},
        {"http://h/mid", false, false},
        {"http://h/x.midi", true, true},
        {"http://h/a.jpg", false, true},
        {"http://h/a.JPEG", false, true},
        {"http://h/a.png", false, true},
        {"http://h/a.gif", false, false},
        {"http://h/a.bmp", false, false},
        {"http://h/a.tif", false, false},
        {"http://h/a.jpg?size=2", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBookmarkArchiv::IsMediaUrl(c.url), c.media) << c.url;
        // Taking pictures adds only JPEG and PNG; GIF, BMP and TIFF stay out in both modes.
        EXPECT_EQ(ArchiveXml::IsMediaUrl(c.url, MediaPictures::Taken), c.withPictures) << c.url;
    }
}
