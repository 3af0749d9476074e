/*
 * Checks how the tool panel looks and what it hands to its pages: the columns of its four report
 * lists, grouping and header ticks in the history list, and the colours of the eight visual
 * styles. SetUp installs one page maker for all tabs; a test then calls makeForm() and opens a
 * tool before it uses panel(), because the panel exists only while its pane is loaded. Most style
 * changes go through form->UpdateVisualStyle(), which reaches the lists, search panes and tab
 * controls. The style number is global, so TearDown sets it back to 0.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "RegistryValues.h"
#include "SitePage.h"
#include "TableRows.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/TreeBranchStyle.h"
#include "platform/ui/VisualThemes.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanelReportLists.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPanelPages.h"
#include "ui/toolpanel/frmTools.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <ranges>

using namespace ToolPanelReportLists;

namespace {

// One expected column. The row's place in the vector is the position given to ItemIndexAt, while
// itemIndex is the number the list knows the column by, so a moved column shows up as a mismatch.
// sortable defaults to false; only columns 1 to 3 of the history list set it.
struct ColumnRow
{
    int itemIndex;
    const char* caption;
    int width;
    bool resizable;
    bool shown;
    bool checkPicture;
    bool sortable = false;
};

} // namespace

class ToolPanelLookTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Done before the test body calls makeForm(), so that pages made later come from m_pages
        // and not from the program's own makers.
        for (int tab = 0; tab < ToolPanelPages::kTabCount; ++tab)
            wiring.services().toolPages().Install(tab, m_pages);
    }
    void TearDown() override
    {
        // The number doesn't belong to the form, and a test may leave it at 9; the reset keeps
        // that from reaching the next test.
        VisualThemes::SetVisualStyleGlobal(0);
        MainWindowFixture::TearDown();
    }

    frmTools* panel() const { return form->Docking().Tools(); }
    // The cast is unchecked and holds only because SetUp gave m_pages to all tabs.
    SitePage* page(int tab) const { return static_cast<SitePage*>(panel()->Page(tab)); }

    // Asks for the order by position and for everything else by item index. A wrong count ends
    // this helper at the ASSERT, before a row could describe a column that isn't there, but the
    // calling test goes on with its next list.
    static void expectColumns(const ReportList& list, const std::vector<ColumnRow>& rows)
    {
        SCOPED_TRACE(list.objectName().toStdString());
        ASSERT_EQ(list.ColumnCount(), static_cast<int>(rows.size()));
        for (int position = 0; position < static_cast<int>(rows.size()); ++position) {
            const ColumnRow& row = rows[position];
            SCOPED_TRACE(testing::Message() << "column " << position);
            EXPECT_EQ(list.ItemIndexAt(position), row.itemIndex);
            EXPECT_EQ(list.ColumnCaption(row.itemIndex), row.caption);
            EXPECT_EQ(list.ColumnWidth(row.itemIndex), row.width);
            EXPECT_EQ(list.IsColumnResizable(row.itemIndex), row.resizable);
            EXPECT_EQ(list.IsColumnVisible(row.itemIndex), row.shown);
            EXPECT_EQ(list.HasHeaderCheckPicture(row.itemIndex), row.checkPicture);
            EXPECT_EQ(list.IsColumnSortable(row.itemIndex), row.sortable);
            if (row.checkPicture) {
                EXPECT_EQ(list.ColumnAlignment(row.itemIndex), Qt::AlignCenter);
            }
        }
    }

    // What the panel looks like on screen, with both search panels and their hit lists shown.
    QImage screenshot() const
    {
        settle();
        // grab() draws the widget itself into a pixmap, so other windows lying over the panel
        // don't get into the picture.
        return panel()->grab().toImage();
    }

private:
    SitePages m_pages;
};

// Only the history tool is opened, yet the lists and sites of other tabs are read too. The lists
// must therefore be set up with the panel, and Page() must answer for tabs that weren't shown.
TEST_F(ToolPanelLookTest, TheFourListsGetTheirColumnsAndReachTheirPages)
{
    makeForm();
    form->Docking().ShowHistoryTool();
    frmTools* tools = panel();
    // Columns 4 and 5 are hidden but carry data, the item id and the day; the nHistCol constants
    // checked below must name the same indexes.
    expectColumns(*tools->ReportControl1, {{0, "", 18, false, true, true},
                                           {1, "Address", 220, true, true, false, true},
                                           {2, "Title", 220, true, true, false, true},
                                           {3, "Time", 120, true, true, false, true},
                                           {4, "", 200, true, false, false},
                                           {5, "Day", 200, true, false, false}});
    expectColumns(*tools->ReportControl2, {{0, "", 18, false, true, true},
                                           {1, "Search Form", 320, true, true, false},
                                           {2, "Group", 200, true, true, false},
                                           {3, "", 20, true, false, false}});
    // The blank at the end of "URL " counts, since captions are compared exactly.
    expectColumns(*tools->ReportControl3, {{0, "Title", 100, true, true, false},
                                           {1, "URL ", 100, true, true, false},
                                           {2, "Description", 100, true, true, false},
                                           {3, "", 20, true, false, false}});
    expectColumns(*tools->ReportControl4, {{0, "Find in", 100, true, true, false},
                                           {1, "Media Path", 100, true, true, false},
                                           {2, "Url", 100, true, true, false},
                                           {3, "Media type", 100, true, true, false},
                                           {4, "", 20, true, false, false}});
    EXPECT_EQ(nHistColUrl, 1);
    EXPECT_EQ(nHistColItemId, 4);
    EXPECT_EQ(nHistColDay, 5);

    // One plain font for all four, and the history list names its order.
    const QFont font = tools->ReportControl1->CaptionFont();
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(font.family(), tools->ReportControl1->font().family());
    for (ReportList* list : {tools->ReportControl2, tools->ReportControl3, tools->ReportControl4})
        EXPECT_EQ(list->CaptionFont(), font);
    // The grouping column is number 5, which is hidden; its caption "Day" still appears in the
    // sort text.
    EXPECT_EQ(tools->ReportControl1->GroupedBy(), nHistColDay);
    EXPECT_EQ(tools->ReportControl1->SortOrderText(), "Sort by: Day");

    // The pages get their lists and searches.
    EXPECT_EQ(page(2)->site.reportList, tools->ReportControl1);
    EXPECT_EQ(page(3)->site.reportList, tools->ReportControl2);
    EXPECT_EQ(page(0)->site.searchPane, tools->BookmarkSearchPane);
    EXPECT_EQ(page(0)->site.searchPane->Hits(), tools->ReportControl3);
    EXPECT_EQ(page(5)->site.searchPane, tools->MediaSearchPane);
    EXPECT_EQ(page(5)->site.searchPane->Hits(), tools->ReportControl4);
    for (int tab : {1, 4})
        EXPECT_TRUE(page(tab)->site.reportList == nullptr && page(tab)->site.searchPane == nullptr) << tab;
}

TEST_F(ToolPanelLookTest, HistoryRowsGroupByDayAndTheHeaderBoxTogglesThem)
{
    makeForm();
    form->Docking().ShowHistoryTool();
    ReportList& history = *panel()->ReportControl1;
    // The history page answers the header's box by ticking all rows, or clearing them all.
    QObject::connect(&history, &ReportList::HeaderCheckClicked, [&] {
        // The first pass must finish before the second writes, because it decides one value for
        // all rows. An empty list leaves it true, and then the second pass has nothing to clear.
        bool all = true;
        for (int record = 0; record < history.RecordCount(); ++record)
            all = all && history.IsChecked(record);
        for (int record = 0; record < history.RecordCount(); ++record)
            history.SetChecked(record, !all);
    });
    // With the year first, text order equals date order. Records 1 and 3 share the earliest day
    // and form group 0, record 2 is group 1, and records 0 and 4 are group 2, so groups are sorted
    // while records keep their order of adding.
    const QStringList days = {"20261214", "20261201", "20261207", "20261201", "20261214"};
    for (int row = 0; row < days.size(); ++row)
        history.AddRecord({"", QStringLiteral("https://site%1.example/").arg(row), "t", "10:00",
                           QString::number(row), days[row]});
    history.Populate();
    // The click below needs real header geometry, so the list has to be on screen first.
    ASSERT_TRUE(waitFor([&] { return history.isVisible(); }));
    EXPECT_EQ(history.GroupValues(), QStringList({"20261201", "20261207", "20261214"}));
    EXPECT_EQ(history.RecordsOfGroup(0), QList<int>({1, 3}));
    EXPECT_EQ(history.RecordsOfGroup(2), QList<int>({0, 4}));

    // Section positions are viewport coordinates, and the viewport is what receives the mouse, so
    // the click goes there. Column 0 is 18 wide, which puts the point 9 to the right of its start.
    QHeaderView* header = history.header();
    const QPoint onBox(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
    // With record 2 alone ticked, the first click finds an unticked row and ticks all five; the
    // second finds all ticked and clears them.
    history.SetChecked(2, true);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onBox);
    for (int record = 0; record < history.RecordCount(); ++record)
        EXPECT_TRUE(history.IsChecked(record)) << record;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onBox);
    for (int record = 0; record < history.RecordCount(); ++record)
        EXPECT_FALSE(history.IsChecked(record)) << record;
}

// Runs styles 0 to 7 over one open panel. The ASSERT that panel() still equals tools guards the
// pointer and the palette reference taken before the loop.
TEST_F(ToolPanelLookTest, EachStyleAppliesItsRow)
{
    makeForm();
    form->Docking().ShowBookmarkTool();
    frmTools* tools = panel();
    // Held by reference, so it gives the bar's palette as the current style left it; a copy would
    // keep the colours from before the loop.
    const QPalette& bars = tools->CMDOthers->palette();
    const QColor access(0x76, 0x99, 0xC7);
    const auto workspace = [this](int entry) { return form->WorkspaceColour(entry); };
    forEachRow(std::views::iota(0, 8), [&](int style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        form->UpdateVisualStyle(style);
        ASSERT_EQ(panel(), tools);
        // Built anew in each pass, because the palette and workspace colours depend on the style
        // just applied. The row number is the style. colourStyle is 1 shifted left by the style up
        // to 5, so style 3 gives 8, but styles 6 and 7 have 128 and 64. QColor() in the last row
        // expects entry 4 to be unset.
        const struct
        {
            int appearance;
            int colourStyle;
            QColor entry4;
            QColor back;
            int columnStyle;
        } expected[] = {
            {0, 1, bars.color(QPalette::Button), workspace(2), 1},
            {5, 2, bars.color(QPalette::Button), workspace(2), 1},
            {3, 4, bars.color(QPalette::Midlight), workspace(1), 3},
            {0, 8, bars.color(QPalette::Button), workspace(2), 2},
            {9, 16, workspace(2), workspace(2), 0},
            {10, 32, bars.color(QPalette::Window), workspace(1), 4},
            {11, 128, access, access, 4},
            {3, 64, QColor(), workspace(2), 2},
        };
        const auto& row = expected[style];
        const TabControlLook& pages = tools->TabControl1Look();
        EXPECT_EQ(pages.Appearance(), row.appearance);
        EXPECT_EQ(pages.ColourStyle(), row.colourStyle);
        EXPECT_EQ(pages.Colour(4), row.entry4);
        EXPECT_EQ(tools->BookmarkSearchPane->BackColour(), row.back);
        EXPECT_EQ(tools->MediaSearchPane->BackColour(), row.back);
        for (ReportList* list :
             {tools->ReportControl1, tools->ReportControl2, tools->ReportControl3, tools->ReportControl4})
            EXPECT_EQ(list->ColumnStyle(), row.columnStyle);
        const TabControlLook& media = tools->TabControl2Look();
        EXPECT_EQ(media.ColourStyle(), style == 6 ? 128 : 64);
        // Style 1 doesn't write this entry, so it still holds the colour from style 0; the end of
        // the test checks that.
        if (style != 1) {
            EXPECT_EQ(media.Colour(4), row.back);
        }
        // Style 6 brings fixed colours that must also reach the widgets: entry 32 and the media
        // tabs' Highlight are both #FFEB9C.
        if (style == 6) {
            EXPECT_EQ(pages.Colour(1), access);
            EXPECT_EQ(media.Colour(35), QColor("#FFFFFF"));
            EXPECT_EQ(media.Colour(34), QColor("#444444"));
            EXPECT_EQ(media.Colour(33), QColor("#FFFFFF"));
            EXPECT_EQ(media.Colour(32), QColor("#FFEB9C"));
            EXPECT_EQ(tools->TabControl2->palette().color(QPalette::Highlight), QColor("#FFEB9C"));
            EXPECT_EQ(tools->TabControl1->palette().color(QPalette::Button), access);
        }
    });

    // Office XP leaves the media tabs' entry 4 as the style before left it.
    form->UpdateVisualStyle(0);
    // Without the validity check, two unset colours would compare equal and the last line would
    // pass with nothing kept.
    const QColor before = tools->TabControl2Look().Colour(4);
    ASSERT_TRUE(before.isValid());
    form->UpdateVisualStyle(1);
    EXPECT_EQ(tools->TabControl2Look().Colour(4), before);
}

// The first part compares pictures, so two styles that store different numbers but draw alike
// still fail. The second part applies number 9, for which the colours and column styles must stay
// as they were.
TEST_F(ToolPanelLookTest, EveryStyleLooksDifferentAndAStyleOutsideTheTableRunsOnlyTheCommonSteps)
{
    makeForm();
    form->Docking().ShowBookmarkTool();
    frmTools* tools = panel();
    // The opened pane brings its background and its hit list into the pictures.
    tools->BookmarkSearchPane->SetShown(true);
    tools->BookmarkSearchPane->Expand();
    QList<QImage> looks;
    for (int style = 0; style < 8; ++style) {
        form->UpdateVisualStyle(style);
        looks << screenshot();
    }
    for (int a = 0; a < looks.size(); ++a) {
        for (int b = a + 1; b < looks.size(); ++b)
            EXPECT_NE(looks[a], looks[b]) << "styles " << a << " and " << b;
    }

    // A known starting point: column style 4 and colour style 32 have to survive number 9.
    form->UpdateVisualStyle(5);
    const QColor back = tools->BookmarkSearchPane->BackColour();
    const int columns = tools->ReportControl3->ColumnStyle();
    const int pageColours = tools->TabControl1Look().ColourStyle();
    preferExt->setFadedIcons(1);
    // Sets the number and calls the panel directly, so the checks see the panel's own steps
    // without the form's.
    VisualThemes::SetVisualStyleGlobal(9);
    tools->UpdateVisualStyle();
    EXPECT_TRUE(tools->CommandTBars().fadedIcons());
    EXPECT_EQ(tools->TabControl2Look().ColourStyle(), 64);
    EXPECT_EQ(tools->BookmarkSearchPane->BackColour(), back);
    EXPECT_EQ(tools->ReportControl3->ColumnStyle(), columns);
    EXPECT_EQ(tools->TabControl1Look().ColourStyle(), pageColours);
}

TEST_F(ToolPanelLookTest, ADesktopChangeAppliesTheStyleAgainWithTheTreeStyleOfItsScheme)
{
    makeForm();
    form->Docking().ShowBookmarkTool();
    form->UpdateVisualStyle(6);
    frmTools* tools = panel();
    QTreeView* tree = page(0)->Trees().value(0);
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(TreeBranchStyle::HasTreeLines(tree));
    // If this red reaches the search pane, the wait below can end only after style 6 has been
    // applied again.
    tools->SetPanelBackColor(Qt::red);
    // Written before the palette changes, because the tree lines are read right after the wait for
    // the new colour.
    setRegistryValue(cRegistry::HKEY_CURRENT_USER, "Control Panel\\Appearance", "current",
                     "Windows Standard");

    // The application palette is shared by the whole process, so it is kept here and put back at
    // the end. The wait uses EXPECT, not ASSERT, so that a timeout still gets to that last line.
    const QPalette desktop = QApplication::palette();
    QPalette changed = desktop;
    changed.setColor(QPalette::Window, QColor(10, 20, 30));
    QApplication::setPalette(changed);
    EXPECT_TRUE(waitFor([&] { return tools->BookmarkSearchPane->BackColour() == QColor(0x76, 0x99, 0xC7); }));
    EXPECT_TRUE(TreeBranchStyle::HasTreeLines(tree));
    QApplication::setPalette(desktop);
}

// No panel exists when the style is chosen, so it has to pick the style up while loading. The
// expected 4, 3 and workspace colour 1 are those of style 2 in the table of
// EachStyleAppliesItsRow.
TEST_F(ToolPanelLookTest, AStyleChosenWhileThePanelIsClosedShowsAtItsNextLoad)
{
    makeForm();
    ASSERT_FALSE(form->Docking().IsToolsFormLoaded());
    form->UpdateVisualStyle(2);
    form->Docking().ShowBookmarkTool();
    EXPECT_EQ(panel()->TabControl1Look().ColourStyle(), 4);
    EXPECT_EQ(panel()->ReportControl1->ColumnStyle(), 3);
    EXPECT_EQ(panel()->BookmarkSearchPane->BackColour(), form->WorkspaceColour(1));
}
