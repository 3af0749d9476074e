/*
 * Checks that a folder of Internet shortcuts on disk becomes a bookmark document with the same
 * nesting. Each import test writes files below a temporary home, passes a folder to
 * LoadIEFavorites, which fills the fixture's document and returns an empty string on success, and
 * then looks at the result. Outline flattens the document to text lines, so one list comparison
 * covers titles, addresses and nesting. The last test covers the proposed folder instead and
 * builds no document.
 */
#include "bookmarks/exchange/FavoritesImport.h"
#include "ArchiveTestSupport.h"
#include "NamedPipe.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <filesystem>

namespace {

QByteArray Shortcut(const QByteArray& url)
{
    return "[DEFAULT]\r\nBASEURL=http://base.test/\r\n[InternetShortcut]\r\nURL=" + url +
           "\r\nIconIndex=0\r\n";
}

// Every folder and bookmark of the document as "path/title" (a bookmark with its address), in
// document order.
QStringList Outline(const pugi::xml_node& root)
{
    QStringList lines;
    struct Level
    {
        pugi::xml_node element;
        QString path;
    };
    // An explicit stack replaces recursion. All children of one level are listed before the
    // contents of its folders: folder a holding x, followed by bookmark b, gives "a/", "b", "a/x".
    std::vector<Level> toVisit{{root, QString()}};
    while (!toVisit.empty()) {
        // Copied, not referenced, because pop_back destroys the element.
        const Level level = toVisit.back();
        toVisit.pop_back();
        std::vector<Level> folders;
        for (const pugi::xml_node& child : level.element.children()) {
            const QString path = level.path + QString::fromUtf8(child.child("title").text().get());
            const std::string_view name = child.name();
            if (name == "folder") {
                lines << path + '/';
                folders.push_back({child, path + '/'});
            } else if (name == "item") {
                lines << path + " -> " + QString::fromUtf8(child.child("link").text().get());
            }
        }
        // Pushed in reverse, so that the first folder lies on top of the stack and is visited
        // next.
        toVisit.insert(toVisit.end(), folders.rbegin(), folders.rend());
    }
    return lines;
}

class FavoritesImportTest : public ::testing::Test
{
protected:
    TempHome home;
    // Built from home, so it must be declared after it. Only the path is set here; the folder does
    // not exist until a test creates it.
    QString favorites = home.path() + "/Favorites";
    pugi::xml_document document;
};

} // namespace

TEST_F(FavoritesImportTest, FoldersAndShortcutsKeepTheirNesting)
{
    writeFile(favorites + "/News.url", Shortcut("http://news.test/a%20b"));
    writeFile(favorites + "/Sub/NEWS.URL", Shortcut("http://upper.test/"));
    // The address has 17 + 3000 characters and is cut to 2047, which leaves 2047 - 17 = 2030 of
    // the x's in the expected line below.
    writeFile(favorites + "/Sub/Deeper/Long.Url", Shortcut("http://long.test/" + QByteArray(3000, 'x')));
    QDir().mkpath(favorites + "/Empty");
    QDir().mkpath(favorites + "/Sub/Empty too");
    // Left out: no shortcut by name, no address, not a regular file.
    writeFile(favorites + "/desktop.ini", Shortcut("http://ini.test/"));
    writeFile(favorites + "/Link.lnk", Shortcut("http://lnk.test/"));
    // The whole name is "URL" with no dot, so it has no suffix to match.
    writeFile(favorites + "/URL", Shortcut("http://bare.test/"));
    writeFile(favorites + "/Sub/none.url", "[InternetShortcut]\r\nIconFile=x.ico\r\n");
    writeFile(favorites + "/Sub/blank.url", "[InternetShortcut]\r\nURL=\r\n");
    // An address counts only under [InternetShortcut]; the same key in another section is ignored.
    writeFile(favorites + "/Sub/other section.url", "[Other]\r\nURL=http://other.test/\r\n");
    // Opening a pipe that has no writer blocks, so the import must check the file type before it
    // reads, or this test would hang.
    ASSERT_TRUE(makeNamedPipe(favorites + "/pipe.url"));

    ASSERT_EQ(FavoritesImport::LoadIEFavorites(favorites, document), "");

    QStringList outline = Outline(document.document_element());
    // The import keeps the file system's order, which differs between machines, so both sides are
    // compared sorted.
    outline.sort();
    EXPECT_EQ(outline, (QStringList{"Empty/", "News -> http://news.test/a b", "Sub/", "Sub/Deeper/",
                                    "Sub/Deeper/Long -> http://long.test/" + QString(2047 - 17, 'x'),
                                    "Sub/Empty too/", "Sub/NEWS -> http://upper.test/"}));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "vtx");
    EXPECT_STREQ(root.attribute("version").value(), "1.0");
    // Every bookmark: both bars on, no feed type, an empty description, no id or mark.
    const pugi::xml_node news = root.select_node("item[title='News']").node();
    ASSERT_TRUE(news);
    EXPECT_STREQ(news.child("link").attribute("toolbar").value(), "1");
    EXPECT_STREQ(news.child("link").attribute("adressbar").value(), "1");
    EXPECT_FALSE(news.child("link").attribute("type"));
    // child_value gives "" for a missing element too, so the element's presence needs its own
    // check.
    EXPECT_TRUE(news.child("descr"));
    EXPECT_STREQ(news.child_value("descr"), "");
    EXPECT_TRUE(document.select_nodes("//*[@idinfo or @quick or @start]").empty());
}

TEST_F(FavoritesImportTest, EntriesFollowTheFileSystemsListingNotASortedOne)
{
    for (const char* name : {"b", "A", "c", "D", "e"}) {
        writeFile(favorites + '/' + name + ".url", Shortcut("http://order.test/"));
        QDir().mkpath(favorites + '/' + name + " folder");
    }
    ASSERT_EQ(FavoritesImport::LoadIEFavorites(favorites, document), "");
    QStringList listed;
    // The directory is unchanged since the import, so a second listing gives the order the import
    // saw. The subfolders are empty, so Outline returns one line for each directory entry and
    // nothing more.
    for (const auto& entry : std::filesystem::directory_iterator(favorites.toStdString())) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        listed << (entry.is_directory() ? QString(name + '/')
                                        : QString(name.chopped(4) + " -> http://order.test/"));
    }
    EXPECT_EQ(Outline(document.document_element()), listed);
}

TEST_F(FavoritesImportTest, AFolderLinkedBackIntoTheTreeIsReadOnce)
{
    writeFile(favorites + "/Sub/a.url", Shortcut("http://a.test/"));
    // The link makes Sub/Back lead to the favorites folder again. It is kept as a folder but not
    // entered a second time; otherwise the walk would repeat Sub/Back/Sub/Back and so on.
    ASSERT_TRUE(QFile::link(favorites, favorites + "/Sub/Back"));
    ASSERT_EQ(FavoritesImport::LoadIEFavorites(favorites, document), "");
    QStringList outline = Outline(document.document_element());
    outline.sort();
    EXPECT_EQ(outline, (QStringList{"Sub/", "Sub/Back/", "Sub/a -> http://a.test/"}));
}

TEST_F(FavoritesImportTest, NothingIsBuiltFromAMissingOrEmptyFolder)
{
    writeFile(home.path() + "/file.url", Shortcut("http://file.test/"));
    QDir().mkpath(home.path() + "/Nothing here");
    writeFile(home.path() + "/Only others/desktop.ini", "[.ShellClassInfo]\r\n");
    // In order: a path that does not exist, a file instead of a folder, an empty folder, and a
    // folder whose one file is no shortcut.
    const QString folders[] = {favorites + "/missing", home.path() + "/file.url",
                               home.path() + "/Nothing here", home.path() + "/Only others"};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_NE(FavoritesImport::LoadIEFavorites(folder, document), "");
    }
}

TEST_F(FavoritesImportTest, TheHomesFavoritesFolderIsProposedWhenItExists)
{
    // Must run before mkpath, while the temporary home still has no Favorites folder.
    EXPECT_EQ(FavoritesImport::ProposedFolder(), "");
    QDir().mkpath(favorites);
    EXPECT_EQ(FavoritesImport::ProposedFolder(), favorites);
}
