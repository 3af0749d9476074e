/*
 * Drives a browser window through its public methods, through key presses and through signals of a
 * fake control, and checks what comes out on the other side. Navigations appear in the control's
 * list of calls, reports to the main window in the host's log, and requests to other services in
 * the recorder. The session entry is a real file whose path the window gives. These lists grow
 * through a test, so a test clears them before a step whose effect it wants to see alone. The
 * later tests check the tool bars by their laid-out positions.
 */
#include "ui/browser/frmBrowser.h"
#include "BrowserWindowFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/AutoRefresh.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using frmBrowserTest = BrowserWindowFixture;

// The first Navigate writes the session file before any report from the control; a later one
// leaves the file untouched until the page is shown. An empty address falls back to
// StartingAddress.
TEST_F(frmBrowserTest, NavigatingToNothingGoesToTheStartingAddressAndOnlyTheFirstIsInTheSessionAtOnce)
{
    window->StartingAddress = "http://127.0.0.1/start";
    window->SetFormCaption("Start");
    // Set before the navigation, because the entry is written during it and carries the flag as
    // IsPopup=1.
    window->bIsPopup = true;
    window->Navigate("");
    EXPECT_EQ(control().calls, QStringList({"Navigate http://127.0.0.1/start"}));
    const QByteArray first =
        "[InternetShortcut]\r\nURL=http://127.0.0.1/start\r\nTitle=Start\r\nIsRSS=0\r\nIsPopup=1\r\n";
    EXPECT_EQ(readAll(window->SessionFilePath()), first);
    EXPECT_TRUE(QFileInfo(window->SessionFilePath()).fileName().endsWith(".url"));
    // The window has an entry: the next address waits until the window shows it.
    window->Navigate("http://127.0.0.1/next");
    EXPECT_EQ(readAll(window->SessionFilePath()), first);
}

TEST_F(frmBrowserTest, NavigatingToAnAboutPageStartsThePollThatEndsItsLoad)
{
    struct Case
    {
        const char* url;
        bool writtenPageWindow;
        bool polled;
    };
    // The engine reports the navigation to any other address, which starts the poll then.
    const Case cases[] = {
        {"about:blank", false, true}, {"http://127.0.0.1/page", false, false}, {"about:blank", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.url << c.writtenPageWindow);
        // Stopped for each row, so a poll started by an earlier row cannot pass for one of this
        // row.
        window->timTimer.stop();
        window->bWrittenPageWindow = c.writtenPageWindow;
        window->Navigate(c.url);
        EXPECT_EQ(window->timTimer.isActive(), c.polled);
    }
}

// A window opened for a page the program writes (the picture list) is captioned by its writer and
// keeps no session entry while it shows its blank page: the engine's own report of that page,
// which comes without a navigation of the program's, starts no poll that would caption the
// window anew when it ends.
TEST_F(frmBrowserTest, AWrittenPageWindowKeepsItsWritersCaptionWhenTheEngineReportsItsBlankPage)
{
    // The flag must be set before Navigate, which otherwise starts the poll for about:blank and
    // writes a session entry.
    window->bWrittenPageWindow = true;
    window->Navigate("about:blank");
    control().locationUrl = "about:blank";
    Q_EMIT control().NavigateComplete2("about:blank");
    window->WriteGeneratedPage("<html><head><title>Picture List</title></head></html>");
    window->SetFormCaption("Picture List");
    // The load ends after the writer has set its caption, so a caption set by the end of the load
    // would replace it and be noticed.
    Q_EMIT control().DocumentComplete("about:blank");
    ASSERT_TRUE(waitFor([&] { return !window->timTimer.isActive(); })) << "the page-load poll never ended";
    EXPECT_EQ(window->sFormCaption, "Picture List")
        << "the end of the blank page's load captioned the window";
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()))
        << readAll(window->SessionFilePath()).toStdString();
}

TEST_F(frmBrowserTest, ShellNamespacePathsAreRecordedButNotNavigated)
{
    // The address starts with "::" and a class identifier, the form of a shell folder rather than
    // a page. The control gets no call, not even a Stop.
    window->Navigate("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    EXPECT_TRUE(control().calls.isEmpty());
}

TEST_F(frmBrowserTest, WindowsHaveDistinctFileNumbers)
{
    // Both windows exist at the same time. If they shared a session file, one window's entry would
    // overwrite the other's.
    frmBrowser other(&host, wiring.services());
    EXPECT_NE(other.WindowHandle(), window->WindowHandle());
    EXPECT_NE(other.SessionFilePath(), window->SessionFilePath());
}

TEST_F(frmBrowserTest, EnterNavigatesTheTypedTextAndBlanksNavigateNowhere)
{
    // Keys go to the box itself, as the keyboard delivers them; the box passes them on.
    window->txtAdresstext->setEditText("   ");
    // Blank text still stops the running load, but no Navigate follows it.
    QTest::keyClick(window->txtAdresstext, Qt::Key_Return);
    EXPECT_EQ(control().calls, QStringList({"Stop"}));

    // The keypad's Enter is a key of its own in Qt and arrives with the keypad modifier, so both
    // keys need checking.
    for (const auto& [key, modifier] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        control().calls.clear();
        window->txtAdresstext->setEditText("127.0.0.1/typed page");
        QTest::keyClick(window->txtAdresstext, key, modifier);
        // The typed text reaches the control as it stands, with its space and without an added
        // scheme, and the old load is stopped first.
        EXPECT_EQ(control().calls, QStringList({"Stop", "Navigate 127.0.0.1/typed page"}));
        EXPECT_TRUE(window->bEnableBrowsing);
        EXPECT_EQ(window->sFormCaption, "Opening page...");
    }

    // While the program itself changes the list, the box is left alone.
    control().calls.clear();
    window->bComboUpdating = true;
    window->NavigateToAddressText();
    EXPECT_TRUE(control().calls.isEmpty());
}

TEST_F(frmBrowserTest, StopAllEndsEverythingRunningInTheWindow)
{
    // The poll and the refresh are started once, before the loop. The second pass therefore also
    // shows that StopAll can be called on a window that is already stopped.
    window->InitTimer();
    window->AutomaticRefresh().SetSeconds(30);
    for (const bool stillBusy : {false, true}) {
        SCOPED_TRACE(stillBusy);
        host.log.clear();
        control().busy = stillBusy;
        window->StopAll();
        EXPECT_FALSE(window->timTimer.isActive());
        EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
        EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
        EXPECT_TRUE(control().calls.endsWith("Stop"));
        // A control still busy takes the load off the main window's button.
        EXPECT_EQ(host.log.contains("anim hidden"), stillBusy);
        EXPECT_EQ(host.log.contains("anim icon 200"), stillBusy);
    }
    // One cancel for each pass: the icon download is cancelled whether or not the control is busy.
    EXPECT_EQ(recorder.callsStartingWith("CancelIconDownload").size(), 2);
}

TEST_F(frmBrowserTest, ReachedAddressesFillTheListAndTheTooltips)
{
    // The address reached is the control's location, whatever the report carries.
    for (const char* url : {"http://b.test/", "http://a.test/", "HTTP://B.TEST/"}) {
        control().locationUrl = url;
        Q_EMIT control().NavigateComplete2(QString());
    }
    EXPECT_EQ(window->AddressList(), QStringList({"http://a.test/", "HTTP://B.TEST/"}));
    EXPECT_EQ(window->txtAdresstext->currentText(), "HTTP://B.TEST/");
    // The flag blocks navigation from the box while the list is being changed, so it has to be
    // down again afterwards or the address box would stay dead.
    EXPECT_FALSE(window->bComboUpdating);
    const auto* go = window->CMDAdressbar->findChild<QToolButton*>("GoTo");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->toolTip(), "Go to: HTTP://B.TEST/");

    // Choosing an entry shows it without navigating.
    control().calls.clear();
    // Index 0 is a.test, since the repeated address moved to the end of the list.
    Q_EMIT window->txtAdresstext->activated(0);
    EXPECT_EQ(window->txtAdresstext->currentText(), "http://a.test/");
    EXPECT_EQ(go->toolTip(), "Go to: http://a.test/");
    EXPECT_TRUE(control().calls.isEmpty());

    // A media window records the media address, not its generated page.
    window->bIsVideoWindow = true;
    window->sVideoUrl = "http://c.test/song.mp3";
    window->UpdateComboBoxItem("file:///tmp/123.htm");
    // Stops the test before last() is called, which must not be used on an empty list.
    ASSERT_TRUE(holdsEntries(window->AddressList(), 1, "address of the list"));
    EXPECT_EQ(window->AddressList().last(), "http://c.test/song.mp3");
}

TEST_F(frmBrowserTest, TitlesReachTheMainWindowAndANavigationCaptionsTheWindow)
{
    // A title outside ASCII must arrive unchanged, both at the main window and in the window's own
    // field.
    Q_EMIT control().TitleChange(QString::fromUtf8("Ünïcode ☃"));
    EXPECT_EQ(host.titles, QStringList({QString::fromUtf8("Ünïcode ☃")}));
    EXPECT_EQ(window->sTitle, QString::fromUtf8("Ünïcode ☃"));

    window->SetFormCaption("Caption");
    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1/next"));
    EXPECT_EQ(window->sFormCaption, "Opening page...");
    control().raiseBeforeNavigate2("http://127.0.0.1/frame", false);
    // The entry waits for the page: the poll writes it once the window shows it.
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
}

TEST_F(frmBrowserTest, HomeIsAPageOrAFeed)
{
    prefer->setHomeUrl("http://127.0.0.1/home");

    // The marker with nothing after it still counts as a page, so the control navigates.
    prefer->setHomeTitle("<FEED />");
    window->GoToHome();
    ASSERT_TRUE(holdsEntries(control().calls, 1, "call of the control"));
    EXPECT_EQ(control().calls.last(), "Navigate http://127.0.0.1/home");

    control().calls.clear();
    // With a name after the marker the same address is a feed: it goes to the feed collector and
    // the control is not asked to navigate.
    prefer->setHomeTitle("<FEED />News");
    window->GoToHome();
    EXPECT_TRUE(control().calls.isEmpty());
    EXPECT_EQ(recorder.callsStartingWith("CollectXmlFeed"),
              QStringList({"CollectXmlFeed http://127.0.0.1/home"}));
}

TEST_F(frmBrowserTest, BackBringsHiddenBarsBackForwardDoesNot)
{
    // The state is remembered while the bars are still visible, so that going back has something
    // to restore.
    window->RememberBarsState();
    window->SetToolVisible(false);
    window->GoForward();
    // isVisibleTo asks whether the bar would show if the window did, so the check does not depend
    // on the window being on screen.
    EXPECT_FALSE(window->CMDToolbar->isVisibleTo(window.get()));
    window->GoBack();
    EXPECT_TRUE(window->CMDToolbar->isVisibleTo(window.get()));
    EXPECT_TRUE(window->CMDAdressbar->isVisibleTo(window.get()));
    EXPECT_EQ(control().calls, QStringList({"GoForward", "GoBack"}));
}

TEST_F(frmBrowserTest, AltXStopsTheWindow)
{
    QApplication::setActiveWindow(window.get());
    window->AutomaticRefresh().SetSeconds(30);
    // The key goes to the line edit inside the address box, where the user's focus usually is, and
    // must still stop the window instead of being typed.
    QTest::keyClick(window->txtAdresstext->lineEdit(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(control().calls.contains("Stop"));
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
}

TEST_F(frmBrowserTest, DropsNavigateTheAddressBoxText)
{
    // Calls the drop handler directly with the data, without a simulated drag.
    auto drop = [&](const QMimeData* data) { window->Form_OLEDragDrop(data); };
    QMimeData text;
    text.setText("http://127.0.0.1/dropped");
    drop(&text);
    ASSERT_FALSE(control().calls.isEmpty());
    EXPECT_EQ(control().calls.last(), "Navigate http://127.0.0.1/dropped");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/one.html"), QUrl::fromLocalFile("/tmp/two.html")});
    drop(&files);
    // Of several files only the first is opened, and as a plain path rather than a file address.
    EXPECT_EQ(control().calls.last(), "Navigate /tmp/one.html");

    QMimeData link;
    link.setUrls({QUrl("ftp://files.test/pub/a.zip")});
    drop(&link);
    // The link's ftp scheme is replaced by http, while host and path stay.
    EXPECT_EQ(control().calls.last(), "Navigate http://files.test/pub/a.zip");
}

// The entry survives only if both conditions hold: the setting to reload the last session is on,
// and the window closes because the main window does.
TEST_F(frmBrowserTest, SessionFileGoesWithTheWindowUnlessTheProgramEndsAndReloadsIt)
{
    struct Case
    {
        bool lastSessionReload;
        frmBrowser::UnloadMode mode;
        bool kept;
    };
    const Case cases[] = {
        {true, frmBrowser::CloseCommand, false},
        {true, frmBrowser::ClosedByProgram, false},
        {true, frmBrowser::MainWindowCloses, true},
        {false, frmBrowser::MainWindowCloses, false},
    };
    forEachRow(cases, [&](const Case& c) {
        preferExt->setLastSessionReload(c.lastSessionReload ? -1 : 0);
        auto closing = std::make_unique<frmBrowser>(&host, wiring.services());
        // Counted windows report true to the host when they unload, which gives the four true
        // values checked at the end.
        closing->MarkCounted();
        // As the window's first navigation this writes the entry at once, so there is a file to
        // keep or delete.
        closing->Navigate("http://127.0.0.1/");
        ASSERT_TRUE(QFile::exists(closing->SessionFilePath()));
        const QString path = closing->SessionFilePath();
        closing->CloseWithReason(c.mode);
        EXPECT_EQ(QFile::exists(path), c.kept) << c.mode << " " << c.lastSessionReload;
        EXPECT_EQ(closing->UnloadModeReceived(), c.mode);
    });
    EXPECT_EQ(host.unloads, QList<bool>({true, true, true, true}));
}

TEST_F(frmBrowserTest, ActivationAndUnloadKeepTheMainWindowsSharedControlsInStep)
{
    host.log.clear();
    // The secure flag selects icon 204 on activation; closing then puts icon 200 on the shared
    // button, so the closed window's state does not stay there.
    window->bSecure = true;
    window->Form_Activate();
    EXPECT_EQ(host.log, QStringList({"pane hidden", "anim icon 204", "check page navigation"}));

    host.log.clear();
    window->CloseWithReason(frmBrowser::CloseCommand);
    EXPECT_TRUE(host.log.contains("anim icon 200"));
    ASSERT_TRUE(holdsEntries(host.log, 1, "line of the host's log"));
    EXPECT_EQ(host.log.last(), "pane hidden");
}

TEST_F(frmBrowserTest, TheLoadAndEachActivationTellTheControlWhetherPagesFindTheWindowByName)
{
    EXPECT_FALSE(control().registeredAsBrowser);
    host.pagesFindWindows = true;
    window->Form_Activate();
    EXPECT_TRUE(control().registeredAsBrowser);
    // The host's setting is already on when this window is built, and no activation follows before
    // the check, so the load alone must have passed it on.
    frmBrowser other(&host, wiring.services());
    EXPECT_TRUE(fakeControl(&other).registeredAsBrowser);
    host.pagesFindWindows = false;
    other.Form_Activate();
    EXPECT_FALSE(fakeControl(&other).registeredAsBrowser);
}

// A page can only take the bars away. In the first row the page allows a tool bar and the shown
// bars stay; in the last row bars already hidden stay hidden.
TEST_F(frmBrowserTest, APageAskingForNoToolbarHidesTheWindowsBars)
{
    struct Case
    {
        bool barsShown;
        bool toolBar;
        bool shownAfter;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.barsShown << c.toolBar);
        window->SetToolVisible(c.barsShown);
        Q_EMIT control().OnToolBar(c.toolBar);
        for (const QToolBar* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim})
            EXPECT_EQ(bar->isVisibleTo(window.get()), c.shownAfter) << bar->windowTitle().toStdString();
    }
}

TEST_F(frmBrowserTest, ANavigationThatStartsTakesTheLastPagesFeedsOffTheButton)
{
    QAction* feeds = CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds);
    ASSERT_NE(feeds, nullptr);
    feeds->setEnabled(true);
    // First route: the control reports that a navigation starts.
    control().raiseBeforeNavigate2("http://127.0.0.1/slow");
    EXPECT_FALSE(feeds->isEnabled());

    // Enabled again so that the second route, a typed address, has to turn the button off too.
    feeds->setEnabled(true);
    window->txtAdresstext->setEditText("http://127.0.0.1/typed");
    window->NavigateToAddressText();
    EXPECT_FALSE(feeds->isEnabled());
}

TEST_F(frmBrowserTest, CtrlF11TogglesBothBarsOfTheActiveWindow)
{
    QApplication::setActiveWindow(window.get());
    host.log.clear();
    QTest::keyClick(window->txtAdresstext->lineEdit(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(host.log.contains("toggle both bars"));
}

namespace {

// The bars of the window from left to right, row by row.
QList<QToolBar*> barsInReadingOrder(frmBrowser& window)
{
    // Applies pending layout changes first; without this the positions read below could be those
    // from before a bar was moved.
    window.layout()->activate();
    QList<QToolBar*> bars{window.CMDAdressbar, window.CMDToolbar, window.CMDAnim};
    // Hidden bars are dropped, since their last position says nothing about the visible order.
    bars.removeIf([&](const QToolBar* bar) { return !bar->isVisibleTo(&window); });
    // Row first, then column: a bar at x 400, y 0 comes before one at x 0, y 30.
    std::sort(bars.begin(), bars.end(), [](const QToolBar* a, const QToolBar* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return bars;
}

// With no visible bar the result is true, and bars[0] is not touched because the predicate does
// not run.
bool oneRow(frmBrowser& window)
{
    const QList<QToolBar*> bars = barsInReadingOrder(window);
    return std::all_of(bars.begin(), bars.end(),
                       [&](const QToolBar* bar) { return bar->y() == bars[0]->y(); });
}

} // namespace

TEST_F(frmBrowserTest, AligningBringsBarsOnOtherRowsOntoOneRowTheAnimationBarLast)
{
    // Wide enough for the three bars to fit side by side, so that only a break can put one on
    // another row.
    window->resize(1200, 500);
    for (QToolBar* bar : {window->CMDAdressbar, window->CMDToolbar, window->CMDAnim})
        bar->setVisible(true);
    const QList<QToolBar*> inOrder{window->CMDAdressbar, window->CMDToolbar, window->CMDAnim};
    ASSERT_TRUE(oneRow(*window));
    EXPECT_EQ(barsInReadingOrder(*window), inOrder);

    // The animation bar below the others: aligned.
    window->insertToolBarBreak(window->CMDAnim);
    ASSERT_FALSE(oneRow(*window));
    window->AlignToolbars();
    EXPECT_TRUE(oneRow(*window));
    EXPECT_EQ(barsInReadingOrder(*window), inOrder);

    // The animation bar above the others: left as it is.
    window->insertToolBar(window->CMDAdressbar, window->CMDAnim);
    // The animation bar was just moved to the front; the break before the address bar now leaves
    // it alone on the upper row.
    window->insertToolBarBreak(window->CMDAdressbar);
    ASSERT_FALSE(oneRow(*window));
    window->AlignToolbars();
    EXPECT_FALSE(oneRow(*window));
}

TEST_F(frmBrowserTest, AfterAVisibilityChangeTheVisibleBarsStandFromTheLeftUnlessBothAreHidden)
{
    window->resize(1200, 500);
    window->CMDAnim->setVisible(true);
    window->CMDToolbar->setVisible(false);
    window->CMDAdressbar->setVisible(false);
    window->insertToolBarBreak(window->CMDAnim);
    // With the tool bar and the address bar both hidden the call changes nothing, so the break
    // before the animation bar remains.
    window->SetBarPosLeft();
    EXPECT_TRUE(window->toolBarBreak(window->CMDAnim));

    // One visible bar is enough: the break goes, the animation bar follows the tool bar in its
    // row, and the row starts at x 0.
    window->CMDToolbar->setVisible(true);
    window->SetBarPosLeft();
    EXPECT_EQ(barsInReadingOrder(*window), QList<QToolBar*>({window->CMDToolbar, window->CMDAnim}));
    EXPECT_TRUE(oneRow(*window));
    EXPECT_EQ(window->CMDToolbar->x(), 0);
}

TEST_F(frmBrowserTest, AGeneratedPageIsWrittenIntoTheControlWithoutANavigationOfTheWindow)
{
    control().locationUrl = "about:blank";
    window->SetFormCaption("Blank");
    // The page and its script are handed over separately and reach the control unchanged. Address,
    // caption, poll, session file and services must all stay as they were, because the window did
    // not navigate.
    window->WriteGeneratedPage("<html><body>Made</body></html>", "world();");
    ASSERT_EQ(control().writtenPages.size(), 1);
    EXPECT_EQ(control().writtenPages[0].html, "<html><body>Made</body></html>");
    EXPECT_EQ(control().writtenPages[0].worldScript, "world();");
    EXPECT_EQ(control().calls, QStringList());
    EXPECT_EQ(window->LocationURL(), "about:blank");
    EXPECT_EQ(window->sFormCaption, "Blank");
    EXPECT_FALSE(window->timTimer.isActive());
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
    EXPECT_EQ(recorder.calls, QStringList());
}
