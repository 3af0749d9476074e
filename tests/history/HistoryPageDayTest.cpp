/*
 * Checks how a history day file becomes the numbered rows of a page, and what is written back to
 * disk. The first tests work on items in memory; the fixture's tests write day files into the
 * history folder, load them with a fixed date for today, and compare both the rows returned and
 * the file left behind. The last test lets a CHistoryManager work on the same folder, where the
 * order of save, load and reload decides which numbers survive.
 */
#include "history/HistoryPageDay.h"
#include "AppFixture.h"
#include "HistoryTestSupport.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "history/CHistoryManager.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(HistoryPageDayItem, NumbersAndListsAnItemAsItsDayAsks)
{
    struct Case
    {
        const char* item;
        // The item's place in its day, counted from 1; it stands in for a missing number.
        int position;
        bool today;
        int number;              // 0: not listed
        const char* idinfoAfter; // "-": none
    };
    // Blanks around a stored number do not spoil it: " 12 " counts as 12, and the attribute keeps
    // its blanks. A number that cannot be read, "x", gives 0 on another day, so that entry is not
    // listed.
    const Case cases[] = {
        // Another day: the stored number, or the place for an item without one.
        {R"(<item idinfo="7"><title/><link urltime="10:00:00">u</link></item>)", 1, false, 7, "7"},
        {R"(<item><title/><link urltime="10:00:00">u</link></item>)", 3, false, 3, "3"},
        {R"(<item idinfo=" 12 "><title/><link urltime="10:00:00">u</link></item>)", 1, false, 12, " 12 "},
        {R"(<item idinfo="x"><title/><link urltime="10:00:00">u</link></item>)", 1, false, 0, "x"},
        // Today: always the place, whatever the file held.
        {R"(<item idinfo="7"><title/><link urltime="10:00:00">u</link></item>)", 2, true, 2, "2"},
        {R"(<item idinfo="x"><title/><link urltime="10:00:00">u</link></item>)", 4, true, 4, "4"},
        {R"(<item><title/><link urltime="10:00:00">u</link></item>)", 5, true, 5, "5"},
        // Midnight is a time; an entry without title, link or time is not listed.
        {R"(<item><title/><link urltime="00:00:00">u</link></item>)", 1, false, 1, "1"},
        {R"(<item><link urltime="10:00:00">u</link></item>)", 1, true, 0, "-"},
        {R"(<item><title/></item>)", 1, true, 0, "-"},
        {R"(<item><title/><link>u</link></item>)", 1, true, 0, "-"},
        {R"(<item><title/><link urltime="late">u</link></item>)", 1, true, 0, "-"},
    };
    forEachRow(cases, [&](const Case& c) {
        XmlDocument document;
        ASSERT_TRUE(document.loadXML(QString::fromUtf8(c.item)));
        const pugi::xml_node item = document.documentElement();
        HistoryItem entry;
        EXPECT_EQ(HistoryPageDay::ReadHistoryItem(item, entry, c.position, c.today), c.number) << c.item;
        // Read after the call because numbering changes the node itself: the second row has no
        // idinfo before the call and "3" after it. An entry that is not listed gets none.
        const pugi::xml_attribute idinfo = item.attribute("idinfo");
        EXPECT_EQ(idinfo ? QString::fromUtf8(idinfo.value()) : QString("-"), QString(c.idinfoAfter))
            << c.item;
    });
}

TEST(HistoryPageDayItem, ARowShowsWhatTheEntryHolds)
{
    XmlDocument document;
    ASSERT_TRUE(document.loadBytes(dayFileXml(
        {{.url = "http://a/x%20y", .title = "A & B", .time = "14:05:03", .type = "application/rss+xml"}})));
    HistoryItem entry;
    ASSERT_EQ(HistoryPageDay::ReadHistoryItem(document.selectSingleNode("//item"), entry, 1, false), 1);
    // The blank is already in the link's text, as dayFileXml stores each %20 that way.
    EXPECT_EQ(entry.URL(), "http://a/x y");
    EXPECT_EQ(entry.Title(), "A & B");
    // Only the time is compared, since a day file's item holds no date and the call was given
    // none.
    EXPECT_EQ(HistoryDate::FromUrlDate(entry.UrlDate()).time(), QTime(14, 5, 3));
    EXPECT_TRUE(entry.IsRSS());
}

TEST(HistoryPageDayItem, IconsAndCaptions)
{
    // {feed, media, picture} -> icon
    EXPECT_EQ(HistoryPageDay::IconOf(false, false, false), HistoryPageDay::RowIcon::Page);
    // A feed outranks both other flags and a picture outranks media; a page is what remains when
    // none is set.
    EXPECT_EQ(HistoryPageDay::IconOf(false, true, false), HistoryPageDay::RowIcon::Media);
    EXPECT_EQ(HistoryPageDay::IconOf(false, true, true), HistoryPageDay::RowIcon::Picture);
    EXPECT_EQ(HistoryPageDay::IconOf(false, false, true),
              HistoryPageDay::RowIcon::Picture); // a .gif: no media, still a picture
    EXPECT_EQ(HistoryPageDay::IconOf(true, true, true), HistoryPageDay::RowIcon::Feed);

    const QDate day(2026, 12, 15);
    // The locale supplies the names only; the day stays before the month even for the United
    // States.
    EXPECT_EQ(HistoryPageDay::DayCaption(day, QLocale(QLocale::English, QLocale::UnitedStates)),
              "Tuesday, 15. December 2026");
    EXPECT_EQ(HistoryPageDay::DayCaption(day, QLocale(QLocale::German, QLocale::Germany)),
              "Dienstag, 15. Dezember 2026");
    EXPECT_EQ(HistoryPageDay::TimeCaption(QTime(14, 5, 3), QLocale(QLocale::German, QLocale::Germany)),
              "14:05:03");
    EXPECT_EQ(HistoryPageDay::TimeCaption(QTime(14, 5, 3), QLocale::c()), "14:05:03");
}

class HistoryPageDayTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because the folder is taken from the application state it prepares.
        AppFixture::SetUp();
        folder = AppInit::State().sHistFolder;
    }
    QString file(const QString& dayName) const { return folder + '/' + dayName + ".xml"; }
    HistoryPageDay::Day load(const QString& dayName, bool firstFill)
    {
        return HistoryPageDay::LoadHistoryDay(folder, dayName + ".xml", today, firstFill);
    }
    static QList<int> numbersOf(const HistoryPageDay::Day& day)
    {
        QList<int> numbers;
        for (const HistoryPageDay::Row& row : day.rows)
            numbers << row.number;
        return numbers;
    }

    QString folder;
    // Handed to every load, so the results do not depend on the machine's date.
    const QDate today{2025, 12, 13};
};

TEST_F(HistoryPageDayTest, TodayIsNumberedByPlaceAndWrittenBackAtEveryFill)
{
    // The stored numbers 5, none and 2 give way to the places 1, 2 and 3, and the file is written
    // although this is not the first fill.
    writeFile(file("13.12.2025"), dayFileXml({{.url = "http://a/", .idinfo = "5"},
                                              {.url = "http://b/", .title = "B", .time = "11:30:00"},
                                              {.url = "http://c/", .idinfo = "2"}}));
    const HistoryPageDay::Day day = load("13.12.2025", false);
    EXPECT_TRUE(day.today);
    EXPECT_EQ(day.day, today);
    EXPECT_EQ(day.outcome, HistoryPageDay::FileOutcome::Written);
    EXPECT_EQ(numbersOf(day), QList<int>({1, 2, 3}));
    EXPECT_EQ(itemNumbersOf(file("13.12.2025")), QStringList({"1", "2", "3"}));
    // Asserted before the lines below read the second row.
    ASSERT_TRUE(holdsEntries(day.rows, 2, "row of the day"));
    EXPECT_EQ(day.rows[1].url, "http://b/");
    EXPECT_EQ(day.rows[1].title, "B");
    EXPECT_EQ(day.rows[1].time, QTime(11, 30));
}

TEST_F(HistoryPageDayTest, AnEarlierDayKeepsItsNumbersAndIsWrittenOnlyAtTheFirstFill)
{
    const QByteArray content = dayFileXml({{.url = "http://a/", .idinfo = "4"}, {.url = "http://b/"}});
    writeFile(file("12.12.2025"), content);
    HistoryPageDay::Day day = load("12.12.2025", false);
    EXPECT_FALSE(day.today);
    EXPECT_EQ(day.outcome, HistoryPageDay::FileOutcome::Kept);
    // The 4 comes from the file. The second item has no number, so its row shows its place, 2,
    // which the file does not hold yet.
    EXPECT_EQ(numbersOf(day), QList<int>({4, 2}));
    EXPECT_EQ(readAll(file("12.12.2025")), content);

    // The same file at the first fill: the 2 is now stored too, beside the unchanged 4.
    day = load("12.12.2025", true);
    EXPECT_EQ(day.outcome, HistoryPageDay::FileOutcome::Written);
    EXPECT_EQ(itemNumbersOf(file("12.12.2025")), QStringList({"4", "2"}));
}

TEST_F(HistoryPageDayTest, EmptyEarlierDaysGoTodayStaysAndUnreadableFilesAreLeftAlone)
{
    writeFile(file("12.12.2025"), dayFileXml({}));
    writeFile(file("13.12.2025"), dayFileXml({}));
    // Neither element is closed, so the file does not parse and has to keep its bytes even at the
    // first fill.
    writeFile(file("11.12.2025"), "<vtx><item>");
    EXPECT_EQ(load("12.12.2025", true).outcome, HistoryPageDay::FileOutcome::Deleted);
    EXPECT_FALSE(QFile::exists(file("12.12.2025")));
    const HistoryPageDay::Day emptyToday = load("13.12.2025", true);
    EXPECT_EQ(emptyToday.outcome, HistoryPageDay::FileOutcome::Kept);
    EXPECT_TRUE(emptyToday.rows.isEmpty());
    EXPECT_TRUE(QFile::exists(file("13.12.2025")));
    EXPECT_EQ(load("11.12.2025", true).outcome, HistoryPageDay::FileOutcome::Unreadable);
    EXPECT_EQ(readAll(file("11.12.2025")), QByteArray("<vtx><item>"));
    // No file was written for this day: a missing one gives the same outcome as one that does not
    // parse.
    EXPECT_EQ(load("10.12.2025", true).outcome, HistoryPageDay::FileOutcome::Unreadable);
}

TEST_F(HistoryPageDayTest, TheManagerTakesTheShownNumbersAndVisitsAfterThemGetNone)
{
    FakeWallClock clock;
    // The clock stands on the fixture's today, so the visits land in the file that load reads.
    clock.now = QDateTime(today, QTime(15, 0));
    CHistoryManager manager(clock);
    manager.InitHistory(folder);
    const auto visit = [&](const QString& url) {
        HistoryItem entry;
        entry.SetItem(url, "T", HistoryDate::ToUrlDate(clock.now), true, true, false);
        // Taking the address out before adding it moves a repeated visit to the end of the day
        // instead of listing it twice.
        manager.FindAndRemove("13.12.2025", url);
        manager.AddHistoryItem(entry);
    };
    visit("http://a/");
    visit("http://b/");
    manager.SaveHistory();
    // Numbers the saved file, a as 1 and b as 2; the manager's document in memory has no numbers
    // until it is reloaded.
    load("13.12.2025", false);
    manager.ReloadDayDocument("12.12.2025"); // not the day in memory
    EXPECT_EQ(manager.DayDocument().selectNodes("//item[@idinfo]").size(), 0);
    manager.ReloadDayDocument("13.12.2025");
    visit("http://c/");
    visit("http://a/");
    manager.SaveHistory();
    // The order is now b, c, a. Only b keeps its number, as a lost its 1 when it was removed and
    // added anew.
    EXPECT_EQ(itemNumbersOf(file("13.12.2025")), QStringList({"2", "-", "-"}));

    // A day in memory with visits its file lacks is not read again.
    visit("http://d/");
    // Empties the file while the visit to d is still unsaved. Reading it now would lose all four
    // visits; the save below writes them from memory instead.
    writeFile(file("13.12.2025"), dayFileXml({}));
    manager.ReloadDayDocument("13.12.2025");
    manager.SaveHistory();
    EXPECT_EQ(itemNumbersOf(file("13.12.2025")), QStringList({"2", "-", "-", "-"}));
}
