/*
 * Checks HistoryItem on its own, without files or a clock: the range of its sort selector, the
 * fields SetItem leaves alone, and the comparisons, which follow the selector of the object they
 * are called on and not those of the two items compared.
 */
#include "history/HistoryItem.h"

#include <gtest/gtest.h>

TEST(HistoryItemTest, SortSelOutsideItsRangeSelectsTheDate)
{
    HistoryItem item;
    EXPECT_EQ(item.SortSel(), 2);
    for (qint16 value : {3, -1}) {
        // Starts from 0, so the 2 read afterwards comes from the value out of range and not from
        // the default.
        item.setSortSel(0);
        item.setSortSel(value);
        EXPECT_EQ(item.SortSel(), 2) << value;
    }
    item.setSortSel(1);
    EXPECT_EQ(item.SortSel(), 1);
}

TEST(HistoryItemTest, SetItemKeepsPopupAndFilename)
{
    HistoryItem item;
    item.setIsPopup(true);
    item.setFilename("5.url");
    item.SetItem("http://a.test/", "A", 45000.5, true, false, true);
    EXPECT_TRUE(item.IsPopup());
    EXPECT_EQ(item.Filename(), "5.url");
    EXPECT_EQ(item.URL(), "http://a.test/");
    EXPECT_TRUE(item.Toolbar());
    EXPECT_FALSE(item.Adressbar());
    EXPECT_TRUE(item.IsRSS());
}

TEST(HistoryItemTest, ComparisonsUseTheCallersSelector)
{
    HistoryItem a, b, sorter;
    a.SetItem("http://a.test/x", "T", 1.0, false, false, false);
    // Differs from a only in the case of the host: equal under selector 2, unequal under selector
    // 0.
    b.SetItem("http://A.test/x", "T", 1.0, false, false, false);
    sorter.setSortSel(2);
    EXPECT_TRUE(sorter.CompareEqual(a, b));
    EXPECT_FALSE(sorter.CompareGreater(a, b));
    EXPECT_FALSE(sorter.CompareGreater(b, a));
    b.setUrlDate(2.0);
    EXPECT_TRUE(sorter.CompareGreater(a, b)); // older is greater
    sorter.setSortSel(0);
    EXPECT_FALSE(sorter.CompareEqual(a, b));
    HistoryItem longer = a;
    longer.setURL(a.URL() + "y");
    EXPECT_TRUE(sorter.CompareGreater(longer, a));
    EXPECT_FALSE(sorter.CompareGreater(a, longer));
}
