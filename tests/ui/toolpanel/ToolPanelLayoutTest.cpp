#include "ui/plug/ToolPanelLayout.h"
#include "../mainwindow/MainWindowFixture.h"
#include "SitePage.h"
#include "TableRows.h"
#include "platform/ui/ReportList.h"
#include "platform/ui/Twips.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPanelPages.h"
#include "ui/toolpanel/frmTools.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ToolPanelLayout;

namespace {

// A mouse move over a widget with the buttons held.
void moveOver(QWidget* widget, int y, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, y), widget->mapToGlobal(QPointF(5, y)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A page with a search pane over a tree, as a page places it.
struct PaneOnPage
{
    QWidget page;
    SearchSplitPane* pane;
    QTreeView* tree = new QTreeView;

    explicit PaneOnPage(int height = 600)
    {
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new SearchSplitPane(
            {"picSearchPanel", "Text2", "Command1", "ReportControl3", "picSizer", {"Check4", "Check1"}},
            &page);
        pane->PlaceTree(tree);
        page.resize(400, height);
        page.show();
    }

    int px(double twips) const { return TwipsToPixels(static_cast<int>(twips), pane); }
    double tw(int pixels) const { return PixelsToTwips(pixels, pane); }
};

} // namespace

TEST(ToolPanelLayoutRules, TheButtonsFollowOnlyAPanelTallerThanItsBar)
{
    const struct
    {
        double client;
        bool media;
        bool sets;
    } cases[] = {{0, true, false}, {29, true, false}, {30, true, false},
                 {31, true, true}, {31, false, true}, {400, false, true}};
    forEachRow(cases, [&](const auto& c) {
        const auto buttons = ButtonsAfterResize(c.client, 30, c.media);
        ASSERT_EQ(buttons.has_value(), c.sets) << c.client;
        if (buttons) {
            EXPECT_EQ(buttons->mediaSearch, c.media) << c.client;
        }
    });
}

TEST(ToolPanelLayoutRules, ASplitterStepIsDroppedWholeWhenEitherSideWouldGetTooLittle)
{
    const struct
    {
        double panel;
        double y;
        double page;
        std::optional<double> result;
    } cases[] = {
        {2355, -15, 9000, std::nullopt},                            // above the panel's least height
        {2355, -1, 9000, std::nullopt},   {2355, 0, 9000, 2355},    // standing still is allowed
        {2355, 300, 9000, 2655},          {3000, -645, 9000, 2355}, // up to exactly the least height
        {4000, 2595, 9000, 6595},                                   // leaves exactly 2355 under a 50 splitter
        {4000, 2596, 9000, std::nullopt},                           // one twip more is too much
        {2355, 0, 4000, std::nullopt},                              // a page too low for both never moves
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitterStep(c.panel, c.y, c.page, 50), c.result) << c.panel << " " << c.y << " " << c.page;
}

TEST(ToolPanelLayoutRules, TheHitListTakesTheWidthItsLeftLeaves)
{
    EXPECT_DOUBLE_EQ(HitListWidth(1000), 898);
    EXPECT_DOUBLE_EQ(HitListWidth(102), 0);
    EXPECT_DOUBLE_EQ(HitListWidth(50), 0);
    EXPECT_DOUBLE_EQ(HitListHeight(2355), 1515);
    EXPECT_DOUBLE_EQ(HitListHeight(780), 0);
}

TEST(SearchSplitPane, ItsThreeStatesShareThePageWithTheTree)
{
    PaneOnPage on;
    SearchSplitPane& pane = *on.pane;
    ASSERT_TRUE(waitFor([&] { return pane.isVisible(); }));
    EXPECT_EQ(pane.geometry(), on.page.rect());

    // Hidden: the tree covers the page.
    EXPECT_FALSE(pane.Panel()->isVisible());
    EXPECT_EQ(on.tree->geometry(), pane.rect());

    // Collapsed: the query row alone, no splitter, the tree right under it.
    pane.SetShown(true);
    EXPECT_TRUE(pane.Panel()->isVisible());
    EXPECT_TRUE(pane.Panel()->isEnabled());
    EXPECT_FALSE(pane.Sizer()->isVisible());
    EXPECT_EQ(pane.Panel()->height(), on.px(nSearchPanelHeight));
    EXPECT_EQ(pane.Panel()->width(), pane.width());
    EXPECT_EQ(on.tree->y(), pane.Panel()->height());
    EXPECT_EQ(on.tree->geometry().bottom(), pane.rect().bottom());
    EXPECT_TRUE(pane.SearchText()->isVisible());
    EXPECT_TRUE(pane.SearchButton()->isVisible());

    // Expanded: the least height with its hit list, the splitter between panel and tree.
    pane.Expand();
    EXPECT_TRUE(pane.Sizer()->isVisible());
    EXPECT_EQ(pane.PanelHeight(), nSearchPanelMinHeight);
    EXPECT_EQ(pane.Sizer()->y(), pane.Panel()->height());
    EXPECT_EQ(on.tree->y(), pane.Sizer()->geometry().bottom() + 1);
    EXPECT_EQ(on.tree->geometry().bottom(), pane.rect().bottom());
    const QRect hits = pane.Hits()->geometry();
    EXPECT_EQ(hits.topLeft(), QPoint(on.px(nHitListLeft), on.px(nHitListTop)));
    EXPECT_EQ(hits.width(), on.px(HitListWidth(on.tw(pane.Panel()->width()))));
    EXPECT_GT(hits.height(), 0);

    // Hidden and shown again, it comes back expanded at its height.
    pane.SetShown(false);
    EXPECT_FALSE(pane.Sizer()->isVisible());
    EXPECT_FALSE(pane.Panel()->isEnabled());
    EXPECT_EQ(on.tree->geometry(), pane.rect());
    pane.SetShown(true);
    EXPECT_TRUE(pane.Sizer()->isVisible());
    EXPECT_EQ(pane.PanelHeight(), nSearchPanelMinHeight);

    // A page too low for the panel leaves the tree no height, still right under the splitter
    // and as wide as the pane.
    on.page.resize(400, on.px(1000));
    EXPECT_EQ(on.tree->height(), 0);
    EXPECT_EQ(on.tree->y(), pane.Sizer()->geometry().bottom() + 1);
    EXPECT_EQ(on.tree->width(), pane.width());
}

TEST(SearchSplitPane, OnlyALeftButtonDragMovesTheSplitterWithinItsLimits)
{
    PaneOnPage on(500);
    SearchSplitPane& pane = *on.pane;
    pane.SetShown(true);
    pane.Expand();
    ASSERT_TRUE(waitFor([&] { return pane.Sizer()->isVisible(); }));
    QWidget* sizer = pane.Sizer();
    EXPECT_EQ(sizer->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(pane.Panel()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(pane.Hits()->viewport()->cursor().shape(), Qt::ArrowCursor);

    // At the least height, dragging up is ignored.
    for (int y : {-1, -5, -40}) {
        moveOver(sizer, y, Qt::LeftButton);
        EXPECT_EQ(pane.PanelHeight(), nSearchPanelMinHeight) << y;
    }
    // Other buttons only point.
    for (Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::RightButton), Qt::LeftButton | Qt::RightButton,
                                     Qt::MouseButtons(Qt::NoButton)}) {
        moveOver(sizer, 20, buttons);
        EXPECT_EQ(pane.PanelHeight(), nSearchPanelMinHeight);
    }
    // Dragging down follows the pointer until the tree would keep less than its least height.
    moveOver(sizer, 20, Qt::LeftButton);
    EXPECT_EQ(pane.PanelHeight(), nSearchPanelMinHeight + on.tw(20));
    EXPECT_EQ(sizer->y(), pane.Panel()->height());
    EXPECT_EQ(on.tree->y(), sizer->geometry().bottom() + 1);
    double last = pane.PanelHeight();
    for (int step = 0; step < 100; ++step) {
        moveOver(sizer, 10, Qt::LeftButton);
        if (pane.PanelHeight() == last)
            break;
        last = pane.PanelHeight();
    }
    const double below = on.tw(pane.height()) - on.tw(sizer->height()) - pane.PanelHeight();
    EXPECT_GE(below, nSearchPanelMinHeight);
    EXPECT_LT(below - on.tw(10), nSearchPanelMinHeight);
    // The hit list grows with its panel.
    EXPECT_EQ(pane.Hits()->geometry().bottom(), pane.Panel()->height() - on.px(nHitListLeft) - 1);

    // Collapsing forgets the dragged height; the next hits start from the least height again.
    pane.Collapse();
    EXPECT_EQ(pane.PanelHeight(), nSearchPanelHeight);
    EXPECT_FALSE(sizer->isVisible());
    pane.Expand();
    EXPECT_EQ(pane.PanelHeight(), nSearchPanelMinHeight);
}

class ToolPanelLayoutTest : public MainWindowFixture
{
protected:
    void installTreePage() { wiring.services().toolPages().Install(0, m_treePages); }
    frmTools* panel() const { return form->Docking().Tools(); }
    bool enabled(int id) const { return panel()->CommandTBars().FindControl(id)->isEnabled(); }
    void setEnabled(int id, bool on) const { panel()->CommandTBars().FindControl(id)->setEnabled(on); }

private:
    SitePages m_treePages;
};

TEST_F(ToolPanelLayoutTest, AtAnyHeightTheBarShowsWholeAndTheButtonsFollowTheRule)
{
    installTreePage();
    makeForm();
    form->Docking().ShowBookmarkTool();
    frmTools* tools = panel();
    const int bar = tools->GetCommandBarHeight();
    ASSERT_GT(bar, 0);
    const QList<int> buttons = {ToolCommand::EditPopup, ToolCommand::BookmarkSearch,
                                ToolCommand::LoadMediaLibrary, ToolCommand::AddToMediaLibrary};
    // A hidden control never reads as enabled: show all five, though no page shows them at once.
    for (int id : buttons + QList<int>{ToolCommand::MediaSearch})
        tools->CommandTBars().FindControl(id)->setVisible(true);
    for (bool media : {false, true}) {
        tools->bHasMediaItems = media;
        for (int height :
             {0, 1, bar / 2, bar - 1, bar, bar + 1, 2 * bar - 1, 2 * bar, 2 * bar + 1, 5 * bar, 600}) {
            for (int id : buttons)
                setEnabled(id, false);
            setEnabled(ToolCommand::MediaSearch, !media);
            tools->resize(tools->width(), height);
            SCOPED_TRACE(testing::Message() << "height " << height << " media " << media);
            // The bar shows whole at the top; the pages take what it leaves below it, the
            // panel's whole width, down to nothing.
            EXPECT_GE(tools->height(), bar);
            const QRect barPlace = tools->CMDOthers->geometry();
            EXPECT_EQ(barPlace.top(), 0);
            EXPECT_EQ(barPlace.width(), tools->width());
            EXPECT_LE(barPlace.bottom(), tools->height() - 1);
            const QRect pages = tools->TabControl1->geometry();
            EXPECT_EQ(pages.top(), barPlace.bottom() + 1);
            EXPECT_EQ(pages.height(), tools->height() - barPlace.height());
            EXPECT_EQ(pages.width(), tools->width());
            const bool taller = tools->height() > bar;
            for (int id : buttons)
                EXPECT_EQ(enabled(id), taller) << id;
            EXPECT_EQ(enabled(ToolCommand::MediaSearch), taller ? media : !media);
        }
    }
    // With the search off the bookmark tree covers its page.
    tools->resize(tools->width(), 500);
    QWidget* tree = tools->findChild<QTreeView*>("TreeView1");
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tools->BookmarkSearchPane->IsShown());
    EXPECT_EQ(tree->size(), tools->TabControlPage[0]->size());
    EXPECT_EQ(tree->mapTo(tools->TabControlPage[0], QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(ToolPanelLayoutTest, SearchHeightsSurvivePageSwitchesAndGoWithThePanel)
{
    installTreePage();
    makeForm();
    form->Docking().ShowBookmarkTool();
    SearchSplitPane* pane = panel()->BookmarkSearchPane;
    pane->SetShown(true);
    pane->Expand();
    ASSERT_TRUE(waitFor([&] { return pane->Sizer()->isVisible(); }));
    moveOver(pane->Sizer(), 12, Qt::LeftButton);
    const double dragged = pane->PanelHeight();
    ASSERT_GT(dragged, nSearchPanelMinHeight);

    form->Docking().ShowHistoryTool();
    form->Docking().ShowBookmarkTool();
    EXPECT_EQ(panel()->BookmarkSearchPane, pane);
    EXPECT_EQ(pane->PanelHeight(), dragged);
    EXPECT_TRUE(pane->Sizer()->isVisible());

    QPointer<frmTools> gone = panel();
    form->Docking().ToolPane()->close();
    ASSERT_TRUE(waitFor([&] { return gone.isNull(); }));
    form->Docking().ShowBookmarkTool();
    EXPECT_FALSE(panel()->BookmarkSearchPane->IsShown());
    EXPECT_EQ(panel()->BookmarkSearchPane->PanelHeight(), nSearchPanelHeight);
}

TEST_F(ToolPanelLayoutTest, TheSearchPanelsCarryTheirCaptions)
{
    makeForm();
    form->Docking().ShowBookmarkTool();
    const struct
    {
        const char* name;
        const char* caption;
    } options[] = {{"Check1", "Folder Name"}, {"Check2", "URL "},    {"Check3", "Description"},
                   {"Check4", "Title"},       {"Check5", "Picture"}, {"Check6", "Playlist"},
                   {"Check7", "Video"},       {"Check8", "Audio"},   {"Check9", "Attribute"}};
    forEachRow(options, [&](const auto& option) {
        auto* box = panel()->findChild<QCheckBox*>(option.name);
        ASSERT_NE(box, nullptr) << option.name;
        EXPECT_EQ(box->text(), option.caption) << option.name;
    });
    for (SearchSplitPane* pane : {panel()->BookmarkSearchPane, panel()->MediaSearchPane})
        EXPECT_EQ(pane->SearchButton()->text(), "Search...");
    EXPECT_EQ(panel()->BookmarkSearchPane->Options().size(), 4);
    EXPECT_EQ(panel()->MediaSearchPane->Options().size(), 5);
    EXPECT_EQ(panel()->MediaSearchPane->parentWidget(), panel()->TabWMP[0]);
}

// The media search without pictures: "Playlist" and "Attribute" move up into the place that
// "Picture" leaves, and come back beside it when it shows again.
TEST_F(ToolPanelLayoutTest, AHiddenOptionLeavesItsPlaceToTheOptionsAfterIt)
{
    makeForm(QSize(1400, 800));
    form->Docking().ShowMediaLibraryTool();
    QDockWidget* dock = form->Docking().ToolPane();
    form->resizeDocks({dock}, {900}, Qt::Horizontal);
    SearchSplitPane* search = panel()->MediaSearchPane;
    search->SetShown(true);
    settle();
    QCheckBox* picture = panel()->findChild<QCheckBox*>("Check5");
    QCheckBox* playlist = panel()->findChild<QCheckBox*>("Check6");
    const QPoint picturePlace = picture->pos();
    const QPoint playlistPlace = playlist->pos();
    ASSERT_LT(picturePlace.x(), playlistPlace.x());

    search->SetShown(true);
    search->SetOptionShown(picture, false);
    settle();
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(picture->isEnabled());
    EXPECT_EQ(playlist->pos(), picturePlace);

    search->SetOptionShown(picture, true);
    settle();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->isEnabled());
    EXPECT_EQ(picture->pos(), picturePlace);
    EXPECT_EQ(playlist->pos(), playlistPlace);
}

static void expectWholeCaptions(const QTabWidget* tabs)
{
    const QTabBar* bar = tabs->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab) {
        if (!bar->isTabVisible(tab))
            continue;
        EXPECT_GE(bar->tabRect(tab).width(),
                  bar->fontMetrics().horizontalAdvance(bar->tabText(tab)) + bar->iconSize().width())
            << bar->tabText(tab).toStdString();
    }
}

// At the pane's first width and wider, every tab and bookmark search option shows its whole
// caption: tabs that do not fit scroll, options that do not fit go on further rows.
TEST_F(ToolPanelLayoutTest, EveryTabAndOptionCaptionIsWholeAtAnyWidth)
{
    makeForm(QSize(1400, 800));
    form->Docking().ShowBookmarkTool();
    QDockWidget* dock = form->Docking().ToolPane();
    for (const int width : {ToolPaneDocking::kPaneWidth, 550, 900}) {
        form->resizeDocks({dock}, {width}, Qt::Horizontal);
        SearchSplitPane* search = panel()->BookmarkSearchPane;
        search->SetShown(true);
        settle();
        SCOPED_TRACE(testing::Message() << "width " << width);
        expectWholeCaptions(panel()->TabControl1);
        // The media page's own tabs, while that page shows.
        panel()->TabControl1->setCurrentIndex(5);
        settle();
        expectWholeCaptions(panel()->TabControl2);
        panel()->TabControl1->setCurrentIndex(0);
        settle();
        const QRect hits = search->Hits()->geometry();
        for (const QCheckBox* option : search->Options()) {
            const QRect place(option->mapTo(search->Panel(), QPoint(0, 0)), option->size());
            EXPECT_GE(option->width(), option->sizeHint().width()) << option->text().toStdString();
            EXPECT_LE(place.right(), search->Panel()->width()) << option->text().toStdString();
            EXPECT_LE(place.bottom(), hits.top()) << option->text().toStdString();
        }
    }
}
