#include "platform/ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QScreen>
#include <QWidget>

// A window that came from another (a page's source window, a dialog of a browser window) stands
// centred on it, as far as the screen's free area allows.
TEST(WindowPlacement, AWindowStandsCentredOnItsWidgetAndStaysOnTheScreen)
{
    QWidget outer;
    const QRect available = outer.screen()->availableGeometry();
    ASSERT_GE(available.width(), 600);
    ASSERT_GE(available.height(), 400);
    outer.setGeometry(QRect(available.topLeft() + QPoint(20, 30), QSize(400, 300)));
    // The widget is a part of a window, as a browser window is in the main window.
    QWidget inner(&outer);
    inner.setGeometry(100, 50, 200, 100);
    outer.show();
    const QRect innerOnScreen(inner.mapToGlobal(QPoint(0, 0)), inner.size());
    ASSERT_EQ(innerOnScreen.topLeft(), available.topLeft() + QPoint(120, 80));

    struct Case
    {
        const char* name;
        QSize size;
        QPoint expected;
    };
    const QList<Case> cases = {
        {"smaller: centred", QSize(100, 40), innerOnScreen.center() - QPoint(49, 19)},
        {"wider than the room on the left: at the free area's left edge", QSize(500, 40),
         QPoint(available.left(), innerOnScreen.center().y() - 19)},
        {"taller than the room above: at the free area's top", QSize(100, 300),
         QPoint(innerOnScreen.center().x() - 49, available.top())},
        {"larger than the free area: its top left corner on it", available.size() + QSize(50, 50),
         available.topLeft()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredOn(inner, c.size), c.expected);
    }

    // Near the right and bottom edges the window keeps inside the free area.
    outer.move(available.bottomRight() - QPoint(390, 290));
    ASSERT_TRUE(QRect(inner.mapToGlobal(QPoint(0, 0)), inner.size()).intersects(available));
    const QSize size(500, 400);
    const QRect placed(CentredOn(inner, size), size);
    EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_EQ(placed.bottomRight(), available.bottomRight());
}
