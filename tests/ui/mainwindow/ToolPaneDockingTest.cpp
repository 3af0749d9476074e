/*
 * Checks how the main window's tool pane docks: which side it takes, which page a command selects,
 * which size it returns with, and how its panel is unloaded. The window tests drive it through
 * MDICommandBars_Execute or form->Docking(), then read back the QDockWidget and the frmTools panel
 * it shows. Layout and deletion run through the event loop, so a test settles before it reads
 * geometry and waits before it expects a pointer to be null. Side and sizes outlive a single pane,
 * which is why several tests close it and open another.
 */
#include "ui/mainwindow/ToolPaneDocking.h"
#include "MainWindowFixture.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QPointer>
#include <QToolBar>

class ToolPaneDockingTest : public MainWindowFixture
{
protected:
    // A QPointer turns null when the panel is deleted, so a test can keep a copy across a close
    // and see the unload.
    QPointer<frmTools> tools() const { return form->Docking().Tools(); }
};

TEST(ToolPaneSides, TheSettingNamesTheSide)
{
    EXPECT_EQ(ToolPaneDocking::AreaOf(0), Qt::LeftDockWidgetArea);
    EXPECT_EQ(ToolPaneDocking::AreaOf(1), Qt::RightDockWidgetArea);
    EXPECT_EQ(ToolPaneDocking::AreaOf(2), Qt::TopDockWidgetArea);
    EXPECT_EQ(ToolPaneDocking::AreaOf(3), Qt::BottomDockWidgetArea);
    // 7 lies outside the settings' range of 0 to 3 and falls back to the right side, the same
    // answer as for 1.
    EXPECT_EQ(ToolPaneDocking::AreaOf(7), Qt::RightDockWidgetArea);
}

TEST_F(ToolPaneDockingTest, ThePaneOpensOnTheSavedSideAndASecondCommandReusesIt)
{
    preferExt->setToolDockingPos(0);
    makeForm();
    // The pane does not come with the main window: the first tool command creates it.
    EXPECT_FALSE(form->Docking().ToolPane());

    form->MDICommandBars_Execute(MainCommand::BookmarkTool);
    QDockWidget* pane = form->Docking().ToolPane();
    ASSERT_NE(pane, nullptr);
    // The dock area and width are final only after the pending layout events have run.
    settle();
    EXPECT_EQ(form->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_EQ(pane->width(), 220);
    EXPECT_TRUE(pane->isVisible());
    // Tool numbers start at 1 and page numbers at 0, and the two do not run in the same order, so
    // both are checked.
    EXPECT_EQ(tools()->nCurrentTool, 1);
    EXPECT_EQ(tools()->SelectedPage(), 0);
    EXPECT_EQ(pane->windowTitle(), "Bookmark Archive");

    // Another side in the settings meanwhile does not move an open pane.
    preferExt->setToolDockingPos(1);
    form->MDICommandBars_Execute(MainCommand::HistoryTool);
    // The same pointer shows that the second command only switched the page and title inside the
    // existing dock widget.
    EXPECT_EQ(form->Docking().ToolPane(), pane);
    EXPECT_EQ(form->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_EQ(tools()->nCurrentTool, 2);
    EXPECT_TRUE(form->bIsOpenHistory);
    EXPECT_EQ(pane->windowTitle(), "History");
}

TEST_F(ToolPaneDockingTest, EachCommandOpensItsPage)
{
    // SearchTool opens its page only when a search engine file is named. With a blank name it
    // shows a message and no pane, and that row of the table would fail.
    prefer->setSearchEngineFile("engines.xml");
    makeForm();
    // Command, tool number and page index are listed separately because none follows from another:
    // LayoutTool is tool 4 on page 1, while HistoryTool is tool 2 on page 2.
    const struct
    {
        int command;
        int tool;
        int page;
    } cases[] = {{MainCommand::BookmarkTool, 1, 0}, {MainCommand::LayoutTool, 4, 1},
                 {MainCommand::HistoryTool, 2, 2},  {MainCommand::SearchTool, 3, 3},
                 {MainCommand::LibraryTool, 5, 4},  {MainCommand::MediaLibraryTool, 6, 5}};
    for (const auto& c : cases) {
        form->MDICommandBars_Execute(c.command);
        EXPECT_EQ(tools()->nCurrentTool, c.tool) << c.command;
        EXPECT_EQ(tools()->SelectedPage(), c.page) << c.command;
    }
    // The table ended on tool 6, so each of these direct calls has to change the tool to pass.
    form->Docking().ShowHistoryTool();
    EXPECT_EQ(tools()->nCurrentTool, 2);
    form->Docking().ShowBookmarkTool();
    EXPECT_EQ(tools()->nCurrentTool, 1);
}

TEST_F(ToolPaneDockingTest, EscAndTheCloseButtonEndInTheSameState)
{
    makeForm();
    // Both passes use the same main window, so the second one also proves that a pane can be
    // opened again after the first was closed.
    forEachRow({true, false}, [&](bool byEsc) {
        form->Docking().ShowBookmarkTool();
        // Both pointers are taken before the close, since afterwards Docking() no longer hands out
        // the pane.
        QPointer<QDockWidget> pane = form->Docking().ToolPane();
        QPointer<frmTools> panel = tools();
        ASSERT_TRUE(pane && panel);
        if (byEsc)
            QTest::keyClick(panel.data(), Qt::Key_Escape);
        else
            pane->close();
        // The pane and its panel are deleted by way of the event loop, not inside the key press or
        // close() itself, so both have to be waited for.
        ASSERT_TRUE(waitFor([&] { return pane.isNull() && panel.isNull(); })) << byEsc;
        EXPECT_FALSE(form->Docking().ToolPane());
        EXPECT_FALSE(form->Docking().IsToolsFormLoaded());
        EXPECT_FALSE(form->bIsOpenBook);
    });
    // A later page gets a freshly loaded panel.
    form->Docking().ShowHistoryTool();
    EXPECT_TRUE(form->Docking().IsToolsFormLoaded());
}

TEST_F(ToolPaneDockingTest, ThePaneComesBackWhereAndAsLargeAsItWasWhenItClosed)
{
    // A fixed size with room for the widest and highest span below. In a smaller window the layout
    // could not grant the sizes asked for.
    makeForm(QSize(1200, 800));
    const struct
    {
        Qt::DockWidgetArea area;
        // Measured across the docking side: a width at the left or right, a height at the top or
        // bottom.
        int span;
        bool byEsc;
    } cases[] = {{Qt::LeftDockWidgetArea, 340, false},
                 {Qt::BottomDockWidgetArea, 260, true},
                 {Qt::RightDockWidgetArea, 300, false}};
    const auto spanOf = [this](const QDockWidget* pane) {
        // QMainWindow::dockWidgetArea takes a non-const pointer though it only looks the widget
        // up, hence the cast.
        const Qt::DockWidgetArea area = form->dockWidgetArea(const_cast<QDockWidget*>(pane));
        return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? pane->width()
                                                                                 : pane->height();
    };
    forEachRow(cases, [&](const auto& c) {
        form->Docking().ShowBookmarkTool();
        QPointer<QDockWidget> pane = form->Docking().ToolPane();
        ASSERT_TRUE(pane);
        // Dragged to a side and by its edge, as the user does.
        form->addDockWidget(c.area, pane);
        const bool sideways = c.area == Qt::LeftDockWidgetArea || c.area == Qt::RightDockWidgetArea;
        // resizeDocks changes one direction per call, so it must match the side: 340 is applied
        // horizontally at the left, 260 vertically at the bottom.
        form->resizeDocks({pane.data()}, {c.span}, sideways ? Qt::Horizontal : Qt::Vertical);
        settle();
        // Stops the row if the layout did not grant the span, because the comparison after
        // reopening would then prove nothing.
        ASSERT_EQ(spanOf(pane), c.span) << c.area;
        if (c.byEsc)
            QTest::keyClick(tools().data(), Qt::Key_Escape);
        else
            pane->close();
        // The old pane must be gone first, otherwise the next command would reuse it and no size
        // would have to be restored.
        ASSERT_TRUE(waitFor([&] { return pane.isNull(); })) << c.area;

        // Opened with another tool than the one closed, so side and size are seen to belong to the
        // pane and not to a page.
        form->Docking().ShowHistoryTool();
        settle();
        pane = form->Docking().ToolPane();
        ASSERT_TRUE(pane);
        EXPECT_EQ(form->dockWidgetArea(pane), c.area);
        EXPECT_EQ(spanOf(pane), c.span) << c.area;
        // Leaves no pane open, so that the next row again starts with a newly created one.
        pane->close();
        ASSERT_TRUE(waitFor([&] { return pane.isNull(); })) << c.area;
    });

    // A side confirmed in the settings meanwhile holds for the next opening, with the height the
    // pane last had at the top or bottom.
    preferExt->setToolDockingPos(2);
    // No pane is open at this point, so the call can only decide where the next one will dock.
    form->Docking().MoveToSettingsSide();
    form->Docking().ShowBookmarkTool();
    settle();
    EXPECT_EQ(form->dockWidgetArea(form->Docking().ToolPane()), Qt::TopDockWidgetArea);
    // 260 comes from the bottom row. The right row that followed gave 300 as a width, which must
    // not replace the remembered height.
    EXPECT_EQ(form->Docking().ToolPane()->height(), 260);
}

// The media page's sub-tabs need more than the first width: the width the user gives the pane
// holds after the settings' OK, which docks the pane anew, and after a restart.
TEST_F(ToolPaneDockingTest, ThePanesWidthHoldsAfterTheSettingsOkAndARestart)
{
    makeForm(QSize(1200, 800));
    form->Docking().ShowMediaLibraryTool();
    QPointer<QDockWidget> pane = form->Docking().ToolPane();
    ASSERT_TRUE(pane);
    settle();
    // Nothing has been resized yet, so the pane has its first width. 330 below differs from it,
    // which keeps a fallback to the default from passing unnoticed.
    EXPECT_EQ(pane->width(), ToolPaneDocking::kPaneWidth);
    form->resizeDocks({pane.data()}, {330}, Qt::Horizontal);
    settle();
    ASSERT_EQ(pane->width(), 330);

    // Here the pane is open, and the same widget is docked anew: the pointer taken before the call
    // is still used after it.
    form->Docking().MoveToSettingsSide();
    settle();
    EXPECT_EQ(form->dockWidgetArea(pane), Qt::RightDockWidgetArea);
    EXPECT_EQ(pane->width(), 330);

    // A restart is imitated by closing and destroying the main window and building a second one,
    // so the width has to come from what was kept outside the first window.
    form->close();
    form.reset();
    settle();
    makeForm(QSize(1200, 800));
    form->Docking().ShowMediaLibraryTool();
    settle();
    ASSERT_TRUE(form->Docking().ToolPane());
    EXPECT_EQ(form->Docking().ToolPane()->width(), 330);
    // At the top it opens as high as it first was: no height was ever given there.
    preferExt->setToolDockingPos(2);
    form->Docking().MoveToSettingsSide();
    settle();
    EXPECT_EQ(form->Docking().ToolPane()->height(), ToolPaneDocking::kPaneHeight);
}

TEST_F(ToolPaneDockingTest, WithThePaneDockedTheAddressBoxStillShowsAnAddress)
{
    // Docking the pane narrows every browser window. The address box keeps room for an address
    // (about 48 average characters, never more than half the window), the toolbar folds its
    // last buttons only when the row is short of room, and every bar stays inside its window.
    const struct
    {
        int width;
        // True demands that every toolbar button is visible. False only drops that check: at 1100
        // the toolbar may fold buttons but does not have to.
        bool wholeToolbar;
    } cases[] = {{2400, true}, {1600, true}, {1100, false}};
    forEachRow(cases, [&](const auto& c) {
        makeForm(QSize(c.width, 800));
        frmBrowser* window = open();
        form->Docking().ShowBookmarkTool();
        ASSERT_NE(form->Docking().ToolPane(), nullptr);
        const QComboBox* box = window->txtAdresstext;
        // The smaller of the two limits, worked out at each call because the window's width
        // changes while the layout settles. With an average character of 8 pixels the text needs
        // 384, but in a window 600 wide half the window, 300, is enough.
        const auto readable = [&] {
            return qMin(48 * box->fontMetrics().averageCharWidth(), window->width() / 2);
        };
        const auto barsInside = [&] {
            for (const QToolBar* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim}) {
                // QRect::right() is the last column inside the bar. A bar filling a window 500
                // wide ends at 499, so 500 already lies outside.
                if (bar->geometry().right() >= window->width())
                    return false;
            }
            return true;
        };
        const auto toolbarWhole = [&] {
            for (QAction* action : window->CMDToolbar->actions()) {
                const QWidget* button = window->CMDToolbar->widgetForAction(action);
                // Actions without a widget of their own are skipped. A button folded into the
                // toolbar's extension is not visible, and that is how folding is noticed.
                if (button && !button->isVisible())
                    return false;
            }
            return true;
        };
        // All conditions sit in one wait, so they have to hold at the same moment and not one
        // after another while the layout is still moving.
        EXPECT_TRUE(waitFor([&] {
            return box->isVisible() && box->width() >= readable() && barsInside() &&
                   (!c.wholeToolbar || toolbarWhole());
        })) << "main window "
            << c.width << ": window " << window->width() << ", box " << box->width() << ", toolbar "
            << window->CMDToolbar->width();
        // Each row builds its own main window, so the old one is destroyed and its pending events
        // are run before the next makeForm.
        form.reset();
        settle();
    });
}

TEST_F(ToolPaneDockingTest, ABlankSearchEngineFileAsksForTheSettingsInstead)
{
    recorder.install(wiring.services());
    // Spaces, not an empty string: a name made of blanks has to count as no file chosen.
    prefer->setSearchEngineFile("   ");
    makeForm();
    form->MDICommandBars_Execute(MainCommand::SearchTool);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Please first choose a Search Engine File !");
    EXPECT_EQ(dialogs.shown()[0].title, "Message");
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Information);
    EXPECT_EQ(recorder.callsStartingWith("ShowSettingsDialog").size(), 1);
    EXPECT_FALSE(form->Docking().ToolPane());
}

TEST_F(ToolPaneDockingTest, ActivatingThePaneHandsTheFocusBackWithoutLooping)
{
    makeForm();
    form->activateWindow();
    // Qt reports a focus widget only while one of the program's windows is active, and activation
    // arrives from the window system with a delay.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    // No window: the focus is left alone.
    form->Docking().ShowBookmarkTool();
    form->Docking().DockingPane_Action(ToolPaneDocking::PaneActivated);

    frmBrowser* window = open();
    window->txtAdresstext->setFocus();
    settle();
    // Whichever widget really holds the focus after settling is remembered, and the activation
    // must leave it there.
    QWidget* before = QApplication::focusWidget();
    form->Docking().DockingPane_Action(ToolPaneDocking::PaneActivated);
    EXPECT_EQ(QApplication::focusWidget(), before);
    // Focus given to the panel itself must stay. If taking it set off another hand-back, settling
    // would let that run and the last check would fail.
    tools()->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), tools().data());
}

TEST_F(ToolPaneDockingTest, TheMainWindowsUnloadUnloadsThePanel)
{
    makeForm();
    form->Docking().ShowLibraryTool();
    // Taken before the close, as the panel can be watched only through a pointer obtained while it
    // is loaded.
    QPointer<frmTools> panel = tools();
    form->close();
    EXPECT_TRUE(waitFor([&] { return panel.isNull(); }));
}

TEST_F(ToolPaneDockingTest, AClosingWhileTheProgramIsBusyHidesThePaneAndUnloadsThePanelOnceIdle)
{
    makeForm();
    form->MDICommandBars_Execute(MainCommand::BookmarkTool);
    QPointer<QDockWidget> pane = form->Docking().ToolPane();
    ASSERT_NE(pane, nullptr);
    {
        // A page's load that lets the event loop run has the panel's code under way.
        const AppInit::BusyGuard busy;
        // While the guard lives, closing only hides the pane. The panel stays loaded, because
        // deleting it would pull it away from under its own running code.
        form->Docking().CloseDockingPane();
        EXPECT_FALSE(pane->isVisible());
        EXPECT_NE(tools(), nullptr);

        // Opened again meanwhile it shows; closed again, it waits again.
        form->MDICommandBars_Execute(MainCommand::BookmarkTool);
        // The postponed unload must not stop the pane from being shown again, nor delete the panel
        // while the guard still holds.
        EXPECT_TRUE(pane->isVisible());
        form->Docking().CloseDockingPane();
        EXPECT_NE(tools(), nullptr);
    }
    // The guard ended with the block above. No further close is requested, so the unload left
    // waiting has to come about by itself.
    EXPECT_TRUE(waitFor([this] { return tools().isNull(); }));
    EXPECT_TRUE(waitFor([&pane] { return pane.isNull(); }));
}
