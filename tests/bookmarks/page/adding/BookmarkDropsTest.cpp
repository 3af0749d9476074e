#include "bookmarks/page/adding/BookmarkDrops.h"
#include "ArchiveTarget.h"
#include "bookmarks/page/adding/BookmarkTreeDrops.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

TEST(GetTitleForUrl, TakesTheLastPartOfAnAddressOrPath)
{
    const struct
    {
        QString address;
        QString title;
    } cases[] = {
        {"http://host/dir/", "dir"},
        {"http://host/dir/page.htm", "page.htm"},
        {"scheme://host/", "host"},
        {"  http://host/a.html  ", "a.html"},
        {"plain words", "plain words"},
        {"C:\\dir\\page.htm", "page.htm"},
        {"\\\\server\\share\\", "share"},
        {"/docs/a.html", "a.html"},
        {"/", ""},
        {"x/", "x"},
        // a backslash inside an address wins over its slashes
        {"http://host/a\\b", "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookmarkDrops::GetTitleForUrl(c.address), c.title) << c.address.toStdString();
}

namespace {

QMimeData* mozLink(const QString& link)
{
    auto* data = new QMimeData;
    const QString text = link + "\nThe title";
    data->setData("text/x-moz-url", QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    return data;
}

QMimeData* files(const QStringList& paths, const QString& text = {})
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    if (!text.isEmpty())
        data->setData("text/plain", text.toUtf8());
    return data;
}

QMimeData* text(const QString& words)
{
    auto* data = new QMimeData;
    data->setText(words);
    return data;
}

} // namespace

TEST(TreeDropData, ReadsFilesTextAndLinksOfThisDesktop)
{
    {
        std::unique_ptr<QMimeData> data(files({"/docs/a b.html", "/docs/c.txt"}));
        const TreeDropData drop = TreeDropData::Read(*data);
        EXPECT_EQ(drop.files, QStringList({"/docs/a b.html", "/docs/c.txt"}));
        // the toolkit's text form of the address list is no text of the drop's own
        EXPECT_TRUE(drop.text.isEmpty());
        EXPECT_FALSE(drop.hasLink);
    }
    {
        std::unique_ptr<QMimeData> data(mozLink("ftp://host/a.zip"));
        const TreeDropData drop = TreeDropData::Read(*data);
        EXPECT_TRUE(drop.hasLink);
        EXPECT_EQ(drop.link, "ftp://host/a.zip");
        EXPECT_EQ(drop.linkTitle, "The title");
    }
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl("https://host/page"), QUrl::fromLocalFile("/docs/x")});
        const TreeDropData drop = TreeDropData::Read(*data);
        EXPECT_EQ(drop.link, "https://host/page");
        EXPECT_EQ(drop.files, QStringList({"/docs/x"}));
    }
}

TEST(BookmarksOfDrop, FilesWinOverLinksAndLinksOverText)
{
    struct Case
    {
        const char* name;
        TreeDropData drop;
        bool isFileBatch;
        QStringList bookmarks; // "title|address"
    };
    const Case cases[] = {
        {"a file: address as text becomes the native path",
         {{}, "file:///docs/a.html", {}, false, {}},
         false,
         {"a.html|/docs/a.html"}},
        {"an escaped file: address is decoded",
         {{}, "file:///docs/a%20b.html", {}, false, {}},
         false,
         {"a b.html|/docs/a b.html"}},
        {"text stays as it is", {{}, "http://host/dir/", {}, false, {}}, false, {"dir|http://host/dir/"}},
        {"files with text add the files only",
         {{"/docs/one.html", "/docs/two.txt"}, "some words", {}, false, {}},
         true,
         {"one.html|/docs/one.html", "two.txt|/docs/two.txt"}},
        {"a link to a file on an ftp server goes over http",
         {{}, {}, "FTP://host/a.zip", true, {}},
         false,
         {"a.zip|http://host/a.zip"}},
        {"an ftp folder link stays", {{}, {}, "ftp://host/pub/", true, {}}, false, {"pub|ftp://host/pub/"}},
        {"only the leading scheme is rewritten",
         {{}, {}, "ftp://host/get?from=ftp://other/x", true, {}},
         false,
         {"x|http://host/get?from=ftp://other/x"}},
        {"a link dragged from a page wins over its words, which become its title",
         {{}, "  next\n page ", "http://host/2.html", true, {}},
         false,
         {"next page|http://host/2.html"}},
        {"words that are the address give the address's title",
         {{}, "http://host/2.html", "http://host/2.html", true, {}},
         false,
         {"2.html|http://host/2.html"}},
        {"without words the browser's link title counts",
         {{}, {}, "http://host/2.html", true, "Page two"},
         false,
         {"Page two|http://host/2.html"}},
        {"a link without a title part is its own title", {{}, {}, "/", true, {}}, false, {"/|/"}},
        {"an empty link adds nothing", {{}, {}, "", true, {}}, false, {}},
        {"nothing at all adds nothing", {}, false, {}},
    };
    for (const Case& c : cases) {
        const DroppedBookmarks dropped = BookmarkDrops::BookmarksOf(c.drop);
        QStringList bookmarks;
        for (const Bookmark& b : dropped.bookmarks) {
            bookmarks << b.Titel + '|' + b.URL;
            EXPECT_TRUE(b.Adresszeile && b.Toolbar && !b.IsFeed && b.Info.isEmpty()) << c.name;
        }
        EXPECT_EQ(dropped.isFileBatch, c.isFileBatch) << c.name;
        EXPECT_EQ(bookmarks, c.bookmarks) << c.name;
    }
}

// Drops on a shown tree view, delivered as the desktop delivers them: drag-enter and drag-move
// over a node, then the drop.
class BookmarkTreeDropsTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        Open("<vtx><folder idinfo=\"1\"><title>F</title>"
             "<item idinfo=\"2\"><title>in</title><link>http://in/</link></item></folder>"
             "<item idinfo=\"3\"><title>x</title><link>http://x/</link></item></vtx>");
        view.setModel(&tree.Model());
        view.setSelectionModel(&tree.Selection());
        view.expandAll();
        view.resize(400, 300);
        view.show();
    }

    // Drags the data over the node of the key ("" the root) and drops it there.
    void dropOn(const QString& key, QMimeData* data)
    {
        std::unique_ptr<QMimeData> owned(data);
        const QModelIndex node = key.isEmpty() ? tree.Root() : tree.Nodes(key);
        const QPoint at = view.visualRect(node).center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        EXPECT_EQ(drops.DropHighlight(), node);
        EXPECT_EQ(tree.SelectedItem(), node);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &drop);
        EXPECT_FALSE(drops.DropHighlight().isValid());
    }

    QTreeView view;
    ArchiveTarget target{archive, tree};
    BookmarkTreeDrops drops{view, target};
};

TEST_F(BookmarkTreeDropsTest, TextOntoABookmarkAddsRightAfterItWithOneSave)
{
    dropOn("k3", text("file:///docs/a.html"));
    EXPECT_EQ(target.Entries(""), QStringList({"F", "x|http://x/", "a.html|/docs/a.html"}));
    EXPECT_EQ(target.saves, 1);
    EXPECT_TRUE(Saved().contains("<title>a.html</title>"));
}

TEST_F(BookmarkTreeDropsTest, FilesOntoAFolderBecomeItsFirstEntriesInOrderWithOneSave)
{
    dropOn("k1", files({"/docs/one.html", "/docs/two.txt"}, "words"));
    EXPECT_EQ(target.Entries("k1"),
              QStringList({"one.html|/docs/one.html", "two.txt|/docs/two.txt", "in|http://in/"}));
    EXPECT_EQ(target.saves, 1);
    EXPECT_EQ(target.repaints, 2);
    EXPECT_TRUE(Saved().contains("/docs/two.txt"));
}

TEST_F(BookmarkTreeDropsTest, ALinkOntoABookmarkInAFolderFollowsIt)
{
    dropOn("k2", mozLink("ftp://host/a.zip"));
    EXPECT_EQ(target.Entries("k1"), QStringList({"in|http://in/", "The title|http://host/a.zip"}));
    EXPECT_EQ(target.saves, 1);
}

TEST_F(BookmarkTreeDropsTest, ALinkDraggedFromAPageKeepsItsAddressAndTakesItsWordsAsTitle)
{
    // What the web view hands over for a link: its address list and its words as text.
    auto* data = new QMimeData;
    data->setUrls({QUrl("http://host/2.html")});
    data->setText("next page");
    data->setHtml("<a href=\"http://host/2.html\">next page</a>");
    dropOn("k3", data);
    EXPECT_EQ(target.Entries(""), QStringList({"F", "x|http://x/", "next page|http://host/2.html"}));
}

TEST_F(BookmarkTreeDropsTest, ADropOntoTheRootOrEmptySpaceAddsNothing)
{
    const QByteArray before = Saved();
    dropOn("", text("http://host/page"));
    EXPECT_EQ(target.saves, 0);
    EXPECT_EQ(Saved(), before);

    // Over empty space the highlight goes and the selection stays.
    Select("k3");
    std::unique_ptr<QMimeData> data(text("http://host/page"));
    const QPoint below(5, view.viewport()->height() - 2);
    ASSERT_FALSE(view.indexAt(below).isValid());
    QDragMoveEvent move(below, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_FALSE(drops.DropHighlight().isValid());
    EXPECT_EQ(tree.Key(tree.SelectedItem()), "k3");
}

TEST_F(BookmarkTreeDropsTest, DragsOfOtherKindsAreRefused)
{
    std::unique_ptr<QMimeData> picture(new QMimeData);
    picture->setData("image/png", QByteArray("png"));
    QDragEnterEvent enter(view.visualRect(tree.Nodes("k3")).center(), Qt::CopyAction, picture.get(),
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(target.saves, 0);
}
