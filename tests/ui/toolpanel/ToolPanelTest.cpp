/*
 * Tests how the tool panel opens, switches and closes, and what it keeps. Where the order of page
 * calls matters, installTestPages() runs before makeForm() and gives each tab a maker whose pages
 * write to the shared PageLog. A tool command or tab change then makes, loads and shows a page,
 * and closing the pane unloads it. Through duringShow a test can act from inside a page's Show.
 * ToolPanelState is reached through the docking and outlives a closed panel. The last test stands
 * apart and covers the lock on external input.
 */
#include "../mainwindow/MainWindowFixture.h"
#include "RegistryValues.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "platform/ui/TreeBranchStyle.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPanelPages.h"
#include "ui/toolpanel/frmTools.h"

#include <QDialog>
#include <QDockWidget>
#include <QLayout>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

namespace {

// A tree that tells whether an item is being renamed.
class ProbeTree : public QTreeView
{
public:
    // state() is protected in QAbstractItemView, so a test can reach it only through a subclass.
    bool editing() const { return state() == EditingState; }
};

// What the test pages saw, in order: "Load 2", "Show 2", "Shown 2", "Unload 2"; and how deep
// Show calls ran inside one another.
struct PageLog
{
    QStringList calls;
    // depth counts the Show calls running now and deepest keeps the highest count. One Show after
    // another leaves deepest at 1; a Show started inside another makes it 2.
    int depth = 0;
    int deepest = 0;
    // Runs inside a page's Show, with its tab.
    std::function<void(int tab)> duringShow;
};

// A page standing in for a subsystem's: one tree with one renamable item.
class TestPage : public ToolPage
{
public:
    TestPage(int tab, const ToolPageSite& site, PageLog& log) : m_tab(tab), m_site(site), m_log(log) {}

    // Needs a container that already has a layout. addWidget() makes the container the tree's
    // parent, which then deletes it, so this class holds a plain pointer. The current item is set
    // because a rename starts on it.
    void Load() override
    {
        note("Load");
        m_model.appendRow(new QStandardItem(QStringLiteral("Entry of %1").arg(m_tab)));
        m_tree = new ProbeTree;
        m_tree->setModel(&m_model);
        m_tree->setCurrentIndex(m_model.index(0, 0));
        m_site.container->layout()->addWidget(m_tree);
    }
    void Show() override
    {
        // Counted before duringShow runs, so that a Show started from there is seen as nested.
        m_log.deepest = std::max(m_log.deepest, ++m_log.depth);
        note("Show");
        if (m_log.duringShow)
            m_log.duringShow(m_tab);
        // Written only when duringShow returns; a Show that threw leaves "Show" without "Shown" in
        // the log.
        note("Shown");
        --m_log.depth;
    }
    void Unload() override { note("Unload"); }
    // Before Load() this is a list with one null pointer, not an empty list.
    QList<QTreeView*> Trees() const override { return {m_tree}; }

    ProbeTree* tree() const { return m_tree; }

private:
    void note(const char* what)
    {
        m_log.calls << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(m_tab);
    }

    int m_tab;
    ToolPageSite m_site;
    PageLog& m_log;
    QStandardItemModel m_model;
    ProbeTree* m_tree = nullptr;
};

// Keeps the tab number so that the page it makes can put it into its log entries. The log is held
// by reference here and in the page, so it must outlive both.
class TestPages : public ToolPageMaker
{
public:
    explicit TestPages(int tab, PageLog& log) : m_tab(tab), m_log(log) {}
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override
    {
        return std::make_unique<TestPage>(m_tab, site, m_log);
    }

private:
    int m_tab;
    PageLog& m_log;
};

} // namespace

class ToolPanelTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        prefer->setSearchEngineFile("engines.xml");
    }

    // Every tab gets a test page.
    void installTestPages()
    {
        for (int tab = 0; tab < ToolPanelPages::kTabCount; ++tab) {
            // The vector may move its pointers as it grows, but the makers stay where they are on
            // the heap, so the reference passed to Install remains valid.
            m_makers.push_back(std::make_unique<TestPages>(tab, log));
            wiring.services().toolPages().Install(tab, *m_makers.back());
        }
    }

    // Looked up on each call, because closing the pane destroys the panel and the next tool
    // command makes a new one.
    frmTools* panel() const { return form->Docking().Tools(); }
    ToolPanelState& state() const { return form->Docking().State(); }
    // The cast is unchecked, so this may be used only after installTestPages(). Tests of the
    // program's own pages call panel()->Page() instead.
    TestPage* page(int tab) const { return static_cast<TestPage*>(panel()->Page(tab)); }
    QString paneTitle() const { return form->Docking().ToolPane()->windowTitle(); }

    static void setAppearanceScheme(const QString& scheme)
    {
        setRegistryValue(cRegistry::HKEY_CURRENT_USER, "Control Panel\\Appearance", "current", scheme);
    }

    // Closes the pane as the user does and waits until the panel has gone.
    void closePane()
    {
        // A QPointer turns null when its object is deleted, so it can be watched even if the
        // deletion comes some time after close(). Waiting for both the panel and the pane keeps a
        // following Show...Tool() from meeting the old ones.
        QPointer<frmTools> gone = panel();
        form->Docking().ToolPane()->close();
        ASSERT_TRUE(waitFor([&] { return gone.isNull() && !form->Docking().ToolPane(); }));
    }

    PageLog log;

private:
    std::vector<std::unique_ptr<TestPages>> m_makers;
};

// Command, tool number and tab are three separate numberings, and none can be worked out from
// another: 1802 is tool 4 on tab 1, while 1805 is tool 3 on tab 3. The table ties them together
// and adds the pane title.
TEST_F(ToolPanelTest, EachToolCommandOpensItsPageUnderItsTitle)
{
    makeForm();
    const struct
    {
        int command;
        int tool;
        int tab;
        const char* title;
    } cases[] = {{1801, 1, 0, "Bookmark Archive"}, {1802, 4, 1, "Layout Archive"},
                 {1803, 2, 2, "History"},          {1805, 3, 3, "Vantrel Search"},
                 {1804, 5, 4, "Library"},          {1810, 6, 5, "Media Library"}};
    forEachRow(cases, [&](const auto& c) {
        form->MDICommandBars_Execute(c.command);
        ASSERT_NE(panel(), nullptr) << c.command;
        EXPECT_EQ(paneTitle(), c.title) << c.command;
        EXPECT_EQ(panel()->nCurrentTool, c.tool) << c.command;
        EXPECT_EQ(panel()->SelectedPage(), c.tab) << c.command;
        EXPECT_TRUE(panel()->TabControl1->widget(c.tab)->isVisible()) << c.command;
        // The web search page shows its own bar instead of the pages' one.
        EXPECT_EQ(panel()->CMDSearch->isVisible(), c.tab == 3) << c.command;
        EXPECT_EQ(panel()->CMDOthers->isVisible(), c.tab != 3) << c.command;
    });
    // The tab row names the pages without access keys, each with its picture.
    QTabWidget* tabs = panel()->TabControl1;
    const QStringList captions = {"Bookmark Archive", "Layout Archive", "History",
                                  "Vantrel Search",   "Library",        "Media Library"};
    for (int tab = 0; tab < tabs->count(); ++tab) {
        EXPECT_EQ(tabs->tabText(tab), captions[tab]);
        EXPECT_FALSE(tabs->tabIcon(tab).isNull()) << tab;
        EXPECT_TRUE(tabs->isTabVisible(tab)) << tab;
    }
    EXPECT_EQ(panel()->TabControl2->tabText(2), "Video");
    // The media library handles pictures: the media page shows its pictures tab.
    EXPECT_TRUE(panel()->TabControl2->isTabVisible(3));
}

// The flag is set before the panel loads, and the pane is closed after each pass, so both values
// are tested on a new panel. Tab 4 is the comparison that must stay visible either way.
TEST_F(ToolPanelTest, TheMediaTabShowsOnlyWhileTheMainWindowOffersTheMediaLibrary)
{
    makeForm();
    for (bool offered : {false, true}) {
        form->MainBars->bShowMediaLib = offered;
        form->Docking().ShowBookmarkTool();
        EXPECT_EQ(panel()->TabControl1->isTabVisible(5), offered);
        EXPECT_TRUE(panel()->TabControl1->isTabVisible(4));
        closePane();
    }
}

// Runs without installTestPages(), so the pages are the program's own. Opening the panel may make
// page 0 alone.
TEST_F(ToolPanelTest, TheProgramsPagesAreMadeWhenTheirTabIsFirstShown)
{
    makeForm();
    form->Docking().ShowBookmarkTool();
    EXPECT_TRUE(panel()->HasPage(0));
    for (int tab = 1; tab < 6; ++tab)
        EXPECT_FALSE(panel()->HasPage(tab)) << tab;

    // A click on a tab makes its page, whose tree is there to take the keyboard at once.
    forEachRow({1, 4}, [&](int tab) {
        // setCurrentIndex() emits the same currentChanged signal as a click on another tab. The
        // checks follow without waiting, so the page and its visible tree must be there when the
        // call returns.
        panel()->TabControl1->setCurrentIndex(tab);
        ASSERT_TRUE(panel()->HasPage(tab)) << tab;
        QTreeView* tree = panel()->Page(tab)->Trees().value(0);
        ASSERT_NE(tree, nullptr) << tab;
        EXPECT_TRUE(tree->isVisible()) << tab;
    });
    for (int tab : {2, 3, 5})
        EXPECT_FALSE(panel()->HasPage(tab)) << tab;
}

// Opens and closes the panel twice and compares what survives. The archive must be the very same
// object and BkTitel must keep its text, while the current tool goes back to 0 on each close.
TEST_F(ToolPanelTest, ThePanelKeepsItsArchiveAcrossClosesAndCallsEachPageInOrder)
{
    installTestPages();
    makeForm();
    EXPECT_FALSE(state().oArchiv());
    form->Docking().ShowHistoryTool();
    CBookmarkArchiv* archive = state().oArchiv();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->sBookmFileName(), AppInit::State().sBookmarkFile);
    // An arbitrary mark; finding it after the reopening shows that the state wasn't built anew.
    state().BkTitel = "kept";
    closePane();
    EXPECT_EQ(state().nCurrentTool, 0);
    EXPECT_FALSE(form->bIsOpenBook);
    EXPECT_FALSE(form->Docking().IsToolsFormLoaded());

    form->Docking().ShowBookmarkTool();
    EXPECT_EQ(state().oArchiv(), archive);
    EXPECT_EQ(state().BkTitel, "kept");
    EXPECT_TRUE(form->bIsOpenBook);
    closePane();
    EXPECT_EQ(state().nCurrentTool, 0);

    // Per load: only the asked page is made; it loads and shows, and unloads with the panel.
    QStringList expected;
    // Gives eight entries, from "Load 2" to "Unload 2" and then the same four for page 0. Because
    // the whole list is compared, a call to another page would fail the test as well.
    for (int shown : {2, 0}) {
        for (const char* call : {"Load", "Show", "Shown", "Unload"})
            expected << QStringLiteral("%1 %2").arg(QLatin1String(call)).arg(shown);
    }
    EXPECT_EQ(log.calls, expected);
}

// 6 and -1 lie just outside the valid tabs 0 to 5. Title, tool and selected page must stay at the
// history page, and no page may be called.
TEST_F(ToolPanelTest, APageNumberOutsideTheTabsChangesOnlyTheBars)
{
    installTestPages();
    makeForm();
    form->Docking().ShowHistoryTool();
    // The reverse of what the history page shows, so the checks below can tell that ShowToolT()
    // set the bars.
    panel()->CMDSearch->show();
    panel()->CMDOthers->hide();
    log.calls.clear();
    for (int outside : {6, -1}) {
        panel()->ShowToolT(outside);
        EXPECT_EQ(paneTitle(), "History") << outside;
        EXPECT_EQ(panel()->Caption(), "History") << outside;
        EXPECT_EQ(panel()->nCurrentTool, 2) << outside;
        EXPECT_EQ(panel()->SelectedPage(), 2) << outside;
        EXPECT_FALSE(panel()->CMDSearch->isVisible()) << outside;
        EXPECT_TRUE(panel()->CMDOthers->isVisible()) << outside;
    }
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(ToolPanelTest, ATabClickSetsThePagesButtonsBeforeThePageShows)
{
    installTestPages();
    makeForm();
    form->Docking().ShowBookmarkTool();
    // The bar's controls of the bookmark and media pages.
    QMap<int, QAction*> controls;
    // QMap walks its keys in rising order, which makes the text built below predictable.
    for (int id : {319, 320, 321, 322, 336, 337, 340, 341, 342, 343})
        controls[id] = panel()->CommandTBars().FindControl(id);
    QStringList seenAtShow;
    // Reads the buttons at the moment the page's Show runs. Looking after the click would not tell
    // whether they were set before or after it.
    log.duringShow = [&](int tab) {
        QStringList shown;
        for (QAction* control : controls) {
            if (control->isVisible())
                shown << QString::number(CommandBars::idOf(control));
        }
        seenAtShow << QStringLiteral("%1: %2").arg(tab).arg(shown.join(' '));
    };
    form->SetStatusbarText("before", 0);
    QTabBar* row = panel()->TabControl1->tabBar();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->tabRect(5).center());
    // One entry means one Show. The ids 319 to 322 are missing from it, so those controls were
    // already hidden by then.
    EXPECT_EQ(seenAtShow, QStringList{"5: 336 337 340 341 342 343"});
    EXPECT_EQ(paneTitle(), "Media Library");
    EXPECT_EQ(panel()->nCurrentTool, 6);
    // No player program: its own library cannot be opened.
    EXPECT_FALSE(controls[341]->isEnabled());
    EXPECT_EQ(log.calls.count("Show 5"), 1);
}

// The first tick comes while the layout page is up: it must leave the request pending and the tree
// alone. The second finds the bookmark page, starts the rename and clears the flag.
TEST_F(ToolPanelTest, APendingRenameStartsAtTheFirstTickThatFindsTheBookmarkPage)
{
    installTestPages();
    makeForm();
    form->Docking().ShowBookmarkTool();
    ProbeTree* bookmarks = page(0)->tree();
    form->Docking().ShowLayoutTool();
    state().bLabelEditPending = true;
    panel()->ArmCommandTimer();
    // An inactive timer is the sign that the tick has run; only then does a flag that is still set
    // mean anything. It also means the timer must be armed again for the second try.
    ASSERT_TRUE(waitFor([&] { return !panel()->runTimer.isActive(); }));
    EXPECT_TRUE(state().bLabelEditPending);
    EXPECT_FALSE(bookmarks->editing());

    form->Docking().ShowBookmarkTool();
    panel()->ArmCommandTimer();
    ASSERT_TRUE(waitFor([&] { return bookmarks->editing(); }));
    EXPECT_FALSE(state().bLabelEditPending);
    EXPECT_EQ(bookmarks->currentIndex().row(), 0);
}

// The switch asked for inside the box has to wait until the history page's Show has returned. Of
// the two tabs picked, only the last counts: page 1 is neither loaded nor shown.
TEST_F(ToolPanelTest, ATabClickDuringAPagesModalBoxShowsThatPageAfterTheBox)
{
    installTestPages();
    makeForm();
    form->Docking().ShowBookmarkTool();
    // Drops the entries of the bookmark page, so the list below starts with "Load 2".
    log.calls.clear();
    bool boxShown = false;
    // Page 4 is shown later through this same function; without the early return it would open a
    // box too.
    log.duringShow = [&](int tab) {
        if (tab != 2)
            return;
        // The history page asks something in a modal box; meanwhile the user picks two tabs.
        QDialog box(panel());
        // Arranged before exec(), which blocks in its own event loop until the box is accepted.
        answerWhenShown<QDialog>(panel(), [&](QDialog& open) {
            boxShown = true;
            panel()->TabControl1->setCurrentIndex(1);
            panel()->TabControl1->setCurrentIndex(4);
            open.accept();
        });
        box.exec();
    };
    form->Docking().ShowHistoryTool();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(log.calls, (QStringList{"Load 2", "Show 2", "Shown 2", "Load 4", "Show 4", "Shown 4"}));
    EXPECT_EQ(log.deepest, 1);
    EXPECT_EQ(paneTitle(), "Library");
    EXPECT_EQ(panel()->nCurrentTool, 5);
    EXPECT_EQ(panel()->SelectedPage(), 4);
}

// The exception thrown in page 1's Show must end up in the error log and not reach the caller. The
// title has changed all the same, and the next switch shows page 2 once.
TEST_F(ToolPanelTest, AFailingPageIsLoggedAndThePanelStillSwitches)
{
    installTestPages();
    makeForm();
    log.duringShow = [](int tab) {
        if (tab == 1)
            throw std::runtime_error("layout archive unreadable");
    };
    form->Docking().ShowLayoutTool();
    EXPECT_EQ(paneTitle(), "Layout Archive");
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("frmTools_ShowToolT()"));
    form->Docking().ShowHistoryTool();
    EXPECT_EQ(paneTitle(), "History");
    EXPECT_EQ(log.calls.count("Show 2"), 1);
}

// The scheme name is compared with case: both "Windows Standard" and "Windows-Standard" give
// lines, "windows standard" and an empty name don't. Plus and minus signs are there in all four
// cases.
TEST_F(ToolPanelTest, TheTreesShowLinesOnlyUnderTheStandardScheme)
{
    installTestPages();
    makeForm();
    const struct
    {
        const char* scheme;
        bool lines;
    } cases[] = {
        {"", false}, {"Windows Standard", true}, {"Windows-Standard", true}, {"windows standard", false}};
    for (const auto& c : cases) {
        // Written before the panel loads; closing the pane after each case makes the next one
        // start with new trees.
        setAppearanceScheme(c.scheme);
        form->Docking().ShowBookmarkTool();
        // Only the bookmark tool was opened, so the loop relies on Page() returning a page for the
        // other five tabs too.
        for (int tab = 0; tab < 6; ++tab) {
            QTreeView* tree = page(tab)->tree();
            EXPECT_TRUE(TreeBranchStyle::HasPlusMinus(tree)) << c.scheme << ' ' << tab;
            EXPECT_EQ(TreeBranchStyle::HasTreeLines(tree), c.lines) << c.scheme << ' ' << tab;
        }
        closePane();
    }
}

TEST(ExternalInputLock, RefusesInputAndPutsBackWhatItFound)
{
    // The lock puts back what it found, so the last check holds only if input was accepted at the
    // start.
    AppInit::LockExternalInput(false);
    {
        // The locks need names: an unnamed one would be destroyed at the end of its own statement.
        const AppInit::ExternalInputLock outer;
        EXPECT_FALSE(AppInit::State().bAcceptInput);
        {
            // Finds input already refused and must put back that refusal. A lock that simply
            // switched input on again at its end would fail the check after this block, while the
            // outer one is still held.
            const AppInit::ExternalInputLock inner;
            EXPECT_FALSE(AppInit::State().bAcceptInput);
        }
        // The outer box is still open.
        EXPECT_FALSE(AppInit::State().bAcceptInput);
    }
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}
