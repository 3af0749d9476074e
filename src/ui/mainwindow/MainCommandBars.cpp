/*
 * Builds the main window's menus, menu-bar buttons, context popups and status panes from the
 * dispatcher's command table. A command id links the two: its row supplies text number, icon and
 * flags, the call site adds a placement with separator, style and further flags, and CommandEntry
 * joins them before CommandBars makes the control. InitCommandBars drives the build, which needs
 * the image manager and the menu row before the first entry. Some builders run twice, for a top
 * menu and for the area popup, so one id can sit on several bars. Afterwards the object remains
 * the event filter of the MDI viewport.
 */
#include "ui/mainwindow/MainCommandBars.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "app/settings/cRegistry.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/VisualThemes.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/ZoomSteps.h"
#include "ui/mainwindow/MainCommandDispatcher.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>
#include <utility>

using AppInit::UIText;

namespace {

using enum CommandBars::EntryFlag;
using Place = CommandPlacement;

constexpr auto kIcon = CommandBars::DisplayIcon;
constexpr auto kIconAndCaption = CommandBars::DisplayIconAndCaption;

// The icons of the menu bar and of most menus.
constexpr int kBarIconSize = 19;
constexpr int kTabIconSize = 16;
constexpr int kSearchComboWidth = 160;

// Status-bar panes after the message pane: the progress, then Caps Lock, Num Lock and
// Scroll Lock.
constexpr int kProgressPane = 3000;
constexpr int kLockPanes[] = {59137, 59138, 59139};

// Table() hands out a span over one function-local static array, so repeated look-ups during the
// build do not rebuild the rows.
const MainCommandDispatcher::Row& rowOf(int id)
{
    return PlacedCommandRow(MainCommandDispatcher::Table(), id);
}

// A row without a text number gives an empty caption instead of a look-up of text 0. That concerns
// the zoom range, the Help menu, the home-page button, the animation button and the two popups;
// where such an entry needs a caption, its caller passes one in.
QString captionOf(int id)
{
    const int text = rowOf(id).text;
    return text != 0 ? UIText(text) : QString();
}

// The menu-bar entry that each toggle item of the View menu shows or hides.
constexpr std::pair<int, int> kToggledEntries[] = {
    {MainCommand::HomeButtonShown, MainCommand::HomeButton},
    {MainCommand::BookmarkButtonShown, MainCommand::BookmarkTool},
    {MainCommand::LayoutButtonShown, MainCommand::LayoutTool},
    {MainCommand::HistoryButtonShown, MainCommand::HistoryTool},
    {MainCommand::SearchButtonShown, MainCommand::SearchTool},
    {MainCommand::LibraryButtonShown, MainCommand::LibraryTool},
    {MainCommand::MediaLibraryButtonShown, MainCommand::MediaLibraryTool},
    {MainCommand::MailButtonShown, MainCommand::Mail},
    {MainCommand::SearchRowShown, MainCommand::SearchCombo},
    {MainCommand::PageBackShown, MainCommand::PageBack},
    {MainCommand::PageForwardShown, MainCommand::PageForward},
    {MainCommand::PageStopShown, MainCommand::PageStop},
    {MainCommand::PageRefreshShown, MainCommand::PageRefresh},
    {MainCommand::PageHomeShown, MainCommand::PageHome},
};

// A toggle item reads "<entry> on/off": every item's own text is the same "on/off", and its
// icon alone would not tell which entry it switches. The home button's caption is the home
// page's address, so that entry is named by its role.
QString toggleCaption(int toggleId)
{
    // The search compares the toggle id with the first member of the pairs. For
    // BookmarkButtonShown it finds BookmarkTool, whose caption (text 301) becomes the name. An id
    // that is not in the list leaves the name empty, and trimmed() below then removes the leading
    // blank, so the item's own text stands alone.
    const auto* entry = std::ranges::find(kToggledEntries, toggleId, &std::pair<int, int>::first);
    QString name = entry == std::end(kToggledEntries)       ? QString()
                   : entry->second == MainCommand::PageHome ? QStringLiteral("Home Page")
                                                            : captionOf(entry->second);
    // The name is quoted inside another caption: an ampersand left in it would mark an access key
    // of its own, and a colon, as in the search box's text, would stand in the middle of the line.
    name.remove('&').remove(':');
    return QString(name + ' ' + captionOf(toggleId)).trimmed();
}

} // namespace

// Stores its arguments and builds nothing; the public control pointers stay null until
// InitCommandBars has run. As a QObject child of the window this object is destroyed with it at
// the latest. The settings pointers may be null: the build tests them, or hands them to
// ToggleItemOn, which takes null as off.
MainCommandBars::MainCommandBars(QMainWindow* window, CommandBars* bars, TabWorkspace* workspace,
                                 Prefer* prefer, PreferExt* preferExt, BrowserHost& menuStates,
                                 const Services& services)
    : QObject(window), m_window(window), m_bars(bars), m_workspace(workspace), m_prefer(prefer),
      m_preferExt(preferExt), m_menuStates(menuStates), m_services(services)
{}

// Defined here because the header merely forward-declares StatusBarPanes: the unique_ptr needs the
// complete type to delete it, and that type is known in this place.
MainCommandBars::~MainCommandBars() = default;

// ---------------------------------------------------------------- building blocks

QAction* MainCommandBars::add(QWidget* bar, int id, const CommandPlacement& place)
{
    return add(bar, id, place, captionOf(id));
}

// The caption travels apart from the entry because several are put together at run time: a zoom
// step, a toggle's combined name, the home page's address, and About with the product name.
QAction* MainCommandBars::add(QWidget* bar, int id, const CommandPlacement& place, const QString& caption)
{
    return m_bars->addEntry(bar, CommandEntry(rowOf(id), id, place), caption);
}

// The control is created even when its setting is off, and is then merely hidden. ToggleItem can
// therefore find it in the menu bar later and show it without building anything.
QAction* MainCommandBars::addShownAs(QWidget* bar, int id, int toggleId, const CommandPlacement& place)
{
    QAction* control = add(bar, id, place);
    control->setVisible(MainCommandDispatcher::ToggleItemOn(m_preferExt, toggleId));
    return control;
}

QMenu* MainCommandBars::addMenu(QWidget* bar, int id, const CommandPlacement& place)
{
    return addMenu(bar, id, place, captionOf(id));
}

// A submenu is created from an id and a caption alone, so the remaining parts of the entry are
// applied by hand to the menu's action. Of the flags, kHidden is the one that is carried over; a
// kCheck in a submenu's row would have no effect here.
QMenu* MainCommandBars::addMenu(QWidget* bar, int id, const CommandPlacement& place, const QString& caption)
{
    const CommandBars::Entry entry = CommandEntry(rowOf(id), id, place);
    QMenu* menu = m_bars->addSubMenu(bar, id, caption);
    QAction* control = menu->menuAction();
    m_bars->setIconId(control, entry.icon);
    CommandBars::setBeginGroup(control, entry.sep);
    CommandBars::setDisplayStyle(control, entry.style);
    if (entry.flags & kHidden)
        control->setVisible(false);
    return menu;
}

// The icon size is set on the menu itself. The theme, text-size and zoom menus go through addMenu
// instead and are not given this size.
QMenu* MainCommandBars::addBarMenu(QWidget* bar, int id, const CommandPlacement& place,
                                   const QString& caption)
{
    QMenu* menu = addMenu(bar, id, place, caption);
    CommandBars::setBarIconSize(menu, kBarIconSize);
    return menu;
}

QMenu* MainCommandBars::addBarMenu(QWidget* bar, int id, const CommandPlacement& place)
{
    return addBarMenu(bar, id, place, captionOf(id));
}

// Needs MenuBar to be set, so CreateMenus makes the row before its first call. The blanks on both
// sides of the caption keep neighbouring titles apart on the bar.
QMenu* MainCommandBars::addTopMenu(int id)
{
    return addBarMenu(MenuBar, id, {.style = kIconAndCaption}, ' ' + captionOf(id) + ' ');
}

// ---------------------------------------------------------------- set-up

void MainCommandBars::InitCommandBars()
{
    // Comes before the menus because their entries name their pictures by icon id, and this
    // manager is what turns such an id into a picture.
    m_bars->setImageManager(&GlobalIconManager);
    CreateMenus();
    // Shortcuts come from the same rows as the menus, for example F11 for full screen or F12 and
    // Ctrl+N for a new window. To change a key, edit the row in the dispatcher's table; nothing
    // has to change here.
    BindCommandKeys(*m_bars, MainCommandDispatcher::Table());
    // Pictures of disabled commands are drawn faded until a theme sets its own choice.
    m_bars->setFadedIcons(true);
    CreateStatusBar();
    InitWorkspace();
}

void MainCommandBars::CreateStatusBar()
{
    QStatusBar* bar = m_window->statusBar();
    bar->setVisible(true);
    StatusPanes = std::make_unique<StatusBarPanes>(bar);
    StatusPanes->AddPane(StatusBarPanes::kMessagePane);
    // The label is kept so that progress can be written to it directly, without searching for the
    // pane by its number.
    ProgressPane = StatusPanes->AddPane(kProgressPane);
    // The desktop does not tell a program the lock keys' state, so these panes stay empty.
    for (int id : kLockPanes)
        StatusPanes->AddPane(id);
    StatusPanes->SetIdleText(QString());
}

void MainCommandBars::InitWorkspace()
{
    m_workspace->tabBar()->setIconSize(QSize(kTabIconSize, kTabIconSize));
    // Names the MDI area whose windows belong in the window-list entry. That entry was placed by
    // CreateWindowItems, so the menus already exist at this point.
    m_bars->setWindowListArea(m_workspace->mdiArea());
    // QMdiArea is a scroll area: presses on its background reach the viewport, not the area
    // object, so the filter has to be installed there.
    m_workspace->mdiArea()->viewport()->installEventFilter(this);
}

// Entries stand on the bar in the order of the calls: File, View, Tools, Actions, Window, the
// buttons, then Help. Moving a call moves its entry. The two popups come last and are hidden.
void MainCommandBars::CreateMenus()
{
    // The stored theme is applied before the first bar exists, so the controls are made with it
    // already in force. Without a settings object the step is skipped.
    if (m_prefer)
        VisualThemes::apply(m_prefer->VisualStyle());
    MenuBar = new MenuBarRow(m_window);
    // The main window takes ownership of the widget it is given here, so MenuBar is a plain
    // pointer that must not be deleted by this class.
    m_window->setMenuWidget(MenuBar);
    m_bars->addBar(MenuBar);
    CommandBars::setBarIconSize(MenuBar, kBarIconSize);

    QMenu* file = addTopMenu(MainCommand::FileMenu);
    CommandBars::setBarId(file, MainCommand::FileMenu);
    CreateFileItems(file);
    add(file, MainCommand::Exit, {.sep = true});

    CreateViewMenu();

    CreateToolItems(addTopMenu(MainCommand::ToolsMenu), false);
    bShowMediaLib = true;

    CreateActionsMenu();

    QMenu* window = addTopMenu(MainCommand::WindowMenu);
    CommandBars::setBarId(window, MainCommand::WindowMenu);
    CreateWindowItems(window, false);

    CreateMenuBarButtons();
    CreateHelpMenu();
    CreatePopups();
}

// File items, in the File menu and in popup 2500 (which ends with Exit elsewhere).
void MainCommandBars::CreateFileItems(QWidget* bar)
{
    add(bar, MainCommand::NewWindow);
    add(bar, MainCommand::NewBlankWindow);
    add(bar, MainCommand::OpenFile);
    add(bar, MainCommand::SaveLayout, {.sep = true});
    add(bar, MainCommand::LoadLayout);
    add(bar, MainCommand::SavePage, {.sep = true});
    add(bar, MainCommand::SendLink, {.sep = true});
    add(bar, MainCommand::Print, {.sep = true});
    add(bar, MainCommand::PageSetup);
    add(bar, MainCommand::PrintPreview);
}

void MainCommandBars::CreateViewMenu()
{
    QMenu* view = addTopMenu(MainCommand::ViewMenu);
    CommandBars::setBarId(view, MainCommand::ViewMenu);
    add(view, MainCommand::FullScreen);

    // The themes by their numbers, Office XP first.
    QMenu* themes = addMenu(view, MainCommand::ThemesMenu, {.sep = true});
    // The offset is the theme's number and fixes the id, whatever the place in the menu: the
    // second item shown has offset 0 and the id FirstTheme. The dispatcher relies on this when it
    // subtracts FirstTheme. The first item gets no separator, the other seven do.
    for (const int offset : {1, 0, 2, 3, 4, 5, 6, 7})
        add(themes, MainCommand::FirstTheme + offset, {.sep = offset != 1});
    // The stored number is turned straight into a control id, so it is checked to be a theme
    // first. Style 2, for example, sets the check mark of FirstTheme + 2.
    if (m_prefer && VisualThemes::isTheme(m_prefer->VisualStyle()))
        m_bars->FindControl(MainCommand::FirstTheme + m_prefer->VisualStyle())->setChecked(true);

    // Each item names its entry and shows by its check box whether the entry is on.
    const auto addToggles = [this](QMenu* menu, std::initializer_list<std::pair<int, bool>> items) {
        // The check mark is read with the same function that addShownAs uses for the menu-bar
        // button, so item and button start out in agreement.
        for (const auto& [id, sep] : items)
            add(menu, id, {.sep = sep, .style = CommandBars::DisplayCaption}, toggleCaption(id))
                ->setChecked(MainCommandDispatcher::ToggleItemOn(m_preferExt, id));
    };
    addToggles(addBarMenu(view, MainCommand::QuickButtonsMenu, {.sep = true}),
               {{MainCommand::HomeButtonShown, false},
                {MainCommand::BookmarkButtonShown, true},
                {MainCommand::LayoutButtonShown, false},
                {MainCommand::HistoryButtonShown, false},
                {MainCommand::SearchButtonShown, false},
                {MainCommand::LibraryButtonShown, false},
                {MainCommand::MediaLibraryButtonShown, false},
                {MainCommand::MailButtonShown, false},
                {MainCommand::SearchRowShown, true}});
    // These five items act on buttons that are created hidden. In the dispatcher's table they name
    // no menu-bar button, as their effect is worked out by CheckPageNavigation.
    addToggles(addBarMenu(view, MainCommand::PageButtonsMenu, {.sep = true}),
               {{MainCommand::PageBackShown, false},
                {MainCommand::PageForwardShown, false},
                {MainCommand::PageStopShown, false},
                {MainCommand::PageRefreshShown, false},
                {MainCommand::PageHomeShown, false}});

    // This toggle has a text of its own (336) instead of the shared "on/off", so its caption comes
    // from captionOf and not from toggleCaption.
    add(view, MainCommand::PageNavigationToggle, {.sep = true})
        ->setChecked(MainCommandDispatcher::ToggleItemOn(m_preferExt, MainCommand::PageNavigationToggle));
    add(view, MainCommand::TabControl, {.sep = true});
    CreateTabPositionMenu(view, true);
    add(view, MainCommand::StatusBar, {.sep = true});

    QMenu* textSize = addMenu(view, MainCommand::TextSizeMenu, {.sep = true, .style = kIconAndCaption});
    CommandBars::setBarId(textSize, MainCommand::TextSizeMenu);
    // The ids must be consecutive, largest size first, and each needs its own row in the command
    // table, because the row supplies the caption.
    for (int id = MainCommand::TextLargest; id <= MainCommand::TextSmallest; ++id)
        add(textSize, id);

    QMenu* zoom = addMenu(view, MainCommand::ZoomMenu, {.sep = true, .style = kIconAndCaption});
    CommandBars::setBarId(zoom, MainCommand::ZoomMenu);
    // Ids are given out by position: the first step gets Zoom100, the second Zoom100 + 1. The
    // dispatcher finds the step again as kZoomSteps[id - Zoom100], so the menu has to follow the
    // array's order without gaps.
    int zoomId = MainCommand::Zoom100;
    for (const int step : kZoomSteps)
        add(zoom, zoomId++, {}, ZoomCaption(step));

    add(view, MainCommand::PictureList, {.sep = true, .style = kIconAndCaption});
    add(view, MainCommand::DocumentStructure, {.style = kIconAndCaption});
    add(view, MainCommand::Source, {.style = kIconAndCaption});
    addBarMenu(view, MainCommand::NewsFeedsMenu, {.sep = true, .style = kIconAndCaption});
}

// With staysOpen the positions get kStaysOpen on top of the flags of their rows; the copy in the
// area popup goes without it. The cast gives both branches of the conditional the same unsigned
// type.
void MainCommandBars::CreateTabPositionMenu(QWidget* bar, bool staysOpen)
{
    QMenu* positions = addBarMenu(bar, MainCommand::TabPositionMenu, {});
    const CommandPlacement place{.flags = staysOpen ? unsigned(kStaysOpen) : 0u};
    for (int id = MainCommand::TabPositionFirst; id <= MainCommand::TabPositionLast; ++id)
        add(positions, id, place);
}

// Tool items, in the Tools menu and in popup 2500; they differ only in two separators.
void MainCommandBars::CreateToolItems(QWidget* bar, bool inPopup)
{
    // In the popup this block follows other items, so it opens with a separator. In the Tools menu
    // it comes first and needs none; there the extra separator stands before Search.
    add(bar, MainCommand::BookmarkTool, {.sep = inPopup, .style = kIconAndCaption});
    add(bar, MainCommand::LayoutTool);
    add(bar, MainCommand::HistoryTool);
    add(bar, MainCommand::SearchTool, {.sep = !inPopup});
    add(bar, MainCommand::LibraryTool, {.sep = true});
    add(bar, MainCommand::MediaLibraryTool, {.sep = true});
    add(bar, MainCommand::Mail, {.sep = true});
    add(bar, MainCommand::DefaultBrowser, {.sep = true});
    add(bar, MainCommand::Settings, {.sep = true});
    add(bar, MainCommand::InternetOptions, {.sep = true});
}

void MainCommandBars::CreateActionsMenu()
{
    QMenu* actions = addTopMenu(MainCommand::ActionsMenu);
    CommandBars::setBarId(actions, MainCommand::ActionsMenu);
    add(actions, MainCommand::Clone);
    add(actions, MainCommand::RefreshInterval, {.sep = true});
    add(actions, MainCommand::VisitAllLinks);
    add(actions, MainCommand::VisitFrameLinks);
    add(actions, MainCommand::SetAsHome, {.sep = true});
    add(actions, MainCommand::OpenAllLinks);
}

// Window items, in the Window menu and in the Window submenu of popup 2500, which has no
// window list.
void MainCommandBars::CreateWindowItems(QWidget* bar, bool inPopup)
{
    add(bar, MainCommand::TileVertical);
    add(bar, MainCommand::TileHorizontal);
    add(bar, MainCommand::Cascade);
    add(bar, MainCommand::AllAddressBars, {.sep = true});
    add(bar, MainCommand::AllToolbars);
    add(bar, MainCommand::AllBars);
    add(bar, MainCommand::RefreshAll, {.sep = true});
    add(bar, MainCommand::PagesOpenWindows, {.sep = true});
    add(bar, MainCommand::PagesOpenNoWindows);
    add(bar, MainCommand::PopupBackground);
    add(bar, MainCommand::PopupResize);
    add(bar, MainCommand::PopupReference);

    QMenu* active =
        addBarMenu(bar, MainCommand::ActiveWindowMenu,
                   {.sep = true, .style = inPopup ? kIconAndCaption : CommandBars::DisplayDefault});
    add(active, MainCommand::ActiveAddressBar);
    add(active, MainCommand::ActiveToolbar);
    add(active, MainCommand::ActiveBothBars);
    // Read once, while the menu is built. With the setting on, the item is still created but
    // hidden, so it keeps its id and can be found; without extended settings it is shown.
    const bool scriptErrorsOff = m_preferExt && m_preferExt->DisableScriptErrorMsg() != 0;
    add(active, MainCommand::ScriptErrors, {.sep = true, .flags = scriptErrorsOff ? unsigned(kHidden) : 0u});
    add(active, MainCommand::RefreshActive, {.sep = true});
    add(active, MainCommand::CloseActive, {.sep = true});

    add(bar, MainCommand::ClosePopups, {.sep = true});
    add(bar, MainCommand::CloseOthers);
    add(bar, MainCommand::CloseAll);
    if (inPopup)
        return;
    // The list id is not a command and has no row, so the entry is made from the bare id and
    // bypasses add(), which would look for one.
    m_bars->addEntry(bar, {.id = CommandBars::kWindowListId}, QStringLiteral("WINDOW LIST"));
    add(bar, MainCommand::WindowList, {.sep = true, .flags = kHidden});
}

void MainCommandBars::CreateMenuBarButtons()
{
    // A second id beside the View menu's FullScreen item; both run the same handler. This button
    // starts hidden, with its check mark already set.
    QAction* fullScreen =
        add(MenuBar, MainCommand::FullScreenButton, {.sep = true, .style = kIcon, .flags = kHidden});
    fullScreen->setChecked(true);
    addShownAs(MenuBar, MainCommand::HomeButton, MainCommand::HomeButtonShown, {.sep = true, .style = kIcon});

    // A split button is not made from an entry, so icon, separator, style and visibility are set
    // one by one. Its id is also used in the Tools menu, which is why later look-ups for the
    // button are confined to the menu bar.
    QAction* bookmarks =
        m_bars->addSplitButton(MenuBar, MainCommand::BookmarkTool, captionOf(MainCommand::BookmarkTool));
    m_bars->setIconId(bookmarks, rowOf(MainCommand::BookmarkTool).icon);
    CommandBars::setBeginGroup(bookmarks, true);
    CommandBars::setDisplayStyle(bookmarks, kIcon);
    bookmarks->setVisible(MainCommandDispatcher::ToggleItemOn(m_preferExt, MainCommand::BookmarkButtonShown));

    addShownAs(MenuBar, MainCommand::LayoutTool, MainCommand::LayoutButtonShown);
    addShownAs(MenuBar, MainCommand::HistoryTool, MainCommand::HistoryButtonShown);
    addShownAs(MenuBar, MainCommand::SearchTool, MainCommand::SearchButtonShown);
    addShownAs(MenuBar, MainCommand::LibraryTool, MainCommand::LibraryButtonShown);
    addShownAs(MenuBar, MainCommand::MediaLibraryTool, MainCommand::MediaLibraryButtonShown);
    addShownAs(MenuBar, MainCommand::Mail, MainCommand::MailButtonShown);

    // One setting governs two controls, the box and the engine button beside it. Both get their
    // visibility from this value so that they appear and disappear together.
    const bool searchRow = MainCommandDispatcher::ToggleItemOn(m_preferExt, MainCommand::SearchRowShown);
    QString searchCaption = captionOf(MainCommand::SearchCombo);
    searchCaption.remove(':');
    mnCombo = m_bars->addComboBox(MenuBar, MainCommand::SearchCombo, searchCaption, kSearchComboWidth,
                                  searchCaption);
    // addComboBox returns the box itself, but separator and visibility belong to the action that
    // holds it, so the action is looked up by its id.
    QAction* combo = CommandBars::FindControlIn(MenuBar, MainCommand::SearchCombo, false);
    CommandBars::setBeginGroup(combo, true);
    combo->setVisible(searchRow);

    btnSearchProvider =
        m_bars->addSplitButton(MenuBar, MainCommand::SearchEngines, captionOf(MainCommand::SearchEngines));
    CommandBars::setDropDownLeft(btnSearchProvider);
    CommandBars::setBarId(btnSearchProvider->menu(), MainCommand::SearchEngines);
    btnSearchProvider->setVisible(searchRow);

    // Window navigation, shown while more than one window is open.
    const Place hiddenIcon{.style = kIcon, .flags = kHidden};
    add(MenuBar, MainCommand::FirstWindow, {.sep = true, .style = kIcon, .flags = kHidden});
    add(MenuBar, MainCommand::PrevWindow, hiddenIcon);
    add(MenuBar, MainCommand::NextWindow, hiddenIcon);
    add(MenuBar, MainCommand::LastWindow, hiddenIcon);

    // Page navigation of the active window and the busy animation, shown with a window.
    add(MenuBar, MainCommand::PageBack, {.sep = true, .style = kIcon, .flags = kHidden});
    add(MenuBar, MainCommand::PageForward, hiddenIcon);
    add(MenuBar, MainCommand::PageStop, hiddenIcon);
    add(MenuBar, MainCommand::PageRefresh, hiddenIcon);
    // An address is no access key: its ampersands are shown as they are.
    const QString home = m_prefer ? m_prefer->HomeUrl().replace('&', QStringLiteral("&&")) : QString();
    // The row has no text, so the address is passed in. An address ending in "a=1&b=2" arrives
    // here as "a=1&&b=2", which Qt draws with a single ampersand. Without settings the caption is
    // empty.
    add(MenuBar, MainCommand::PageHome, hiddenIcon, home);
    // The row of this button has no handler, so a click on it runs nothing.
    barAnimMenuButt = add(MenuBar, MainCommand::AnimButton, hiddenIcon);
}

void MainCommandBars::CreateHelpMenu()
{
    QMenu* help = addBarMenu(MenuBar, MainCommand::HelpMenu, {.style = kIcon}, QStringLiteral("&?"));
    CommandBars::setBarId(help, MainCommand::HelpMenu);
    CommandBars::setRightAligned(help->menuAction());

    // The product name is appended without a blank, so any gap between the two has to be part of
    // text 418.
    add(help, MainCommand::About, {}, captionOf(MainCommand::About) + AppInit::State().sProductName);
    add(help, MainCommand::SecurityReport, {.sep = true});
    // The item is offered when the registry value exists and is not empty. The path is kept in
    // sSysInfoPath because StartSystemInformation reads it from there when the command runs.
    cRegistry registry;
    registry.setClassKey(cRegistry::HKEY_LOCAL_MACHINE);
    registry.setSectionKey(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"));
    registry.setValueKey(QStringLiteral("Path"));
    if (registry.KeyExists()) {
        sSysInfoPath = registry.Value().toString();
        if (!sSysInfoPath.isEmpty())
            add(help, MainCommand::SystemInformation, {.sep = true});
    }
    add(help, MainCommand::VersionCheck, {.sep = true});
}

// Both popups are hidden menus of the menu bar, which gives them an id by which ShowContextPopup
// can open them. Their items come from the same table rows as the visible menus, so one handler
// serves every copy.
void MainCommandBars::CreatePopups()
{
    QMenu* area = addBarMenu(MenuBar, MainCommand::AreaPopup, {.flags = kHidden}, QString());
    CreateFileItems(area);
    add(area, MainCommand::TabControl, {.sep = true});
    CreateTabPositionMenu(area, false);
    add(area, MainCommand::StatusBar, {.sep = true});
    CreateToolItems(area, true);
    // The Window menu's id is used a second time here, for the item and for the bar. Code that
    // means one particular copy has to search within its parent bar.
    QMenu* window = addBarMenu(area, MainCommand::WindowMenu, {.sep = true, .style = kIconAndCaption});
    CommandBars::setBarId(window, MainCommand::WindowMenu);
    CreateWindowItems(window, true);
    add(area, MainCommand::Exit, {.sep = true});

    QMenu* tabs = addBarMenu(MenuBar, MainCommand::TabPopup, {.flags = kHidden}, QString());
    add(tabs, MainCommand::TabControl);
    // The positions stand directly in this popup, without a submenu; the separator before the
    // first one sets them apart from the tab on/off item.
    for (int id = MainCommand::TabPositionFirst; id <= MainCommand::TabPositionLast; ++id)
        add(tabs, id, {.sep = id == MainCommand::TabPositionFirst});
}

// ---------------------------------------------------------------- the free area

bool MainCommandBars::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast below: an event of this type is a QMouseEvent, while
    // other events passing through the filter are not.
    if (event->type() == QEvent::MouseButtonPress && watched == m_workspace->mdiArea()->viewport()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Only the area itself: a press that a window let through is not on the free area.
        if (!m_workspace->mdiArea()->viewport()->childAt(press->position().toPoint()))
            MDIForm_MouseDown(press->button(), press->globalPosition().toPoint());
    }
    // The press is passed on even after the popup was shown, so the MDI area still gets its normal
    // handling.
    return QObject::eventFilter(watched, event);
}

void MainCommandBars::MDIForm_MouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton)
        return;
    // Check marks and enabled states are brought up to date first, as the popup contains the
    // Window items too and would otherwise open with old ones.
    m_menuStates.UpdateMenuFenster();
    m_bars->ShowContextPopup(MainCommand::AreaPopup, globalPos);
}
