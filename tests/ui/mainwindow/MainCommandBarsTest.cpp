/*
 * Checks the main window's command bars against a model written out by hand, and then their start
 * states, popups, keys and status bar. walk() flattens the tree of controls depth first into rows,
 * expectedModel() builds the same list, and the first test compares the two row by row. The
 * fixture writes its settings in SetUp but leaves the window to each test, since the bars are
 * built from the settings; a test that needs other values sets them before makeForm(). Many ids
 * occur in more than one menu, so inMenu() picks the copy in a given popup.
 */
#include "ui/mainwindow/MainCommandBars.h"
#include "MainWindowFixture.h"
#include "Recorded.h"
#include "RegistryValues.h"
#include "TableRows.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/Probes.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "app/settings/cRegistry.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// One control of the model as the test sees it: the ids of the menus above it, its id,
// caption, icon id, separator before it, display style and initial visibility.
struct Row
{
    // Empty for a control directly on the bar, otherwise the menu ids from the outside in, joined
    // by slashes.
    QString path;
    int id;
    QString caption;
    // 0 where the control has no icon.
    int icon;
    bool sep;
    int style;
    // The control's own flag. An item of a hidden menu can still be true here, as the tab
    // positions below are.
    bool visible;

    // The defaulted comparison covers every field, so a field added to Row is compared without
    // further work.
    bool operator==(const Row&) const = default;
};

// GoogleTest prints a Row through this operator when a comparison fails. A separator and hidden
// state are named only where they apply, which keeps the usual row short.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.path.toStdString() << " " << row.id << " \"" << row.caption.toStdString() << "\" icon "
               << row.icon << (row.sep ? " sep" : "") << " style " << row.style
               << (row.visible ? "" : " hidden");
}

void walk(const QWidget* bar, const QString& path, QList<Row>& out)
{
    // A separator gives no row of its own; it appears as the sep flag of the control that follows
    // it.
    for (QAction* control : CommandBars::Controls(bar)) {
        const int id = CommandBars::idOf(control);
        // The values are matched to the fields by position, so their order has to stay that of the
        // declarations in Row.
        out.append({path, id, control->text(), CommandBars::iconIdOf(control),
                    CommandBars::beginGroup(control), CommandBars::displayStyleOf(control),
                    control->isVisible()});
        // The children follow their parent at once, before its next sibling. Below a top-level
        // menu with id 5 the path is "5", and below its submenu 7 it is "5/7". Hidden menus are
        // walked too.
        if (control->menu())
            walk(control->menu(), path.isEmpty() ? QString::number(id) : path + "/" + QString::number(id),
                 out);
    }
}

namespace C = MainCommand;

// The path of a control under these menus, as walk() writes it.
QString under(std::initializer_list<int> menus)
{
    // For example, the ids 5 and 7 give "5/7". The separator has to match the one in walk(), or no
    // nested row would compare equal.
    QStringList ids;
    for (int id : menus)
        ids << QString::number(id);
    return ids.join('/');
}

constexpr int D = CommandBars::DisplayDefault;
constexpr int I = CommandBars::DisplayIcon;
constexpr int IC = CommandBars::DisplayIconAndCaption;
constexpr int Cap = CommandBars::DisplayCaption;

// The whole model, in building order, for the settings of the fixture below.
QList<Row> expectedModel()
{
    // The paths are built once from the ids and not written as text, so a changed id in
    // MainCommand needs no change here.
    const QString file = under({C::FileMenu});
    const QString view = under({C::ViewMenu});
    const QString themes = under({C::ViewMenu, C::ThemesMenu});
    const QString quickButtons = under({C::ViewMenu, C::QuickButtonsMenu});
    const QString pageButtons = under({C::ViewMenu, C::PageButtonsMenu});
    const QString textSize = under({C::ViewMenu, C::TextSizeMenu});
    const QString zoom = under({C::ViewMenu, C::ZoomMenu});
    const QString tools = under({C::ToolsMenu});
    const QString actions = under({C::ActionsMenu});
    const QString window = under({C::WindowMenu});
    const QString help = under({C::HelpMenu});
    const QString area = under({C::AreaPopup});
    const QString tabs = under({C::TabPopup});
    // Begins with the slash because it is appended to the path of two parents, the View menu and
    // the area popup.
    const QString tabPosition = "/" + QString::number(C::TabPositionMenu);

    QList<Row> rows;
    // The lambdas append to rows when they are called, not where they are defined. The order of
    // the calls further down therefore decides the order of the model.
    const auto fileItems = [&](const QString& p) {
        rows += {{p, C::NewWindow, "&New Browser - Home Page", 104, false, D, true},
                 {p, C::NewBlankWindow, "New &Browser - Blank", 304, false, D, true},
                 {p, C::OpenFile, "New Browser - &File...", 500, false, D, true},
                 {p, C::SaveLayout, "&Save Window Layout", 0, true, D, true},
                 {p, C::LoadLayout, "&Load Window Layout", 0, false, D, true},
                 {p, C::SavePage, "Save &Web Page...", 111, true, D, true},
                 {p, C::SendLink, "Send Link by E-&mail...", 0, true, D, true},
                 {p, C::Print, "&Print", 112, true, D, true},
                 {p, C::PageSetup, "Page Set&up...", 0, false, D, true},
                 {p, C::PrintPreview, "Print Pre&view", 0, false, D, true}};
    };
    // The four ids are consecutive but the icons are not: top has 424 and the other three have 421
    // to 423. The tab popup does not use this helper, because its first position begins a group.
    const auto tabPositions = [&](const QString& p) {
        rows += {{p, C::TabPositionFirst, "Tab align &top", 424, false, D, true},
                 {p, C::TabPositionFirst + 1, "Tab align &bottom", 421, false, D, true},
                 {p, C::TabPositionFirst + 2, "Tab align &left", 422, false, D, true},
                 {p, C::TabPositionLast, "Tab align &right", 423, false, D, true}};
    };
    // The same tools stand in the Tools menu and in the area popup, but with different groups. In
    // the popup a separator precedes the bookmark archive, in the menu it precedes the search.
    const auto toolItems = [&](const QString& p, bool inPopup) {
        rows += {{p, C::BookmarkTool, "Bookmark &Archive", 110, inPopup, IC, true},
                 {p, C::LayoutTool, "&Layout Archive", 206, false, D, true},
                 {p, C::HistoryTool, "&History", 109, false, D, true},
                 {p, C::SearchTool, "Vantrel &Search", 105, !inPopup, D, true},
                 {p, C::LibraryTool, "Librar&y", 207, true, D, true},
                 {p, C::MediaLibraryTool, "&Media Library", 425, true, D, true},
                 {p, C::Mail, "&E-mail Application", 108, true, D, true},
                 {p, C::DefaultBrowser, "Vantrel as &Default Browser...", 608, true, D, true},
                 {p, C::Settings, "Vantrel Settings...", 405, true, D, true},
                 {p, C::InternetOptions, "&Internet Properties...", 406, true, D, true}};
    };
    // The popup's copy differs in two ways: the Active Window entry shows icon and caption, and
    // the two window-list entries at the end are absent.
    const auto windowItems = [&](const QString& p, bool inPopup) {
        rows += {{p, C::TileVertical, "&Vertical", 408, false, D, true},
                 {p, C::TileHorizontal, "&Horizontal", 409, false, D, true},
                 {p, C::Cascade, "&Cascade", 410, false, D, true},
                 {p, C::AllAddressBars, "All A&ddress Bars on/off", 0, true, D, true},
                 {p, C::AllToolbars, "All &Toolbars on/off", 0, false, D, true},
                 {p, C::AllBars, "&Both on/off", 0, false, D, true},
                 {p, C::RefreshAll, "Refresh a&ll Windows...", 103, true, D, true},
                 {p, C::PagesOpenWindows, "HTML Documents open Windows &enabled", 0, true, D, true},
                 {p, C::PagesOpenNoWindows, "HTML Documents open Windows d&isabled", 0, false, D, true},
                 {p, C::PopupBackground, "Open Windows in Back&ground on/off", 0, false, D, true},
                 {p, C::PopupResize, "HTML Documents can resi&ze Windows on/off", 0, false, D, true},
                 {p, C::PopupReference, "&Reference to Target Windows on/off", 0, false, D, true},
                 {p, C::ActiveWindowMenu, "&Active Window", 302, true, inPopup ? IC : D, true}};
        // The rows of this submenu come right after its own row and before Close Popup Windows, as
        // walk() meets them.
        const QString a = p + "/" + QString::number(C::ActiveWindowMenu);
        rows += {{a, C::ActiveAddressBar, "&Address Bar on/off", 0, false, D, true},
                 {a, C::ActiveToolbar, "&Toolbar on/off", 0, false, D, true},
                 {a, C::ActiveBothBars, "&Both on/off", 0, false, D, true},
                 {a, C::ScriptErrors, "Disable script error messages", 159, true, D, true},
                 {a, C::RefreshActive, "&Refresh", 103, true, D, true},
                 {a, C::CloseActive, "&Close", 501, true, D, true},
                 {p, C::ClosePopups, "Close &Popup Windows...", 0, true, D, true},
                 {p, C::CloseOthers, "Close all &other Windows...", 0, false, D, true},
                 {p, C::CloseAll, "Close all &Windows...", 0, false, D, true}};
        // Both entries are expected hidden, as no browser window is open when the model is
        // compared.
        if (!inPopup)
            rows += {{p, CommandBars::kWindowListId, "WINDOW LIST", 0, false, D, false},
                     {p, C::WindowList, "More Windows...", 0, true, D, false}};
    };

    rows += {{"", C::FileMenu, " &File ", 0, false, IC, true}};
    fileItems(file);
    // Exit is not part of fileItems() because the area popup has it at its very end, after the
    // tools and the Window menu.
    rows += {{file, C::Exit, "&Exit", 303, true, D, true}};

    // The themes are not listed by id: FirstTheme + 1 stands before FirstTheme. The offset is the
    // stored style number, so sorting the entries by id would change the menu, and renumbering
    // them would change what a saved style means.
    rows += {{"", C::ViewMenu, " &View ", 0, false, IC, true},
             {view, C::FullScreen, "F&ull Screen on/off", 301, false, D, true},
             {view, C::ThemesMenu, "Visual Theme", 404, true, D, true},
             {themes, C::FirstTheme + 1, "Office XP", 0, false, D, true},
             {themes, C::FirstTheme, "Office 2000", 0, true, D, true},
             {themes, C::FirstTheme + 2, "Office 2003", 0, true, D, true},
             {themes, C::FirstTheme + 3, "Windows Native", 0, true, D, true},
             {themes, C::FirstTheme + 4, "Whidbey", 0, true, D, true},
             {themes, C::FirstTheme + 5, "Office 2007", 0, true, D, true},
             {themes, C::FirstTheme + 6, "Access 2007", 0, true, D, true},
             {themes, C::FirstTheme + 7, "Visual Studio 2008", 0, true, D, true},
             {view, C::QuickButtonsMenu, "Quick Buttons", 0, true, D, true}};
    // Each toggle item names the menu-bar entry it shows or hides, and its check box says
    // whether the entry is on.
    const std::tuple<int, const char*, int, bool> quick[] = {
        {C::HomeButtonShown, "New Browser - Home Page on/off", 106, false},
        {C::BookmarkButtonShown, "Bookmark Archive on/off", 110, true},
        {C::LayoutButtonShown, "Layout Archive on/off", 206, false},
        {C::HistoryButtonShown, "History on/off", 109, false},
        {C::SearchButtonShown, "Vantrel Search on/off", 105, false},
        {C::LibraryButtonShown, "Library on/off", 207, false},
        {C::MediaLibraryButtonShown, "Media Library on/off", 425, false},
        {C::MailButtonShown, "E-mail Application on/off", 108, false},
        {C::SearchRowShown, "Search on/off", 1811, true}};
    // All of these share the caption-only style, although each has an icon id of its own.
    for (const auto& [id, caption, icon, sep] : quick)
        rows += {{quickButtons, id, caption, icon, sep, Cap, true}};
    rows += {{view, C::PageButtonsMenu, "Secondary Browser Buttons", 0, true, D, true}};
    const std::tuple<int, const char*, int> pageItems[] = {{C::PageBackShown, "Back on/off", 100},
                                                           {C::PageForwardShown, "Forward on/off", 101},
                                                           {C::PageStopShown, "Stop on/off", 102},
                                                           {C::PageRefreshShown, "Refresh on/off", 103},
                                                           {C::PageHomeShown, "Home Page on/off", 104}};
    for (const auto& [id, caption, icon] : pageItems)
        rows += {{pageButtons, id, caption, icon, false, Cap, true}};
    rows += {{view, C::PageNavigationToggle, "&Window Navigation on/off", 0, true, D, true},
             {view, C::TabControl, "Tab Control &on/off", 0, true, D, true},
             {view, C::TabPositionMenu, "Tab Position", 0, false, D, false}}; // hidden with the tab strip
    // Expected as visible although the menu above them is hidden, since each row holds only the
    // control's own flag.
    tabPositions(view + tabPosition);
    rows += {{view, C::StatusBar, "&Status Bar on/off", 0, true, D, true},
             {view, C::TextSizeMenu, "Te&xt Size", 420, true, IC, true},
             {textSize, C::TextLargest, "Lar&gest", 0, false, D, true},
             {textSize, C::TextLargest + 1, "&Larger", 0, false, D, true},
             {textSize, C::TextLargest + 2, "&Medium", 0, false, D, true},
             {textSize, C::TextLargest + 3, "&Smaller", 0, false, D, true},
             {textSize, C::TextSmallest, "Sm&allest", 0, false, D, true},
             {view, C::ZoomMenu, "&Zoom", 419, true, IC, true}};
    // Counts up with the loop, so the steps have to stay in the order of their ids: 100% has
    // Zoom100, 125% the next id, and 400% the tenth after it. The step width changes from 25 to 50
    // above 300%.
    int zoomId = C::Zoom100;
    for (const char* step :
         {"100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%", "350%", "400%"})
        rows += {{zoom, zoomId++, step, 0, false, D, true}};
    rows += {{view, C::PictureList, "&Picture List...", 417, true, IC, true},
             {view, C::DocumentStructure, "&Document Structure...", 418, false, IC, true},
             {view, C::Source, "&Source...", 427, false, IC, true},
             {view, C::NewsFeedsMenu, "&News Feeds", 300, true, IC, true}};

    rows += {{"", C::ToolsMenu, " &Tools ", 0, false, IC, true}};
    // Called for the Tools menu here and for the area popup further down. A changed tool caption
    // therefore has to hold in both places.
    toolItems(tools, false);

    rows += {{"", C::ActionsMenu, " &Actions ", 0, false, IC, true},
             {actions, C::Clone, "&Clone Browser Window...", 0, false, D, true},
             {actions, C::RefreshInterval, "Refresh &Interval...", 407, true, D, true},
             {actions, C::VisitAllLinks, "Visit all Links from this &Document...", 0, false, D, true},
             {actions, C::VisitFrameLinks, "Visit all Links from active &Frame...", 0, false, D, true},
             {actions, C::SetAsHome, "&Set as Home Page...", 0, true, D, true},
             {actions, C::OpenAllLinks, "Open &all Links from this Document...", 0, false, D, true}};

    rows += {{"", C::WindowMenu, " &Window ", 0, false, IC, true}};
    windowItems(window, false);

    // The menu-bar buttons, for the settings of the fixture.
    rows += {{"", C::FullScreenButton, "F&ull Screen on/off", 301, true, I, false},
             {"", C::HomeButton, "&New Browser - Home Page", 106, true, I, true},
             {"", C::BookmarkTool, "Bookmark &Archive", 110, true, I, true},
             // No quick folder is chosen: the popup holds the chooser alone.
             {under({C::BookmarkTool}), C::QuickFolderChooser, "Select Quick Bookmark Folder...", 416, false,
              D, true},
             {"", C::LayoutTool, "&Layout Archive", 206, false, D, false},
             {"", C::HistoryTool, "&History", 109, false, D, true},
             {"", C::SearchTool, "Vantrel &Search", 105, false, D, false},
             {"", C::LibraryTool, "Librar&y", 207, false, D, true},
             {"", C::MediaLibraryTool, "&Media Library", 425, false, D, false},
             {"", C::Mail, "&E-mail Application", 108, false, D, true},
             {"", C::SearchCombo, "Search", 0, true, D, true},
             {"", C::SearchEngines, "Start selection...", 0, false, D, true},
             {"", C::FirstWindow, "F&irst", 208, true, I, false},
             {"", C::PrevWindow, "<", 209, false, I, false},
             {"", C::NextWindow, ">", 210, false, I, false},
             {"", C::LastWindow, "&Last", 211, false, I, false},
             {"", C::PageBack, "Back", 100, true, I, false},
             {"", C::PageForward, "Forward", 101, false, I, false},
             {"", C::PageStop, "Stop", 102, false, I, false},
             {"", C::PageRefresh, "Refresh", 103, false, I, false},
             {"", C::PageHome, "http://127.0.0.1/home?a=1&&b=2", 104, false, I, false},
             {"", C::AnimButton, "", 200, false, I, false}};

    // Built after the menu-bar buttons, so it comes after them in the model as well.
    rows += {{"", C::HelpMenu, "&?", 212, false, I, true},
             {help, C::About, "&About Vantrel", 213, false, D, true},
             {help, C::SecurityReport, "&Security Report", 430, true, D, true},
             {help, C::VersionCheck, "&Check for Updates", 432, true, D, true}};

    // The popups are part of the bar's model as hidden entries without a caption, which is how
    // walk() reaches their items.
    rows += {{"", C::AreaPopup, "", 0, false, D, false}};
    fileItems(area);
    rows += {{area, C::TabControl, "Tab Control &on/off", 0, true, D, true},
             {area, C::TabPositionMenu, "Tab Position", 0, false, D, false}};
    tabPositions(area + tabPosition);
    rows += {{area, C::StatusBar, "&Status Bar on/off", 0, true, D, true}};
    toolItems(area, true);
    // In the popup the caption has no spaces around it, and the entry begins a group.
    rows += {{area, C::WindowMenu, "&Window", 0, true, IC, true}};
    // The Window menu lies one level deeper here, so its items have a path of two ids and those of
    // Active Window one of three.
    windowItems(area + "/" + QString::number(C::WindowMenu), true);
    rows += {{area, C::Exit, "&Exit", 303, true, D, true}};

    // The tab positions stand directly in this popup and not in a submenu, and the first begins a
    // group.
    rows += {{"", C::TabPopup, "", 0, false, D, false},
             {tabs, C::TabControl, "Tab Control &on/off", 0, false, D, true},
             {tabs, C::TabPositionFirst, "Tab align &top", 424, true, D, true},
             {tabs, C::TabPositionFirst + 1, "Tab align &bottom", 421, false, D, true},
             {tabs, C::TabPositionFirst + 2, "Tab align &left", 422, false, D, true},
             {tabs, C::TabPositionLast, "Tab align &right", 423, false, D, true}};
    return rows;
}

} // namespace

// Gives every test the same known settings but no window, so that a test can still change a
// setting before the bars are built.
class MainCommandBarsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Runs first, because the lines below use the settings objects.
        MainWindowFixture::SetUp();
        // Style 2 is the entry FirstTheme + 2, "Office 2003", whose check mark is tested below.
        prefer->setVisualStyle(2);
        // The ampersand is there on purpose. In a Qt action text a single one marks the access
        // key, so the model expects "a=1&&b=2" in the caption of the home button.
        prefer->setHomeUrl("http://127.0.0.1/home?a=1&b=2");
        // Pairs of a setter and its value, -1 for on and 0 for off. The mix of both means that a
        // control which ignored its setting would differ from the expected state in at least some
        // rows.
        const std::pair<void (PreferExt::*)(qint16), qint16> flags[] = {
            {&PreferExt::setActivePageNew, -1},         {&PreferExt::setToolBookmVisible, -1},
            {&PreferExt::setToolLayoutVisible, 0},      {&PreferExt::setToolHistoryVisible, -1},
            {&PreferExt::setToolSearchVisible, 0},      {&PreferExt::setToolBiblioVisible, -1},
            {&PreferExt::setToolMediaLibVisible, 0},    {&PreferExt::setToolMailVisible, -1},
            {&PreferExt::setToolSearchRowVisible, -1},  {&PreferExt::setDisableScriptErrorMsg, 0},
            {&PreferExt::setPageNavigationVisible, -1}, {&PreferExt::setActivePagePrev, -1},
            {&PreferExt::setActivePageNext, 0},         {&PreferExt::setActivePageStop, -1},
            {&PreferExt::setActivePageRefresh, 0},      {&PreferExt::setActivePageHome, -1},
        };
        // The raw pointer is taken because the standard smart pointers have no ->* operator for
        // calling through a member pointer.
        for (const auto& [setter, value] : flags)
            (preferExt.get()->*setter)(value);
    }

    // Shown wider than the other tests' main window, and active.
    void makeForm()
    {
        // The name hides the base version, so the qualified call is needed; without it the call
        // would not reach the overload that takes a size.
        MainWindowFixture::makeForm(QSize(1100, 700));
        form->activateWindow();
        // Key bindings reach their commands only in the active window. A failure here ends
        // makeForm() but not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    }

    // Dereferences the form, so it may be called only after makeForm() and not after form.reset().
    MainCommandBars& bars() const { return *form->MainBars; }
    QAction* inMenu(int popupId, int id) const
    {
        // Searches one popup only. An id such as TabControl exists in the View menu and in both
        // popups, and each copy is an action with its own state.
        return CommandBars::FindControlIn(form->MDICommandBars()->popup(popupId), id);
    }
};

TEST_F(MainCommandBarsTest, TheModelHoldsEveryControlWithItsProperties)
{
    makeForm();
    QList<Row> actual;
    walk(bars().MenuBar, QString(), actual);
    const QList<Row> expected = expectedModel();
    // Compares up to the shorter length, which keeps at() in range and reports the first row that
    // differs. The sizes are checked afterwards; checked first, they would only tell that some row
    // is missing or extra.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual.at(i), expected.at(i)) << "at row " << i;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST_F(MainCommandBarsTest, InitialStatesFollowTheSettings)
{
    makeForm();
    // Check marks: the stored theme, the quick buttons, the page buttons and navigation.
    const std::pair<int, bool> checks[] = {
        {C::FirstTheme, false},
        {C::FirstTheme + 1, false},
        {C::FirstTheme + 2, true},
        {C::FirstTheme + 7, false},
        {C::HomeButtonShown, true},
        {C::BookmarkButtonShown, true},
        {C::LayoutButtonShown, false},
        {C::HistoryButtonShown, true},
        {C::SearchButtonShown, false},
        {C::LibraryButtonShown, true},
        {C::MediaLibraryButtonShown, false},
        {C::MailButtonShown, true},
        {C::SearchRowShown, true},
        {C::PageBackShown, true},
        {C::PageForwardShown, false},
        {C::PageStopShown, true},
        {C::PageRefreshShown, false},
        {C::PageHomeShown, true},
        {C::PageNavigationToggle, true},
        {C::TabControl, true},
        {C::FullScreenButton, true},
        {C::FullScreen, false},
    };
    // The fatal null check ends only the current row, so the remaining ids are still tested.
    forEachRow(checks, [&](const auto& row) {
        const auto& [id, checked] = row;
        // Full screen has two controls with opposite marks at the start: the button on the bar is
        // checked, the menu item is not. The button is therefore fetched from the bar itself.
        const QAction* found =
            id == C::FullScreenButton ? CommandBars::FindControlIn(bars().MenuBar, id, false) : find(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_TRUE(found->isCheckable()) << id;
        EXPECT_EQ(found->isChecked(), checked) << id;
    });
    // The mark has to be set in each copy, not just in the View menu.
    EXPECT_TRUE(inMenu(C::AreaPopup, C::TabControl)->isChecked());
    EXPECT_TRUE(inMenu(C::TabPopup, C::TabControl)->isChecked());

    // Entries without a counterpart on this desktop stay disabled in every copy.
    EXPECT_FALSE(find(C::InternetOptions)->isEnabled());
    EXPECT_FALSE(inMenu(C::AreaPopup, C::InternetOptions)->isEnabled());
    // True although the fixture switches the media library's button off: the flag does not follow
    // that setting.
    EXPECT_TRUE(bars().bShowMediaLib);
    EXPECT_TRUE(bars().sSysInfoPath.isEmpty());

    // Items that stay open: the on/off rows, text size, zoom, tab position in the menu only.
    for (int id : {C::HomeButtonShown, C::SearchRowShown, C::PageBackShown, C::TabPositionFirst,
                   C::TextLargest, C::Zoom400, C::PagesOpenWindows, C::PopupReference})
        EXPECT_TRUE(CommandBars::staysOpen(find(id))) << id;
    for (int id : {C::TabPositionFirst, C::TabPositionLast})
        EXPECT_FALSE(CommandBars::staysOpen(inMenu(C::AreaPopup, id))) << id;
    // Staying open is decided for each item and not for the whole popup: in the same area popup
    // the tab positions close the menu and this item does not.
    EXPECT_TRUE(CommandBars::staysOpen(inMenu(C::AreaPopup, C::PagesOpenWindows)));

    // Bar ids reported when a menu opens.
    const std::pair<int, int> barIds[] = {
        {C::FileMenu, C::FileMenu}, {C::ViewMenu, C::ViewMenu},           {C::TextSizeMenu, C::TextSizeMenu},
        {C::ZoomMenu, C::ZoomMenu}, {C::ActionsMenu, C::ActionsMenu},     {C::WindowMenu, C::WindowMenu},
        {C::HelpMenu, C::HelpMenu}, {C::SearchEngines, C::SearchEngines}, {C::ToolsMenu, 0},
        {C::NewsFeedsMenu, 0}};
    // Tools and News Feeds are expected with 0, so they carry no id that would tell which menu has
    // opened.
    for (const auto& [id, barId] : barIds)
        EXPECT_EQ(CommandBars::barIdOf(find(id)->menu()), barId) << id;
    // The popup's copy carries the same id as the menu on the bar, so opening either is reported
    // alike.
    EXPECT_EQ(CommandBars::barIdOf(inMenu(C::AreaPopup, C::WindowMenu)->menu()), C::WindowMenu);

    // The search box: its caption without the colon as hint, 160 pixels wide.
    EXPECT_EQ(bars().mnCombo->lineEdit()->placeholderText(), "Search");
    EXPECT_EQ(bars().mnCombo->width(), 160);
    // Pointers are compared here: the members have to refer to the very controls in the bar, not
    // to others with the same id.
    EXPECT_EQ(bars().btnSearchProvider, CommandBars::FindControlIn(bars().MenuBar, C::SearchEngines, false));
    EXPECT_EQ(bars().barAnimMenuButt, find(C::AnimButton));
    EXPECT_FALSE(find(C::NewWindow)->icon().isNull()); // the pictures are compiled in
}

// A button without its picture shows its caption instead: the search button's is the search
// engine's address, which then reads as a second address box.
TEST_F(MainCommandBarsTest, EveryButtonOfABrowserWindowsToolbarShowsItsPicture)
{
    makeForm();
    // The toolbar belongs to a browser window, so one has to be open before its buttons can be
    // read.
    const frmBrowser* window = open();
    ASSERT_NE(window, nullptr);
    int buttons = 0;
    for (QAction* control : window->CMDToolbar->actions()) {
        if (control->isSeparator())
            continue;
        // The toolbar makes the button for an action, so its display style has to be read from
        // that widget. The cast gives null for an action shown by another kind of widget.
        const auto* button = qobject_cast<QToolButton*>(window->CMDToolbar->widgetForAction(control));
        ASSERT_NE(button, nullptr) << control->text().toStdString();
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << control->text().toStdString();
        EXPECT_FALSE(control->icon().isNull()) << control->text().toStdString();
        ++buttons;
    }
    // Without the count, a toolbar with no buttons would pass, as the loop would check nothing.
    EXPECT_EQ(buttons, 11);
}

TEST_F(MainCommandBarsTest, SettingsDecideTheSearchRowScriptErrorsAndDefaultBrowserItems)
{
    // These two replace the fixture's values and have to come before makeForm(), because the
    // controls take their visibility when they are built.
    preferExt->setToolSearchRowVisible(0);
    preferExt->setDisableScriptErrorMsg(-1);
    recorder.install(wiring.services());
    AppInit::Platform().bIsAdmin = false;
    makeForm();

    // The setting hides the search row as a whole, the box together with the button that chooses
    // the search engine.
    EXPECT_FALSE(CommandBars::FindControlIn(bars().MenuBar, C::SearchCombo, false)->isVisible());
    EXPECT_FALSE(bars().btnSearchProvider->isVisible());
    // With messages disabled by the setting, the item is hidden in the Window menu and in the area
    // popup's copy. In both it lies in the Active Window submenu, so the lookup has to go down a
    // level.
    EXPECT_FALSE(find(C::ScriptErrors)->isVisible());
    EXPECT_FALSE(CommandBars::FindControlIn(inMenu(C::AreaPopup, C::WindowMenu)->menu(), C::ScriptErrors)
                     ->isVisible());
    // Registration is per user: the default-browser command is offered to every user.
    EXPECT_TRUE(find(C::DefaultBrowser)->isVisible());
}

TEST_F(MainCommandBarsTest, SystemInformationIsOfferedOnlyWhenTheRegistryNamesIt)
{
    const auto writePath = [](const QString& path) {
        setRegistryValue(cRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path",
                         path);
    };
    // Looks the Help menu up anew on each call, because the second window has a menu of its own.
    const auto helpIds = [this] {
        QList<int> ids;
        for (QAction* item : CommandBars::Controls(find(C::HelpMenu)->menu()))
            ids << CommandBars::idOf(item);
        return ids;
    };

    writePath(QString());
    makeForm();
    EXPECT_EQ(helpIds(), QList<int>({C::About, C::SecurityReport, C::VersionCheck}));
    // The registry is consulted while the window is built, so a new path needs a new window. The
    // first is destroyed and settled before the value changes.
    form.reset();
    settle();

    writePath("/usr/bin/sysinfo");
    makeForm();
    // The item goes between the report and the update check and not at the end, so the ids after
    // it move down by one place.
    EXPECT_EQ(helpIds(), QList<int>({C::About, C::SecurityReport, C::SystemInformation, C::VersionCheck}));
    EXPECT_EQ(bars().sSysInfoPath, "/usr/bin/sysinfo");
    EXPECT_EQ(find(C::SystemInformation)->text(), "System &Information");
    EXPECT_EQ(CommandBars::iconIdOf(find(C::SystemInformation)), 431);
}

TEST_F(MainCommandBarsTest, TheMenuBarReadsMenusThenButtonsThenTheHelpMenuAtTheRight)
{
    makeForm();
    const MenuBarRow* row = bars().MenuBar;
    // Hidden actions and separators are skipped, so the lists show what a user reads. The layout
    // archive, for instance, is in the model but not here.
    const auto visibleTexts = [](const QWidget* part) {
        QStringList texts;
        for (const QAction* action : part->actions()) {
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        }
        return texts;
    };
    EXPECT_EQ(visibleTexts(row->menus()),
              QStringList({" &File ", " &View ", " &Tools ", " &Actions ", " &Window "}));
    EXPECT_EQ(visibleTexts(row->buttons()),
              QStringList({"&New Browser - Home Page", "Bookmark &Archive", "&History", "Librar&y",
                           "&E-mail Application", "Search", "Start selection..."}));
    EXPECT_EQ(visibleTexts(row->rightMenus()), QStringList({"&?"}));
    // The order is checked by position as well, because the three parts are separate widgets and
    // their lists alone say nothing about where they stand.
    EXPECT_GT(row->buttons()->x(), row->menus()->x());
    EXPECT_GE(row->rightMenus()->x(), row->buttons()->geometry().right());
    // QRect::right() is the last pixel inside. In a row 1100 wide, a part that touches the right
    // edge ends at 1099.
    EXPECT_EQ(row->rightMenus()->geometry().right(), row->width() - 1);
    EXPECT_EQ(form->menuWidget(), row);
}

TEST_F(MainCommandBarsTest, TheStatusBarHasItsPanesInOrder)
{
    makeForm();
    // The list is compared as a whole, so a pane that is added, dropped or moved shows up here.
    EXPECT_EQ(bars().StatusPanes->paneIds(), QList<int>({0, 3000, 59137, 59138, 59139}));
    EXPECT_EQ(bars().ProgressPane, bars().StatusPanes->FindPane(3000));
    EXPECT_TRUE(bars().StatusPanes->FindPane(0)->text().isEmpty());
}

TEST_F(MainCommandBarsTest, KeyBindingsReachTheirCommands)
{
    makeForm();
    // Has to listen before the first key is sent, as a signal emitted earlier would not be
    // recorded.
    RecordedSignals executed(form->MDICommandBars(), &CommandBars::execute);
    QTest::keyClick(form.get(), Qt::Key_F12);
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTest::keyClick(form.get(), Qt::Key_F5);
    // The same key as the first click, but with Ctrl it closes the active window instead of
    // opening a new one.
    QTest::keyClick(form.get(), Qt::Key_F12, Qt::ControlModifier);
    // F12 and Ctrl+N lead to the same command, hence NewWindow twice.
    EXPECT_EQ(executedIds(executed),
              QList<int>({C::NewWindow, C::NewWindow, C::FullScreen, C::RefreshActive, C::CloseActive}));
}

TEST_F(MainCommandBarsTest, RightClicksOpenTheAreaPopupOnTheFreeAreaAndTheTabPopupOnATab)
{
    makeForm();
    // The Window menu's states are refreshed before the popup opens: without a window its
    // window commands are disabled.
    const auto menuUpdated = [this] { return !find(C::Cascade)->isEnabled(); };
    // Sets a state that is wrong without a window. It stays until the menu is updated, so the item
    // turning disabled proves that an update took place.
    find(C::Cascade)->setEnabled(true);
    // Mouse events of a scroll area arrive at its viewport, so the clicks go there and not to the
    // area itself.
    QWidget* area = form->Workspace()->mdiArea()->viewport();
    QMenu* areaPopup = form->MDICommandBars()->popup(C::AreaPopup);
    QMenu* tabPopup = form->MDICommandBars()->popup(C::TabPopup);

    // Left and middle clicks have to leave both the popup and the menu states alone.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(area, Qt::MiddleButton, {}, QPoint(20, 20));
    EXPECT_FALSE(areaPopup->isVisible());
    EXPECT_FALSE(menuUpdated());
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(areaPopup->isVisible());
    // The popup opens with its corner at the clicked point, compared in screen coordinates.
    EXPECT_EQ(areaPopup->pos(), area->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(menuUpdated());
    areaPopup->close();

    // A window is needed for the tab strip to be visible and to have a tab that can be clicked.
    open();
    settle();
    QTabBar* tabs = form->Workspace()->tabBar();
    ASSERT_TRUE(tabs->isVisible());
    // The desktop turns a right click into a context-menu request.
    QContextMenuEvent request(QContextMenuEvent::Mouse, tabs->tabRect(0).center(),
                              tabs->mapToGlobal(tabs->tabRect(0).center()));
    // Sent directly, because QTest::mouseClick() produces press and release but no context-menu
    // request. The call returns after the event is handled, so the popup can be checked at once.
    QCoreApplication::sendEvent(tabs, &request);
    EXPECT_TRUE(tabPopup->isVisible());
    EXPECT_FALSE(areaPopup->isVisible());
    tabPopup->close();
}

TEST_F(MainCommandBarsTest, QuickButtonsStayOpenWhileTheAreaPopupsTabItemsClose)
{
    makeForm();
    RecordedSignals executed(form->MDICommandBars(), &CommandBars::execute);
    const auto clickIn = [](QMenu* menu, QAction* item) {
        // Clicks the middle of the item in the menu's own coordinates. The menu has to be on
        // screen first, since the item's rectangle comes from its layout.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    };

    QMenu* quick = find(C::QuickButtonsMenu)->menu();
    // popup() returns at once, unlike exec(), so the test can go on and send the click itself.
    quick->popup(form->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quick, waitLimit()));
    // The bookmark entry starts checked, as its setting is -1, so a single click has to leave it
    // unchecked.
    clickIn(quick, find(C::BookmarkButtonShown));
    EXPECT_TRUE(quick->isVisible());
    EXPECT_FALSE(find(C::BookmarkButtonShown)->isChecked()); // the command handler inverted the mark
    quick->close();

    // The copy in the area popup is used here. The one in the View menu has the same ids but stays
    // open after a click.
    QMenu* positions = inMenu(C::AreaPopup, C::TabPositionMenu)->menu();
    positions->popup(form->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(positions, waitLimit()));
    clickIn(positions, inMenu(C::AreaPopup, C::TabPositionFirst + 1));
    EXPECT_FALSE(positions->isVisible());
    // Both clicks run their command; only the closing of the menu differs.
    EXPECT_EQ(executedIds(executed), QList<int>({C::BookmarkButtonShown, C::TabPositionFirst + 1}));
}

TEST_F(MainCommandBarsTest, TheWindowMenuListsTheOpenWindows)
{
    makeForm();
    frmBrowser* first = open();
    open();
    // The caption is set before the menu is filled, because the entry takes its text from the
    // window at that moment.
    form->SetChildCaption(first, "First page");
    QMenu* window = find(C::WindowMenu)->menu();
    // The list is filled on this signal, so emitting it is enough and the menu need not be shown.
    Q_EMIT window->aboutToShow();
    QStringList listed;
    for (QAction* action : window->actions()) {
        // Window entries begin with an access key and their number. The menu's own commands do
        // not, which keeps them out of the list.
        if (action->text().startsWith("&1") || action->text().startsWith("&2"))
            listed << action->text();
    }
    ASSERT_EQ(listed.size(), 2);
    // Numbers follow the order of opening, so the window opened first has number 1.
    EXPECT_EQ(listed.first(), "&1 First page");
    // The placeholder in the model stays hidden even with windows open; the listed entries are
    // separate actions.
    EXPECT_FALSE(find(CommandBars::kWindowListId)->isVisible());
}
