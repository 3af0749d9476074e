#include "MainWindowFixture.h"
#include "TableRows.h"
#include "app/UiText.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/PageWindowPolicy.h"
#include "ui/mainwindow/PopupMenuState.h"
#include "ui/mainwindow/TextSizeZoom.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <functional>
#include <map>

namespace {

// Expected states keyed by command id. An id left out is not looked at, so an empty map checks
// nothing; a case lists just the entries it is about.
struct Expect
{
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
    std::map<int, bool> visible;
};

} // namespace

class MenuStateTest : public MainWindowFixture
{
protected:
    // Opens a window and takes its MDI frame, the parent widget, out of any maximised state. The
    // state matters to the results: the "maximised" case expects SaveLayout to be disabled, while
    // the "one" case expects it enabled.
    frmBrowser* openNormal()
    {
        frmBrowser* window = open();
        window->parentWidget()->showNormal();
        return window;
    }

    // Both the menu's control and its copy in the main-area popup carry the state.
    void expectEverywhere(const Expect& expect, const std::string& label)
    {
        // Runs the same checks twice through a pointer to member: first with find for the menu's
        // own control, then with inPopup for the copy. Comparing the pointer picks the word that
        // tells the two apart in a failure message.
        for (QAction* (MenuStateTest::*where)(int) const : {&MenuStateTest::find, &MenuStateTest::inPopup}) {
            const std::string place = label + (where == &MenuStateTest::find ? " menu " : " popup ");
            forEachRow(expect.enabled, [&](const auto& row) {
                const auto& [id, value] = row;
                QAction* item = (this->*where)(id);
                // ASSERT returns from the lambda alone, which is enough to keep a missing item
                // from being dereferenced on the next line.
                ASSERT_TRUE(item) << place << id;
                EXPECT_EQ(item->isEnabled(), value) << place << "enabled " << id;
            });
            // These two loops use the lookup result directly, so an id listed under checked or
            // visible must exist both in the menu and in the popup.
            for (const auto& [id, value] : expect.checked)
                EXPECT_EQ((this->*where)(id)->isChecked(), value) << place << "checked " << id;
            for (const auto& [id, value] : expect.visible)
                EXPECT_EQ((this->*where)(id)->isVisible(), value) << place << "visible " << id;
        }
    }

    // Reads the mark from the window's own command bars, not from the main menu, so that a test
    // can tell a window's own state from what the main menu shows for the active window.
    static bool ownSilentMark(frmBrowser* window)
    {
        return window->WindowBars()->FindControl(BrowserCommand::DisableScriptErrors)->isChecked();
    }
};

TEST_F(MenuStateTest, TheWindowMenuAndTheAreaPopupFollowTheWindowsAndThePopupPolicy)
{
    // With no window open, each of these commands must be off. Kept apart from the table because
    // it is long and belongs to the first case.
    const std::map<int, bool> windowCommandsOff = {
        {MainCommand::SaveLayout, false},       {MainCommand::Cascade, false},
        {MainCommand::TileVertical, false},     {MainCommand::TileHorizontal, false},
        {MainCommand::AllAddressBars, false},   {MainCommand::AllToolbars, false},
        {MainCommand::AllBars, false},          {MainCommand::RefreshAll, false},
        {MainCommand::ActiveWindowMenu, false}, {MainCommand::CloseActive, false},
        {MainCommand::ClosePopups, false},      {MainCommand::CloseOthers, false},
        {MainCommand::CloseAll, false}};
    const struct
    {
        const char* name;
        // Runs after makeForm and before the refresh. The lambdas capture this and read form when
        // called, so the table can be built while no form exists yet.
        std::function<void()> setUp;
        Expect expect;
    } cases[] = {
        {"none",
         [] {},
         {windowCommandsOff,
          {{MainCommand::PagesOpenWindows, true},
           {MainCommand::PagesOpenNoWindows, false},
           {MainCommand::PopupBackground, false},
           {MainCommand::PopupResize, true},
           {MainCommand::PopupReference, true}},
          {}}},
        {"one",
         [this] {
             openNormal();
             // The tool panel left its history mark behind: the window commands still apply.
             form->bIsOpenHistory = true;
             // With the setting at 0 the ScriptErrors entry is expected to be visible; the script
             // error test below sets it to 1 and expects the entry to be hidden.
             preferExt->setDisableScriptErrorMsg(0);
         },
         {{{MainCommand::SaveLayout, true},
           {MainCommand::Cascade, true},
           {MainCommand::TileVertical, true},
           {MainCommand::TileHorizontal, true},
           {MainCommand::AllAddressBars, true},
           {MainCommand::AllToolbars, true},
           {MainCommand::AllBars, true},
           {MainCommand::RefreshAll, true},
           {MainCommand::ActiveWindowMenu, true},
           {MainCommand::CloseActive, true},
           {MainCommand::ClosePopups, false},
           {MainCommand::CloseOthers, false},
           {MainCommand::CloseAll, true}},
          {{MainCommand::ActiveAddressBar, true},
           {MainCommand::ActiveToolbar, true},
           {MainCommand::ActiveBothBars, true},
           {MainCommand::ScriptErrors, false}},
          {{MainCommand::ActiveBothBars, true}, {MainCommand::ScriptErrors, true}}}},
        {"several with a page's window",
         [this] {
             // Two windows are needed for CloseOthers, which the "one" case expects to be off with
             // a single window. ClosePopups depends on the popup count, which is set by hand here,
             // so no page has to open a window.
             openNormal();
             openNormal();
             form->Registry().nPopupCount = 1;
         },
         {{{MainCommand::SaveLayout, true},
           {MainCommand::ClosePopups, true},
           {MainCommand::CloseOthers, true}},
          {},
          {}}},
        {"maximised",
         [this] { open()->parentWidget()->showMaximized(); },
         {{{MainCommand::SaveLayout, false},
           {MainCommand::SavePage, true},
           {MainCommand::PageSetup, true},
           {MainCommand::Cascade, true}},
          {},
          {}}},
        {"mixed bars",
         [this] { form->Toggles().ToggleToolbar(openNormal()); },
         {{},
          {{MainCommand::ActiveAddressBar, true}, {MainCommand::ActiveToolbar, false}},
          {{MainCommand::ActiveBothBars, false}}}},
        {"both bars hidden",
         [this] {
             // ActiveBothBars is expected to show just when the two bars agree. With both hidden
             // they agree, so the entry is visible and unchecked; in the "mixed bars" case one bar
             // is on and one off, and the entry is hidden.
             frmBrowser* window = openNormal();
             form->Toggles().ToggleToolbar(window);
             form->Toggles().ToggleAddressBar(window);
         },
         {{},
          {{MainCommand::ActiveAddressBar, false},
           {MainCommand::ActiveToolbar, false},
           {MainCommand::ActiveBothBars, false}},
          {{MainCommand::ActiveBothBars, true}}}},
        {"popup policy off",
         [this] {
             // Forbidding windows must disable the three detail entries without losing their
             // marks. openBehind and mayResize are set opposite to the marks of the "none" case,
             // so PopupBackground turns checked and PopupResize unchecked, which shows that the
             // marks still come from the policy while the entries are disabled.
             openNormal();
             form->PageWindows().current().mayOpenWindows = false;
             form->PageWindows().current().openBehind = true;
             form->PageWindows().current().mayResize = false;
             form->PageWindows().current().answerTargets = true;
         },
         {{{MainCommand::PopupBackground, false},
           {MainCommand::PopupResize, false},
           {MainCommand::PopupReference, false}},
          {{MainCommand::PagesOpenWindows, false},
           {MainCommand::PagesOpenNoWindows, true},
           {MainCommand::PopupBackground, true},
           {MainCommand::PopupResize, false},
           {MainCommand::PopupReference, true}},
          {}}},
    };
    // Each case gets a form of its own, so windows, toggled bars and policy changes made on one
    // form do not carry into the next case.
    for (const auto& c : cases) {
        makeForm();
        c.setUp();
        form->UpdateMenuFenster();
        expectEverywhere(c.expect, c.name);
        // The form is destroyed and the event work settled before the next makeForm, so that two
        // forms never exist side by side.
        form.reset();
        settle();
    }
}

// CheckSilentMode flips the active window's mark. The test turns it on, off and on again for the
// second window, then activates the first to show that the main menu follows the change of window.
TEST_F(MenuStateTest, ScriptErrorModeIsPerWindowAndTheMenuShowsTheActiveOnesMark)
{
    makeForm();
    form->CheckSilentMode(); // no window: nothing to switch
    frmBrowser* first = openNormal();
    frmBrowser* second = openNormal();

    // The window opened last is the active one, so this call reaches second and must leave first
    // alone.
    form->CheckSilentMode();
    EXPECT_TRUE(ownSilentMark(second));
    EXPECT_TRUE(fakeControl(second).silent);
    EXPECT_FALSE(ownSilentMark(first));
    // The main menu's entries are compared after a refresh, whereas the window's own mark is
    // expected to be right as soon as CheckSilentMode returns.
    form->UpdateMenuFenster();
    EXPECT_TRUE(find(MainCommand::ScriptErrors)->isChecked());
    EXPECT_TRUE(inPopup(MainCommand::ScriptErrors)->isChecked());
    // registeredAsBrowser goes with the policy's answerTargets: it is expected to be set here
    // under the default policy and clear for first further down, once answerTargets is false.
    EXPECT_TRUE(fakeControl(second).registeredAsBrowser);

    form->CheckSilentMode();
    EXPECT_FALSE(ownSilentMark(second));
    EXPECT_FALSE(fakeControl(second).silent);

    // The setting hides the entry; the mark still follows the active window.
    form->CheckSilentMode();
    // At this point second is marked and first is not. If the menu kept the mark of the window
    // switched last, the isChecked test on the main entry below would fail.
    preferExt->setDisableScriptErrorMsg(1);
    form->PageWindows().current().answerTargets = false;
    // The MDI area activates frames, not their contents, hence the cast of the window's parent to
    // QMdiSubWindow.
    form->Workspace()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    form->UpdateMenuFenster();
    EXPECT_FALSE(find(MainCommand::ScriptErrors)->isVisible());
    EXPECT_FALSE(inPopup(MainCommand::ScriptErrors)->isVisible());
    EXPECT_FALSE(find(MainCommand::ScriptErrors)->isChecked());
    EXPECT_FALSE(fakeControl(first).registeredAsBrowser);
}

// Goes through the same two popups twice, without and with a window, and expects opposite results.
TEST_F(MenuStateTest, FileAndActionsMenusNeedAnActiveWindow)
{
    makeForm();
    QMenu* file = form->MDICommandBars()->popup(MainCommand::FileMenu);
    QMenu* actions = form->MDICommandBars()->popup(MainCommand::ActionsMenu);
    ASSERT_TRUE(file && actions);
    // Disabled beforehand so that the result shows whether the File menu's update touches it: with
    // no window the update must enable it again.
    find(MainCommand::LoadLayout)->setEnabled(false);
    // Emitting the signal runs the update that belongs to the popup given by the id, without
    // opening a menu.
    Q_EMIT form->MDICommandBars()->initCommandsPopup(file, MainCommand::FileMenu);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(actions, MainCommand::ActionsMenu);
    for (int id : {MainCommand::SaveLayout, MainCommand::SavePage, MainCommand::SendLink, MainCommand::Print,
                   MainCommand::PrintPreview, MainCommand::PageSetup})
        EXPECT_FALSE(find(id)->isEnabled()) << id;
    EXPECT_TRUE(find(MainCommand::LoadLayout)->isEnabled());
    // Walks the ids as one unbroken range, so Clone up to OpenAllLinks must stay consecutive, and
    // an id put between them falls under this rule too.
    for (int id = MainCommand::Clone; id <= MainCommand::OpenAllLinks; ++id)
        EXPECT_FALSE(menuBarButton(id)->isEnabled()) << id;

    openNormal();
    // The same preparation as above, but with a window open the update is expected to leave the
    // entry alone, so it stays disabled.
    find(MainCommand::LoadLayout)->setEnabled(false);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(file, MainCommand::FileMenu);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(actions, MainCommand::ActionsMenu);
    for (int id : {MainCommand::SaveLayout, MainCommand::SavePage, MainCommand::SendLink, MainCommand::Print,
                   MainCommand::PrintPreview, MainCommand::PageSetup})
        EXPECT_TRUE(find(id)->isEnabled()) << id;
    EXPECT_FALSE(find(MainCommand::LoadLayout)->isEnabled()) << "left as it was";
    for (int id = MainCommand::Clone; id <= MainCommand::OpenAllLinks; ++id)
        EXPECT_TRUE(menuBarButton(id)->isEnabled()) << id;
}

TEST_F(MenuStateTest, GeneratedStructureAndPictureListPagesAreNotCloned)
{
    makeForm();
    frmBrowser* window = openNormal();
    // Known by the window's flags, whatever its address and title say.
    const struct
    {
        bool structure;
        bool pictures;
        bool cloneable;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    // The address and title stay the same for all rows, and the first row still expects the window
    // to be cloneable. The two flags alone make the difference.
    fakeControl(window).locationUrl = "http:///";
    window->Snapshot.title = AppInit::UIText(1134);
    for (const auto& c : cases) {
        window->bIsDocStruct = c.structure;
        window->bIsPicList = c.pictures;
        EXPECT_EQ(form->IsCloneable(window), c.cloneable) << c.structure << c.pictures;
    }
    // Relies on the last row of the loop, which left bIsPicList set: Clone must be off, while
    // RefreshInterval stays on because an active window exists.
    form->PopupMenus().UpdateActionsMenu();
    EXPECT_FALSE(menuBarButton(MainCommand::Clone)->isEnabled());
    EXPECT_TRUE(menuBarButton(MainCommand::RefreshInterval)->isEnabled());
}

// Opens the View menu once without a window and then once per row on a single window, whose state
// each row overwrites. Two things are compared: the entries' states and the feed menus that the
// recorder saw being built.
TEST_F(MenuStateTest, TheViewMenuFollowsTheKindOfDocument)
{
    // Has to come before makeForm, so that the form is built over the recording services.
    recorder.install(wiring.services());
    // Takes the number out of each recorded call: "CreateMainFeedsMenu 2" gives 2. An empty list
    // means that no feed menu was built.
    const auto feedMenus = [this] {
        QList<int> counts;
        for (const QString& call : recorder.callsStartingWith("CreateMainFeedsMenu "))
            counts << call.section(' ', 1).toInt();
        return counts;
    };
    makeForm();
    QMenu* view = form->MDICommandBars()->popup(MainCommand::ViewMenu);
    ASSERT_TRUE(view);
    // Collects six values in the order of the table's states column: five enabled flags, then
    // whether the news feeds menu is visible. A change to the order here must be made in the rows
    // as well.
    const auto viewStates = [&] {
        QList<bool> states;
        for (int id : {MainCommand::Source, MainCommand::PictureList, MainCommand::DocumentStructure,
                       MainCommand::TextSizeMenu, MainCommand::ZoomMenu})
            states.append(find(id)->isEnabled());
        states.append(find(MainCommand::NewsFeedsMenu)->isVisible());
        return states;
    };
    Q_EMIT form->MDICommandBars()->initCommandsPopup(view, MainCommand::ViewMenu);
    EXPECT_EQ(viewStates(), (QList<bool>{false, false, false, false, false, false})) << "no window";

    frmBrowser* window = openNormal();
    // The window has a feeds button of its own, which the same update is expected to switch along
    // with the main menu's entry.
    QAction* ownFeeds = CommandBars::FindControlIn(window->CMDAnim, BrowserCommand::NewsFeeds);
    ASSERT_TRUE(ownFeeds);
    // Some rows differ from plain HTML in a single point. The media page has an HTML type but
    // everything is off, because the window counts as a player. "loading" and "xml" both have two
    // feeds that must not be shown, one because the page is busy, the other because of its
    // document class.
    const struct
    {
        const char* name;
        const char* contentType;
        const char* mimeClass;
        int feedCount;
        bool busy;
        bool player;
        QList<bool>
            states; // source, picture list, document structure, text size, zoom enabled; news feeds shown
    } cases[] = {
        {"html", "text/html", "HTML Document", 0, false, false, {true, true, true, true, true, false}},
        {"html with feeds",
         "text/html",
         "HTML Document",
         2,
         false,
         false,
         {true, true, true, true, true, true}},
        {"media page",
         "text/html",
         "HTML Document",
         0,
         false,
         true,
         {false, false, false, false, false, false}},
        {"pdf",
         "application/pdf",
         "Adobe Acrobat Document",
         0,
         false,
         false,
         {true, false, false, false, false, false}},
        {"image", "image/png", "PNG Image", 0, false, false, {true, true, true, false, true, false}},
        {"loading", "text/html", "HTML Document", 2, true, false, {true, true, true, true, true, false}},
        {"xml", "text/xml", "XML Document", 2, false, false, {true, true, true, true, true, false}},
    };
    forEachRow(cases, [&](const auto& c) {
        recorder.feedCount = c.feedCount;
        // Drops the calls of the row before, so that feedMenus returns just what this row caused.
        recorder.calls.clear();
        window->Snapshot.valid = true;
        window->Snapshot.contentType = c.contentType;
        window->sMimeType = c.mimeClass;
        fakeControl(window).busy = c.busy;
        // A player window is recognised by its address, the window's media page file. The ASSERT
        // below confirms that the address had this effect before the states are compared.
        fakeControl(window).locationUrl =
            c.player ? QUrl::fromLocalFile(window->MediaPageFile()).toString() : QStringLiteral("http://x/");
        ASSERT_EQ(window->IsPlayerWindow(), c.player) << c.name;
        Q_EMIT form->MDICommandBars()->initCommandsPopup(view, MainCommand::ViewMenu);
        EXPECT_EQ(viewStates(), c.states) << c.name;
        // Feeds are read unless the page is busy or is an XML document. "html with feeds"
        // therefore expects the list {2}, "loading" expects an empty one despite its two feeds,
        // and "pdf" is read but has none to build a menu from.
        const bool feedsRead = !c.busy && QString(c.mimeClass) != "XML Document";
        EXPECT_EQ(feedMenus(), feedsRead && c.feedCount ? QList<int>{c.feedCount} : QList<int>{}) << c.name;
        // When the feeds were not read, nothing is claimed about the window's button.
        if (feedsRead) {
            EXPECT_EQ(ownFeeds->isEnabled(), c.feedCount > 0) << c.name;
        }
    });
}

// The recorder's fill leaves the popup empty, so each opening has to fill it again and warn again.
// Two openings give two fill calls and two warnings.
TEST_F(MenuStateTest, AnEmptySearchEngineListIsReportedEachTimeItsPopupOpens)
{
    // The file name is set before the form exists and must turn up between the two text parts of
    // the warning.
    prefer->setSearchEngineFile("engines.xml");
    recorder.install(wiring.services());
    makeForm();
    QMenu engines;
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, MainCommand::SearchEngines);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, MainCommand::SearchEngines);
    EXPECT_EQ(recorder.callsStartingWith("FillSearchProviderMenu").size(), 2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.shown().first().title, AppInit::UIText(1113));
    EXPECT_EQ(dialogs.shown().first().text,
              AppInit::UIText(1509) + " 'engines.xml' " + AppInit::UIText(1510));

    // One entry is enough for the list to count as filled, so the next opening adds no warning and
    // the count stays at two.
    form->MDICommandBars()->addControl(&engines, 10001, "Engine");
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, MainCommand::SearchEngines);
    // A popup that no state belongs to changes nothing.
    Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, MainCommand::HelpMenu);
    EXPECT_EQ(dialogs.shown().size(), 2);
}

// Levels run from 0 to 4, with 2 in the middle. Sizes must grow strictly from level to level; the
// next test relies on that when it turns a font size back into one level.
TEST(TextSizeZoomLevels, MediumIsTheEnginesOwnSizeAndEveryLevelIsLarger)
{
    EXPECT_EQ(TextSizeZoom::FontSizeOf(2), 16);
    for (int level = 1; level <= 4; ++level)
        EXPECT_LT(TextSizeZoom::FontSizeOf(level - 1), TextSizeZoom::FontSizeOf(level)) << level;
}

TEST_F(MenuStateTest, TextSizeStepsOneLevelAtATimeAndMarksTheWindowsOwnSize)
{
    makeForm();
    // The font sizes the window's page was given, as levels.
    const auto sent = [](const frmBrowser* window) {
        QList<int> levels;
        // Compares each recorded call with the text expected for the five levels. As no two levels
        // share a size, a call gives one level at most, and the list keeps the order in which the
        // sizes were sent.
        for (const QString& call : fakeControl(window).calls)
            for (int level = 0; level <= 4; ++level)
                if (call == "DefaultFontSize " + QString::number(TextSizeZoom::FontSizeOf(level)))
                    levels.append(level);
        return levels;
    };
    // Lists each checked size entry, so a second mark left behind also fails the comparison. The
    // ids run against the levels: level 4 is TextLargest, level 3 is TextLargest + 1, level 0 is
    // TextSmallest.
    const auto marked = [&] {
        QList<int> ids;
        for (int id = MainCommand::TextLargest; id <= MainCommand::TextSmallest; ++id)
            if (find(id)->isChecked())
                ids.append(id);
        return ids;
    };
    // What the dispatcher runs for a text-size command.
    const auto choose = [&](int level) {
        form->TextSizes().SetTextSize(level);
        form->mn_Textsize_Click();
    };
    frmBrowser* first = openNormal();
    // Before the first page has finished: no level, which counts as the smallest.
    form->mn_Textsize_Click();
    EXPECT_EQ(marked(), QList<int>{MainCommand::TextSmallest});
    choose(0);
    EXPECT_TRUE(sent(first).isEmpty());

    // Set by hand, as if the page had finished at medium. Going from 2 to 4 sends 3 and then 4;
    // the starting level is not sent again.
    first->nTextSize = 2;
    choose(4);
    EXPECT_EQ(sent(first), (QList<int>{3, 4}));
    EXPECT_EQ(marked(), QList<int>{MainCommand::TextLargest});
    // Cleared so that the next check sees new calls alone: choosing the present level must send
    // nothing and keep the mark.
    fakeControl(first).calls.clear();
    choose(4);
    EXPECT_TRUE(sent(first).isEmpty());
    EXPECT_EQ(marked(), QList<int>{MainCommand::TextLargest});
    // Downwards the steps are single as well, from 4 through 3, 2 and 1 to 0.
    choose(0);
    EXPECT_EQ(sent(first), (QList<int>{3, 2, 1, 0}));

    frmBrowser* second = openNormal();
    second->nTextSize = 3;
    // From here the mark is refreshed by opening the popup, not by a command. It must show level 3
    // for the second window and, after the switch back, level 0 for the first.
    QMenu* textSize = form->MDICommandBars()->popup(MainCommand::TextSizeMenu);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(textSize, MainCommand::TextSizeMenu);
    EXPECT_EQ(marked(), QList<int>{MainCommand::TextLargest + 1});
    form->Workspace()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    Q_EMIT form->MDICommandBars()->initCommandsPopup(textSize, MainCommand::TextSizeMenu);
    EXPECT_EQ(marked(), QList<int>{MainCommand::TextSmallest});
}

TEST_F(MenuStateTest, ZoomMarksFollowTheActiveWindow)
{
    makeForm();
    const auto marked = [&] {
        QList<int> ids;
        for (int id = MainCommand::Zoom100; id <= MainCommand::Zoom400; ++id)
            if (find(id)->isChecked())
                ids.append(id);
        return ids;
    };
    form->TextSizes().SetZoom(150); // no window: nothing to zoom
    frmBrowser* window = openNormal();
    QMenu* zoom = form->MDICommandBars()->popup(MainCommand::ZoomMenu);
    Q_EMIT form->MDICommandBars()->initCommandsPopup(zoom, MainCommand::ZoomMenu);
    // A window that was never zoomed is marked at 100 percent.
    EXPECT_EQ(marked(), QList<int>{MainCommand::Zoom100});
    window->nZoom = 350;
    Q_EMIT form->MDICommandBars()->initCommandsPopup(zoom, MainCommand::ZoomMenu);
    EXPECT_EQ(marked(), QList<int>{MainCommand::Zoom100 + 9});
    // No entry stands for 90, so no mark may remain, not even the one for 350 set just before.
    window->nZoom = 90;
    form->mn_Zoom_Click();
    EXPECT_TRUE(marked().isEmpty());
}
