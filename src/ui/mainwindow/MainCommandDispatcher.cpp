/*
 * Carries out the main window's commands by id. One static table holds the rows with text, icon,
 * flags, keys and handler, and the bar builder reads the same rows, so a command is described in
 * one place. Execute finds the row for an id and calls its handler, which mostly passes the work
 * to a part of MDIForm1; a few handlers lead to methods further down. The show/hide items use a
 * second table that ties an item to its PreferExt getter and setter, its menu-bar button and the
 * work that follows a change.
 */
#include "ui/mainwindow/MainCommandDispatcher.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuBarRow.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/ZoomSteps.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/FullScreenController.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MailProgram.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageCommands.h"
#include "ui/mainwindow/PageNavigationMirror.h"
#include "ui/mainwindow/PageWindowPolicy.h"
#include "ui/mainwindow/PopupMenuState.h"
#include "ui/mainwindow/QuickUrlMenu.h"
#include "ui/mainwindow/SearchEngineNotice.h"
#include "ui/mainwindow/SettingsCommand.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/TextSizeZoom.h"
#include "ui/mainwindow/ThemeManager.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/mainwindow/WindowCloser.h"
#include "ui/mainwindow/WindowCommands.h"
#include "ui/mainwindow/frmWindowList.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QComboBox>
#include <QProcess>
#include <QToolBar>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using enum CommandBars::EntryFlag;
using M = MainCommandDispatcher;
namespace C = MainCommand;

// Key bindings: virtual-key codes.
constexpr int kKeyN = 78;
constexpr int kKeyF5 = 116;
constexpr int kKeyF11 = 122;
constexpr int kKeyF12 = 123;

// What a toggle item does after its setting was stored.
enum class FollowUp
{
    ToolButtonGroup, // show its menu-bar button, save, recompute the tool-button separators
    ButtonOnly,      // show its menu-bar button, save
    SearchRow,       // show its menu-bar button, save, show or hide the search box with it
    PageNavigation,  // recompute the page buttons, then save
    WindowNavigation // recompute the window-navigation buttons, then save
};

// A View-menu item that shows or hides part of the menu bar, and the setting it keeps.
struct ToggleSetting
{
    int id;
    // Getter and setter must belong to the same setting: ToggleItem writes through store, while
    // ToggleItemOn reads through read when the bars are built. A mismatched pair would show the
    // wrong state at the next start.
    qint16 (PreferExt::*read)() const;
    void (PreferExt::*store)(qint16);
    // 0 means that no button is switched directly; the follow-up then works out what is to be
    // seen.
    int menuBarButton;
    FollowUp followUp;
};

// A new toggle needs a row here as well as one in the command table; without it ToggleItem does
// nothing and ToggleItemOn reports off. Take care with the setting names, which do not all match
// the command names: HomeButtonShown is kept in ActivePageNew, while PageHomeShown is kept in
// ActivePageHome.
constexpr ToggleSetting kToggleSettings[] = {
    {C::BookmarkButtonShown, &PreferExt::ToolBookmVisible, &PreferExt::setToolBookmVisible, C::BookmarkTool,
     FollowUp::ToolButtonGroup},
    {C::LayoutButtonShown, &PreferExt::ToolLayoutVisible, &PreferExt::setToolLayoutVisible, C::LayoutTool,
     FollowUp::ToolButtonGroup},
    {C::HistoryButtonShown, &PreferExt::ToolHistoryVisible, &PreferExt::setToolHistoryVisible, C::HistoryTool,
     FollowUp::ToolButtonGroup},
    {C::SearchButtonShown, &PreferExt::ToolSearchVisible, &PreferExt::setToolSearchVisible, C::SearchTool,
     FollowUp::ToolButtonGroup},
    {C::LibraryButtonShown, &PreferExt::ToolBiblioVisible, &PreferExt::setToolBiblioVisible, C::LibraryTool,
     FollowUp::ToolButtonGroup},
    {C::MailButtonShown, &PreferExt::ToolMailVisible, &PreferExt::setToolMailVisible, C::Mail,
     FollowUp::ToolButtonGroup},
    {C::MediaLibraryButtonShown, &PreferExt::ToolMediaLibVisible, &PreferExt::setToolMediaLibVisible,
     C::MediaLibraryTool, FollowUp::ToolButtonGroup},
    {C::HomeButtonShown, &PreferExt::ActivePageNew, &PreferExt::setActivePageNew, C::HomeButton,
     FollowUp::ButtonOnly},
    {C::SearchRowShown, &PreferExt::ToolSearchRowVisible, &PreferExt::setToolSearchRowVisible,
     C::SearchEngines, FollowUp::SearchRow},
    {C::PageBackShown, &PreferExt::ActivePagePrev, &PreferExt::setActivePagePrev, 0,
     FollowUp::PageNavigation},
    {C::PageForwardShown, &PreferExt::ActivePageNext, &PreferExt::setActivePageNext, 0,
     FollowUp::PageNavigation},
    {C::PageStopShown, &PreferExt::ActivePageStop, &PreferExt::setActivePageStop, 0,
     FollowUp::PageNavigation},
    {C::PageRefreshShown, &PreferExt::ActivePageRefresh, &PreferExt::setActivePageRefresh, 0,
     FollowUp::PageNavigation},
    {C::PageHomeShown, &PreferExt::ActivePageHome, &PreferExt::setActivePageHome, 0,
     FollowUp::PageNavigation},
    {C::PageNavigationToggle, &PreferExt::PageNavigationVisible, &PreferExt::setPageNavigationVisible, 0,
     FollowUp::WindowNavigation},
};

// Returns a pointer into the constant array, so it stays valid and belongs to nobody. An id that
// is no toggle gives null, which both callers test for.
const ToggleSetting* findToggleSetting(int id)
{
    const auto item = std::ranges::find(kToggleSettings, id, &ToggleSetting::id);
    return item == std::end(kToggleSettings) ? nullptr : item;
}

// The zoom handler uses id - Zoom100 as an index without testing it, so the id range and the array
// must have the same length. With ten steps, for example, Zoom400 would have to be Zoom100 + 9;
// adding a step without widening the range stops the build here.
static_assert(C::Zoom400 - C::Zoom100 + 1 == int(kZoomSteps.size()), "one zoom entry per step");

} // namespace

// Keeps a reference to the form, which must outlive the dispatcher. The form's parts are fetched
// when a command runs, not here.
MainCommandDispatcher::MainCommandDispatcher(MDIForm1& form) : m_form(form) {}

void MainCommandDispatcher::Execute(int id)
{
    // No failure of a command may leave the command bars' event.
    AppInit::RunLogged(QStringLiteral("MDICommandBars_Execute() - ControlID: ") + QString::number(id), [&] {
        // An id without a row and a row without a handler, such as a plain menu title, both pass
        // in silence. The id is handed on because shared handlers and range rows work out from it
        // which entry was meant. The text given to RunLogged contains the id, so a logged failure
        // can be traced to its command.
        if (const Row* row = Find(id); row && row->run)
            row->run(*this, id);
    });
}

// The pointer refers to the static table and must not be deleted; callers have to expect null for
// an unknown id.
const MainCommandDispatcher::Row* MainCommandDispatcher::Find(int id)
{
    return FindCommandRow(Table(), id);
}

// The rows are built on the first call and shared from then on, so spans and row pointers remain
// valid while the program runs. The handlers capture nothing and receive the dispatcher as an
// argument, which lets the bar builder read the table without having a dispatcher at hand.
std::span<const MainCommandDispatcher::Row> MainCommandDispatcher::Table()
{
    // Handlers shared by several rows.
    constexpr auto toggle = [](M& d, int id) { d.ToggleItem(id); };
    // Positions are counted from 1: TabPositionFirst gives 1 and TabPositionFirst + 2 gives 3. The
    // four ids must therefore stay consecutive.
    constexpr auto tabPosition = [](M& d, int id) {
        d.m_form.TabStrip().SetTabPosition(id - C::TabPositionFirst + 1);
    };
    // Themes are counted from 0, so FirstTheme + 5 selects theme 5. The place of the item in the
    // menu plays no part, since the menu shows theme 1 before theme 0.
    constexpr auto theme = [](M& d, int id) { d.m_form.Themes().UpdateVisualStyle(id - C::FirstTheme); };
    // The size runs against the ids: TextLargest + 1 is three below TextSmallest and so gives size
    // 3.
    constexpr auto textSize = [](M& d, int id) {
        // The first entry is the largest size (4), the last the smallest (0).
        d.m_form.TextSizes().SetTextSize(C::TextSmallest - id);
        // This call takes no size, so the new one has to be set before it.
        d.m_form.TextSizes().mn_Textsize_Click();
    };
    // Shared by the View item, which also carries the F11 key, and by the menu-bar button, which
    // has an id of its own.
    constexpr auto fullScreen = [](M& d, int) { d.m_form.FullScreen().TryFullScreen(); };
    // Serves both the New Window item with its keys and the home button on the menu bar, so a
    // change here affects the two of them.
    constexpr auto newWindow = [](M& d, int) { d.m_form.Commands().GoHomePage(); };
    // Two items share this handler and the id tells them apart: PagesOpenWindows enables, the
    // other one disables. Texts 412 and 413 are the captions of these same items, so the message
    // pane repeats the chosen item, with the access-key ampersand taken out because a status text
    // has no access keys.
    constexpr auto documentWindows = [](M& d, int id) {
        const bool enabled = id == C::PagesOpenWindows;
        PageWindowPolicy& policy = d.m_form.PageWindows();
        enabled ? policy.EnableDocumentWindows() : policy.DisableDocumentWindows();
        // A refused page window left the old state in the message pane: it shows the new one.
        d.m_form.SetStatusbarText(QString(AppInit::UIText(enabled ? 412 : 413)).remove('&'));
    };
    // Runs for the search box and for the engine button. The notice appears when no engine is
    // loaded and the box holds more than blanks; with an empty box, or with at least one engine,
    // the call goes on to RunSearch.
    constexpr auto search = [](M& d, int) {
        WebSearch& webSearch = d.m_form.services().search();
        // The bars may not exist yet, so the box can be null; the notice is then skipped.
        const QComboBox* box = d.m_form.MainBars ? d.m_form.MainBars->mnCombo : nullptr;
        // A search for nothing is no search; a search without engines would end in silence.
        if (webSearch.SearchEngineCount() == 0 && box && !box->currentText().trimmed().isEmpty()) {
            // Without a settings object the notice gets an empty file name.
            const Prefer* prefer = d.m_form.prefer();
            SearchEngineNotice::TellNoEngine(&d.m_form, prefer ? prefer->SearchEngineFile() : QString());
            return;
        }
        webSearch.RunSearch();
    };
    constexpr unsigned kToggle = kCheck | kStaysOpen;

    // Fields that a row leaves out keep their defaults: no run means that Execute does nothing,
    // and last turns a row into a range of ids. One id has one row here, however many bars it is
    // placed on, so changing a text or an icon changes every copy of that command.
    static const Row table[] = {
        // --- File menu
        {.id = C::FileMenu, .text = 200},
        {.id = C::NewWindow,
         .text = 201,
         .icon = 104,
         .key = {0, kKeyF12},
         .otherKey = {CommandBars::kControl, kKeyN},
         .run = newWindow},
        {.id = C::NewBlankWindow,
         .text = 209,
         .icon = 304,
         .run = [](M& d, int) { d.m_form.Commands().NewBlankBrowser(); }},
        {.id = C::OpenFile,
         .text = 210,
         .icon = 500,
         .run = [](M& d, int) { d.m_form.Commands().OpenFileInBrowser(); }},
        {.id = C::SaveLayout,
         .text = 404,
         .run = [](M& d, int) { d.m_form.services().layouts().SaveWindowLayout(); }},
        {.id = C::LoadLayout,
         .text = 405,
         .run = [](M& d, int) { d.m_form.services().layouts().LoadWindowLayoutCmd(); }},
        {.id = C::SavePage,
         .text = 205,
         .icon = 111,
         .run = [](M& d, int) { d.m_form.Pages().SaveWebPage(d.m_form.ActiveBrowser()); }},
        {.id = C::SendLink,
         .text = 208,
         .run = [](M& d, int) { d.m_form.Mail().SendLinkByMail(d.m_form.ActiveBrowser()); }},
        {.id = C::Print,
         .text = 206,
         .icon = 112,
         .run = [](M& d, int) { d.m_form.Pages().PrintActive(d.m_form.ActiveBrowser()); }},
        {.id = C::PageSetup,
         .text = 211,
         .run = [](M& d, int) { d.m_form.Pages().PageSetupActive(d.m_form.ActiveBrowser()); }},
        {.id = C::PrintPreview,
         .text = 207,
         .run = [](M& d, int) { d.m_form.Pages().PrintPreviewActive(d.m_form.ActiveBrowser()); }},
        {.id = C::Exit, .text = 204, .icon = 303, .run = [](M& d, int) { d.m_form.ExitApplication(); }},

        // --- View menu
        {.id = C::ViewMenu, .text = 311},
        {.id = C::FullScreen,
         .text = 321,
         .icon = 301,
         .flags = kCheck,
         .key = {0, kKeyF11},
         .run = fullScreen},
        {.id = C::ThemesMenu, .text = 322, .icon = 404},
        // The themes by their numbers (id FirstTheme + theme).
        {.id = C::FirstTheme, .text = 324, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 1, .text = 323, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 2, .text = 325, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 3, .text = 326, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 4, .text = 327, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 5, .text = 337, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 6, .text = 338, .flags = kCheck, .run = theme},
        {.id = C::FirstTheme + 7, .text = 339, .flags = kCheck, .run = theme},
        {.id = C::QuickButtonsMenu, .text = 330},
        {.id = C::HomeButtonShown, .text = 331, .icon = 106, .flags = kToggle, .run = toggle},
        {.id = C::BookmarkButtonShown, .text = 331, .icon = 110, .flags = kToggle, .run = toggle},
        {.id = C::LayoutButtonShown, .text = 331, .icon = 206, .flags = kToggle, .run = toggle},
        {.id = C::HistoryButtonShown, .text = 331, .icon = 109, .flags = kToggle, .run = toggle},
        {.id = C::SearchButtonShown, .text = 331, .icon = 105, .flags = kToggle, .run = toggle},
        {.id = C::LibraryButtonShown, .text = 331, .icon = 207, .flags = kToggle, .run = toggle},
        {.id = C::MediaLibraryButtonShown, .text = 331, .icon = 425, .flags = kToggle, .run = toggle},
        {.id = C::MailButtonShown, .text = 331, .icon = 108, .flags = kToggle, .run = toggle},
        {.id = C::SearchRowShown, .text = 331, .icon = 1811, .flags = kToggle, .run = toggle},
        {.id = C::PageButtonsMenu, .text = 335},
        {.id = C::PageBackShown, .text = 331, .icon = 100, .flags = kToggle, .run = toggle},
        {.id = C::PageForwardShown, .text = 331, .icon = 101, .flags = kToggle, .run = toggle},
        {.id = C::PageStopShown, .text = 331, .icon = 102, .flags = kToggle, .run = toggle},
        {.id = C::PageRefreshShown, .text = 331, .icon = 103, .flags = kToggle, .run = toggle},
        {.id = C::PageHomeShown, .text = 331, .icon = 104, .flags = kToggle, .run = toggle},
        {.id = C::PageNavigationToggle, .text = 336, .flags = kCheck, .run = toggle},
        {.id = C::TabControl,
         .text = 306,
         .flags = kCheck,
         .run = [](M& d, int) { d.m_form.TabStrip().ToggleTabControl(); }},
        {.id = C::TabPositionMenu, .text = 334},
        {.id = C::TabPositionFirst, .text = 307, .icon = 424, .flags = kCheck, .run = tabPosition},
        {.id = C::TabPositionFirst + 1, .text = 308, .icon = 421, .flags = kCheck, .run = tabPosition},
        {.id = C::TabPositionFirst + 2, .text = 332, .icon = 422, .flags = kCheck, .run = tabPosition},
        {.id = C::TabPositionLast, .text = 333, .icon = 423, .flags = kCheck, .run = tabPosition},
        {.id = C::StatusBar,
         .text = 303,
         .flags = kCheck,
         .run = [](M& d, int) { d.m_form.Toggles().ToggleStatusBar(); }},
        {.id = C::TextSizeMenu, .text = 314, .icon = 420},
        {.id = C::TextLargest, .text = 319, .flags = kToggle, .run = textSize},
        {.id = C::TextLargest + 1, .text = 318, .flags = kToggle, .run = textSize},
        {.id = C::TextLargest + 2, .text = 317, .flags = kToggle, .run = textSize},
        {.id = C::TextLargest + 3, .text = 316, .flags = kToggle, .run = textSize},
        {.id = C::TextSmallest, .text = 315, .flags = kToggle, .run = textSize},
        {.id = C::ZoomMenu, .text = 320, .icon = 419},
        // One entry per zoom step; the captions are the steps.
        {.id = C::Zoom100,
         .last = C::Zoom400,
         .flags = kToggle,
         .run =
             [](M& d, int id) {
                 // The row covers Zoom100 to Zoom400, so the index starts at 0: the third entry,
                 // Zoom100 + 2, uses kZoomSteps[2]. The menu gives out its ids in the same order.
                 d.m_form.TextSizes().SetZoom(kZoomSteps[id - C::Zoom100]);
                 // As with the text size, the value is set first, because this call is not told
                 // which step was chosen.
                 d.m_form.TextSizes().mn_Zoom_Click();
             }},
        {.id = C::PictureList,
         .text = 427,
         .icon = 417,
         .run = [](M& d, int) { d.m_form.services().pageTools().ShowPictureList(); }},
        {.id = C::DocumentStructure,
         .text = 428,
         .icon = 418,
         .run = [](M& d, int) { d.m_form.services().pageTools().ShowDocumentStructure(); }},
        {.id = C::Source,
         .text = 1122,
         .icon = 427,
         .run = [](M& d, int) { d.m_form.services().pageTools().ShowHtmlCode(); }},
        {.id = C::NewsFeedsMenu, .text = 429, .icon = 300},

        // --- Tools menu
        {.id = C::ToolsMenu, .text = 300},
        {.id = C::BookmarkTool,
         .text = 301,
         .icon = 110,
         .run = [](M& d, int) { d.m_form.Docking().ShowBookmarkTool(); }},
        {.id = C::LayoutTool,
         .text = 1550,
         .icon = 206,
         .run = [](M& d, int) { d.m_form.Docking().ShowLayoutTool(); }},
        {.id = C::HistoryTool,
         .text = 302,
         .icon = 109,
         .run = [](M& d, int) { d.m_form.Docking().ShowHistoryTool(); }},
        {.id = C::SearchTool, .text = 1500, .icon = 105, .run = [](M& d, int) { d.m_form.ShowSearchTool(); }},
        {.id = C::LibraryTool,
         .text = 1580,
         .icon = 207,
         .run = [](M& d, int) { d.m_form.Docking().ShowLibraryTool(); }},
        {.id = C::MediaLibraryTool,
         .text = 1144,
         .icon = 425,
         .run = [](M& d, int) { d.m_form.Docking().ShowMediaLibraryTool(); }},
        {.id = C::Mail, .text = 305, .icon = 108, .run = [](M& d, int) { d.m_form.RunMailClient(); }},
        {.id = C::DefaultBrowser,
         .text = 312,
         .icon = 608,
         .run = [](M& d, int) { d.m_form.SetAsDefaultBrowser(); }},
        {.id = C::Settings,
         .text = 202,
         .icon = 405,
         .run = [](M& d, int) { d.m_form.SettingsDialog().ShowSettings(); }},
        // Internet Options have no counterpart on this desktop; the item stays disabled.
        {.id = C::InternetOptions, .text = 203, .icon = 406, .flags = kDisabled},

        // --- Actions menu
        {.id = C::ActionsMenu,
         .text = 619,
         .run = [](M& d, int) { d.m_form.PopupMenus().UpdateActionsMenu(); }},
        {.id = C::Clone, .text = 616, .run = [](M& d, int) { d.m_form.Commands().CloneActive(); }},
        {.id = C::RefreshInterval,
         .text = 600,
         .icon = 407,
         .run = [](M& d, int) { d.m_form.Commands().SetActiveRefreshInterval(); }},
        {.id = C::VisitAllLinks,
         .text = 605,
         .run = [](M& d, int) { d.m_form.services().pageTools().VisitAllLinks(); }},
        {.id = C::VisitFrameLinks,
         .text = 606,
         .run = [](M& d, int) { d.m_form.services().pageTools().VisitAllFrameLinks(); }},
        {.id = C::SetAsHome,
         .text = 1027,
         .run = [](M& d, int) { d.m_form.services().pageTools().SetActiveAsHomepage(); }},
        {.id = C::OpenAllLinks,
         .text = 617,
         .run = [](M& d, int) { d.m_form.services().pageTools().OpenAllLinksOfActive(); }},

        // --- Window menu
        {.id = C::WindowMenu, .text = 400},
        {.id = C::TileVertical,
         .text = 401,
         .icon = 408,
         .run = [](M& d, int) { d.m_form.ArrangeVertical(); }},
        {.id = C::TileHorizontal,
         .text = 402,
         .icon = 409,
         .run = [](M& d, int) { d.m_form.ArrangeHorizontal(); }},
        {.id = C::Cascade, .text = 403, .icon = 410, .run = [](M& d, int) { d.m_form.ArrangeCascade(); }},
        {.id = C::AllAddressBars,
         .text = 424,
         .run = [](M& d, int) { d.m_form.Toggles().ToggleAllAddressBars(); }},
        {.id = C::AllToolbars, .text = 423, .run = [](M& d, int) { d.m_form.Toggles().ToggleAllToolbars(); }},
        {.id = C::AllBars, .text = 409, .run = [](M& d, int) { d.m_form.Toggles().ToggleAllBars(); }},
        {.id = C::RefreshAll,
         .text = 425,
         .icon = 103,
         .run = [](M& d, int) { d.m_form.Commands().RefreshAllBrowsers(); }},
        {.id = C::PagesOpenWindows, .text = 412, .flags = kToggle, .run = documentWindows},
        {.id = C::PagesOpenNoWindows, .text = 413, .flags = kToggle, .run = documentWindows},
        {.id = C::PopupBackground,
         .text = 414,
         .flags = kToggle,
         .run = [](M& d, int) { d.m_form.PageWindows().TogglePopupBackgrnd(); }},
        {.id = C::PopupResize,
         .text = 415,
         .flags = kToggle,
         .run = [](M& d, int) { d.m_form.PageWindows().TogglePopupResize(); }},
        {.id = C::PopupReference,
         .text = 420,
         .flags = kToggle,
         .run = [](M& d, int) { d.m_form.PageWindows().TogglePopupReferenz(); }},
        {.id = C::ActiveWindowMenu, .text = 406, .icon = 302},
        {.id = C::ActiveAddressBar,
         .text = 407,
         .flags = kCheck,
         .run = [](M& d, int) { d.m_form.Toggles().ToggleAddressBar(nullptr); }},
        {.id = C::ActiveToolbar,
         .text = 408,
         .flags = kCheck,
         .run = [](M& d, int) { d.m_form.Toggles().ToggleToolbar(nullptr); }},
        {.id = C::ActiveBothBars,
         .text = 409,
         .flags = kCheck,
         .run = [](M& d, int) { d.m_form.Toggles().ToggleActiveBars(); }},
        {.id = C::ScriptErrors,
         .text = 759,
         .icon = 159,
         .flags = kCheck,
         .run = [](M& d, int) { d.m_form.CheckSilentMode(); }},
        {.id = C::RefreshActive,
         .text = 430,
         .icon = 103,
         .key = {0, kKeyF5},
         .run = [](M& d, int) { d.m_form.Commands().RefreshActiveBrowser(); }},
        {.id = C::CloseActive,
         .text = 410,
         .icon = 501,
         .key = {CommandBars::kControl, kKeyF12},
         .run = [](M& d, int) { d.m_form.Closer().CloseActiveBrowser(); }},
        {.id = C::ClosePopups, .text = 426, .run = [](M& d, int) { d.m_form.Closer().ClosePopups(); }},
        {.id = C::CloseOthers, .text = 422, .run = [](M& d, int) { d.m_form.CloseOthersDeferred(); }},
        {.id = C::CloseAll,
         .text = 411,
         .run = [](M& d, int) { d.m_form.Closer().CloseAllWindowsCommand(); }},
        {.id = C::WindowList, .text = 431, .run = [](M& d, int) { d.m_form.WindowList().Show(); }},

        // --- Help menu (its caption is "&?")
        {.id = C::HelpMenu, .icon = 212},
        // The caption goes on with the product's name.
        {.id = C::About,
         .text = 418,
         .icon = 213,
         .run = [](M& d, int) { d.m_form.services().dialogs().ShowAbout(); }},
        {.id = C::SecurityReport,
         .text = 433,
         .icon = 430,
         .run = [](M& d, int) { d.m_form.services().dialogs().ShowSecurityReport(); }},
        {.id = C::SystemInformation,
         .text = 432,
         .icon = 431,
         .run = [](M& d, int) { d.StartSystemInformation(); }},
        {.id = C::VersionCheck,
         .text = 1800,
         .icon = 432,
         .run = [](M& d, int) { d.m_form.services().dialogs().ShowVersionCheck(); }},

        // --- menu-bar buttons
        {.id = C::FullScreenButton, .text = 321, .icon = 301, .flags = kCheck, .run = fullScreen},
        {.id = C::HomeButton, .text = 201, .icon = 106, .run = newWindow},
        // The search box; its caption is the text without its colon.
        {.id = C::SearchCombo, .text = 1504, .run = search},
        {.id = C::SearchEngines, .text = 1503, .run = search},
        {.id = C::FirstWindow,
         .text = 1600,
         .icon = 208,
         .run = [](M& d, int) { d.m_form.ActivateFirstBrowser(); }},
        {.id = C::PrevWindow,
         .text = 1601,
         .icon = 209,
         .run = [](M& d, int) { d.m_form.ActivatePrevBrowser(); }},
        {.id = C::NextWindow,
         .text = 1602,
         .icon = 210,
         .run = [](M& d, int) { d.m_form.ActivateNextBrowser(); }},
        {.id = C::LastWindow,
         .text = 1603,
         .icon = 211,
         .run = [](M& d, int) { d.m_form.ActivateLastBrowser(); }},
        // Back, Forward and Stop are the active window's own toolbar commands.
        {.id = C::PageBack,
         .text = 602,
         .icon = 100,
         .run = [](M& d, int) { d.RunActiveToolbarCommand(BrowserCommand::Back); }},
        {.id = C::PageForward,
         .text = 601,
         .icon = 101,
         .run = [](M& d, int) { d.RunActiveToolbarCommand(BrowserCommand::Forward); }},
        {.id = C::PageStop,
         .text = 603,
         .icon = 102,
         .run = [](M& d, int) { d.RunActiveToolbarCommand(BrowserCommand::Stop); }},
        {.id = C::PageRefresh,
         .text = 604,
         .icon = 103,
         .run =
             [](M& d, int) {
                 // With no browser window open there is nothing to reload and the command ends
                 // quietly. The pointer is fetched anew for each click, as the active window
                 // changes.
                 if (frmBrowser* active = d.m_form.ActiveBrowser())
                     active->RefreshPage(false, false);
             }},
        // Its caption is the home page's address.
        {.id = C::PageHome,
         .icon = 104,
         .run =
             [](M& d, int) {
                 // Without an active window the button does nothing; it does not open a new one,
                 // unlike the home button, which runs the new-window command.
                 if (frmBrowser* active = d.m_form.ActiveBrowser()) {
                     // The home button's address passes the navigation filter once.
                     active->bEnableBrowsing = true;
                     // Must come after the flag is set, since this call starts the navigation that
                     // the flag lets through.
                     active->GoToHome();
                 }
             }},
        {.id = C::AnimButton, .icon = 200},

        // --- context popups
        {.id = C::AreaPopup},
        {.id = C::TabPopup},
        {.id = C::QuickFolderChooser,
         .text = 328,
         .run = [](M& d, int) { d.m_form.QuickUrls().SelectQuickUrlFolder(); }},

        // --- numbered ranges, tried in this order after every fixed id
        // An engine of the loaded list; an id past the list is a quick-folder entry.
        {.id = C::FirstSearchEngine + 1,
         .last = std::numeric_limits<int>::max(),
         .run = [](M& d, int id) { d.ToggleSearchEngineOrOpenQuickItem(id); }},
        {.id = C::FirstFeed,
         .last = C::LastFeed,
         .run = [](M& d, int id) { d.m_form.services().feeds().OpenFeedItem(id - (C::FirstFeed - 1)); }},
        // Only entries the quick folder holds open; other ids of the range do nothing.
        {.id = C::QuickFolderChooser + 1,
         .last = std::numeric_limits<int>::max(),
         .run = [](M& d, int id) { d.m_form.QuickUrls().OpenQuickUrlItem(id - C::QuickFolderChooser); }},
    };
    return table;
}

// Takes the settings as an argument instead of using the form, so the bar builder can call it for
// the first check marks and button visibility before any command has run.
bool MainCommandDispatcher::ToggleItemOn(const PreferExt* preferExt, int id)
{
    const ToggleSetting* item = findToggleSetting(id);
    // The order of the tests matters: the getter is called through the settings pointer and the
    // row, so both must be known to exist first. Missing settings and an unknown id count as off,
    // and a stored value other than 0 counts as on.
    return preferExt && item && (preferExt->*item->read)() != 0;
}

// Flips one show/hide item and carries the change through: check mark, stored setting, menu-bar
// button, then the follow-up named in the row, which also saves. The setting is stored before the
// follow-up because the recomputing steps and the saving depend on the new value.
void MainCommandDispatcher::ToggleItem(int id)
{
    const ToggleSetting* item = findToggleSetting(id);
    PreferExt* ext = m_form.preferExt();
    QAction* control = m_form.MDICommandBars()->FindControl(id);
    // Row, settings and control are all required before anything is touched, so leaving here
    // cannot put the check mark and the setting out of step.
    if (!item || !ext || !control)
        return;
    // The item's check mark is the state that gets flipped, not the stored value. A checked item
    // becomes unchecked, "on" is then false, kFalse is stored and the button is hidden.
    control->setChecked(!control->isChecked());
    const bool on = control->isChecked();
    (ext->*item->store)(on ? kTrue : kFalse);

    // The page buttons and the page-navigation item have 0 here and skip this step; their
    // follow-up decides what is shown.
    if (item->menuBarButton != 0) {
        // The search is limited to the menu bar because ids such as BookmarkTool or Mail also
        // stand in the Tools menu. A search across the bars could find that item and hide it
        // instead of the button.
        if (QAction* button =
                CommandBars::FindControlIn(m_form.MainBars->MenuBar, item->menuBarButton, false))
            button->setVisible(on);
    }
    // Saving is done inside the cases, not after them. A new kind of follow-up therefore needs its
    // own case with a SavePrefExt call, or the changed setting would not be written.
    switch (item->followUp) {
    case FollowUp::ToolButtonGroup:
        ext->SavePrefExt();
        // The button was already shown or hidden above, so the separators are worked out from the
        // new arrangement.
        m_form.PageNavigation().CheckToolButtonGroup();
        break;
    case FollowUp::ButtonOnly:
        ext->SavePrefExt();
        break;
    case FollowUp::SearchRow:
        ext->SavePrefExt();
        // The row names the engine button, which was switched above. The search box is the second
        // control of the pair and has to follow it here.
        if (QAction* box = CommandBars::FindControlIn(m_form.MainBars->MenuBar, C::SearchCombo, false))
            box->setVisible(on);
        break;
    case FollowUp::PageNavigation:
        // A page button's setting is not the whole condition, as these buttons also need a browser
        // window. They are therefore worked out anew instead of being switched directly.
        m_form.PageNavigation().CheckPageNavigation();
        ext->SavePrefExt();
        break;
    case FollowUp::WindowNavigation:
        // The item covers a group of controls and not a single button, so the group is recomputed
        // from the value stored above.
        m_form.PageNavigation().SetMenuPrevNext();
        ext->SavePrefExt();
        break;
    }
}

// Two kinds of entry arrive here because the engine row has no upper end and is tried before the
// quick-folder row. The number of loaded engines draws the line between them at the time of the
// click.
void MainCommandDispatcher::ToggleSearchEngineOrOpenQuickItem(int id)
{
    WebSearch& search = m_form.services().search();
    // Engines are numbered from 1. With five loaded, FirstSearchEngine + 1 to + 5 are engines and
    // + 6 is already a quick-folder entry; with none loaded, every id that comes here goes to the
    // quick folder. The lower end needs no test, as the row starts at FirstSearchEngine + 1.
    if (id <= C::FirstSearchEngine + search.SearchEngineCount()) {
        // The engine is passed as its menu control, not as a number.
        search.ToggleSearchEngine(m_form.MDICommandBars()->FindControl(id));
        // Follows the toggle so that the icon is loaded for the changed choice of engines.
        search.LoadSearchEngineIcon();
        return;
    }
    // The same numbering as in the table's last row: QuickFolderChooser + 1 is entry 1. Both
    // places have to change together.
    m_form.QuickUrls().OpenQuickUrlItem(id - C::QuickFolderChooser);
}

// Makes the active window behave as if its own toolbar button had been used: the execute signal of
// that window's bars is emitted, and whatever is connected to it does the work. The id is a
// BrowserCommand id, not one of the main window's ids.
void MainCommandDispatcher::RunActiveToolbarCommand(int toolbarId)
{
    frmBrowser* active = m_form.ActiveBrowser();
    // A window can exist without bars, so both are tested before the toolbar is searched.
    if (!active || !active->WindowBars())
        return;
    // The command is passed on when the window's toolbar contains it; otherwise the click has no
    // effect.
    if (CommandBars::FindControlIn(active->CMDToolbar, toolbarId))
        Q_EMIT active->WindowBars()->execute(toolbarId);
}

// Starts the program whose path CreateHelpMenu read from the registry. Without bars or without a
// path nothing is started and no message appears.
void MainCommandDispatcher::StartSystemInformation()
{
    const QString path = m_form.MainBars ? m_form.MainBars->sSysInfoPath : QString();
    // The path is tested first, so an empty one is not reported as a failed start. It is passed as
    // the program with a separate, empty argument list, so a path containing blanks is not split
    // and needs no quotes. If the start fails, the message puts the path between texts 1127 and
    // 1128.
    if (!path.isEmpty() && !QProcess::startDetached(path, {}))
        ShowMessage(&m_form, QMessageBox::Warning, AppInit::UIText(1113),
                    AppInit::UIText(1127) + path + AppInit::UIText(1128));
}
