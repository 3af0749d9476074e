#include "app/CHeaderGroup.h"
#include "app/UniqSortStrCollection.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

TEST(UniqSortStrCollection, KeepsArrivalAndSortedOrderWithCompanions)
{
    UniqSortStrCollection c;
    EXPECT_TRUE(c.Add("b", "2"));
    EXPECT_TRUE(c.Add("a", "1"));
    EXPECT_TRUE(c.Add("c", "3"));
    EXPECT_EQ(c.SortedStrCollection(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(c.SortedStrCollection2(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(c.StrCollection(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(c.Count(), 3);
}

TEST(UniqSortStrCollection, RefusesEmptyAndRepeatedTexts)
{
    UniqSortStrCollection c;
    EXPECT_FALSE(c.Add(""));
    EXPECT_FALSE(c.FindString("x"));
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(c.Add("x"));
    EXPECT_FALSE(c.Add("x"));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(c.FindString("x"));
}

TEST(UniqSortStrCollection, OrdersByCharacterCodeAndMatchesExactly)
{
    UniqSortStrCollection c;
    c.Add("apple");
    c.Add("Zebra");
    EXPECT_EQ(c.SortedStrCollection(), QStringList({"Zebra", "apple"}));
    // A case variant is another text: matching agrees with the order it searches in.
    EXPECT_TRUE(c.Add("APPLE"));
    EXPECT_TRUE(c.Add("zebra"));
    EXPECT_EQ(c.SortedStrCollection(), QStringList({"APPLE", "Zebra", "apple", "zebra"}));
}

TEST(UniqSortStrCollection, OneEntryListInsertsBeforeOrAfter)
{
    UniqSortStrCollection before;
    before.Add("m");
    before.Add("a");
    EXPECT_EQ(before.SortedStrCollection(), QStringList({"a", "m"}));

    UniqSortStrCollection after;
    after.Add("m");
    after.Add("z");
    EXPECT_EQ(after.SortedStrCollection(), QStringList({"m", "z"}));
}

TEST(UniqSortStrCollection, StaysSortedAndUniqueUnderManyInserts)
{
    // Many short texts over a small alphabet, so repeats and near-neighbours are common.
    QRandomGenerator random(42);
    const QStringList tokens = {
        "a", "A", "b", "B", QStringLiteral("\u00e9"), QStringLiteral("\uFF01"), QStringLiteral("\U0001F600")};
    UniqSortStrCollection c;
    QStringList reference;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = 1 + random.bounded(4);
        for (int j = 0; j < length; ++j)
            text += tokens[random.bounded(static_cast<int>(tokens.size()))];
        const bool isNew = !reference.contains(text);
        EXPECT_EQ(c.Add(text, text + "!"), isNew) << text.toStdString();
        if (isNew)
            reference.append(text);
    }
    std::sort(reference.begin(), reference.end(),
              [](const QString& a, const QString& b) { return CompareCodePoints(a, b) < 0; });
    EXPECT_EQ(c.SortedStrCollection(), reference);
    ASSERT_EQ(c.SortedStrCollection2().size(), reference.size());
    for (qsizetype i = 0; i < reference.size(); ++i)
        ASSERT_EQ(c.SortedStrCollection2().at(i), reference.at(i) + "!");
    EXPECT_EQ(c.Count(), reference.size());
}

TEST(CompareCodePoints, OrdersSupplementaryCharactersAfterTheBmp)
{
    // In UTF-16 code units a surrogate (0xD83D) sorts before U+FF01; by code point it is after.
    EXPECT_LT(CompareCodePoints(QStringLiteral("\uFF01"), QStringLiteral("\U0001F600")), 0);
    EXPECT_EQ(CompareCodePoints(QStringLiteral("ab"), QStringLiteral("ab")), 0);
    EXPECT_LT(CompareCodePoints(QStringLiteral("ab"), QStringLiteral("abc")), 0);
}

namespace {

CHeaderGroup::Item record(const QString& id, const QString& name = QString())
{
    return std::make_shared<CValueItem>(CValueItem{id, name, QVariant()});
}

} // namespace

TEST(CHeaderGroup, KeysIgnoreLetterCaseAndKeepTheFirst)
{
    CHeaderGroup group;
    EXPECT_TRUE(group.AddItem(record("Rock", "first")));
    EXPECT_FALSE(group.AddItem(record("rOCK", "second")));
    EXPECT_EQ(group.Count(), 1);
    EXPECT_EQ(group.ItemByKey("ROCK")->sName, "first");
    EXPECT_FALSE(group.ItemByKey("Jazz"));
}

TEST(CHeaderGroup, KeepsInsertionOrderAndRemovesByPosition)
{
    CHeaderGroup group;
    for (const char* id : {"one", "two", "three"})
        group.AddItem(record(id));
    EXPECT_EQ(group.ItemAt(1)->sId, "one");
    group.Remove(1);
    EXPECT_EQ(group.Count(), 2);
    EXPECT_EQ(group.ItemAt(1)->sId, "two");
    EXPECT_FALSE(group.ItemAt(3));
    // A removed id may be added again.
    EXPECT_TRUE(group.AddItem(record("ONE")));
    EXPECT_EQ(group.ItemAt(3)->sId, "ONE");
}

TEST(CHeaderGroup, InitGroupEmptiesAndClearsNodes)
{
    CHeaderGroup group;
    group.InitGroup(); // empty: nothing happens
    auto kept = record("a");
    kept->oNode = QVariant(7);
    group.AddItem(kept);
    group.AddItem(record("b"));
    group.InitGroup();
    EXPECT_EQ(group.Count(), 0);
    EXPECT_FALSE(kept->oNode.isValid());
    EXPECT_TRUE(group.AddItem(record("A")));
}
