/*
 * Tests the window list, the form that shows each open browser window as a tree entry with its
 * address and creation time below it. A test opens windows on fake web controls, runs the main
 * window's WindowList command and reads the list back through WindowList().Open(). The tree, the
 * tab, the Window menu and the status text are checked against the windows that were opened.
 * Opening or closing a browser window deletes the list, so pointers to it are only good until
 * then.
 */
#include "TableRows.h"
#include "WaitFor.h"
#include "WindowsFixture.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/frmWindowList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>

#include <functional>

class WindowListTest : public WindowsFixture
{
protected:
    // The fake control does the work of a loaded page here: its locationUrl is set by hand,
    // because that is the address the list shows for an ordinary window. The caption is set last
    // and becomes the text of the tree entry.
    frmBrowser* openNamed(const QString& caption, const QString& url)
    {
        frmBrowser* window = open(url);
        fakeControl(window).locationUrl = url;
        window->SetFormCaption(caption);
        return window;
    }

    // Goes through the command, as a user would, and then asks the main window for the list that
    // is open. The result can be null, so callers assert on it before use. Each call replaces the
    // list of an earlier one.
    frmWindowList* showList()
    {
        form->MDICommandBars_Execute(MainCommand::WindowList);
        return form->WindowList().Open();
    }
};

TEST_F(WindowListTest, MoreWindowsShowsFromTheTenthWindow)
{
    QAction* more = form->MDICommandBars()->FindControl(MainCommand::WindowList);
    ASSERT_NE(more, nullptr);
    // No browser window is open at the start, so this loop leaves nine, the last count at which
    // the item stays hidden. One more makes ten and shows it. The item is updated by an explicit
    // call before each look, so the test does not depend on when the main window does so itself.
    for (int i = 0; i < 9; ++i)
        open("about:blank");
    form->WindowList().UpdateMoreWindowsItem();
    EXPECT_FALSE(more->isVisible());
    open("about:blank");
    form->WindowList().UpdateMoreWindowsItem();
    EXPECT_TRUE(more->isVisible());
}

TEST_F(WindowListTest, TheTreeListsCaptionAddressAndCreationTimeWithTheActiveWindowChosen)
{
    frmBrowser* first = openNamed("First", "http://127.0.0.1/one");
    frmBrowser* second = openNamed("Second", "http://127.0.0.1/two");
    // A fixed time with single-digit parts shows that the text pads them: 5, 6 and 7 must come out
    // as 05:06:07. The second window keeps the time it was really given when it was made.
    first->dtCreated = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));

    frmWindowList* list = showList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Select Window");
    QTreeWidget* tree = list->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const QTreeWidgetItem* entry = tree->topLevelItem(0);
    EXPECT_EQ(entry->text(0), "First");
    ASSERT_EQ(entry->childCount(), 2);
    EXPECT_EQ(entry->child(0)->text(0), "URL: http://127.0.0.1/one");
    EXPECT_EQ(entry->child(1)->text(0), "Created: " + frmWindowList::CreatedText(first->dtCreated));
    EXPECT_TRUE(frmWindowList::CreatedText(first->dtCreated).contains("05:06:07"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Second");
    EXPECT_TRUE(tree->topLevelItem(1)->child(1)->text(0).contains(second->dtCreated.toString("HH:mm:ss")));

    // The active window's entry is chosen and open, and its address is in the status bar.
    EXPECT_EQ(tree->indexOfTopLevelItem(tree->currentItem()), 1);
    // The second window was opened last and is therefore the active one, which makes its entry, at
    // index 1, the current one.
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(list->StatusText(), "http://127.0.0.1/two");
}

TEST_F(WindowListTest, ChoosingAnEntryBringsItsWindowToTheFrontAndLeavesTheListOpen)
{
    frmBrowser* first = openNamed("First", "http://127.0.0.1/one");
    openNamed("Second", "http://127.0.0.1/two");
    frmWindowList* list = showList();
    ASSERT_NE(list, nullptr);

    // The time entry of the first window leads to the first window.
    list->TreeView1->setCurrentItem(list->TreeView1->topLevelItem(0)->child(1));
    EXPECT_EQ(form->ActiveBrowser(), first);
    EXPECT_EQ(list->StatusText(), "http://127.0.0.1/one");
    EXPECT_TRUE(list->isVisible());

    // An unknown handle must change nothing: the first window, made active by the choice above,
    // stays active.
    list->ActivateWindowByHandle(123456); // no such window
    EXPECT_EQ(form->ActiveBrowser(), first);
}

// A title with a line break or a line separator, whether the window is captioned or its page
// names itself, shows on one line in the window's caption, its tab, the Window menu and the
// window list.
TEST_F(WindowListTest, ATitleWithLineBreaksShowsOnOneLineEverywhere)
{
    frmBrowser* window = open("about:blank");
    QMenu* windowMenu = form->MDICommandBars()->popup(MainCommand::WindowMenu);
    ASSERT_NE(windowMenu, nullptr);
    // Emits aboutToShow, the signal Qt sends before a menu opens, so that entries filled in at
    // that moment are current without showing the menu. The first window's entry starts with the
    // three characters "&1 ", which mid(3) cuts off: "&1 One Two" gives "One Two". Without such an
    // entry the result is empty and the comparison fails.
    const auto windowMenuEntry = [windowMenu] {
        Q_EMIT windowMenu->aboutToShow();
        for (const QAction* entry : windowMenu->actions()) {
            if (entry->text().startsWith("&1 "))
                return entry->text().mid(3);
        }
        return QString();
    };
    // The two ways a title reaches the window, each reduced to a function taking the title, so
    // that the same checks run on both.
    const struct
    {
        const char* name;
        std::function<void(const QString&)> set;
    } doors[] = {
        {"the window's caption", [window](const QString& title) { window->SetFormCaption(title); }},
        {"the page's own title",
         [window](const QString& title) { Q_EMIT fakeControl(window).TitleChange(title); }},
    };
    // Line separator, paragraph separator, next line, line feed and tab. Each one stands between
    // the two words and must turn into a single space.
    const QString titles[] = {QString::fromUtf16(u"One\u2028Two"), QString::fromUtf16(u"One\u2029Two"),
                              QString::fromUtf16(u"One\u0085Two"), "One\nTwo", "One\tTwo"};
    forEachRow(doors, [&](const auto& door) {
        forEachRow(titles, [&](const QString& title) {
            SCOPED_TRACE(door.name + (" " + title.toStdString()));
            door.set(title);
            EXPECT_EQ(window->windowTitle(), "One Two");
            const QMdiSubWindow* subWindow = form->Workspace()->windowAt(0);
            ASSERT_NE(subWindow, nullptr);
            EXPECT_EQ(subWindow->windowTitle(), "One Two");
            EXPECT_EQ(form->Workspace()->tabBar()->tabText(0), "One Two");
            EXPECT_EQ(windowMenuEntry(), "One Two");
            // Puts another title in place, so that the next row cannot pass on the "One Two" left
            // by this one.
            door.set("Other");
        });
    });
    // The list is looked at only once, after the table, because it takes its entry from the
    // caption that has already been checked in every combination.
    window->SetFormCaption(QString::fromUtf16(u"One\u2028Two"));
    frmWindowList* list = showList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->TreeView1->topLevelItem(0)->text(0), "One Two");
}

TEST_F(WindowListTest, AnyWindowMadeOrClosedClosesTheList)
{
    frmBrowser* first = openNamed("First", "http://127.0.0.1/one");
    // A QPointer turns null when the list is deleted, which is how the test sees it go. The
    // deletion may only happen once events are processed, hence the waits.
    QPointer<frmWindowList> list = showList();
    ASSERT_FALSE(list.isNull());
    open("about:blank");
    EXPECT_TRUE(waitFor([&] { return list.isNull(); }));
    EXPECT_FALSE(form->WindowList().Open());

    list = showList();
    ASSERT_FALSE(list.isNull());
    // The browser form sits inside an MDI subwindow, and closing that parent is what closing the
    // window from its frame does.
    qobject_cast<QMdiSubWindow*>(first->parentWidget())->close();
    EXPECT_TRUE(waitFor([&] { return list.isNull(); }));

    // A new command always makes a new list; the one before goes.
    QPointer<frmWindowList> before = showList();
    QPointer<frmWindowList> after = showList();
    EXPECT_TRUE(waitFor([&] { return before.isNull(); }));
    // The list still registered must be the newer one: the end of the earlier list must not clear
    // the entry of its successor.
    EXPECT_EQ(form->WindowList().Open(), after.data());
}

TEST_F(WindowListTest, EachKindOfWindowIsListedWithItsOwnAddress)
{
    frmBrowser* window = open("about:blank");
    fakeControl(window).locationUrl = "file:///tmp/TMP/page.htm";
    struct Case
    {
        bool player, feed, docStruct, picList;
        QString expected;
    };
    // All four special addresses are filled at once, so the result depends on the flags alone and
    // shows which kind goes first.
    window->sVideoUrl = "http://127.0.0.1/song.mp3";
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->sDocStructUrl = "http://127.0.0.1/doc";
    window->sPicListUrl = "http://127.0.0.1/pics";
    const Case cases[] = {
        {true, true, true, true, "http://127.0.0.1/song.mp3"},
        {false, true, true, true, "http://127.0.0.1/feed.xml"},
        {false, false, true, true, "http://127.0.0.1/doc"},
        {false, false, false, true, "http://127.0.0.1/pics"},
        {false, false, false, false, "file:///tmp/TMP/page.htm"},
    };
    // Each row drops one more flag, which walks down the order of precedence: media, feed,
    // document structure, picture list, then the plain location. Whether the window is a player is
    // not read from the window but passed in as an argument.
    for (const Case& c : cases) {
        window->bIsXmlFeed = c.feed;
        window->bIsDocStruct = c.docStruct;
        window->bIsPicList = c.picList;
        EXPECT_EQ(frmWindowList::AddressOf(*window, c.player), c.expected);
    }
    // The last row left the other flags false, so only the player argument is true here and no
    // other special address can step in.
    window->sVideoUrl.clear(); // an empty special address falls back to the location
    EXPECT_EQ(frmWindowList::AddressOf(*window, true), "file:///tmp/TMP/page.htm");
}

TEST_F(WindowListTest, TheListCannotBeMadeSmallerThanItsLeastSize)
{
    openNamed("First", "http://127.0.0.1/one");
    frmWindowList* list = showList();
    ASSERT_NE(list, nullptr);
    // Asks for a size below both limits. The limits are kept in twips, so the expected pixels are
    // converted with the list itself as the reference widget.
    list->resize(10, 10);
    EXPECT_EQ(list->width(), TwipsToPixels(frmWindowList::kMinWidthTwips, list));
    EXPECT_EQ(list->height(), TwipsToPixels(frmWindowList::kMinHeightTwips, list));
}
