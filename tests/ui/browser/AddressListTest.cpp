/*
 * Checks that UpdateAddressList puts an address at its place in a list ordered by upper-cased
 * text, replaces an entry that differs only in letter case, and returns the index it used.
 */
#include "ui/browser/AddressList.h"

#include <gtest/gtest.h>

TEST(AddressList, StaysSortedByUpperCaseWithoutCaseDuplicates)
{
    struct Case
    {
        QStringList before;
        QString added;
        QStringList after;
        // Where the added address ends up, counted from 0: "C" replacing "c" in {"a", "c"} gives
        // 1.
        int position;
    };
    const Case cases[] = {
        {{}, "b", {"b"}, 0},
        {{"b"}, "A", {"A", "b"}, 0},
        {{"A", "b"}, "c", {"A", "b", "c"}, 2},
        {{"http://a.test/", "http://B.test/"}, "HTTP://b.TEST/", {"http://a.test/", "HTTP://b.TEST/"}, 1},
        {{"a", "c"}, "", {"a", "c"}, -1},
        {{"a", "c"}, "C", {"a", "C"}, 1},
        {{"a_", "aa"}, "A[", {"A[", "a_", "aa"}, 0}, // upper case: "A[" < "A_" < "AA" by code
    };
    for (const Case& c : cases) {
        // The call changes the list in place, so each case works on a copy.
        QStringList list = c.before;
        EXPECT_EQ(UpdateAddressList(list, c.added), c.position) << c.added.toStdString();
        EXPECT_EQ(list, c.after) << c.added.toStdString();
    }
}

TEST(AddressList, ReachingBAThenCGivesABC)
{
    QStringList list;
    for (const char* address : {"http://b.test/", "http://a.test/", "http://c.test/"})
        UpdateAddressList(list, address);
    EXPECT_EQ(list, QStringList({"http://a.test/", "http://b.test/", "http://c.test/"}));
}
