#include "platform/ui/SortedComboList.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

QStringList itemsOf(const QComboBox& box)
{
    QStringList items;
    for (int row = 0; row < box.count(); ++row)
        items << box.itemText(row);
    return items;
}

} // namespace

TEST(SortedComboList, ItemsStaySortedWithoutRegardToCaseOncePerUpperCaseForm)
{
    const struct
    {
        QStringList inserted;
        QStringList listed;
    } cases[] = {
        {{"beta", "Alpha", "gamma"}, {"Alpha", "beta", "gamma"}},
        // The newest form of a term takes the place of one that differs only in case.
        {{"tea", "coffee", "Tea"}, {"coffee", "Tea"}},
        {{"b", "a", "B", "A", "c"}, {"A", "B", "c"}},
        // Upper-case forms compare code unit by code unit: "_" (5F) sorts after "Z" (5A).
        {{"_x", "zebra", "Äpfel", "apple"}, {"apple", "zebra", "_x", "Äpfel"}},
        // An empty text only takes an equal item away, and there is none.
        {{"one", ""}, {"one"}},
    };
    for (const auto& c : cases) {
        QComboBox box;
        box.setEditable(true);
        box.setEditText("typed");
        for (const QString& text : c.inserted)
            SortedComboList::Insert(box, text);
        EXPECT_EQ(itemsOf(box), c.listed) << c.inserted.join(',').toStdString();
        // The field keeps what was typed, whatever the list did.
        EXPECT_EQ(box.currentText(), "typed");
    }
}

// A field that shows an item not current reports it as chosen when the box loses the focus.
TEST(SortedComboList, TheItemTheFieldShowsIsTheCurrentOne)
{
    QComboBox box;
    box.setEditable(true);
    box.setEditText("tea");
    for (const QString& text : QStringList{"coffee", "tea", "water"})
        SortedComboList::Insert(box, text);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.currentText(), "tea");
    box.setEditText("milk");
    SortedComboList::Insert(box, "juice");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "milk");
}

TEST(SortedComboList, ThePlaceIsTheFirstItemNotBelowTheText)
{
    QComboBox box;
    box.setEditable(true);
    box.addItems({"Alpha", "beta", "Gamma"});
    EXPECT_EQ(SortedComboList::Place(box, "aardvark"), 0);
    EXPECT_EQ(SortedComboList::Place(box, "BETA"), 1);
    EXPECT_EQ(SortedComboList::Place(box, "c"), 2);
    EXPECT_EQ(SortedComboList::Place(box, "zeta"), 3);
}
