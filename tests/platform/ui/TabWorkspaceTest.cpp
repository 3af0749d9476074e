#include "platform/ui/TabWorkspace.h"
#include "Recorded.h"
#include "TableRows.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace {

QWidget* page(const QString& title)
{
    auto* widget = new QLabel(title);
    widget->setWindowTitle(title);
    return widget;
}

// Windows "one", "two" and "three", each made maximised in turn, in the workspace shown.
QList<QMdiSubWindow*> threeMaximisedWindows(TabWorkspace& workspace)
{
    workspace.resize(800, 600);
    workspace.show();
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"one", "two", "three"}) {
        windows << workspace.addWindow(page(title));
        windows.last()->showMaximized();
    }
    return windows;
}

} // namespace

TEST(TabWorkspace, TabsFollowTheirWindows)
{
    TabWorkspace workspace;
    workspace.resize(800, 600);
    workspace.show();
    QMdiSubWindow* first = workspace.addWindow(page("one"));
    QMdiSubWindow* second = workspace.addWindow(page("two"));
    first->show();
    second->show();
    ASSERT_EQ(workspace.count(), 2);
    EXPECT_EQ(workspace.tabBar()->tabText(1), "two");

    // Title changes reach the tab; selecting a tab activates its window and back again.
    second->widget()->setWindowTitle(QString::fromUtf8("Ünïcode ☃"));
    EXPECT_EQ(workspace.tabBar()->tabText(1), QString::fromUtf8("Ünïcode ☃"));
    // An ampersand shows as itself, not as the mark of an access key.
    second->widget()->setWindowTitle("News & Weather");
    EXPECT_EQ(workspace.tabBar()->tabText(1), "News && Weather");
    workspace.tabBar()->setCurrentIndex(0);
    EXPECT_EQ(workspace.mdiArea()->activeSubWindow(), first);
    workspace.mdiArea()->setActiveSubWindow(second);
    EXPECT_EQ(workspace.tabBar()->currentIndex(), 1);

    // The tab's close button closes the window, and the tab goes with it.
    QPointer<QMdiSubWindow> closing = first;
    Q_EMIT workspace.tabBar()->tabCloseRequested(0);
    settle();
    EXPECT_TRUE(closing.isNull());
    ASSERT_EQ(workspace.count(), 1);
    EXPECT_EQ(workspace.windowAt(0), second);
}

TEST(TabWorkspace, NewTabsGoToTheLeftEndWhenAsked)
{
    TabWorkspace workspace;
    workspace.resize(800, 600);
    workspace.show();
    RecordedSignals added(&workspace, &TabWorkspace::newItem);
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"a", "b", "c"}) {
        windows << workspace.addWindow(page(title));
        windows.last()->show();
    }
    workspace.mdiArea()->setActiveSubWindow(windows.at(1));
    workspace.setNewTabsLeft(true);
    QMdiSubWindow* leftmost = workspace.addWindow(page("d"));
    ASSERT_EQ(workspace.count(), 4);
    EXPECT_EQ(workspace.tabBar()->tabText(0), "d");
    EXPECT_EQ(workspace.windowAt(0), leftmost);
    EXPECT_EQ(added.count(), 4);
    EXPECT_EQ(added.last().at(0).toInt(), 0);
    // The tabs already there keep their order and their windows.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(workspace.windowAt(i + 1), windows.at(i)) << i;

    // The strip's own order again when it is switched off: the right end.
    workspace.setNewTabsLeft(false);
    workspace.addWindow(page("e"));
    EXPECT_EQ(workspace.tabBar()->tabText(4), "e");
}

TEST(TabWorkspace, PositionsGiveTheStripItsShape)
{
    TabWorkspace workspace;
    const std::pair<TabWorkspace::Position, QTabBar::Shape> cases[] = {
        {TabWorkspace::Left, QTabBar::RoundedWest},
        {TabWorkspace::Bottom, QTabBar::RoundedSouth},
        {TabWorkspace::Right, QTabBar::RoundedEast},
        {TabWorkspace::Top, QTabBar::RoundedNorth},
    };
    workspace.setTabsVisible(false);
    for (const auto& [position, shape] : cases) {
        workspace.setPosition(position);
        EXPECT_EQ(workspace.tabBar()->shape(), shape);
        EXPECT_FALSE(workspace.tabBar()->isVisibleTo(&workspace)); // moving keeps it hidden
    }
}

// Short of room, a tab keeps a readable start of its title and the strip scrolls, rather than
// cutting every tab down to a letter; a short title keeps its own width.
TEST(TabWorkspace, CrowdedTabsStayReadable)
{
    TabWorkspace workspace;
    workspace.resize(1000, 600);
    workspace.show();
    workspace.addWindow(page("Mail"))->show();
    for (int i = 1; i <= 13; ++i)
        workspace.addWindow(page(QString("Page %1 of the served test site").arg(i)))->show();
    settle();
    const QTabBar* tabs = workspace.tabBar();
    ASSERT_EQ(tabs->count(), 14);
    const int readable = tabs->fontMetrics().horizontalAdvance("Page 10 of");
    int strip = 0;
    for (int i = 1; i < tabs->count(); ++i) {
        EXPECT_GE(tabs->tabRect(i).width(), readable) << i;
        strip += tabs->tabRect(i).width();
    }
    EXPECT_LT(tabs->tabRect(0).width(), tabs->tabRect(1).width());
    // The strip is longer than the bar: it scrolls.
    EXPECT_GT(strip, tabs->width());
}

// A title of thousands of characters makes its tab no longer along its text than a desktop
// browser's tab (the end of the title gives way to an ellipsis as it is drawn) and leaves every
// other tab the room it takes alone, on the top strip as on a side one.
TEST(TabWorkspace, ALongTitleMakesItsTabNoWiderThanABrowsersTab)
{
    forEachRow({TabWorkspace::Top, TabWorkspace::Left}, [&](TabWorkspace::Position position) {
        SCOPED_TRACE(position);
        const bool upright = position == TabWorkspace::Left;
        const auto along = [upright](const QRect& tab) { return upright ? tab.height() : tab.width(); };
        TabWorkspace workspace;
        workspace.setPosition(position);
        workspace.resize(1000, 700);
        workspace.show();
        workspace.addWindow(page("Mail"))->show();
        settle();
        const int mail = along(workspace.tabBar()->tabRect(0));
        const QString title = "Long " + QString(4091, 'x');
        workspace.addWindow(page(title))->show();
        workspace.addWindow(page("Mail"))->show();
        settle();
        const QTabBar* tabs = workspace.tabBar();
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_LE(along(tabs->tabRect(1)), 240);
        EXPECT_GE(along(tabs->tabRect(1)), 2 * mail);
        EXPECT_EQ(along(tabs->tabRect(0)), mail);
        EXPECT_EQ(along(tabs->tabRect(2)), mail);
        // The tab holds the whole title; only its drawing is cut.
        EXPECT_EQ(tabs->tabText(1), title);
    });
}

TEST(TabWorkspace, TilingFillsTheAreaInRowsOrColumns)
{
    TabWorkspace workspace;
    workspace.resize(900, 700);
    workspace.show();
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"a", "b", "c"}) {
        windows.append(workspace.addWindow(page(title)));
        windows.last()->show();
    }
    windows.first()->showMaximized();
    const QRect area = workspace.mdiArea()->viewport()->rect();

    workspace.tileRows();
    for (QMdiSubWindow* window : windows) {
        EXPECT_FALSE(window->isMaximized());
        EXPECT_EQ(window->width(), area.width());
    }
    EXPECT_EQ(windows.at(2)->geometry().bottom(), area.bottom());

    workspace.tileColumns();
    for (QMdiSubWindow* window : windows)
        EXPECT_EQ(window->height(), area.height());
    EXPECT_EQ(windows.at(2)->geometry().right(), area.right());
}

// Nine windows whose pages need 200 by 150 pixels: one column or one row of them does not
// fit the area.
class TilingManyWindows : public ::testing::TestWithParam<Qt::Orientation>
{
};

TEST_P(TilingManyWindows, KeepsEveryWindowInsideTheArea)
{
    TabWorkspace workspace;
    workspace.resize(900, 700);
    workspace.show();
    QList<QMdiSubWindow*> windows;
    for (int i = 0; i < 9; ++i) {
        QWidget* content = page(QString::number(i));
        content->setMinimumSize(200, 150);
        windows.append(workspace.addWindow(content));
        windows.last()->show();
    }
    GetParam() == Qt::Vertical ? workspace.tileRows() : workspace.tileColumns();

    const QRect area = workspace.mdiArea()->viewport()->rect();
    QRect covered;
    for (QMdiSubWindow* window : windows) {
        const QRect placed = window->geometry();
        EXPECT_TRUE(area.contains(placed)) << window->widget()->windowTitle().toStdString();
        EXPECT_GE(window->widget()->height(), 150);
        for (QMdiSubWindow* other : windows) {
            if (other != window) {
                EXPECT_FALSE(placed.intersects(other->geometry()));
            }
        }
        covered |= placed;
    }
    EXPECT_EQ(covered, area);
}

INSTANTIATE_TEST_SUITE_P(RowsAndColumns, TilingManyWindows, ::testing::Values(Qt::Vertical, Qt::Horizontal),
                         [](const ::testing::TestParamInfo<Qt::Orientation>& info) {
                             return std::string(info.param == Qt::Vertical ? "Rows" : "Columns");
                         });

TEST(TabWorkspace, NeitherTheStripNorALargeWindowGrowsTheWorkspace)
{
    // The workspace as a window of its own: a layout that needs more room makes a window grow.
    TabWorkspace workspace;
    workspace.resize(800, 600);
    workspace.show();
    for (int i = 0; i < 9; ++i)
        workspace.addWindow(page("A window with a long title " + QString::number(i)))->show();
    QWidget* large = page("large");
    large->setMinimumSize(1200, 900);
    workspace.addWindow(large)->show();
    for (const auto position :
         {TabWorkspace::Left, TabWorkspace::Bottom, TabWorkspace::Right, TabWorkspace::Top}) {
        workspace.setPosition(position);
        settle();
        EXPECT_EQ(workspace.size(), QSize(800, 600)) << int(position);
    }
}

TEST(TabWorkspace, NormalWindowsTakeTheCascadeSizeNotTheSizeOfTheirContent)
{
    // Windows made before the area is first shown (a session reopened at start-up) are sized
    // once it is; a window made later, and every window cascaded, has the same size.
    TabWorkspace workspace;
    workspace.resize(1000, 800);
    QMdiSubWindow* early = workspace.addWindow(page("early"));
    early->showNormal();
    workspace.show();
    QMdiSubWindow* late = workspace.addWindow(page("late"));
    late->showNormal();
    const QSize area = workspace.mdiArea()->viewport()->size();
    for (QMdiSubWindow* window : {early, late}) {
        EXPECT_EQ(window->size(), area * 3 / 4) << window->widget()->windowTitle().toStdString();
    }
    workspace.mdiArea()->tileSubWindows();
    workspace.mdiArea()->cascadeSubWindows();
    EXPECT_EQ(early->size(), area * 3 / 4);
    EXPECT_GT(late->widget()->height(), area.height() / 2);
}

TEST(TabWorkspace, AWindowMadeMaximisedBeforeTheAreaShowedGoesBackToTheCascadeSize)
{
    // Windows a start reopens maximised before the main window shows: the size they go back to
    // was measured against an area of no size yet.
    TabWorkspace workspace;
    workspace.resize(1000, 800);
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"one", "two"}) {
        windows << workspace.addWindow(page(title));
        windows.last()->showMaximized();
    }
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace, waitLimit()));
    const QSize area = workspace.mdiArea()->viewport()->size();
    for (QMdiSubWindow* window : windows) {
        window->showNormal();
        EXPECT_EQ(window->size(), area * 3 / 4) << window->widget()->windowTitle().toStdString();
    }

    // A normal size the user gave in sight of the area is the one the window goes back to.
    windows.first()->resize(500, 400);
    windows.first()->showMaximized();
    windows.first()->showNormal();
    EXPECT_EQ(windows.first()->size(), QSize(500, 400));
}

TEST(TabWorkspace, ClosingAWindowActivatesTheOneUsedBeforeIt)
{
    TabWorkspace workspace;
    workspace.resize(800, 600);
    workspace.show();
    QList<QMdiSubWindow*> windows;
    for (const char* title : {"one", "two", "three", "four"}) {
        windows << workspace.addWindow(page(title));
        windows.last()->show();
    }
    workspace.mdiArea()->setActiveSubWindow(windows.at(1));
    workspace.mdiArea()->setActiveSubWindow(windows.at(3));
    windows.at(3)->close();
    settle();
    EXPECT_EQ(workspace.mdiArea()->activeSubWindow(), windows.at(1));
    EXPECT_EQ(workspace.tabBar()->currentIndex(), 1);
}

// Under a maximised window on top, the windows it covers show no contents: a web view is composed
// on every repaint of the program's window whether covered or not, so many covered pages made
// every repaint as slow as their number. Each shows again as soon as it can be seen: brought on
// top, or once the window on top is no longer maximised; and when the window on top closes.
TEST(TabWorkspace, OnlyTheContentsAMaximisedWindowLeavesToBeSeenAreShown)
{
    TabWorkspace workspace;
    QList<QMdiSubWindow*> windows = threeMaximisedWindows(workspace);
    const auto shown = [&] {
        QString which;
        for (const QMdiSubWindow* window : windows)
            which += window->widget()->isVisible() ? 'S' : '-';
        return which.toStdString();
    };
    const auto settlesAs = [&](const std::string& expected) {
        return waitFor([&] { return shown() == expected; });
    };
    EXPECT_TRUE(settlesAs("--S")) << "maximised, the last one on top: " << shown();
    workspace.mdiArea()->setActiveSubWindow(windows.at(0));
    EXPECT_TRUE(windows.at(0)->widget()->isVisible()) << "shown at once when brought on top";
    EXPECT_TRUE(settlesAs("S--")) << "the first one brought on top: " << shown();
    windows.at(0)->showNormal();
    EXPECT_TRUE(settlesAs("SSS")) << "none maximised: " << shown();
    windows.at(1)->showMaximized();
    workspace.mdiArea()->setActiveSubWindow(windows.at(1));
    EXPECT_TRUE(settlesAs("-S-")) << "the second one maximised on top: " << shown();
    windows.at(1)->close();
    windows.removeAt(1);
    EXPECT_TRUE(waitFor([&] {
        const QList<QMdiSubWindow*> stacked = workspace.mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return !stacked.isEmpty() && stacked.last()->widget()->isVisible();
    })) << "the window the closed one covered, on top now: "
        << shown();
}

// The windows a maximised one covered show their contents again once it is restored, and the
// area activates each window whose contents show: the user was taken from the window just
// restored (its restore button, full screen left) to whichever covered window showed last.
TEST(TabWorkspace, TheWindowRestoredStaysTheActiveOneWhenTheWindowsItCoveredShowAgain)
{
    TabWorkspace workspace;
    const QList<QMdiSubWindow*> windows = threeMaximisedWindows(workspace);
    QMdiSubWindow* used = windows.at(0);
    workspace.mdiArea()->setActiveSubWindow(used);
    ASSERT_TRUE(waitFor([&] { return !windows.at(1)->widget()->isVisible(); }))
        << "the covered windows' contents were never hidden";
    used->showNormal();
    EXPECT_TRUE(waitFor([&] {
        return std::all_of(windows.cbegin(), windows.cend(),
                           [](const QMdiSubWindow* window) { return window->widget()->isVisible(); });
    })) << "the covered windows' contents did not show again";
    QCoreApplication::processEvents();
    const QMdiSubWindow* current = workspace.mdiArea()->currentSubWindow();
    EXPECT_TRUE(current == used) << "the active window is \""
                                 << (current ? current->widget()->windowTitle().toStdString() : "none")
                                 << "\", not \"one\", the window the user restored";
}

namespace {

// A page that counts the times it was shown.
class ShowCountingPage : public QLabel
{
public:
    using QLabel::QLabel;
    int shows = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        QLabel::showEvent(event);
        ++shows;
    }
};

} // namespace

// Windows made maximised before the area is first seen (the last session, reloaded before the
// program's window shows): the area's first show activates each window in turn, and a page
// shown even for a moment lays out and draws its contents (a web view its first frame, which
// made the program's window take seconds to show). Only the window on top shows its contents.
TEST(TabWorkspace, WindowsMadeBeforeTheAreaIsSeenShowOnlyTheTopOnesContentsWhenItIs)
{
    TabWorkspace workspace;
    workspace.resize(800, 600);
    QList<ShowCountingPage*> pages;
    for (const char* title : {"one", "two", "three", "four"}) {
        pages << new ShowCountingPage(title);
        pages.last()->setWindowTitle(title);
        workspace.addWindow(pages.last())->showMaximized();
        settle();
    }
    workspace.show();
    ASSERT_TRUE(waitFor([&] { return pages.last()->isVisible(); })) << "the page on top was never shown";
    settle();
    // The times each covered page was shown, and whether the one on top shows.
    QString shows;
    for (const ShowCountingPage* covered : pages.mid(0, pages.size() - 1))
        shows += QString::number(covered->shows);
    shows += pages.last()->isVisible() ? 'S' : '-';
    EXPECT_EQ(shows, "000S") << "times each covered page was shown, then the one on top shown (S)";
}

namespace {

// A page that notes the state its sub-window is in whenever it is resized.
class StateNotingPage : public QLabel
{
public:
    QList<Qt::WindowStates> seen;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (parentWidget())
            seen.append(TabWorkspace::settledWindowState(parentWidget()));
    }
};

} // namespace

TEST(TabWorkspace, AMaximisedWindowReadsMaximisedWhileTheAreaResizesIt)
{
    TabWorkspace workspace;
    workspace.resize(800, 600);
    workspace.show();
    auto* content = new StateNotingPage;
    QMdiSubWindow* window = workspace.addWindow(content);
    window->show();
    window->showMaximized();
    settle();
    content->seen.clear();

    // Qt takes "maximised" from windowState() for the span of the area's resize of the window.
    workspace.resize(700, 500);
    settle();
    ASSERT_FALSE(content->seen.isEmpty());
    for (Qt::WindowStates state : content->seen)
        EXPECT_TRUE(state & Qt::WindowMaximized) << state.toInt();
    EXPECT_EQ(window->size(), workspace.mdiArea()->viewport()->size());

    window->showNormal();
    EXPECT_FALSE(TabWorkspace::settledWindowState(window) & Qt::WindowMaximized);
    window->showMinimized();
    EXPECT_TRUE(TabWorkspace::settledWindowState(window) & Qt::WindowMinimized);
}

// A widget a toolbar holds, and a web view's own widget, leave their window as it goes, and each
// such leave walks the focus chain of the top-level window it left. A window taken apart inside
// the program's window made every one of them walk the chain of all the open windows, so ending
// with 250 windows took tens of seconds; out of it first, they walk the window's own chain alone.
// Closed by its tab, closed by the program's end or deleted with the workspace, it goes so.
TEST(TabWorkspace, AWindowLeavesTheProgramsWindowBeforeItsWidgetsGo)
{
    struct Leaves : QObject
    {
        QWidget* outer = nullptr;
        QStringList insideTheOuterWindow;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::ParentAboutToChange && widget && widget->window() == outer)
                insideTheOuterWindow << widget->objectName();
            return false;
        }
    };
    enum class Going
    {
        ByItsTab,
        ByClose,
        WithTheWorkspace,
    };
    for (const Going going : {Going::ByItsTab, Going::ByClose, Going::WithTheWorkspace}) {
        SCOPED_TRACE(int(going));
        QWidget outer;
        auto* workspace = new TabWorkspace(&outer);
        outer.resize(800, 600);
        outer.show();
        Leaves leaves;
        leaves.outer = &outer;
        QList<QPointer<QMdiSubWindow>> windows;
        for (int i = 0; i < 3; ++i) {
            auto* content = new QWidget;
            auto* bar = new QToolBar(content);
            auto* box = new QLineEdit;
            box->setObjectName(QStringLiteral("box %1").arg(i));
            box->installEventFilter(&leaves);
            bar->addWidget(box);
            windows << workspace->addWindow(content);
            windows.last()->show();
        }
        switch (going) {
        case Going::ByItsTab:
            Q_EMIT workspace->tabBar()->tabCloseRequested(1);
            break;
        case Going::ByClose:
            for (QMdiSubWindow* window : windows)
                window->close();
            break;
        case Going::WithTheWorkspace:
            delete workspace;
            break;
        }
        settle();
        EXPECT_TRUE(windows.at(1).isNull());
        EXPECT_EQ(leaves.insideTheOuterWindow, QStringList()) << "left inside the program's window";
    }
}
