/*
 * Checks that tab positions and tool numbers translate into each other both ways, and which values
 * stand for "none" outside the table.
 */
#include "ui/toolpanel/ToolPageTable.h"

#include <gtest/gtest.h>

TEST(ToolPageTable, TabsAndToolsNameTheSamePages)
{
    // Indexed by tab: tab 1 holds tool 4, tab 2 holds tool 2.
    const int tools[] = {1, 4, 2, 3, 5, 6};
    for (int tab = 0; tab < ToolPageTable::kTabCount; ++tab) {
        EXPECT_EQ(ToolPageTable::ToolOfTab(tab), tools[tab]);
        EXPECT_EQ(ToolPageTable::TabOfTool(tools[tab]), tab);
    }
    for (int outside : {-1, 6, 7})
        EXPECT_EQ(ToolPageTable::ToolOfTab(outside), 0) << outside;
    for (int outside : {0, 7, -1})
        EXPECT_EQ(ToolPageTable::TabOfTool(outside), -1) << outside;
    EXPECT_TRUE(ToolPageTable::ButtonsOfTab(3).isEmpty());
    EXPECT_TRUE(ToolPageTable::ButtonsOfTab(7).isEmpty());
}
