#include "pagetools/SiteIconRules.h"

#include <gtest/gtest.h>

using namespace SiteIconRules;

namespace {

TEST(SiteIconRules, TheSiteIconStandsBehindTheServerOfThePageOrFeed)
{
    EXPECT_EQ(SiteFaviconUrl("HTTPS://Feeds.example:8443/news/rss.xml"),
              "https://Feeds.example:8443/favicon.ico");
    EXPECT_EQ(SiteFaviconUrl("file:///home/u/page.html"), "file:///favicon.ico");
    EXPECT_EQ(SiteFaviconUrl("about:blank"), "/favicon.ico");
}

TEST(SiteIconRules, AnIconMadeFromAnEmptyHostIsNoHostsIcon)
{
    const struct
    {
        const char* url;
        bool host;
    } cases[] = {
        {"favicon.ico", false},
        {"/favicon.ico", false},
        {"\\FAVICON.ICO", false},
        {"file:///favicon.ico", false},
        {"file:\\\\\\favicon.ico", false},
        {"HTTP:///favicon.ico", false},
        {"https:///favicon.ico", false},
        {"http://host/favicon.ico", true},
        {"file://server/favicon.ico", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHostFavicon(c.url), c.host) << c.url;
}

TEST(SiteIconRules, IconsComeOverHttpOrHttpsAndFromAFileHostOnlyForALocalPage)
{
    const QString webPage = "http://host/a.html";
    const QString localPage = "file:///home/u/a.html";
    const struct
    {
        const char* icon;
        QString page;
        bool fetched;
    } cases[] = {
        {"http://host/favicon.ico", webPage, true},
        {"HTTPS://cdn.example:8443/i.png", webPage, true},
        {"http://user:pw@host/i.ico", webPage, true},
        {"http:///favicon.ico", webPage, false},
        {"file:///favicon.ico", localPage, false},
        {"file:///home/u/icon.ico", localPage, false},
        {"file:///etc/passwd", webPage, false},
        {"file://server/share/i.ico", webPage, false},
        {"file://server/share/i.ico", localPage, true},
        {"ftp://host/i.ico", webPage, false},
        {"javascript:alert(1)", webPage, false},
        {"/favicon.ico", webPage, false},
        {"", webPage, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayFetchIcon(c.icon, c.page), c.fetched) << c.icon << " for " << c.page.toStdString();
}

} // namespace
