#include "platform/ui/CommandBars.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

TEST(CommandBars, LookupFindsTheMenuBarsControlFirstAndPopupsApart)
{
    QMenuBar bar;
    CommandBars bars;
    bars.addBar(&bar);
    QMenu* view = bars.addSubMenu(&bar, 1200, "View");
    QMenu* positions = bars.addSubMenu(view, 1208, "Tab Position");
    QAction* deep = bars.addControl(positions, 1203, "Top", true);
    QMenu popup;
    bars.addPopup(2500, &popup);
    QAction* inPopup = bars.addControl(&popup, 1203, "Top", true);

    EXPECT_EQ(bars.FindControl(1203), deep);
    EXPECT_EQ(CommandBars::FindControlIn(bars.popup(2500), 1203), inPopup);
    EXPECT_EQ(bars.FindControl(1208), positions->menuAction());
    EXPECT_EQ(bars.FindControl(9999), nullptr);
    EXPECT_EQ(bars.popup(1), nullptr);

    bars.setCheckedEverywhere(1203, true, {2500});
    EXPECT_TRUE(deep->isChecked());
    EXPECT_TRUE(inPopup->isChecked());

    QSignalSpy executed(&bars, &CommandBars::execute);
    inPopup->trigger();
    ASSERT_EQ(executed.count(), 1);
    EXPECT_EQ(executed.first().at(0).toInt(), 1203);
}
