/*
 * Checks how XML of folders and items becomes a tree of nodes, with a record for each node kept
 * beside the model. A fixture parses the XML, hands its root element to the tree and writes the
 * model out as one line, so that order, nesting, kind and key are compared in a single string.
 * Document and tree last for one test, so a second build in the same test meets the nodes, records
 * and key counter that the first one left.
 */
#include "layouts/page/BiblioTree.h"

#include "TableRows.h"
#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QStandardItem>

#include <limits>

namespace {

// The tree as one line: each node as "text[kind key]" (the key with its leading blank or minus
// sign), children in braces.
QString Shape(const QStandardItem* parent)
{
    QStringList nodes;
    for (int row = 0; row < parent->rowCount(); ++row) {
        const QStandardItem* node = parent->child(row);
        const char* kind = BiblioTree::KindOf(node) == BiblioTree::NodeKind::Folder ? "Dir" : "Url";
        // All three values go in with one call, so a title that itself holds a place marker such
        // as %2 is not filled in again.
        QString text =
            QStringLiteral("%1[%2%3]").arg(node->text(), QLatin1String(kind), BiblioTree::KeyOf(node));
        if (node->rowCount() > 0)
            text += '{' + Shape(node) + '}';
        nodes << text;
    }
    return nodes.join(' ');
}

// QIcon has no comparison of its own, so icons are drawn at one fixed size and compared by their
// pixels. A picture that cannot be loaded gives a null image, and two null images are equal.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

class BiblioTreeTest : public ::testing::Test
{
protected:
    // The assertion leaves only this method: after a parse error the tree is not built, and the
    // calling test goes on with the old nodes.
    void build(const QString& xml)
    {
        ASSERT_TRUE(document.loadXML(xml)) << document.parseError().reason.toStdString();
        tree.Build(document.documentElement());
    }
    QString shape() const { return Shape(tree.Model().invisibleRootItem()); }

    // A node passed to Build is only a handle into this document, so the document has to be there
    // while the tree is built.
    XmlDocument document;
    BiblioTree tree;
};

TEST_F(BiblioTreeTest, EntriesBecomeNodesInDocumentOrderAndEveryChildNodeAdvancesTheKey)
{
    struct Case
    {
        const char* name;
        QString xml;
        QString shape;
    };
    // The keys show what counts. In the first case the folder takes 1, its title 2, the comment 3
    // and the item 4; the blanks between them take nothing. What lies inside an item or an unknown
    // element is not counted: in the nested case item b has 8 and c has 9, although b holds a
    // title.
    const QList<Case> cases = {
        {"any root, a folder, an item and a comment",
         "<whatever>\n  <folder><title>News</title></folder>\n  <!-- note -->\n"
         "  <item><title>Home</title><link>http://127.0.0.1/</link></item>\n</whatever>",
         "News[Dir 1@] Home[Url 4@]"},
        {"an entry after another element and a processing instruction",
         "<r><other/><?pi data?><item><title>A</title></item></r>", "A[Url 3@]"},
        {"nested folders keep their order; title, link and description are no children",
         "<r><folder><title>F</title><link>http://127.0.0.1/f</link><description>d</description>"
         "<item><title>a</title></item><folder><title>G</title><item><title>b</title></item></folder>"
         "<item><title>c</title></item></folder><item><title>z</title></item></r>",
         "F[Dir 1@]{a[Url 5@] G[Dir 6@]{b[Url 8@]} c[Url 9@]} z[Url 10@]"},
        {"names by their local part, exactly",
         "<r><l:folder xmlns:l='urn:x'><l:title>NS</l:title></l:folder>"
         "<Folder><title>Upper</title></Folder><items/><item/></r>",
         "NS[Dir 1@] [Url 5@]"},
        {"an item's own entries are not read",
         "<r><item><title>I</title><item><title>inner</title></item></item></r>", "I[Url 1@]"},
        {"a missing title is an empty text", "<r><folder><link>http://127.0.0.1/</link></folder></r>",
         "[Dir 1@]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build carries on from the last number, so without this reset the keys would depend on
        // the cases before.
        tree.nBiblioKeyCounter = 0;
        build(c.xml);
        EXPECT_EQ(shape(), c.shape);
    }
}

TEST_F(BiblioTreeTest, RecordsHoldTitleLinkDescriptionAndTheFeedMark)
{
    // The first item has two titles and two links, and the first of each wins. Its type is matched
    // without regard to case or outer blanks, while the same value in a rel attribute makes no
    // feed. Markup inside the description is dropped and its text joined.
    build(
        "<r>"
        "<item><title>Feed</title><title>second</title><link type=' Application/RSS+XML "
        "'>http://127.0.0.1/f.xml"
        "</link><description>About <b>it</b></description><link>http://127.0.0.1/other</link></item>"
        "<item><title>Other type</title><link type='text/html'>http://127.0.0.1/p.html</link></item>"
        "<item><title>Attribute only</title><link rel='application/rss+xml'>http://127.0.0.1/r</link></item>"
        "<item><link type='application/rss+xml'>http://127.0.0.1/untitled.xml</link></item>"
        "<folder><title>Dir</title><link>http://127.0.0.1/dir</link><description>D</description></folder>"
        "<item><title>Bare</title></item>"
        "</r>");
    struct Expected
    {
        QString key, titel, url, info, text;
    };
    // The record's title carries the feed mark in front and the node's text does not, so an
    // untitled feed has the bare mark in its record and an empty node.
    const QList<Expected> expected = {
        {" 1@", "<FEED />Feed", "http://127.0.0.1/f.xml", "About it", "Feed"},
        {" 2@", "Other type", "http://127.0.0.1/p.html", "", "Other type"},
        {" 3@", "Attribute only", "http://127.0.0.1/r", "", "Attribute only"},
        {" 4@", "<FEED />", "http://127.0.0.1/untitled.xml", "", ""},
        {" 5@", "Dir", "http://127.0.0.1/dir", "D", "Dir"},
        {" 9@", "Bare", "", "", "Bare"}, // the folder's title, link and description counted
    };
    // An assertion, because the loop takes one top-level row for each expected entry.
    ASSERT_EQ(tree.oBiblioItems.size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        const Expected& e = expected[row];
        SCOPED_TRACE(e.key.toStdString());
        const QStandardItem* node = tree.Model().item(row);
        EXPECT_EQ(BiblioTree::KeyOf(node), e.key);
        EXPECT_EQ(node->text(), e.text) << "the tree shows the title without the mark";
        const Bookmark* record = tree.RecordOf(node);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Titel, e.titel);
        EXPECT_EQ(record->URL, e.url);
        EXPECT_EQ(record->Info, e.info);
    }
    EXPECT_TRUE(BiblioTree::IsFeedTitle("<FEED />Feed"));
    EXPECT_FALSE(BiblioTree::IsFeedTitle("<FEED />")) << "a feed without a title opens as a page";
}

TEST_F(BiblioTreeTest, ReloadingGivesNewKeysAndAMissingDocumentKeepsTheNodes)
{
    const QString xml = "<r><folder><title>F</title><item><title>a</title></item></folder></r>";
    build(xml);
    EXPECT_EQ(shape(), "F[Dir 1@]{a[Url 3@]}");
    // The second build replaces the nodes but continues the count: folder, folder title and item
    // took 1 to 3, so they now take 4 to 6. A key from before the reload therefore matches no new
    // node.
    build(xml);
    EXPECT_EQ(shape(), "F[Dir 4@]{a[Url 6@]}");
    // Two records and not four: those of the first build went with its nodes.
    ASSERT_EQ(tree.oBiblioItems.keys().size(), 2);
    EXPECT_NE(tree.RecordOf(tree.Model().item(0)->child(0)), nullptr);

    // An empty node clears the records and leaves the nodes standing, so a node on show may have
    // no record and RecordOf has to be tested before use.
    tree.Build(pugi::xml_node());
    EXPECT_EQ(shape(), "F[Dir 4@]{a[Url 6@]}") << "without a document element the nodes stay";
    EXPECT_TRUE(tree.oBiblioItems.isEmpty());
    EXPECT_FALSE(tree.RecordOf(tree.Model().item(0)));
}

TEST_F(BiblioTreeTest, TheCounterWrapsAndTheKeysKeepTheirShape)
{
    // One below the largest value: the first item takes 2147483647, the second wraps to the
    // smallest value and the third counts up from there.
    tree.nBiblioKeyCounter = std::numeric_limits<qint32>::max() - 1;
    build("<r><item/><item/><item/></r>");
    // A blank before a value that is not negative, a minus sign before one that is.
    EXPECT_EQ(shape(), "[Url 2147483647@] [Url-2147483648@] [Url-2147483647@]");
    EXPECT_EQ(tree.oBiblioItems.size(), 3);
}

TEST_F(BiblioTreeTest, FoldersShowTheirStateAndLinksKeepTheirPicture)
{
    build("<r><folder><title>F</title></folder><item><title>I</title></item></r>");
    QStandardItem* folder = tree.Model().item(0);
    QStandardItem* link = tree.Model().item(1);
    const QIcon lib(":/vantrel/linklibrary/lib.png");
    const QIcon olib(":/vantrel/linklibrary/olib.png");
    const QIcon page(":/vantrel/linklibrary/page.png");
    // If the pictures were missing, all the images would be null and the comparisons below would
    // pass without showing anything.
    ASSERT_FALSE(Picture(olib).isNull());
    EXPECT_EQ(Picture(folder->icon()), Picture(lib));
    EXPECT_EQ(Picture(link->icon()), Picture(page));
    BiblioTree::ShowExpanded(folder, true);
    EXPECT_EQ(Picture(folder->icon()), Picture(olib));
    BiblioTree::ShowExpanded(folder, false);
    EXPECT_EQ(Picture(folder->icon()), Picture(lib));
    // Expanding concerns folders only; called for a link it must leave the page picture alone.
    BiblioTree::ShowExpanded(link, true);
    EXPECT_EQ(Picture(link->icon()), Picture(page));
}

TEST_F(BiblioTreeTest, FoldersNestedBeyondTheLimitAreNotRead)
{
    // Far beyond the limit, so a reader that went down one call per level without stopping would
    // run out of stack here.
    const int depth = 100000;
    QString xml = "<r>";
    for (int i = 0; i < depth; ++i)
        xml += "<folder>";
    xml += "<item><title>deep</title></item>";
    for (int i = 0; i < depth; ++i)
        xml += "</folder>";
    xml += "<item><title>after</title></item></r>";
    build(xml);
    int levels = 0;
    const QStandardItem* node = tree.Model().invisibleRootItem();
    // Follows the first child down and counts the steps. The deepest folder read comes out empty,
    // because the folder inside it was left out, and that ends the loop.
    while (node->rowCount() > 0) {
        node = node->child(0);
        ++levels;
    }
    EXPECT_EQ(levels, BiblioTree::kDeepestFolder);
    // The cut concerns the deep branch only: reading goes on with the entry after it.
    EXPECT_EQ(tree.Model().rowCount(), 2);
    EXPECT_EQ(tree.Model().item(1)->text(), "after");
    EXPECT_TRUE(tree.DeepPartLeftOut());
}

// What the deepest folder read holds decides whether anything was left out; a later build of
// a document read whole forgets an earlier cut.
TEST_F(BiblioTreeTest, AFolderLeftOutForItsDepthIsNoticedOnlyWhenSomethingWasLeftOut)
{
    // Wraps the given XML in that many titled folders. What stands inside the innermost one lies
    // one level deeper than the number of folders.
    const auto nested = [](int folders, const QString& inside) {
        QString xml = "<r>";
        for (int i = 0; i < folders; ++i)
            xml += "<folder><title>f</title>";
        xml += inside;
        for (int i = 0; i < folders; ++i)
            xml += "</folder>";
        xml += "</r>";
        return xml;
    };
    const int limit = BiblioTree::kDeepestFolder;
    struct Case
    {
        const char* what;
        QString xml;
        bool leftOut;
    };
    // Items count as a level too: in limit folders an item is one level too deep, in limit - 1
    // folders it is just read. A folder's own title, link or comment is never a node and so cannot
    // be left out.
    const Case cases[] = {
        {"an item one level too deep", nested(limit, "<item><title>x</title></item>"), true},
        {"a folder one level too deep", nested(limit, "<folder><title>x</title></folder>"), true},
        {"the deepest folder holds only its own title and link",
         nested(limit, "<link>http://127.0.0.1:1/</link><!-- c --> "), false},
        {"an item at the deepest level read", nested(limit - 1, "<item><title>x</title></item>"), false},
        {"a shallow document", "<r><folder><item/></folder></r>", false},
    };
    forEachRow(cases, [&](const Case& c) {
        // Sets the mark first, so that a false result below proves that the next build took it
        // back.
        build(nested(limit + 5, "<item/>"));
        ASSERT_TRUE(tree.DeepPartLeftOut());
        build(c.xml);
        EXPECT_EQ(tree.DeepPartLeftOut(), c.leftOut) << c.what;
    });
    tree.Clear();
    EXPECT_FALSE(tree.DeepPartLeftOut());
    // The number is written out here and not taken from the constant, so a change to the note's
    // wording or number shows up.
    EXPECT_EQ(BiblioTree::DeepPartNote(),
              "(The rest of this library nests its folders more than 512 levels deep and is not shown.)");
}

} // namespace
