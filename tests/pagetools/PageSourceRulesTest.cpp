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

} // namespace
