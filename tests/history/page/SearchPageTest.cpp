/*
 * Drives the tool panel's search page inside a main window: an engine file is written to the test
 * home, loaded through the search service, and the page's list, Group popup and Search command are
 * then worked by command ids, keys and mouse clicks. Searches are judged by the browser windows
 * they add and by the first page written into each window's fake control, so no engine has to
 * answer. The usual way in is showPage, or makeForm and then openPage when something must happen
 * between the two. Engine numbers in the expectations count from 1, record numbers from 0.
 */
#include "history/page/SearchPage.h"

#include "../../ui/mainwindow/MainWindowFixture.h"
#include "ManyWindowsNotice.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/search/WebSearchBar.h"
#include "pagetools/frmHinweis.h"
#include "platform/ui/ReportList.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using namespace ToolCommand;

namespace {

// One engine: its header element and where its form sends the text.
struct EngineOfFile
{
    // Goes into the file unescaped, so an ampersand has to be written as its entity here. The id
    // of an h1 becomes the engine's group.
    QString header;
    // Searches are recognised by this value: submittedActions reads it back up to the next double
    // quote, so it must not contain one.
    QString action;
};

// Puts each form straight after its header, so header and form keep the same position in the file.
// The field's placeholder value is what the search text replaces when a form page is made.
QByteArray engineFile(const QList<EngineOfFile>& engines)
{
    QByteArray page = "<html><body>\n";
    for (const EngineOfFile& engine : engines) {
        page += engine.header.toUtf8() + "\n<form action=\"" + engine.action.toUtf8() +
                "\"><input name=\"q\" value=\"%Vantrel%\"></form>\n";
    }
    return page + "</body></html>\n";
}

// Four H1 engines with the groups Web, News, Web and none; nothing answers at their port.
const QList<EngineOfFile> kFourEngines = {
    {"<h1 id=\"Web\">One</h1>", "http://127.0.0.1:1/one"},
    {"<h1 id=\"News\">Two</h1>", "http://127.0.0.1:1/two"},
    {"<h1 id=\"Web\">Three</h1>", "http://127.0.0.1:1/three"},
    {"<h1>Four</h1>", "http://127.0.0.1:1/four"},
};

} // namespace

// The accessors for the list, the box and the commands go through panel() without a null check, so
// they may be used only once showPage, openPage or another command has brought up the search page.
class SearchPageTest : public MainWindowFixture
{
protected:
    // A cast to a reference throws std::bad_cast when the wiring holds another implementation, so
    // no null can travel on from here.
    WebSearchBar& search() { return dynamic_cast<WebSearchBar&>(wiring.services().search()); }
    frmTools* panel() const { return form->Docking().Tools(); }
    // The search page has index 3. A different page there makes the cast give null, which openPage
    // asserts against.
    SearchPage* page() const { return dynamic_cast<SearchPage*>(panel()->Page(3)); }
    ReportList& list() const { return *panel()->ReportControl2; }
    QComboBox& box() const { return *panel()->txtSearchText; }
    QAction* searchCommand() const { return panel()->CommandTBars().FindControl(SearchSelected); }
    QMenu* groupPopup() const { return panel()->CommandTBars().popup(GroupPopup); }

    // Writes the engine file, names it in the settings and loads it as the start-up does.
    void loadEngines(const QByteArray& content, const QString& name = "engines.html")
    {
        // The load call names no file, so the setting has to be in place before it. A second name
        // lets a test change the setting together with the content.
        const QString file = home.path() + "/" + name;
        writeFile(file, content);
        prefer->setSearchEngineFile(file);
        search().LoadSearchFile();
        // The file is read asynchronously. This waits for the service only; a test that needs the
        // page's list to follow has to wait for the list as well.
        ASSERT_TRUE(waitFor([&] { return search().bSearchFileLoaded(); }));
    }

    // The main window's search command: the panel opens on the search page, whose engines follow.
    void showPage(const QList<EngineOfFile>& engines = kFourEngines)
    {
        makeForm(QSize(1200, 800));
        openPage(engines);
    }
    // Needs a main window already made. Being apart from showPage, it lets a test act on the
    // window first, as the one that enters a search term before the page exists.
    void openPage(const QList<EngineOfFile>& engines = kFourEngines)
    {
        loadEngines(engineFile(engines));
        form->ShowSearchTool();
        ASSERT_NE(panel(), nullptr);
        ASSERT_NE(page(), nullptr);
        // The list may fill after the command has returned. Engines without an h1 header give no
        // row and would time out here.
        ASSERT_TRUE(waitFor([&] { return list().RecordCount() > 0; }));
    }

    // The engine numbers of the rows, checked ones marked with "*".
    QStringList rows() const
    {
        // Column 3 holds the engine's number among the file's h1 headers. It stays with the engine
        // when a group narrows the list: group Web shows 1 and 3, not 1 and 2.
        QStringList shown;
        for (int record = 0; record < list().RecordCount(); ++record)
            shown << list().Value(record, 3) + (list().IsChecked(record) ? "*" : "");
        return shown;
    }
    // The Group popup's entries: caption, then "*" when checked; each with its id in order.
    QStringList groupEntries() const
    {
        QStringList entries;
        for (QAction* entry : CommandBars::Controls(groupPopup())) {
            // The size is read before the entry is appended, so it is the entry's own index: the
            // ids have to run without a gap from the one for all groups.
            EXPECT_EQ(CommandBars::idOf(entry), FirstSearchGroup + entries.size());
            entries << entry->text() + (entry->isChecked() ? "*" : "");
        }
        return entries;
    }
    // Only adds checks; rows checked earlier keep theirs.
    void check(const QList<int>& records)
    {
        for (int record : records)
            ASSERT_TRUE(
                list().model()->setData(list().IndexOfRecord(record), Qt::Checked, Qt::CheckStateRole));
    }
    // Makes the row current and leaves its check alone. Enter and Space act on this row.
    void select(int record) { list().setCurrentIndex(list().IndexOfRecord(record)); }

    int windowCount() const { return form->Registry().Browser.Count(); }
    // Where the forms written into the windows made since `before` send the text; "blank" for
    // a window without a page.
    QStringList submittedActions(int before) const
    {
        // Windows count from 1, so with two windows before and two new ones, items 3 and 4 are
        // read. An empty result means that no window was made.
        QStringList actions;
        for (int i = before + 1; i <= windowCount(); ++i) {
            const auto& written = fakeControl(form->Registry().Browser.Item(i)).writtenPages;
            // The first section call takes what follows the action attribute's opening quote, the
            // second cuts at the closing one, which leaves the bare address.
            actions << (written.isEmpty() ? QString("blank")
                                          : written.first().html.section("action=\"", 1).section('"', 0, 0));
        }
        return actions;
    }
    QString lastWrittenPage() const
    {
        const auto& written = fakeControl(form->Registry().Browser.Item(windowCount())).writtenPages;
        return written.isEmpty() ? QString() : written.first().html;
    }
};

// Four engines make two groups, since Web occurs twice and Four has no id. The popup sorts them,
// News before Web, although Web comes first in the file; Four is listed only under the entry for
// all.
TEST_F(SearchPageTest, TheGroupsFillThePopupAndAGroupNarrowsTheList)
{
    showPage();
    EXPECT_EQ(rows(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(groupEntries(), (QStringList{"< All >*", "News", "Web"}));
    EXPECT_EQ(panel()->nSearchGroupCount, 2);
    EXPECT_FALSE(searchCommand()->isEnabled());
    EXPECT_EQ(list().SelectedRecords(), QList<int>{0});

    // The id's offset is the entry's position in the popup: 1 is News, 2 is Web, 0 is all.
    const struct
    {
        int id;
        QStringList rows;
        QStringList entries;
    } cases[] = {
        {FirstSearchGroup + 2, {"1", "3"}, {"< All >", "News", "Web*"}},
        {FirstSearchGroup + 1, {"2"}, {"< All >", "News*", "Web"}},
        {FirstSearchGroup, {"1", "2", "3", "4"}, {"< All >*", "News", "Web"}},
    };
    forEachRow(cases, [&](const auto& c) {
        // Every refill clears the checks and disables Search.
        check({0});
        // Without this the disabled command below would prove nothing about the refill. A check
        // that survived would show as a star in rows().
        ASSERT_TRUE(searchCommand()->isEnabled());
        panel()->CommandTBars_Execute(c.id);
        EXPECT_EQ(rows(), c.rows) << c.id;
        EXPECT_EQ(groupEntries(), c.entries) << c.id;
        EXPECT_FALSE(searchCommand()->isEnabled()) << c.id;
        EXPECT_EQ(list().SelectedRecords(), QList<int>{0}) << c.id;
    });
}

// Qt takes a single ampersand in an action's text as the mnemonic mark, so the caption doubles it.
// The choice has to compare the name with one ampersand, or no row would match.
TEST_F(SearchPageTest, AGroupNameWithAnAmpersandShowsItAndNarrowsByTheName)
{
    showPage({{"<h1 id=\"R&amp;D\">One</h1>", "http://127.0.0.1:1/one"},
              {"<h1 id=\"Web\">Two</h1>", "http://127.0.0.1:1/two"}});
    EXPECT_EQ(groupEntries(), (QStringList{"< All >*", "R&&D", "Web"}));
    panel()->CommandTBars_Execute(FirstSearchGroup + 1);
    EXPECT_EQ(rows(), QStringList{"1"});
}

// The h2 counts as an engine of the service, three in all, but gets no row. Rows are numbered
// among the h1 headers, and that number picks the form by its position in the file: number 1 goes
// with the first form, the one after the h2.
TEST_F(SearchPageTest, TheH1HeadersAloneAreThePagesEnginesEachWithTheFormOfItsNumber)
{
    showPage({{"<h2>Headline</h2>", "http://127.0.0.1:1/zero"},
              {"<h1>One</h1>", "http://127.0.0.1:1/one"},
              {"<h1>Two</h1>", "http://127.0.0.1:1/two"}});
    EXPECT_EQ(search().SearchEngineCount(), 3);
    EXPECT_EQ(rows(), (QStringList{"1", "2"}));
    EXPECT_EQ(list().Value(0, 1), "One");
    box().setEditText("tea");
    const int before = windowCount();
    page()->SubmitEngineSearch(1);
    EXPECT_EQ(submittedActions(before), QStringList{"http://127.0.0.1:1/zero"});
}

TEST_F(SearchPageTest, SearchSubmitsTheTextToEveryCheckedEngineInListOrder)
{
    showPage();
    box().setEditText(R"(tea & "cakes" <b>)");
    // Checked in the order 2, 0, yet the windows have to come in the order of the list: engine
    // one, then three.
    check({2, 0});
    int before = windowCount();
    panel()->CommandTBars_Execute(SearchSelected);
    EXPECT_EQ(submittedActions(before), (QStringList{"http://127.0.0.1:1/one", "http://127.0.0.1:1/three"}));
    // The text reaches each form as typed, escaped like the search bar's.
    EXPECT_EQ(lastWrittenPage(), search().GetSearchFormPage(box().currentText(), 3));
    // The comparison above would also hold if the service escaped wrongly; this one spells the
    // escaped value out.
    EXPECT_TRUE(lastWrittenPage().contains(R"(value="tea &amp; &quot;cakes&quot; &lt;b&gt;")"));

    // A blank text starts nothing; confirming a text in the box starts nothing either.
    box().setEditText("  ");
    before = windowCount();
    panel()->CommandTBars_Execute(SearchSelected);
    box().setEditText("tea");
    panel()->CommandTBars_Execute(SearchText);
    // One count covers both commands, the search with blanks and the confirmed text.
    EXPECT_EQ(windowCount(), before);
}

// The notice comes above ten engines, so eleven are the fewest that can bring it up.
TEST_F(SearchPageTest, MoreThanTenCheckedEnginesAskFirstWhileTheNoticeIsOn)
{
    QList<EngineOfFile> engines;
    for (int n = 1; n <= 11; ++n)
        engines << EngineOfFile{"<h1>E" + QString::number(n) + "</h1>",
                                "http://127.0.0.1:1/" + QString::number(n)};
    showPage(engines);
    box().setEditText("tea");

    expectNoticeBeforeManyWindows(
        *preferExt,
        [&](int count) {
            // Sets every row, not just the first ones: after a case with eleven, the case with ten
            // has to take the check off record 10.
            for (int record = 0; record < list().RecordCount(); ++record)
                list().model()->setData(list().IndexOfRecord(record),
                                        record < count ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        },
        [&] { panel()->CommandTBars_Execute(SearchSelected); }, [&] { return windowCount(); });
}

// Checked rows go before the selected one. In the second half row 1 is still selected, but with 0
// and 3 checked engine two gets no window.
TEST_F(SearchPageTest, EnterSearchesTheCheckedEnginesOrElseTheSelectedOne)
{
    showPage();
    box().setEditText("tea");
    select(1);
    int before = windowCount();
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(submittedActions(before), QStringList{"http://127.0.0.1:1/two"});

    check({0, 3});
    before = windowCount();
    // Key_Enter is the keypad's key, Key_Return above the main one; both have to search.
    QTest::keyClick(&list(), Qt::Key_Enter);
    EXPECT_EQ(submittedActions(before), (QStringList{"http://127.0.0.1:1/one", "http://127.0.0.1:1/four"}));
}

TEST_F(SearchPageTest, ADoubleClickSearchesWithThatEngineAloneAlsoWithAnEmptyText)
{
    showPage();
    check({0});
    const int before = windowCount();
    // Aims at column 1, clear of the check column 0. The box is still empty: the Search command
    // starts nothing with a blank text, a double click does.
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {},
                       list().visualRect(list().IndexOfRecord(2, 1)).center());
    EXPECT_EQ(submittedActions(before), QStringList{"http://127.0.0.1:1/three"});
    EXPECT_EQ(list().SelectedRecords(), QList<int>{2});
    // The form sends an empty value; no empty term is recorded.
    EXPECT_TRUE(lastWrittenPage().contains(R"(value="")"));
    EXPECT_EQ(box().count(), 0);
    EXPECT_TRUE(search().SearchHistory()->isEmpty());
}

TEST_F(SearchPageTest, SpaceAndTheCheckColumnsHeaderSetTheChecksAndSearchFollows)
{
    showPage();
    select(1);
    QTest::keyClick(&list(), Qt::Key_Space);
    EXPECT_EQ(rows(), (QStringList{"1", "2*", "3", "4"}));
    EXPECT_TRUE(searchCommand()->isEnabled());
    // A row's own box: Search stays while another is checked.
    check({3});
    ASSERT_TRUE(list().model()->setData(list().IndexOfRecord(3), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(searchCommand()->isEnabled());
    // Row 1 is still the current one, so this Space removes the last check left.
    QTest::keyClick(&list(), Qt::Key_Space);
    EXPECT_EQ(rows(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(searchCommand()->isEnabled());

    QHeaderView* header = list().header();
    const auto clickCheckHeader = [&] {
        // Sections are addressed by logical column, which PositionOf supplies. The click goes to
        // the middle because a header takes a press near its edge as a resize.
        const int position = list().PositionOf(0);
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(position) + header->sectionSize(position) / 2,
                   header->height() / 2));
    };
    // With one row checked the header's click clears the list instead of filling it up; the next
    // click, with none checked, checks every row.
    check({2});
    clickCheckHeader();
    EXPECT_EQ(rows(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(searchCommand()->isEnabled());
    clickCheckHeader();
    EXPECT_EQ(rows(), (QStringList{"1*", "2*", "3*", "4*"}));
    EXPECT_TRUE(searchCommand()->isEnabled());
}

// The term beta is entered before the page exists, the others by searches from it, so both the
// takeover and later additions are seen. The boxes sort without regard to case, while the file
// keeps the order of entry.
TEST_F(SearchPageTest, EachSearchedTermJoinsBothSearchBoxesAndTheTermFile)
{
    makeForm(QSize(1200, 800));
    search().UpdateSearchlistItem("beta");
    openPage();
    // The panel's box starts with the main box's items, its text empty.
    EXPECT_EQ(box().count(), 1);
    EXPECT_EQ(box().currentText(), "");
    for (const char* text : {"tea", "Alpha"}) {
        box().setEditText(text);
        page()->SubmitEngineSearch(1);
        // Adding the term to the sorted list must not change the text in the box.
        EXPECT_EQ(box().currentText(), text);
    }
    const auto items = [](const QComboBox& combo) {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    };
    EXPECT_EQ(items(box()), (QStringList{"Alpha", "beta", "tea"}));
    EXPECT_EQ(items(*form->MainBars->mnCombo), (QStringList{"Alpha", "beta", "tea"}));
    // The unload writes the term file, so the window has to go before the file is read, and the
    // boxes had to be compared before that.
    form->close();
    form.reset();
    EXPECT_EQ(readAll(AppInit::State().sSysFolder + "/SHistIt.vtp"), "beta\r\ntea\r\nAlpha\r\n");
}

TEST_F(SearchPageTest, AReloadedFileReachesThePageShownAndAFileWithoutEnginesKeepsTheList)
{
    showPage();
    loadEngines(engineFile({{"<h1 id=\"Shops\">Market</h1>", "http://127.0.0.1:1/market"}}), "other.html");
    // Waits for one record, because the four old rows would already satisfy a wait for a filled
    // list.
    ASSERT_TRUE(waitFor([&] { return list().RecordCount() == 1; }));
    EXPECT_EQ(list().Value(0, 1), "Market");
    EXPECT_EQ(groupEntries(), (QStringList{"< All >*", "Shops"}));

    // No engine in the new file: the warning, and the page keeps its list and groups.
    loadEngines("<html><body><h1>No form</h1></body></html>", "empty.html");
    form->ShowSearchTool();
    // A list that has to stay as it is gives nothing to wait for; settling leaves a late refill
    // the time to show up.
    settle();
    EXPECT_EQ(list().Value(0, 1), "Market");
    EXPECT_EQ(groupEntries(), (QStringList{"< All >*", "Shops"}));
}

// Avoids openPage, which would call ShowSearchTool itself and so bring up the panel without the
// browser window's command.
TEST_F(SearchPageTest, ABrowserWindowsSearchCommandShowsThePage)
{
    makeForm(QSize(1200, 800));
    frmBrowser* window = open("http://127.0.0.1:1/");
    loadEngines(engineFile(kFourEngines));
    window->CommandBars_Execute(BrowserCommand::ProgramSearch);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->SelectedPage(), 3);
    ASSERT_TRUE(waitFor([&] { return list().RecordCount() == 4; }));
}
