/*
 * Runs table-driven checks on two string helpers: one cuts a URL down to its scheme and server,
 * the other cuts a path after its last separator. Text that does not fit yields an empty string.
 */
#include "app/UrlHelpers.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase
{
    const char* input;
    const char* expected;
};

TEST(UrlHelpers, TheServerIsTheLowerCaseSchemeAndWhatStandsBeforeTheFirstSlash)
{
    const UrlCase cases[] = {
        {"HTTP://SomeHost/a/b.html", "http://SomeHost"},
        {"https://somehost", "https://somehost"},
        {"Https://somehost/x", "https://somehost"},
        {"http://somehost?q=a/b", "http://somehost?q=a"},
        {"http://somehost:8080/x", "http://somehost:8080"},
        {"file:///C:/dir/page.htm", "file://"},
        {"FILE://server/share/x", "file://server"},
        {"http://somehost\\dir\\page", "http://somehost\\dir\\page"},
        {"http://", "http://"},
        {"http:/x", ""},
        {"ftp://somehost/x", ""},
        {"about:blank", ""},
        {"", ""},
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(AppInit::GetServerStr(c.input), QString(c.expected)) << c.input;
}

TEST(UrlHelpers, TheDirectoryEndsAtTheLastSlashOrBackslash)
{
    const UrlCase cases[] = {
        {"/dir/sub/page.html", "/dir/sub/"},
        {"C:\\dir\\x.htm", "C:\\dir\\"},
        {"a/b\\c", "a/b\\"},
        {"a\\b/c", "a\\b/"},
        {"/", "/"},
        {"page.html", ""},
        {"", ""},
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(AppInit::GetPathStr(c.input), QString(c.expected)) << c.input;
}

} // namespace
