#include "pagetools/PageSourceRules.h"

#include <gtest/gtest.h>

using namespace PageSourceRules;

namespace {

TEST(PageSourceRules, TheFileNameIsTheAddressesLastNameAndNeverAPath)
{
    const struct
    {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://host/dir/page.html", "page.html"},
        {"http://host/dir/", "dir"},
        {"http://host/find.php?q=a/b", "find.php"},
        {"http://host/dir/?x=1", "tmpfile"},
        {"http://host", "host"},
        {"file://C:\\dir\\page.htm", "page.htm"},
        {"", "tmpfile"},
        {"http://host/page.php?id=1", "page.php"},
        {"http://host/..", "tmpfile"},
        {"a/..", "tmpfile"},
        {"http://host/./", "tmpfile"},
        {"http://host/a:b*c", "a_b_c"},
        {"http://host/a\nb\tc", "a_b_c"},
        {"http://host/\"<x>|", "__x__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUrlName(QString::fromUtf8(c.url)), QString::fromUtf8(c.name)) << c.url;
}

TEST(PageSourceRules, TheSourceIsThePageOrItsFocusedFrameMadeAbsolute)
{
    const struct
    {
        const char* location;
        bool frame;
        const char* frameSrc;
        const char* address;
    } cases[] = {
        {"http://h/dir/page.html", false, "", "http://h/dir/page.html"},
        {"HTTPS://h/p", false, "", "HTTPS://h/p"},
        {"http://h/dir/top.html", true, "/x/frame.html", "http://h/x/frame.html"},
        {"http://h/dir/top.html", true, "frame.html", "http://h/dir/frame.html"},
        {"http://h/dir/top.html", true, "http://other/f.html", "http://other/f.html"},
        {"file:///home/u/top.html", true, "f.html", "file:///home/u/f.html"},
        {"http://h/dir/top.html", true, "", ""},
        {"", false, "", ""},
        {"about:blank", false, "", "about:blank"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceAddress(c.location, c.frame, c.frameSrc), QString::fromUtf8(c.address))
            << c.location << " " << c.frameSrc;
}

// A page read from the web names what it likes in a frame's src: the program fetches the source
// itself, so only what a web page may link to is fetched, resolved as the engine resolves it.
TEST(PageSourceRules, APageFromTheWebHasOnlyAWebSourceFetched)
{
    const struct
    {
        const char* location;
        bool frame;
        const char* frameSrc;
        const char* base;
        const char* origin;
        const char* address;
    } cases[] = {
        {"http://h/dir/top.html", false, "", "http://h/dir/top.html", "http://h", "http://h/dir/top.html"},
        {"http://h/dir/top.html", true, "x/../../../f.html", "http://h/dir/top.html", "http://h",
         "http://h/f.html"},
        {"http://h/dir/top.html", true, "f.html", "http://h/other/", "http://h", "http://h/other/f.html"},
        {"http://h/dir/top.html", true, "file:///etc/passwd", "http://h/dir/top.html", "http://h", ""},
        {"http://h/dir/top.html", true, "view-source:file:///etc/passwd", "", "http://h", ""},
        {"http://h/dir/top.html", true, "vantrel://misc/search.html", "", "http://h", ""},
        {"http://h/dir/top.html", true, "", "", "http://h", ""},
        // A blob: document a served page made has no web address of its own.
        {"blob:http://h/5e2c7a51", false, "", "blob:http://h/5e2c7a51", "http://h", ""},
        {"blob:http://h/5e2c7a51", true, "file:///etc/passwd", "blob:http://h/5e2c7a51", "http://h", ""},
        {"blob:http://h/5e2c7a51", true, "http://h/f.html", "blob:http://h/5e2c7a51", "http://h",
         "http://h/f.html"},
        // A local page keeps the rules of its own.
        {"file:///home/u/top.html", true, "f.html", "file:///home/u/top.html", "null",
         "file:///home/u/f.html"},
        {"file:///home/u/top.html", true, "file:///home/u/f.html", "", "file://", "file:///home/u/f.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageSourceAddress(c.location, c.frame, c.frameSrc, c.base, c.origin),
                  QString::fromUtf8(c.address))
            << c.location << " " << c.frameSrc;
}

} // namespace
