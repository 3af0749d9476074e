#include "bookmarks/BookmarkSearch.h"
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace BookmarkSearch;

namespace {

// Folders and bookmarks with every text a search can look at.
const char kArchive[] =
    "<vtx>"
    "<item idinfo=\"1\"><title>Root news</title><link>http://root.example/</link><descr/></item>"
    "<folder idinfo=\"2\"><title>News papers</title>"
    "  <item idinfo=\"3\"><title>Daily "
    "NEWS</title><link>http://daily.example/</link><descr>paper</descr></item>"
    "  <item idinfo=\"4\"><title>Weather</title><link>http://news.example/weather</link><descr/></item>"
    "  <item idinfo=\"5\"><title>Sports</title><link>http://sports.example/</link><descr>latest "
    "news</descr></item>"
    "  <folder idinfo=\"6\"><title>Feeds</title>"
    "    <item idinfo=\"7\"><title>&lt;FEED /&gt;news feed</title><link "
    "type=\"application/rss+xml\">http://f.example/rss</link><descr/></item>"
    "    <item idinfo=\"8\"><title>&lt;FEED /&gt;</title><link>http://bare.example/</link><descr/></item>"
    "    <item idinfo=\"9\"><title>No address news</title><descr/></item>"
    "    <item idinfo=\"99999\"><title>big news</title><link>http://big.example/</link><descr/></item>"
    "  </folder>"
    "</folder>"
    "<folder idinfo=\"10\"><title>Other</title>"
    "  <item idinfo=\"11\"><title>news at other</title><link>http://o.example/</link><descr/></item>"
    "</folder>"
    "</vtx>";

Options with(bool title, bool address, bool description, bool folder)
{
    return {title, address, description, folder};
}

QStringList ids(const QList<Hit>& hits)
{
    QStringList found;
    for (const Hit& hit : hits)
        found << hit.id;
    return found;
}

} // namespace

TEST(BookmarkSearch, FindsByTheChosenTextsRegardlessOfCase)
{
    pugi::xml_document archive;
    ASSERT_TRUE(archive.load_string(kArchive));
    const struct
    {
        const char* text;
        Options options;
        QStringList ids;
    } cases[] = {
        // Titles only: News, NEWS and news alike, the root's own bookmark too, in document order.
        {"news", with(true, false, false, false), {"1", "3", "7", "99999", "11"}},
        {"NeWs", with(true, false, false, false), {"1", "3", "7", "99999", "11"}},
        // Address and description: one found by its description alone, one by its address alone.
        {"news", with(false, true, true, false), {"4", "5"}},
        {"weather", with(true, true, false, false), {"4"}},
        {"news.example", with(true, true, false, false), {"4"}},
        // A folder by its title only with the folder option; its bookmarks by their own texts.
        {"papers", with(true, true, true, false), {}},
        {"papers", with(false, false, false, true), {"2"}},
        {"news", with(false, false, false, true), {"2"}},
        // The feed mark counts for nothing, unless it is the whole title.
        {"<feed", with(true, false, false, false), {"8"}},
        {"feed", with(true, false, false, false), {"7", "8"}},
        // No option finds nothing.
        {"news", with(false, false, false, false), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(SearchBookmarkArchive(archive, c.text, c.options)), c.ids) << c.text;
}

TEST(BookmarkSearch, AHitCarriesWhatItsRowShows)
{
    pugi::xml_document archive;
    ASSERT_TRUE(archive.load_string(kArchive));
    const QList<Hit> hits = SearchBookmarkArchive(archive, "feed", with(true, false, false, true));
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0], (Hit{"Feeds", "", "", "6"}));
    EXPECT_EQ(hits[1], (Hit{"news feed", "http://f.example/rss", "", "7"}));
    EXPECT_EQ(hits[2], (Hit{"<FEED />", "http://bare.example/", "", "8"}));
    const QList<Hit> described = SearchBookmarkArchive(archive, "paper", with(false, false, true, false));
    ASSERT_EQ(described.size(), 1);
    EXPECT_EQ(described[0], (Hit{"Daily NEWS", "http://daily.example/", "paper", "3"}));
}
