/*
 * Drives the history page of the tools panel inside a main window and compares its list with the
 * day files on disk. A test writes its day files first and then calls showPage, whose fill reads
 * them; after that, commands, keys and mouse clicks go through the panel, the page or the list.
 * Rows are looked up by address and groups by date each time, because fills and deletions shift
 * the indexes. Results are checked in the list, in the files read back, and in the windows or
 * recorded media calls that opening an entry leads to.
 */
#include "history/page/HistoryPage.h"

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "../HistoryTestSupport.h"
#include "ManyWindowsNotice.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "history/HistoryDate.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/StatusBarPanes.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>

using namespace ToolCommand;

namespace {

// The tests take file names from HistoryDate::DayName instead of spelling out a format, so they
// follow it if it changes.
QString dayNameOf(const QDate& day)
{
    return HistoryDate::DayName(day);
}

} // namespace

class HistoryPageTest : public MainWindowFixture
{
protected:
    // The three dates come from one reading of the clock and so stay 0, 1 and 3 days apart
    // throughout a test.
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    const QDate earlier = today.addDays(-3);

    QString file(const QDate& day) const
    {
        return AppInit::State().sHistFolder + '/' + dayNameOf(day) + ".xml";
    }
    // Replaces the whole file: writing a day again drops the entries it held, and an empty list
    // leaves a file without entries.
    void writeDay(const QDate& day, const QList<DayFileEntry>& entries)
    {
        writeFile(file(day), dayFileXml(entries));
    }
    // Takes the address, the second of the fields separated by '|', from each item in file order.
    // It reads the disk and not the list, so a test can tell whether a deletion reached the file.
    QStringList linksOf(const QDate& day) const
    {
        QStringList links;
        for (const QString& item : historyItemsOf(file(day)))
            links << item.section('|', 1, 1);
        return links;
    }

    // Today: a page, a feed and a media address, stored with numbers of an earlier fill;
    // yesterday: one numbered entry and one without a number; three days ago: one entry.
    void writeThreeDays()
    {
        // The numbers 7 and 3 do not match the entries' places, so a renumbered file (1, 2, 3) can
        // be told from an untouched one. The toolbar is off and the address bar on, which shows
        // that each is restored by its own value.
        writeDay(today, {{.url = "http://127.0.0.1/page.html",
                          .title = "Page",
                          .time = "09:00:00",
                          .idinfo = "7",
                          .toolbar = "0",
                          .adressbar = "1"},
                         {.url = "http://127.0.0.1/feed.xml",
                          .title = "Feed",
                          .time = "09:30:00",
                          .idinfo = "3",
                          .type = "application/rss+xml"},
                         {.url = "http://127.0.0.1/song.mp3", .title = "Song", .time = "10:00:00"}});
        // The first entry holds 4, not its place, and the second holds no number. Filling only the
        // gap gives 4 and 2, while renumbering the day would give 1 and 2.
        writeDay(yesterday, {{.url = "http://127.0.0.1/y1.html", .idinfo = "4"},
                             {.url = "http://127.0.0.1/y%202.html"}});
        writeDay(earlier, {{.url = "http://127.0.0.1/e.html"}});
    }

    // Day files must be written before this call, because showing the page fills the list; a later
    // change to a file shows only after a refresh. A failed assertion here ends this helper and
    // not the calling test.
    void showPage()
    {
        makeForm(QSize(1200, 800));
        form->Docking().ShowHistoryTool();
        ASSERT_NE(page(), nullptr);
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    // The cast gives null if page 2 of the panel is of another type, which showPage reports as a
    // failure.
    HistoryPage* page() const { return dynamic_cast<HistoryPage*>(panel()->Page(2)); }
    ReportList& list() const { return *panel()->ReportControl1; }
    void run(int command) { panel()->CommandTBars_Execute(command); }
    bool enabled(int id) const { return panel()->CommandTBars().FindControl(id)->isEnabled(); }
    // Gives one digit each for refresh, load and delete, in that order, 1 meaning enabled: "100"
    // says that only refresh can be used.
    QString commandStates() const
    {
        return QString("%1%2%3")
            .arg(int(enabled(RefreshHistory)))
            .arg(int(enabled(LoadHistorySelection)))
            .arg(int(enabled(DeleteHistory)));
    }

    // Finds a row by the address in column 1, or gives -1 if no row shows it. The address must be
    // given as the list shows it, so "y%202.html" is looked up as "y 2.html". Look the row up
    // again after a change to the list.
    int record(const QString& url) const
    {
        for (int r = 0; r < list().RecordCount(); ++r) {
            if (list().Value(r, 1) == url)
                return r;
        }
        return -1;
    }
    // Groups are keyed by ISO date. A day without a group gives -1, which the deletion tests use
    // to see that it has gone.
    int group(const QDate& day) const { return int(list().GroupValues().indexOf(day.toString(Qt::ISODate))); }
    // The order is that of the rows within the group, so it follows a sort by header click and
    // lets one comparison check both content and order.
    QStringList urlsOfGroup(const QDate& day) const
    {
        QStringList urls;
        for (int r : list().RecordsOfGroup(group(day)))
            urls << list().Value(r, 1);
        return urls;
    }
    // Checks a row as a click on its box does: the row is selected too.
    void check(const QString& url)
    {
        const int r = record(url);
        ASSERT_GE(r, 0) << url.toStdString();
        // The row is made current first, as a real click would do. The box is then set to checked
        // and not flipped, so checking a row twice leaves it checked.
        list().setCurrentIndex(list().IndexOfRecord(r, 0));
        list().model()->setData(list().IndexOfRecord(r, 0), Qt::Checked, Qt::CheckStateRole);
    }
    // Makes the row current at its address column and leaves its box alone, so that keys can be
    // tried on a row that is not checked.
    void select(const QString& url)
    {
        const int r = record(url);
        ASSERT_GE(r, 0) << url.toStdString();
        list().setCurrentIndex(list().IndexOfRecord(r, 1));
    }
    // Records a visit through the history service, which changes today's file but not the rows
    // already listed.
    void visit(const QString& url)
    {
        wiring.services().history().AddToHistory(url, "Visited", true, true, false);
    }
    QString statusText() const { return form->MainBars->StatusPanes->FindPane(0)->text(); }
};

TEST_F(HistoryPageTest, WithoutVisitsTheListIsEmptyAndOnlyRefreshIsOffered)
{
    showPage();
    EXPECT_EQ(list().RecordCount(), 0);
    EXPECT_EQ(commandStates(), "100");
    EXPECT_TRUE(QFile::exists(file(today))) << "today's empty file stays";
}

TEST_F(HistoryPageTest, DaysAreGroupedTodayOpenAndNumberedAsItsFileNowHolds)
{
    writeThreeDays();
    // A day file without entries, which the fill is expected to remove and to leave out of the
    // groups.
    writeDay(today.addDays(-5), {});
    showPage();

    // The oldest day comes first. ISO dates sort as text in calendar order, so today is the last
    // group.
    EXPECT_EQ(list().GroupValues(),
              QStringList({earlier.toString(Qt::ISODate), yesterday.toString(Qt::ISODate),
                           today.toString(Qt::ISODate)}));
    const QLocale locale = QLocale::system();
    // The expected captions use the system locale, so the test does not depend on the language of
    // the machine.
    for (const QDate& day : {earlier, yesterday, today})
        EXPECT_EQ(list().GroupCaption(group(day)), locale.toString(day, "dddd, d. MMMM yyyy"));
    EXPECT_TRUE(list().IsGroupExpanded(group(today)));
    EXPECT_FALSE(list().IsGroupExpanded(group(yesterday)));
    EXPECT_FALSE(list().IsGroupExpanded(group(earlier)));
    EXPECT_EQ(list().SelectedGroup(), group(today));

    // Today's rows by their place in the file, which now holds those numbers; the other days
    // keep theirs, and the first fill of the run wrote the missing one.
    const auto numbers = [&](const QDate& day) {
        QStringList shown;
        for (int r : list().RecordsOfGroup(group(day)))
            shown << list().Value(r, 4);
        return shown;
    };
    EXPECT_EQ(numbers(today), QStringList({"1", "2", "3"}));
    EXPECT_EQ(itemNumbersOf(file(today)), QStringList({"1", "2", "3"}));
    EXPECT_EQ(numbers(yesterday), QStringList({"4", "2"}));
    EXPECT_EQ(itemNumbersOf(file(yesterday)), QStringList({"4", "2"}));
    EXPECT_FALSE(QFile::exists(file(today.addDays(-5)))) << "an earlier day without entries goes";

    // The row shows its address (a "%20" as the blank the file holds), title and time.
    const int song = record("http://127.0.0.1/song.mp3");
    EXPECT_EQ(list().Value(song, 2), "Song");
    EXPECT_EQ(list().Value(song, 3), "10:00:00");
    EXPECT_GE(record("http://127.0.0.1/y 2.html"), 0);

    // Later fills write only today's file.
    writeDay(earlier, {{.url = "http://127.0.0.1/e.html"}, {.url = "http://127.0.0.1/e2.html"}});
    page()->KeyAction(ToolKey::Refresh);
    // Both entries still lack a number in the file, although the refresh lists them. The first
    // fill would have written 1 and 2 here.
    EXPECT_EQ(itemNumbersOf(file(earlier)), QStringList({"-", "-"}));
    EXPECT_EQ(urlsOfGroup(earlier), QStringList({"http://127.0.0.1/e.html", "http://127.0.0.1/e2.html"}));
}

TEST_F(HistoryPageTest, ADayWhoseFileIsDamagedIsLeftOutToldOnceAndItsFileLeftByteForByte)
{
    writeThreeDays();
    // The text breaks off inside a title with no closing tags, so it is not well-formed XML.
    const QByteArray damaged = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><title>cut";
    writeFile(file(yesterday), damaged);
    showPage();

    EXPECT_EQ(list().GroupValues(),
              QStringList({earlier.toString(Qt::ISODate), today.toString(Qt::ISODate)}));
    // Told once the page has shown, not from inside its fill.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(file(yesterday))) << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(readAll(file(yesterday)), damaged);

    // A refill says nothing new, and the file stays as it was.
    page()->KeyAction(ToolKey::Refresh);
    // Gives a second message time to appear; without this wait the count could be 1 while another
    // was still pending.
    settle();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(readAll(file(yesterday)), damaged);
}

TEST_F(HistoryPageTest, CtrlAUnchecksAllWhenOneIsCheckedElseChecksAll)
{
    writeThreeDays();
    showPage();
    // This row lies in a closed group, so the test also shows that a checked row counts while it
    // is out of sight.
    check("http://127.0.0.1/e.html");
    EXPECT_TRUE(enabled(LoadHistorySelection));
    // The status pane shows the address because check() also selects the row.
    EXPECT_EQ(statusText(), "http://127.0.0.1/e.html");

    // One of the six rows is checked, so this first press clears the box and checks nothing.
    page()->KeyAction(ToolKey::SelectAll);
    for (int r = 0; r < list().RecordCount(); ++r)
        EXPECT_FALSE(list().IsChecked(r)) << r;
    EXPECT_FALSE(enabled(LoadHistorySelection));
    EXPECT_FALSE(enabled(DeleteHistory));

    // Now no row is checked, so the second press checks all six, those of the closed days
    // included, and leaves each group open.
    page()->KeyAction(ToolKey::SelectAll);
    for (int r = 0; r < list().RecordCount(); ++r)
        EXPECT_TRUE(list().IsChecked(r)) << r;
    for (int g = 0; g < list().GroupValues().size(); ++g)
        EXPECT_TRUE(list().IsGroupExpanded(g));
    EXPECT_TRUE(enabled(LoadHistorySelection));
    EXPECT_TRUE(enabled(DeleteHistory));
}

TEST_F(HistoryPageTest, EntriesOpenAsTheFeedMediaOrPageTheyWereRecordedAs)
{
    writeThreeDays();
    // The recorder treats addresses ending in ".mp3" as media. It must be in use before an entry
    // is opened, or the song would not reach it.
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    wiring.services().Use(recorder.media);
    showPage();

    // A double click on the check box only checks; on the address it opens, as Enter does.
    const QRect box = list().visualRect(list().IndexOfRecord(record("http://127.0.0.1/page.html"), 0));
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // list widget.
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(form->Registry().Windows().isEmpty());
    const QRect address = list().visualRect(list().IndexOfRecord(record("http://127.0.0.1/page.html"), 1));
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, address.center());
    ASSERT_EQ(form->Registry().Windows().size(), 1);
    frmBrowser* pageWindow = form->Registry().Windows()[0];
    EXPECT_EQ(navigatedTo(pageWindow), "http://127.0.0.1/page.html");
    EXPECT_FALSE(shown(pageWindow, pageWindow->CMDToolbar)) << "recorded without its toolbar";
    EXPECT_TRUE(shown(pageWindow, pageWindow->CMDAdressbar));

    select("http://127.0.0.1/feed.xml");
    QTest::keyClick(&list(), Qt::Key_Return);
    ASSERT_EQ(form->Registry().Windows().size(), 2);
    // A feed opens in a browser window as well, the second in the registry, and is recognised by
    // the feed address it carries.
    EXPECT_EQ(form->Registry().Windows()[1]->sXmlFeedUrl, "http://127.0.0.1/feed.xml");

    select("http://127.0.0.1/song.mp3");
    QTest::keyClick(&list(), Qt::Key_Return);
    // Only the last two calls are compared, as earlier openings may have recorded some too. Media
    // playing is paused before the song's window opens.
    EXPECT_EQ(recorder.calls.mid(recorder.calls.size() - 2),
              QStringList({"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://127.0.0.1/song.mp3 0 1"}));

    // The checked entries open in the order of the list, and stay checked.
    recorder.calls.clear();
    check("http://127.0.0.1/song.mp3");
    check("http://127.0.0.1/y 2.html");
    run(LoadHistorySelection);
    EXPECT_EQ(recorder.callsStartingWith("OpenWMPWindow"),
              QStringList({"OpenWMPWindowWithOptions http://127.0.0.1/song.mp3 0 1"}));
    // Two windows were open before and only the page adds one: the song goes to the media recorder
    // and not into the registry.
    ASSERT_EQ(form->Registry().Windows().size(), 3);
    EXPECT_EQ(navigatedTo(form->Registry().Windows()[2]), "http://127.0.0.1/y 2.html");
    EXPECT_TRUE(list().IsChecked(record("http://127.0.0.1/song.mp3")));
}

TEST_F(HistoryPageTest, MoreThanTenCheckedEntriesAskFirstWhileTheNoticeIsOn)
{
    QList<DayFileEntry> entries;
    // Eleven entries give the first count above ten, the most that open without a question.
    for (int n = 1; n <= 11; ++n)
        entries << DayFileEntry{.url = QString("http://127.0.0.1/%1.html").arg(n)};
    writeDay(today, entries);
    showPage();
    ASSERT_EQ(list().RecordCount(), 11);

    // The helper receives three steps: one checks a given number of rows, one runs the load
    // command and one counts the open windows, so it can compare the windows before and after the
    // question.
    expectNoticeBeforeManyWindows(
        *preferExt,
        [&](int count) {
            // Each box is set either way, so a call with a smaller count also clears the rows
            // beyond it.
            for (int r = 0; r < list().RecordCount(); ++r)
                list().SetChecked(r, r < count);
        },
        [&] { run(LoadHistorySelection); },
        [&] { return static_cast<int>(form->Registry().Windows().size()); });
}

TEST_F(HistoryPageTest, AHeaderClickOrdersEachDaysRowsByThatColumnThroughRefills)
{
    writeThreeDays();
    showPage();
    QHeaderView* header = list().header();
    // Clicks a column given by its item index, which PositionOf turns into the header's section.
    // The click lands in the middle of the section, since a press near an edge would start a
    // resize instead of a sort.
    const auto clickColumn = [&](int itemIndex) {
        const int position = list().PositionOf(itemIndex);
        const QPoint at(header->sectionViewportPosition(position) + header->sectionSize(position) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const QString page = "http://127.0.0.1/page.html";
    const QString feed = "http://127.0.0.1/feed.xml";
    const QString song = "http://127.0.0.1/song.mp3";
    ASSERT_EQ(urlsOfGroup(today), QStringList({page, feed, song}));

    clickColumn(2); // Title
    // By title the order is Feed, Page, Song, and a second click on the same column turns it
    // round.
    EXPECT_EQ(urlsOfGroup(today), QStringList({feed, page, song}));
    clickColumn(2);
    EXPECT_EQ(urlsOfGroup(today), QStringList({song, page, feed}));
    // The refill reads the files again, where the page still comes first, so the sort has to be
    // applied anew to keep the song on top.
    run(RefreshHistory);
    EXPECT_EQ(urlsOfGroup(today), QStringList({song, page, feed}));
    EXPECT_TRUE(list().IsGroupExpanded(group(today)));
    EXPECT_FALSE(list().IsGroupExpanded(group(yesterday)));
    // A newly clicked column starts ascending, although the title was descending: 09:00, 09:30,
    // 10:00.
    clickColumn(3); // Time
    EXPECT_EQ(urlsOfGroup(today), QStringList({page, feed, song}));
    clickColumn(1); // Address
    EXPECT_EQ(urlsOfGroup(today), QStringList({feed, page, song}));
    // The sort reaches closed days too. The blank in "y 2.html" comes before the 1 in "y1.html",
    // which reverses the order of the file.
    EXPECT_EQ(urlsOfGroup(yesterday), QStringList({"http://127.0.0.1/y 2.html", "http://127.0.0.1/y1.html"}));

    // The rows' order is the view's: a row still deletes its own entry.
    select(page);
    // The answer is set before the key press, because Delete asks first and only Ok lets the
    // deletion go on.
    dialogs.answerMessages(QMessageBox::Ok);
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(urlsOfGroup(today), QStringList({feed, song}));
    // Sorted by address the page is the second row, but it is the first entry in the file.
    // Deleting by position in the view would have removed the feed instead.
    EXPECT_EQ(linksOf(today), QStringList({feed, song}));
}

TEST_F(HistoryPageTest, ADayIsDeletedAfterItsCaptionIsAsked)
{
    writeThreeDays();
    showPage();
    // The caption is read now, because it goes with the group once the day is deleted.
    const QString caption = list().GroupCaption(group(yesterday));
    list().SelectGroup(group(yesterday));

    dialogs.answerMessages(QMessageBox::Cancel);
    run(DeleteHistory);
    EXPECT_TRUE(QFile::exists(file(yesterday)));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, caption + "\r\n\r\nDelete all items of that day ?");
    EXPECT_EQ(dialogs.shown()[0].title, "Message");
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Question);

    dialogs.answerMessages(QMessageBox::Ok);
    run(DeleteHistory);
    EXPECT_FALSE(QFile::exists(file(yesterday)));
    EXPECT_EQ(group(yesterday), -1);
    // The selection moves on to today when the selected group disappears.
    EXPECT_EQ(list().SelectedGroup(), group(today));

    // Today's file stays, with an empty root, also without the visits made since the fill.
    visit("http://127.0.0.1/new.html");
    // The group is looked up again because its index has changed: with yesterday gone, today moved
    // from 2 to 1.
    list().SelectGroup(group(today));
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_TRUE(linksOf(today).isEmpty());
    EXPECT_TRUE(QFile::exists(file(today)));
    // Today's group leaves the list although its file stays, so a group exists only while its day
    // has rows.
    EXPECT_EQ(list().GroupValues(), QStringList({earlier.toString(Qt::ISODate)}));
}

TEST_F(HistoryPageTest, DeletionsRemoveExactlyTheirEntriesAlsoAfterNewVisits)
{
    writeThreeDays();
    showPage();
    // Visits after the fill: a new address, and one shown in the list moves to the end.
    visit("http://127.0.0.1/new.html");
    // The file now reads feed, song, new, page, while the list still shows page, feed, song.
    // Places in the two no longer match, so the deletions below would hit wrong entries if they
    // went by place.
    visit("http://127.0.0.1/page.html");

    check("http://127.0.0.1/feed.xml");
    check("http://127.0.0.1/y1.html");
    // The two checked rows belong to different days, so one command has to change two files.
    run(DeleteHistory);
    // Checked rows are covered by one question, while the Delete key on a single row asks with a
    // text of its own.
    EXPECT_EQ(dialogs.shown().last().text, "Delete selected items ?");
    EXPECT_EQ(linksOf(today), QStringList({"http://127.0.0.1/song.mp3", "http://127.0.0.1/new.html",
                                           "http://127.0.0.1/page.html"}));
    EXPECT_EQ(linksOf(yesterday), QStringList({"http://127.0.0.1/y 2.html"}));
    EXPECT_EQ(record("http://127.0.0.1/feed.xml"), -1);
    EXPECT_EQ(record("http://127.0.0.1/y1.html"), -1);

    // The Delete key on a row whose entry was visited again since: the entry shown has gone
    // from the file already, and the new visit stays.
    select("http://127.0.0.1/page.html");
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.shown().last().text, "Delete row ?");
    EXPECT_EQ(linksOf(today), QStringList({"http://127.0.0.1/song.mp3", "http://127.0.0.1/new.html",
                                           "http://127.0.0.1/page.html"}));
    // The row leaves the list even though there was nothing left to remove from the file.
    EXPECT_EQ(record("http://127.0.0.1/page.html"), -1);

    select("http://127.0.0.1/song.mp3");
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(linksOf(today), QStringList({"http://127.0.0.1/new.html", "http://127.0.0.1/page.html"}));

    // The last entry of a day: its group goes with it.
    select("http://127.0.0.1/e.html");
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_TRUE(linksOf(earlier).isEmpty());
    EXPECT_EQ(group(earlier), -1);

    // F5 lists the visits made meanwhile.
    page()->KeyAction(ToolKey::Refresh);
    // The page's row was deleted above, yet it comes back, because its second visit is still in
    // the file.
    EXPECT_EQ(urlsOfGroup(today), QStringList({"http://127.0.0.1/new.html", "http://127.0.0.1/page.html"}));
}

TEST_F(HistoryPageTest, SpaceFlipsTheSelectedRowsBox)
{
    writeThreeDays();
    showPage();
    select("http://127.0.0.1/song.mp3");
    // Space goes to the list widget and acts on the current row, and the load command follows the
    // box at once in both directions.
    QTest::keyClick(&list(), Qt::Key_Space);
    EXPECT_TRUE(list().IsChecked(record("http://127.0.0.1/song.mp3")));
    EXPECT_TRUE(enabled(LoadHistorySelection));
    QTest::keyClick(&list(), Qt::Key_Space);
    EXPECT_FALSE(list().IsChecked(record("http://127.0.0.1/song.mp3")));
    EXPECT_FALSE(enabled(LoadHistorySelection));
}
