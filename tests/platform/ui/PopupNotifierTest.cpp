/*
 * Checks a popup that comes to rest with its bottom right corner at the point given to Show. Items
 * are added as a rectangle, a text, a number and a link flag; a plain item shows its text
 * unparsed, while clicking a link comes back as ItemClick with the item's number. An animated
 * popup has to be waited for, one without animation is read straight after the call.
 */
#include "platform/ui/PopupNotifier.h"
#include "Recorded.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

TEST(PopupNotifierTest, ItemsShowTheirTextPlainlyAndOnlyLinksAreClicked)
{
    PopupNotifier popup;
    RecordedSignals clicks(&popup, &PopupNotifier::ItemClick);
    popup.AddItem({QRect(10, 50, 195, 30), "POP3 Server: <b>mail</b>", 0, false});
    popup.AddItem({QRect(155, 85, 50, 15), "OK & <go>", 3, true, Qt::AlignRight});
    ASSERT_EQ(popup.Items().size(), 2);

    ASSERT_TRUE(holdsEntries(popup.findChildren<QLabel*>(), 1, "label of an item"));
    QLabel* server = popup.findChildren<QLabel*>().at(0);
    EXPECT_EQ(server->text(), "POP3 Server: <b>mail</b>");
    EXPECT_EQ(server->textFormat(), Qt::PlainText);
    EXPECT_EQ(server->geometry(), QRect(10, 50, 195, 30));

    QLabel* ok = popup.itemLabel(3);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "<a href=\"#\">OK &amp; &lt;go&gt;</a>");
    Q_EMIT ok->linkActivated("#");
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);

    popup.RemoveAllItems();
    EXPECT_TRUE(popup.Items().isEmpty());
    EXPECT_FALSE(popup.itemLabel(3));
    // The label is read after the removal, so it has to outlive RemoveAllItems and be hidden by
    // then.
    EXPECT_FALSE(server->isVisible());
}

TEST(PopupNotifierTest, SlidesInAboveTheCornerAndClosesByItself)
{
    PopupNotifier popup;
    popup.setPopupSize(QSize(215, 110));
    popup.setAnimationDelay(50);
    popup.setShowDelay(300);
    popup.setTransparency(225);
    EXPECT_EQ(popup.transparency(), 225);
    popup.Show(QPoint(1000, 700));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The corner less the size gives the resting place: 1000 - 215 = 785 and 700 - 110 = 590.
    ASSERT_TRUE(waitFor([&] { return popup.geometry() == QRect(785, 590, 215, 110); }));
    ASSERT_TRUE(waitFor([&] { return !popup.isVisible(); }));
}

TEST(PopupNotifierTest, AShownPopupIsReplacedAndCloseHidesIt)
{
    PopupNotifier popup;
    popup.setAnimation(PopupNotifier::AnimationNone);
    popup.Show(QPoint(500, 500));
    popup.Show(QPoint(800, 600));
    // The second corner counts, with the default size: 800 - 215 = 585 and 600 - 110 = 490.
    EXPECT_EQ(popup.geometry(), QRect(585, 490, 215, 110));
    popup.Close();
    EXPECT_FALSE(popup.isVisible());
}

TEST(PopupNotifierTest, TheThemeValueIsOnlyKept)
{
    PopupNotifier popup;
    popup.setTheme(5);
    EXPECT_EQ(popup.theme(), 5);
    popup.setTheme(2);
    EXPECT_EQ(popup.theme(), 2);
    EXPECT_TRUE(popup.styleSheet().isEmpty()) << "the look stays plain";
}
