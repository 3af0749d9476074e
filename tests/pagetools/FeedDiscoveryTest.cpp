#include "pagetools/FeedDiscovery.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace FeedDiscovery;

namespace {

HeadLink feedLink(const QString& href, const QString& title = QString())
{
    return {QString(), QStringLiteral("application/rss+xml"), href, title};
}

HeadLink iconLink(const QString& href, const QString& rel = QStringLiteral("icon"))
{
    return {rel, QString(), href, QString()};
}

Page pageAt(const QString& url, const QString& pathname, const QList<HeadLink>& links)
{
    Page page;
    page.headLinks = links;
    page.url = url;
    page.pathname = pathname;
    return page;
}

QStringList urlsOf(const Result& found)
{
    QStringList urls;
    for (const FeedLink& feed : found.feeds)
        urls << feed.Url;
    return urls;
}

struct HrefCase
{
    const char* page;
    const char* pathname;
    const char* href;
    const char* expected;
};

TEST(FeedDiscovery, HrefsAreMadeAbsoluteByThePagesServerAndDirectory)
{
    const HrefCase cases[] = {
        {"https://host/a/b.html", "/a/b.html", "//other/feed", "https://other/feed"},
        {"HTTP://host/a/b.html", "/a/b.html", "//other/feed", "http://other/feed"},
        {"file:///a/b.html", "/a/b.html", "//other/feed", "other/feed"},
        {"http://host/a/b.html", "/a/b.html", "/rss.xml", "http://host/rss.xml"},
        {"http://host/a/b.html", "/a/b.html", "./rss.xml", "http://host/a/rss.xml"},
        {"http://host/a/b.html", "/a/b.html", "rss.xml", "http://host/a/rss.xml"},
        {"http://host/a/b.html", "/a/b.html", "../rss.xml", "http://host/a/../rss.xml"},
        {"http://host/a/b.html", "/a/b.html", "sub/rss.xml", "http://host/a/sub/rss.xml"},
        {"http://host/a/b.html", "/a/b.html", "https://other/x.xml", "https://other/x.xml"},
        {"http://host/a/b.html", "/a/b.html", "ftp://h/f.xml", "http://host/a/ftp://h/f.xml"},
        {"http://host:8080/a/b.html?q=1", "/a/b.html", "rss.xml", "http://host:8080/a/rss.xml"},
        // A local page keeps a rooted path as it is.
        {"file:///home/u/page.html", "/home/u/page.html", "/home/u/feed.xml", "/home/u/feed.xml"},
        {"file:///home/u/page.html", "/home/u/page.html", "feed.xml", "file:///home/u/feed.xml"},
    };
    for (const HrefCase& c : cases)
        EXPECT_EQ(AbsoluteHref(c.href, c.page, c.pathname), QString(c.expected)) << c.page << " + " << c.href;
}

TEST(FeedDiscovery, OnlyTheMediaPagesBareIconNameStaysAsItIs)
{
    Page page = pageAt("file:///tmp/7.htm", "/tmp/7.htm", {iconLink("wmp.ico")});
    EXPECT_EQ(DiscoverFeeds(page).iconUrl, "file:///tmp/wmp.ico");
    page.mediaPage = true;
    EXPECT_EQ(DiscoverFeeds(page).iconUrl, "wmp.ico");
    // Feeds on the media page follow the common rule.
    page.headLinks = {feedLink("f.xml")};
    EXPECT_EQ(urlsOf(DiscoverFeeds(page)), QStringList({"file:///tmp/f.xml"}));
}

TEST(FeedDiscovery, FeedTypesMatchInAnyCaseWithBlanksAround)
{
    const struct
    {
        const char* type;
        bool feed;
    } cases[] = {
        {"application/rss+xml", true},   {" Application/RSS+XML ", true}, {"TEXT/XML", true},
        {"application/atom+xml", false}, {"application/rss", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFeedType(c.type), c.feed) << c.type;
}

TEST(FeedDiscovery, IconRelsMatchInAnyCaseWhateverTheirBlanks)
{
    const struct
    {
        const char* rel;
        bool icon;
    } cases[] = {
        {"icon", true},   {"shortcut icon", true},     {"Shortcut Icon", true},
        {" ICON ", true}, {"apple-touch-icon", false}, {"stylesheet", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsIconRel(c.rel), c.icon) << c.rel;
}

TEST(FeedDiscovery, FeedsKeepDocumentOrderTitlesAndDuplicates)
{
    const Page page = pageAt("http://host/a/b.html", "/a/b.html",
                             {feedLink("/one.xml", "One & Two"),
                              iconLink("/i.ico"),
                              feedLink("/one.xml"),
                              {QString(), QStringLiteral("application/atom+xml"), "/atom.xml", "Atom"},
                              {QStringLiteral("alternate"), QStringLiteral("text/xml"), "two.xml", "Two"}});
    const Result found = DiscoverFeeds(page);
    ASSERT_EQ(found.feeds.size(), 3);
    EXPECT_EQ(found.feeds[0].Title, "One & Two");
    EXPECT_EQ(found.feeds[1].Title, "");
    EXPECT_EQ(found.feeds[2].Title, "Two");
    EXPECT_EQ(urlsOf(found),
              QStringList({"http://host/one.xml", "http://host/one.xml", "http://host/a/two.xml"}));
}

TEST(FeedDiscovery, TheFirstIconLinkWinsAndAFeedLinkMayBeItToo)
{
    const Page page = pageAt("http://host/a/b.html", "/a/b.html",
                             {{QStringLiteral("icon"), QStringLiteral("text/xml"), "first.xml", "F"},
                              iconLink("/second.ico", "shortcut icon")});
    const Result found = DiscoverFeeds(page);
    EXPECT_EQ(urlsOf(found), QStringList({"http://host/a/first.xml"}));
    EXPECT_EQ(found.iconUrl, "http://host/a/first.xml");
}

TEST(FeedDiscovery, OnlyTheFirstFiftyLinksOfTheHeadAreLookedAt)
{
    QList<HeadLink> links;
    for (int i = 1; i <= 60; ++i)
        links << HeadLink{QStringLiteral("stylesheet"), QStringLiteral("text/css"), "s.css", QString()};
    links[54] = feedLink("/late.xml", "Late");
    links[50] = iconLink("/late.ico");
    const Result late = DiscoverFeeds(pageAt("http://host/", "/", links));
    EXPECT_TRUE(late.feeds.isEmpty());
    EXPECT_TRUE(late.iconUrl.isEmpty());

    links[49] = feedLink("/last.xml", "Last");
    EXPECT_EQ(urlsOf(DiscoverFeeds(pageAt("http://host/", "/", links))),
              QStringList({"http://host/last.xml"}));
}

TEST(FeedDiscovery, APageWithoutFeedsOrIconFindsNothing)
{
    const Result found = DiscoverFeeds(pageAt("http://host/", "/", {}));
    EXPECT_TRUE(found.feeds.isEmpty());
    EXPECT_TRUE(found.iconUrl.isEmpty());
}

TEST(FeedDiscovery, AServedPageAnnouncesNoLocalFile)
{
    // What the program would fetch for each link ("" when it is left out): a served page's link
    // is resolved against the page as the engine resolves it, and only what a web page may link
    // to is fetched.
    const struct
    {
        const char* page;
        const char* href;
        const char* fetched;
        const char* base = ""; // the document's base, "" for its address
        const char* origin = "";
    } cases[] = {
        {"http://host/a.html", "file:///etc/passwd", ""},
        {"https://host/a.html", "FILE:///home/u/.bashrc", ""},
        {"http://host/a.html", "https://other/feed.xml", "https://other/feed.xml"},
        {"http://host/a.html", "feed.xml", "http://host/feed.xml"},
        {"http://host/d/a.html", "x/../../../../canary.mp3", "http://host/canary.mp3"},
        {"http://host/d/a.html", "..\\feed.xml", "http://host/feed.xml"},
        {"http://host/d/a.html", "//other/feed.xml", "http://other/feed.xml"},
        {"http://host/a.html", "ftp://h/f.xml", "ftp://h/f.xml"},
        {"http://host/a.html", "view-source:file:///etc/passwd", ""},
        {"http://host/a.html", "vantrel://misc/lo.gif", ""},
        {"http://host/a.html", "qrc:/vantrel/pagescripts/zoom.js", ""},
        {"http://host/a.html", "", ""},
        // A BASE element moves what the engine resolves the page's links against.
        {"http://host/a/p.html", "rss.xml", "http://host/feeds/rss.xml", "http://host/feeds/"},
        {"http://host/a/p.html", "../i.png", "http://host/i.png", "http://host/feeds/"},
        {"http://host/a/p.html", "rss.xml", "http://other/rss.xml", "http://other/"},
        {"http://host/a/p.html", "/rss.xml", "http://other/rss.xml", "http://other/x/"},
        // A blob: page a served page moved to is read from the web: its origin tells. Its base
        // resolves no relative link.
        {"blob:http://host/5e2c7a51", "http://host/rss.xml", "http://host/rss.xml",
         "blob:http://host/5e2c7a51", "http://host"},
        {"blob:http://host/5e2c7a51", "file:///etc/passwd", "", "blob:http://host/5e2c7a51", "http://host"},
        {"blob:http://host/5e2c7a51", "vantrel://misc/search.html", "", "blob:http://host/5e2c7a51",
         "http://host"},
        {"blob:http://host/5e2c7a51", "rss.xml", "", "blob:http://host/5e2c7a51", "http://host"},
        // So is a blank window a served page wrote into, against the base it inherited.
        {"about:blank", "rss.xml", "http://host/a/rss.xml", "http://host/a/p.html", "http://host"},
        {"about:blank", "qrc:/vantrel/bookmarks/Url.png", "", "http://host/a/p.html", "http://host"},
        // A local page may announce its neighbours.
        {"file:///home/u/a.html", "/home/u/feed.xml", "/home/u/feed.xml"},
        {"file:///home/u/a.html", "file:///home/u/feed.xml", "file:///home/u/feed.xml"},
        {"file:///home/u/a.html", "file:///home/u/feed.xml", "file:///home/u/feed.xml", "", "null"},
    };
    for (const auto& c : cases) {
        Page page = pageAt(c.page, QUrl(c.page).path(), {feedLink(c.href), iconLink(c.href)});
        page.base = c.base;
        page.origin = c.origin;
        const Result found = DiscoverFeeds(page);
        const QStringList expected = *c.fetched ? QStringList({c.fetched}) : QStringList();
        EXPECT_EQ(urlsOf(found), expected) << c.page << " + " << c.href << " under " << c.base;
        EXPECT_EQ(found.iconUrl, QString(c.fetched)) << c.page << " + " << c.href << " under " << c.base;
    }
}

} // namespace
