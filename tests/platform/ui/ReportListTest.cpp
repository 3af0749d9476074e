/*
 * Exercises a list whose records are named by number and whose cells are named by item index, both
 * apart from where they stand on screen. Records are added first and become rows at Populate,
 * sorted into groups when GroupBy was called before it. Tests then drive the list through its
 * methods, its model or simulated mouse and key input, and compare the record numbers that come
 * back. Input that depends on the layout is sent only once the list is shown. Signals are recorded
 * from the moment a recorder is made, so its place in a test decides what it counts.
 */
#include "platform/ui/ReportList.h"
#include "Recorded.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

namespace {

// A list as the history list is made: a check box column with the header picture, three shown
// columns, a hidden id and a hidden day column, grouped by day.
struct DayList
{
    ReportList list;

    DayList()
    {
        list.SetRowCheckBoxes(true);
        list.AddColumn(0, QString(), 18, false);
        list.SetHeaderCheckPicture(0);
        list.AddColumn(1, "Address", 220, true);
        list.AddColumn(2, "Title", 220, true);
        // Item index 3 gets no column, so from here on item index and position differ: item 4
        // stands at position 3 and item 5 at position 4.
        list.AddColumn(4, QString(), 200, true);
        list.AddColumn(5, "Day", 200, true);
        list.SetColumnVisible(4, false);
        list.SetColumnVisible(5, false);
        list.resize(600, 400);
    }

    int add(const QString& address, const QString& day)
    {
        // Cells are given in item index order, so the empty text at 3 has to stay even though no
        // column shows it; without it the id and the day would slip to 3 and 4. The result is the
        // record number the tests pass back to the list.
        return list.AddRecord({QString(), address, "title of " + address, QString(), "id-" + address, day});
    }
};

// Gives a point for simulated clicks, in viewport coordinates. It goes by record number, so it
// still finds the row after grouping or sorting has moved it. The default cell is the address,
// which keeps clear of the check box.
QPoint centreOf(const ReportList& list, int record, int itemIndex = 1)
{
    return list.visualRect(list.IndexOfRecord(record, itemIndex)).center();
}

} // namespace

TEST(ReportList, CellsAreReadByItemIndexWhereverTheirColumnStands)
{
    ReportList list;
    list.AddColumn(2, "Two", 50, true);
    list.AddColumn(0, "Zero", 60, false);
    list.AddColumn(1, "One", 70, true);
    // The cells belong to items 0, 1 and 2, whatever order the columns were added in. This is
    // record 0 and the next one record 1, which has a cell for item 0 only.
    const int record = list.AddRecord({"a", "b", "c"});
    list.AddRecord({"only a"});
    list.Populate();

    // Columns were added in the order 2, 0, 1, so position 0 holds item 2 and item 1 is found at
    // position 2. An item index without a column gives -1.
    EXPECT_EQ(list.ItemIndexAt(0), 2);
    EXPECT_EQ(list.PositionOf(1), 2);
    EXPECT_EQ(list.PositionOf(7), -1);
    EXPECT_EQ(list.columnWidth(list.PositionOf(0)), 60);
    EXPECT_FALSE(list.IsColumnResizable(0));
    EXPECT_TRUE(list.IsColumnResizable(2));
    // The first column on screen shows cell 2, and a missing cell reads empty.
    EXPECT_EQ(list.model()->index(record, 0).data().toString(), "c");
    EXPECT_EQ(list.Value(record, 1), "b");
    EXPECT_EQ(list.Value(1, 2), "");
    // There is no record 5; reading it gives an empty text, just as a missing cell does.
    EXPECT_EQ(list.Value(5, 0), "");
    // The model counts sections by position: section 1 is the column added second, which is item
    // 0.
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "Zero");
}

TEST(ReportList, AddedRecordsShowAtPopulateAndRemovalsAtOnce)
{
    ReportList list;
    list.AddColumn(0, "Name", 100, true);
    list.AddRecord({"first"});
    list.AddRecord({"second"});
    // The records exist already, but the model has no rows until Populate.
    EXPECT_EQ(list.model()->rowCount(), 0);
    list.Populate();
    EXPECT_EQ(list.model()->rowCount(), 2);

    list.RemoveRecord(0);
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.model()->rowCount(), 1);
    // Record numbers close up after a removal: what was record 1 is now record 0, so numbers kept
    // from before must not be used again.
    EXPECT_EQ(list.Value(0, 0), "second");
    list.RemoveRecord(3); // nothing there
    EXPECT_EQ(list.RecordCount(), 1);
    list.RemoveAllRecords();
    EXPECT_EQ(list.model()->rowCount(), 0);
}

TEST(ReportList, RowsOfADayFormOneGroupInAscendingOrder)
{
    DayList days;
    // Numbers follow the order of adding: late is 0, early 1, middle 2 and earlyAgain 3. Grouping
    // by day has to turn that into {1, 3}, {2} and {0}, with equal days kept in the order they
    // were added.
    const int late = days.add("c.example", "2026-12-14");
    const int early = days.add("a.example", "2026-12-01");
    const int middle = days.add("b.example", "2026-12-07");
    const int earlyAgain = days.add("a2.example", "2026-12-01");
    days.list.GroupBy(5);
    days.list.Populate();
    days.list.show();

    EXPECT_EQ(days.list.GroupValues(), QStringList({"2026-12-01", "2026-12-07", "2026-12-14"}));
    EXPECT_EQ(days.list.RecordsOfGroup(0), QList<int>({early, earlyAgain}));
    EXPECT_EQ(days.list.RecordsOfGroup(1), QList<int>({middle}));
    EXPECT_EQ(days.list.RecordsOfGroup(2), QList<int>({late}));
    // The group rows carry the column's caption and value; they are no record.
    const QModelIndex firstGroup = days.list.model()->index(0, 0);
    EXPECT_EQ(firstGroup.data().toString(), "Day: 2026-12-01");
    EXPECT_EQ(days.list.HitTest(days.list.visualRect(firstGroup).center()), -1);
    EXPECT_EQ(days.list.HitTest(centreOf(days.list, middle)), middle);
    // The hidden columns never show, though every row carries their values.
    EXPECT_FALSE(days.list.IsColumnVisible(4));
    EXPECT_FALSE(days.list.IsColumnVisible(5));
    // Hiding a column leaves its width as it was set, and its cells can still be read.
    EXPECT_EQ(days.list.ColumnWidth(5), 200);
    EXPECT_EQ(days.list.Value(late, 4), "id-c.example");

    // Numbers group by value, not as text.
    ReportList numbers;
    numbers.AddColumn(0, "N", 40, true);
    // As text these would come out as "10", "100", "9".
    for (const char* value : {"10", "9", "100"})
        numbers.AddRecord({value});
    numbers.GroupBy(0);
    numbers.Populate();
    EXPECT_EQ(numbers.GroupValues(), QStringList({"9", "10", "100"}));
}

TEST(ReportList, TheHeaderPictureAsksToToggleEveryRowCheckBox)
{
    DayList days;
    const int first = days.add("a.example", "1");
    const int second = days.add("b.example", "2");
    days.list.Populate();
    days.list.show();
    ASSERT_TRUE(waitFor([&] { return days.list.isVisible(); }));
    // The page answers the header click by toggling all rows.
    QObject::connect(&days.list, &ReportList::HeaderCheckClicked, [&] { days.list.ToggleAllChecks(); });
    RecordedSignals clicked(&days.list, &ReportList::HeaderCheckClicked);
    QHeaderView* header = days.list.header();
    // Aims at the middle of a section, away from its edges, where a press could start a resize
    // instead of a click. The event goes to the header's viewport because the positions are
    // relative to that.
    const auto clickSection = [header](int position) {
        const QPoint at(header->sectionViewportPosition(position) + header->sectionSize(position) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };

    EXPECT_TRUE(days.list.HasHeaderCheckPicture(0));
    EXPECT_FALSE(days.list.model()->headerData(0, Qt::Horizontal, Qt::DecorationRole).isNull());
    // With no box ticked the toggle ticks every row; the next click finds ticked boxes and clears
    // them.
    clickSection(0);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(days.list.IsChecked(first));
    EXPECT_TRUE(days.list.IsChecked(second));
    clickSection(0);
    EXPECT_FALSE(days.list.IsChecked(first));
    EXPECT_FALSE(days.list.IsChecked(second));
    EXPECT_FALSE(days.list.AnyRowChecked());
    // One ticked box is enough for the toggle to clear them all.
    days.list.SetChecked(second, true);
    EXPECT_TRUE(days.list.AnyRowChecked());
    clickSection(0);
    EXPECT_FALSE(days.list.AnyRowChecked());
    // Other headers ask nothing.
    clickSection(1);
    // Three clicks went to section 0; the one on section 1 added nothing.
    EXPECT_EQ(clicked.count(), 3);

    // A row's own box is the user's to change, and says so.
    RecordedSignals itemCheck(&days.list, &ReportList::ItemCheck);
    // Goes through the model, the way a view passes on a tick made by the user.
    ASSERT_TRUE(
        days.list.model()->setData(days.list.IndexOfRecord(second, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(days.list.IsChecked(second));
    ASSERT_EQ(itemCheck.count(), 1);
    EXPECT_EQ(itemCheck.at(0).at(0).toInt(), second);
    // Other cells have no box.
    EXPECT_FALSE(
        days.list.model()->setData(days.list.IndexOfRecord(second, 1), Qt::Checked, Qt::CheckStateRole));
}

TEST(ReportList, ASortableColumnsHeaderOrdersTheRowsWithinTheirGroups)
{
    DayList days;
    // Records are numbered 0 to 4 in this order: b, c, a in the group of day "1" and y, z in that
    // of day "2". Each title is made from the address, so sorting by title orders the rows by
    // these letters.
    const int b = days.add("b.example", "1");
    const int c = days.add("c.example", "1");
    const int a = days.add("a.example", "1");
    const int y = days.add("y.example", "2");
    const int z = days.add("z.example", "2");
    days.list.SetColumnSortable(2, true);
    days.list.GroupBy(5);
    days.list.Populate();
    days.list.show();
    ASSERT_TRUE(waitFor([&] { return days.list.isVisible(); }));
    // A current row and a closed group are set up before any sorting, so that the checks further
    // down can tell whether a sort loses them.
    days.list.setCurrentIndex(days.list.IndexOfRecord(c, 1));
    days.list.SetGroupExpanded(1, false);
    QHeaderView* header = days.list.header();
    const auto clickColumn = [&](int itemIndex) {
        // A click needs the column's place on screen, whereas the tests name columns by item
        // index.
        const int position = days.list.PositionOf(itemIndex);
        const QPoint at(header->sectionViewportPosition(position) + header->sectionSize(position) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // Joins both groups in screen order, so a row that strayed into the other group would show up
    // as well.
    const auto order = [&] { return days.list.RecordsOfGroup(0) + days.list.RecordsOfGroup(1); };

    EXPECT_TRUE(days.list.IsColumnSortable(2));
    EXPECT_FALSE(days.list.IsColumnSortable(1));
    EXPECT_EQ(order(), QList<int>({b, c, a, y, z})) << "as added before any click";
    clickColumn(1);
    EXPECT_EQ(order(), QList<int>({b, c, a, y, z})) << "a column that is not sortable";
    clickColumn(2);
    EXPECT_EQ(order(), QList<int>({a, b, c, y, z}));
    EXPECT_EQ(header->sortIndicatorSection(), days.list.PositionOf(2));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickColumn(2);
    // The second click turns the order round inside each group only; the group of day "1" still
    // comes before that of day "2".
    EXPECT_EQ(order(), QList<int>({c, b, a, z, y}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The rows moved, not their records: the selection, the current row and a closed group stay.
    EXPECT_EQ(days.list.SelectedRecords(), QList<int>({c}));
    EXPECT_EQ(days.list.currentIndex(), days.list.IndexOfRecord(c, 1));
    EXPECT_FALSE(days.list.IsGroupExpanded(1));
    EXPECT_EQ(days.list.Value(a, 1), "a.example");
    // Clicking the check column leaves the order and its mark alone.
    clickColumn(0);
    EXPECT_EQ(order(), QList<int>({c, b, a, z, y}));
    EXPECT_EQ(header->sortIndicatorSection(), days.list.PositionOf(2));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // Rows shown later take their place in the order.
    const int d = days.add("d.example", "1");
    days.list.Populate();
    // The order is still descending, so d goes ahead of c within its own group instead of to the
    // end as the record added last.
    EXPECT_EQ(order(), QList<int>({d, c, b, a, z, y}));
}

TEST(ReportList, EventsNameTheRecordUnderThePointer)
{
    ReportList list;
    list.AddColumn(0, "Name", 200, true);
    for (const char* name : {"one", "two", "three"})
        list.AddRecord({name});
    list.Populate();
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(waitFor([&] { return list.isVisible(); }));

    RecordedSignals doubleClicks(&list, &ReportList::RowDblClick);
    RecordedSignals keys(&list, &ReportList::KeyDown);
    RecordedSignals selection(&list, &ReportList::SelectionChanged);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1, 0));
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), 1);
    // Only a lower bound, as one double click may change the selection more than once.
    EXPECT_GE(selection.count(), 1);
    // A double click below the last row names nothing.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 2));
    EXPECT_EQ(doubleClicks.count(), 1);

    // Drops the current cell as well as the selection, so the two clicks below start from nothing.
    list.selectionModel()->clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 2, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(list, 0, 0));
    // The records come back in ascending order, not in the order of the clicks, which was 2 and
    // then 0.
    EXPECT_EQ(list.SelectedRecords(), QList<int>({0, 2}));

    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), int(Qt::Key_Return));
}

TEST(ReportList, ColumnStylesLookDifferent)
{
    ReportList list;
    list.AddColumn(0, "Name", 120, true);
    list.resize(200, 100);
    list.show();
    QList<QImage> looks;
    for (int style = 0; style <= 4; ++style) {
        list.SetColumnStyle(style);
        EXPECT_EQ(list.ColumnStyle(), style);
        // The header is drawn into an image, so the styles are compared by what they paint and not
        // by the number stored.
        looks << list.header()->grab().toImage();
    }
    // Starting b at a + 1 compares each pair once and no style with itself: ten pairs for five
    // styles.
    for (int a = 0; a < looks.size(); ++a) {
        for (int b = a + 1; b < looks.size(); ++b)
            EXPECT_NE(looks[a], looks[b]) << "styles " << a << " and " << b;
    }
    // A number the list does not know is the desktop's own look.
    list.SetColumnStyle(9);
    // The unknown number is not kept: 9 reads back as 2.
    EXPECT_EQ(list.ColumnStyle(), 2);
}

TEST(ReportList, GroupsOrderByValueShowCaptionsAndAreSelectedWhole)
{
    DayList days;
    // The second argument gives captions by item index. Here only the day cell gets one, so its
    // value and the text shown for it differ.
    const auto addDay = [&days](const QString& address, const QString& day, const QString& caption) {
        return days.list.AddRecord({QString(), address, "title", QString(), "1", day}, {{5, caption}});
    };
    // The captions would sort the other way round; the values decide.
    const int december = addDay("a.example", "2026-12-15", "Tuesday, 15. December 2026");
    const int april = addDay("b.example", "2026-04-01", "Wednesday, 1. April 2026");
    const int aprilAgain = addDay("c.example", "2026-04-01", "Wednesday, 1. April 2026");
    days.list.GroupBy(5);
    days.list.Populate();
    days.list.show();
    ASSERT_TRUE(waitFor([&] { return days.list.isVisible(); }));

    // By caption "Tuesday" would come before "Wednesday" and put December first; by value April is
    // group 0 and December group 1.
    EXPECT_EQ(days.list.GroupValues(), QStringList({"2026-04-01", "2026-12-15"}));
    EXPECT_EQ(days.list.Value(december, 5), "2026-12-15");
    EXPECT_EQ(days.list.Caption(december, 5), "Tuesday, 15. December 2026");
    EXPECT_EQ(days.list.Caption(december, 1), "a.example") << "a cell without caption shows its value";
    EXPECT_EQ(days.list.GroupCaption(1), "Day: Tuesday, 15. December 2026");
    // The text given replaces the whole line, including the "Day: " that the list puts in front of
    // its own captions.
    days.list.SetGroupCaption(1, "Tuesday, 15. December 2026");
    EXPECT_EQ(days.list.model()->index(1, 0).data().toString(), "Tuesday, 15. December 2026");

    EXPECT_TRUE(days.list.IsGroupExpanded(0));
    days.list.SetGroupExpanded(0, false);
    EXPECT_FALSE(days.list.IsGroupExpanded(0));
    EXPECT_TRUE(days.list.IsGroupExpanded(1));

    EXPECT_EQ(days.list.SelectedGroup(), -1);
    days.list.SelectGroup(1);
    EXPECT_EQ(days.list.SelectedGroup(), 1);
    // A selected group does not count its rows as selected records; whoever acts on a whole group
    // has to ask RecordsOfGroup.
    EXPECT_TRUE(days.list.SelectedRecords().isEmpty());
    days.list.setCurrentIndex(days.list.IndexOfRecord(december, 1));
    // Making a record's cell current ends the selection of the group, so the two kinds do not mix
    // here.
    EXPECT_EQ(days.list.SelectedGroup(), -1);
    EXPECT_EQ(days.list.SelectedRecords(), QList<int>({december}));

    // Removing records at once: the others keep their order; a group left empty goes, and the
    // list makes its captions again.
    days.list.RemoveRecords({april, aprilAgain, 7});
    EXPECT_EQ(days.list.RecordCount(), 1);
    EXPECT_EQ(days.list.Value(0, 1), "a.example");
    EXPECT_EQ(days.list.GroupValues(), QStringList({"2026-12-15"}));
    // The caption set by hand above does not survive the removal; the "Day: " form is back.
    EXPECT_EQ(days.list.GroupCaption(0), "Day: Tuesday, 15. December 2026");
}

TEST(ReportList, SpaceAndDoubleClicksAreLeftToThePage)
{
    DayList days;
    const int record = days.add("a.example", "1");
    days.list.Populate();
    days.list.show();
    ASSERT_TRUE(waitFor([&] { return days.list.isVisible(); }));
    RecordedSignals keys(&days.list, &ReportList::KeyDown);
    RecordedSignals doubleClicks(&days.list, &ReportList::RowDblClick);

    // The check box cell is the current one: Space is only reported.
    days.list.setCurrentIndex(days.list.IndexOfRecord(record, 0));
    QTest::keyClick(&days.list, Qt::Key_Space);
    // A stock Qt item view would tick a checkable current cell on Space. Here the box must stay as
    // it was, so that a page acting on KeyDown does not meet a change already made.
    EXPECT_FALSE(days.list.IsChecked(record));
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), int(Qt::Key_Space));

    // A double click names the cell's item index: 0 for the check box, 2 for the title.
    QTest::mouseDClick(days.list.viewport(), Qt::LeftButton, {}, centreOf(days.list, record, 0));
    QTest::mouseDClick(days.list.viewport(), Qt::LeftButton, {}, centreOf(days.list, record, 2));
    ASSERT_EQ(doubleClicks.count(), 2);
    // The signal carries the record first and the item index second.
    EXPECT_EQ(doubleClicks.at(0).at(1).toInt(), 0);
    EXPECT_EQ(doubleClicks.at(1).at(0).toInt(), record);
    EXPECT_EQ(doubleClicks.at(1).at(1).toInt(), 2);
}

TEST(ReportList, GroupedRowsStandAtTheLeftEdgeAndAGroupsMarkOpensAndClosesIt)
{
    DayList days;
    const int record = days.add("a.example", "2026-12-15");
    days.list.GroupBy(5);
    days.list.Populate();
    days.list.show();
    ASSERT_TRUE(waitFor([&] { return days.list.isVisible(); }));

    // The check box column keeps its whole width for the box.
    EXPECT_EQ(days.list.visualRect(days.list.IndexOfRecord(record, 0)).left(), 0);
    // With grouping on, the top level of the model holds the group rows, so this is the first
    // group and not a record. It is the top row, so its rectangle still holds after the group
    // closes and can serve for all three clicks.
    const QRect group = days.list.visualRect(days.list.model()->index(0, 0));
    // Four pixels in from the left edge hits the mark; the later click at 120 lands well beyond
    // it, on the caption.
    QTest::mouseClick(days.list.viewport(), Qt::LeftButton, {}, QPoint(group.left() + 4, group.center().y()));
    EXPECT_FALSE(days.list.IsGroupExpanded(0));
    QTest::mouseClick(days.list.viewport(), Qt::LeftButton, {}, QPoint(group.left() + 4, group.center().y()));
    EXPECT_TRUE(days.list.IsGroupExpanded(0));
    // A click on the caption selects the group and leaves it as it is.
    QTest::mouseClick(days.list.viewport(), Qt::LeftButton, {},
                      QPoint(group.left() + 120, group.center().y()));
    EXPECT_TRUE(days.list.IsGroupExpanded(0));
    EXPECT_EQ(days.list.SelectedGroup(), 0);
}
