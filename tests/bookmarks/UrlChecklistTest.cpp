#include "bookmarks/exchange/UrlChecklist.h"
#include "AppFixture.h"
#include "WaitFor.h"
#include "app/UniqSortStrCollection.h"
#include "bookmarks/BookmarkCollection.h"
#include "history/HistoryItem.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using Row = UrlChecklist::WindowRow;

class UrlChecklistTest : public AppFixture
{
protected:
    static QColor textColour(const UrlChecklist& list, int row, int column)
    {
        return list.model().item(row, column)->foreground().color();
    }
    static bool flag(const UrlChecklist& list, int row, int column)
    {
        return list.model().item(row, column)->checkState() == Qt::Checked;
    }
    static bool userCheckable(const UrlChecklist& list, int row, int column)
    {
        return list.model().item(row, column)->flags().testFlag(Qt::ItemIsUserCheckable);
    }
    static QList<Row> threeWindows()
    {
        return {Row{11, "One", "http://1.test/", false}, Row{12, "Two", "http://2.test/", true},
                Row{13, "Three", "http://3.test/", true}};
    }
};

TEST_F(UrlChecklistTest, OkFollowsTheCheckedRowsByBoxSpaceBarAndHeader)
{
    UrlChecklist list(4);
    list.FillWindowRows(threeWindows(), 0);
    ASSERT_EQ(list.model().rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        list.SetChecked(row, false);
    EXPECT_FALSE(list.OkEnabled());
    EXPECT_EQ(textColour(list, 0, 1), QColor(UrlChecklist::kUncheckedByRow));

    list.OnListKeyDown(32, {2, 1});
    EXPECT_TRUE(list.OkEnabled());
    EXPECT_TRUE(list.IsChecked(1));
    EXPECT_FALSE(list.IsChecked(2));

    list.OnHeaderClick(); // one checked: all go
    EXPECT_FALSE(list.AnyRowChecked());
    EXPECT_FALSE(list.OkEnabled());
    EXPECT_EQ(textColour(list, 1, 2), QColor(UrlChecklist::kUncheckedByHeader));
    list.OnHeaderClick(); // none checked: all come
    EXPECT_TRUE(list.IsChecked(0) && list.IsChecked(1) && list.IsChecked(2));
    EXPECT_TRUE(list.OkEnabled());
    EXPECT_EQ(textColour(list, 1, 2), QColor(Qt::black));
}

TEST_F(UrlChecklistTest, TheWindowModesListAllOthersOrPopupsWithTheirPositions)
{
    struct Case
    {
        int mode;
        QList<int> numbers;
    };
    for (const Case& c : {Case{4, {1, 2, 3}}, Case{5, {1, 3}}, Case{6, {2, 3}}}) {
        UrlChecklist list(c.mode);
        UrlListHandover handover;
        list.FillWindowRows(threeWindows(), 12);
        QList<int> numbers;
        for (int row = 0; row < list.model().rowCount(); ++row)
            numbers << list.Number(row);
        EXPECT_EQ(numbers, c.numbers) << c.mode;
        EXPECT_EQ(list.Caption(false), "Close selected Windows");
    }
}

TEST_F(UrlChecklistTest, ModeTwoKeepsTheCheckedKeysAndCancelEmptiesTheCollection)
{
    BookmarkCollection links;
    for (const char* url : {"http://1.test/", "http://2.test/", "http://3.test/"})
        links.Append(Bookmark{"t", url, "", false, false, false});
    UrlListHandover handover;
    handover.nUrlListCommand = 2;
    handover.UrlCollection = &links;
    UrlChecklist list(2);
    list.Fill(handover, {});
    list.SetChecked(1, false);
    list.ApplyOk(handover);
    EXPECT_EQ(links.Keys(), (QStringList{"k1", "k3"}));
    list.ApplyCancel(handover);
    EXPECT_EQ(links.Count(), 0);
}

TEST_F(UrlChecklistTest, ModeSevenHandsBackTheCheckedNumbersOrClearsTheReload)
{
    QList<HistoryItem> entries(3);
    entries[1].setIsRSS(true);
    UrlListHandover handover;
    handover.SessionItems = &entries;
    UrlChecklist list(7);
    list.Fill(handover, {});
    EXPECT_EQ(list.ColumnCaptions(), (QStringList{"", "Title", "URL", "Popup", "Is XML Feed"}));
    EXPECT_TRUE(flag(list, 1, 4));
    list.SetChecked(0, false);
    list.ApplyOk(handover);
    EXPECT_EQ(handover.OpenCollection, (QList<int>{2, 3}));
    EXPECT_TRUE(handover.bReloadSession);
    list.ApplyCancel(handover);
    EXPECT_FALSE(handover.bReloadSession);
}

TEST_F(UrlChecklistTest, ListsOfWindowsAndSessionsShowAddressesAsPeopleReadThem)
{
    const struct
    {
        QString stored;
        QString shown;
    } cases[] = {
        {"http://example.test/%E4%BD%A0%E5%A5%BD?q=%D0%BA%D0%BE%D1%82", "http://example.test/你好?q=кот"},
        {"http://xn--bcher-kva.de/", "http://bücher.de/"},
        {"https://user:secret@host.test/a%20b", "https://user@host.test/a b"},
        {"about:blank", "about:blank"},
        {"not an address", "not an address"},
    };
    QList<HistoryItem> entries;
    QList<Row> windows;
    for (const auto& c : cases) {
        HistoryItem entry;
        entry.setURL(c.stored);
        entries << entry;
        windows << Row{100 + windows.size(), "t", c.stored, false};
    }
    UrlListHandover handover;
    handover.SessionItems = &entries;
    UrlChecklist sessions(7);
    sessions.Fill(handover, {});
    UrlChecklist windowList(4);
    windowList.FillWindowRows(windows, 0);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        EXPECT_EQ(sessions.model().item(row, 2)->text(), cases[row].shown) << row;
        EXPECT_EQ(windowList.model().item(row, 2)->text(), cases[row].shown) << row;
    }
    // What is reopened is the stored entry, untouched.
    sessions.ApplyOk(handover);
    EXPECT_EQ(handover.OpenCollection, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(entries[0].URL(), cases[0].stored);
}

TEST_F(UrlChecklistTest, InTheBookmarkModesTheFeedFlagClearsAndLocksTheBarFlags)
{
    UniqSortStrCollection links;
    links.Add("http://b.test/", "  ");
    links.Add("http://a.test/", "A link");
    UrlListHandover handover;
    handover.URLList = &links;
    QList<Bookmark> added;
    bool saved = false;
    handover.AddBkmToArchive = [&added](const Bookmark& b, bool, bool noSave) {
        EXPECT_TRUE(noSave);
        added << b;
    };
    handover.SaveArchive = [&saved] { saved = true; };
    UrlChecklist list(1);
    list.Fill(handover, {});
    EXPECT_EQ(list.model().item(1, 1)->text(), "http://b.test/"); // blank text: the URL as title
    EXPECT_TRUE(flag(list, 0, 5) && flag(list, 0, 6));

    list.model().item(0, 4)->setCheckState(Qt::Checked);
    EXPECT_FALSE(flag(list, 0, 5) || flag(list, 0, 6));
    EXPECT_FALSE(userCheckable(list, 0, 5));
    list.model().item(0, 4)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(userCheckable(list, 0, 5));
    EXPECT_FALSE(flag(list, 0, 5));

    list.SetChecked(1, false);
    list.model().item(0, 1)->setText("Edited");
    list.ApplyOk(handover);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().Titel, "Edited");
    EXPECT_EQ(added.first().URL, "http://a.test/");
    EXPECT_TRUE(saved);
}

TEST_F(UrlChecklistTest, OkAddsEveryCheckedRowAndSavesOnceWithoutLettingEventsRunBetween)
{
    UniqSortStrCollection links;
    links.Add("http://a.test/", "A");
    links.Add("http://b.test/", "B");
    UrlListHandover handover;
    handover.URLList = &links;
    // An event queued by the first add (a reload of the archive, a close of the page) must not
    // run before the adds are saved.
    bool queuedEventRan = false;
    QStringList steps;
    handover.AddBkmToArchive = [&](const Bookmark& b, bool, bool) {
        steps << b.URL + (queuedEventRan ? " after the event" : "");
        QMetaObject::invokeMethod(
            qApp, [&queuedEventRan] { queuedEventRan = true; }, Qt::QueuedConnection);
    };
    handover.RefreshBookmarkTree = [&] { steps << QStringLiteral("refresh"); };
    handover.SaveArchive = [&] { steps << (queuedEventRan ? "save after the event" : "save"); };
    UrlChecklist list(1);
    list.Fill(handover, {});
    list.ApplyOk(handover);
    EXPECT_EQ(steps, (QStringList{"http://a.test/", "refresh", "http://b.test/", "refresh", "save"}));
    EXPECT_TRUE(waitFor([&] { return queuedEventRan; }));
}
