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

using AppInit::UIText;

namespace {

using enum CommandBars::EntryFlag;

constexpr auto kIcon = CommandBars::DisplayIcon;
constexpr auto kIconAndCaption = CommandBars::DisplayIconAndCaption;

// The icons of the menu bar and of most menus.
constexpr int kBarIconSize = 19;
constexpr int kTabIconSize = 16;
constexpr int kSearchComboWidth = 160;

// Key bindings: modifier and virtual-key code.
constexpr int kNoModifier = 0;
constexpr int kKeyN = 78;
constexpr int kKeyF5 = 116;
constexpr int kKeyF11 = 122;
constexpr int kKeyF12 = 123;

bool isOn(qint16 flag)
{
    return flag != 0;
}

} // namespace

MainCommandBars::MainCommandBars(QMainWindow* window, CommandBars* bars, TabWorkspace* workspace,
                                 Prefer* prefer, PreferExt* preferExt, BrowserHost& menuStates,
                                 const Services& services)
    : QObject(window), m_window(window), m_bars(bars), m_workspace(workspace), m_prefer(prefer),
      m_preferExt(preferExt), m_menuStates(menuStates), m_services(services)
{}

MainCommandBars::~MainCommandBars() = default;

// ---------------------------------------------------------------- building blocks

QAction* MainCommandBars::add(QWidget* bar, const Entry& entry)
{
    return add(bar, entry, UIText(entry.text));
}

QAction* MainCommandBars::add(QWidget* bar, const Entry& entry, const QString& caption)
{
    return m_bars->addEntry(bar, entry, caption);
}

QMenu* MainCommandBars::addMenu(QWidget* bar, const Entry& entry, const QString& caption)
{
    QMenu* menu = m_bars->addSubMenu(bar, entry.id, caption);
    QAction* control = menu->menuAction();
    m_bars->setIconId(control, entry.icon);
    CommandBars::setBeginGroup(control, entry.sep);
    CommandBars::setDisplayStyle(control, entry.style);
    if (entry.flags & kHidden)
        control->setVisible(false);
    return menu;
}

QMenu* MainCommandBars::addTopMenu(int id, int textId)
{
    QMenu* menu = addMenu(MenuBar, {.id = id, .style = kIconAndCaption}, ' ' + UIText(textId) + ' ');
    CommandBars::setBarIconSize(menu, kBarIconSize);
    return menu;
}

// ---------------------------------------------------------------- set-up

void MainCommandBars::InitCommandBars()
{
    m_bars->setImageManager(&GlobalIconManager);
    CreateMenus();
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
    ProgressPane = StatusPanes->AddPane(3000);
    // Caps Lock, Num Lock and Scroll Lock: the desktop does not tell a program their state,
    // so these panes stay empty.
    for (int id : {59137, 59138, 59139})
        StatusPanes->AddPane(id);
    StatusPanes->SetIdleText(QString());
}

void MainCommandBars::InitWorkspace()
{
    m_workspace->tabBar()->setIconSize(QSize(kTabIconSize, kTabIconSize));
    m_bars->setWindowListArea(m_workspace->mdiArea());
    m_workspace->mdiArea()->viewport()->installEventFilter(this);
}

void MainCommandBars::CreateMenus()
{
    if (m_prefer)
        VisualThemes::apply(m_prefer->VisualStyle());
    MenuBar = new MenuBarRow(m_window);
    m_window->setMenuWidget(MenuBar);
    m_bars->addBar(MenuBar);
    CommandBars::setBarIconSize(MenuBar, kBarIconSize);

    QMenu* file = addTopMenu(MainCommand::FileMenu, 200);
    CommandBars::setBarId(file, MainCommand::FileMenu);
    CreateFileItems(file, false);
    add(file, {.id = MainCommand::Exit, .text = 204, .icon = 303, .sep = true});

    CreateViewMenu();

    CreateToolItems(addTopMenu(MainCommand::ToolsMenu, 300), false);
    bShowMediaLib = true;

    CreateActionsMenu();

    QMenu* window = addTopMenu(MainCommand::WindowMenu, 400);
    CommandBars::setBarId(window, MainCommand::WindowMenu);
    CreateWindowItems(window, false);

    CreateMenuBarButtons();
    CreateHelpMenu();
    CreatePopups();
}

// File items, in the File menu and in popup 2500 (which ends with Exit elsewhere).
void MainCommandBars::CreateFileItems(QWidget* bar, bool inPopup)
{
    add(bar, {.id = MainCommand::NewWindow, .text = 201, .icon = 104});
    m_bars->addKeyBinding(kNoModifier, kKeyF12, MainCommand::NewWindow);
    if (!inPopup)
        m_bars->addKeyBinding(CommandBars::kControl, kKeyN, MainCommand::NewWindow);
    add(bar, {.id = MainCommand::NewBlankWindow, .text = 209, .icon = 304});
    add(bar, {.id = MainCommand::OpenFile, .text = 210, .icon = 500});
    add(bar, {.id = MainCommand::SaveLayout, .text = 404, .sep = true});
    add(bar, {.id = MainCommand::LoadLayout, .text = 405});
    add(bar, {.id = MainCommand::SavePage, .text = 205, .icon = 111, .sep = true});
    add(bar, {.id = MainCommand::SendLink, .text = 208, .sep = true});
    add(bar, {.id = MainCommand::Print, .text = 206, .icon = 112, .sep = true});
    add(bar, {.id = MainCommand::PageSetup, .text = 211});
    add(bar, {.id = MainCommand::PrintPreview, .text = 207});
}

void MainCommandBars::CreateViewMenu()
{
    QMenu* view = addTopMenu(MainCommand::ViewMenu, 311);
    CommandBars::setBarId(view, MainCommand::ViewMenu);

    add(view, {.id = MainCommand::FullScreen, .text = 321, .icon = 301, .flags = kCheck});
    m_bars->addKeyBinding(kNoModifier, kKeyF11, MainCommand::FullScreen);

    // The themes by their numbers (id 1215 + theme), Office XP first.
    QMenu* themes = addMenu(view, {.id = MainCommand::ThemesMenu, .icon = 404, .sep = true}, UIText(322));
    const int themeTexts[][2] = {{MainCommand::FirstTheme + 1, 323}, {MainCommand::FirstTheme, 324},
                                 {MainCommand::FirstTheme + 2, 325}, {MainCommand::FirstTheme + 3, 326},
                                 {MainCommand::FirstTheme + 4, 327}, {MainCommand::FirstTheme + 5, 337},
                                 {MainCommand::FirstTheme + 6, 338}, {MainCommand::FirstTheme + 7, 339}};
    for (const auto& [id, text] : themeTexts)
        add(themes, {.id = id, .text = text, .sep = id != MainCommand::FirstTheme + 1, .flags = kCheck});
    if (m_prefer && VisualThemes::isTheme(m_prefer->VisualStyle()))
        m_bars->FindControl(MainCommand::FirstTheme + m_prefer->VisualStyle())->setChecked(true);

    const auto on = [this](qint16 (PreferExt::*flag)() const) {
        return m_preferExt && isOn((m_preferExt->*flag)());
    };

    QMenu* quick = addMenu(view, {.id = MainCommand::QuickButtonsMenu, .sep = true}, UIText(330));
    CommandBars::setBarIconSize(quick, kBarIconSize);
    const struct
    {
        int id;
        int icon;
        bool sep;
        qint16 (PreferExt::*flag)() const;
    } quickItems[] = {
        {MainCommand::HomeButtonShown, 106, false, &PreferExt::ActivePageNew},
        {MainCommand::BookmarkButtonShown, 110, true, &PreferExt::ToolBookmVisible},
        {MainCommand::LayoutButtonShown, 206, false, &PreferExt::ToolLayoutVisible},
        {MainCommand::HistoryButtonShown, 109, false, &PreferExt::ToolHistoryVisible},
        {MainCommand::SearchButtonShown, 105, false, &PreferExt::ToolSearchVisible},
        {MainCommand::LibraryButtonShown, 207, false, &PreferExt::ToolBiblioVisible},
        {MainCommand::MediaLibraryButtonShown, 425, false, &PreferExt::ToolMediaLibVisible},
        {MainCommand::MailButtonShown, 108, false, &PreferExt::ToolMailVisible},
        {MainCommand::SearchRowShown, 1811, true, &PreferExt::ToolSearchRowVisible},
    };
    for (const auto& item : quickItems)
        add(quick, {.id = item.id,
                    .text = 331,
                    .icon = item.icon,
                    .sep = item.sep,
                    .style = kIcon,
                    .flags = kCheck | kStaysOpen})
            ->setChecked(on(item.flag));

    QMenu* secondary = addMenu(view, {.id = MainCommand::PageButtonsMenu, .sep = true}, UIText(335));
    CommandBars::setBarIconSize(secondary, kBarIconSize);
    const struct
    {
        int id;
        int icon;
        qint16 (PreferExt::*flag)() const;
    } pageItems[] = {
        {MainCommand::PageBackShown, 100, &PreferExt::ActivePagePrev},
        {MainCommand::PageForwardShown, 101, &PreferExt::ActivePageNext},
        {MainCommand::PageStopShown, 102, &PreferExt::ActivePageStop},
        {MainCommand::PageRefreshShown, 103, &PreferExt::ActivePageRefresh},
        {MainCommand::PageHomeShown, 104, &PreferExt::ActivePageHome},
    };
    for (const auto& item : pageItems)
        add(secondary,
            {.id = item.id, .text = 331, .icon = item.icon, .style = kIcon, .flags = kCheck | kStaysOpen})
            ->setChecked(on(item.flag));

    add(view, {.id = MainCommand::PageNavigationToggle, .text = 336, .sep = true, .flags = kCheck})
        ->setChecked(on(&PreferExt::PageNavigationVisible));
    add(view, {.id = MainCommand::TabControl, .text = 306, .sep = true, .flags = kCheck});
    CreateTabPositionMenu(view, true);
    add(view, {.id = MainCommand::StatusBar, .text = 303, .sep = true, .flags = kCheck});

    QMenu* textSize =
        addMenu(view, {.id = MainCommand::TextSizeMenu, .icon = 420, .sep = true, .style = kIconAndCaption},
                UIText(314));
    CommandBars::setBarId(textSize, MainCommand::TextSizeMenu);
    for (const auto& [id, text] : {std::pair<int, int>{MainCommand::TextLargest, 319},
                                   {MainCommand::TextLargest + 1, 318},
                                   {MainCommand::TextLargest + 2, 317},
                                   {MainCommand::TextLargest + 3, 316},
                                   {MainCommand::TextSmallest, 315}})
        add(textSize, {.id = id, .text = text, .flags = kCheck | kStaysOpen});

    QMenu* zoom = addMenu(
        view, {.id = MainCommand::ZoomMenu, .icon = 419, .sep = true, .style = kIconAndCaption}, UIText(320));
    CommandBars::setBarId(zoom, MainCommand::ZoomMenu);
    int zoomId = MainCommand::Zoom100;
    for (const int step : kZoomSteps)
        add(zoom, {.id = zoomId++, .flags = kCheck | kStaysOpen}, ZoomCaption(step));

    add(view,
        {.id = MainCommand::PictureList, .text = 427, .icon = 417, .sep = true, .style = kIconAndCaption});
    add(view, {.id = MainCommand::DocumentStructure, .text = 428, .icon = 418, .style = kIconAndCaption});
    add(view, {.id = MainCommand::Source, .text = 1122, .icon = 427, .style = kIconAndCaption});
    QMenu* feeds =
        addMenu(view, {.id = MainCommand::NewsFeedsMenu, .icon = 300, .sep = true, .style = kIconAndCaption},
                UIText(429));
    CommandBars::setBarIconSize(feeds, kBarIconSize);
}

void MainCommandBars::CreateTabPositionMenu(QWidget* bar, bool staysOpen)
{
    QMenu* positions = addMenu(bar, {.id = MainCommand::TabPositionMenu}, UIText(334));
    CommandBars::setBarIconSize(positions, kBarIconSize);
    const unsigned flags = kCheck | (staysOpen ? kStaysOpen : 0u);
    add(positions, {.id = MainCommand::TabPositionFirst, .text = 307, .icon = 424, .flags = flags});
    add(positions, {.id = MainCommand::TabPositionFirst + 1, .text = 308, .icon = 421, .flags = flags});
    add(positions, {.id = MainCommand::TabPositionFirst + 2, .text = 332, .icon = 422, .flags = flags});
    add(positions, {.id = MainCommand::TabPositionLast, .text = 333, .icon = 423, .flags = flags});
}

// Tool items, in the Tools menu and in popup 2500; they differ only in two separators.
void MainCommandBars::CreateToolItems(QWidget* bar, bool inPopup)
{
    add(bar, {.id = MainCommand::BookmarkTool,
              .text = 301,
              .icon = 110,
              .sep = inPopup,
              .style = kIconAndCaption});
    add(bar, {.id = MainCommand::LayoutTool, .text = 1550, .icon = 206});
    add(bar, {.id = MainCommand::HistoryTool, .text = 302, .icon = 109});
    add(bar, {.id = MainCommand::SearchTool, .text = 1500, .icon = 105, .sep = !inPopup});
    add(bar, {.id = MainCommand::LibraryTool, .text = 1580, .icon = 207, .sep = true});
    add(bar, {.id = MainCommand::MediaLibraryTool, .text = 1144, .icon = 425, .sep = true});
    add(bar, {.id = MainCommand::Mail, .text = 305, .icon = 108, .sep = true});
    add(bar, {.id = MainCommand::DefaultBrowser, .text = 312, .icon = 608, .sep = true});
    add(bar, {.id = MainCommand::Settings, .text = 202, .icon = 405, .sep = true});
    // The desktop has no dialog of the engine's Internet options.
    add(bar, {.id = MainCommand::InternetOptions, .text = 203, .icon = 406, .sep = true, .flags = kDisabled});
}

void MainCommandBars::CreateActionsMenu()
{
    QMenu* actions = addTopMenu(MainCommand::ActionsMenu, 619);
    CommandBars::setBarId(actions, MainCommand::ActionsMenu);
    add(actions, {.id = MainCommand::Clone, .text = 616});
    add(actions, {.id = MainCommand::RefreshInterval, .text = 600, .icon = 407, .sep = true});
    add(actions, {.id = MainCommand::VisitAllLinks, .text = 605});
    add(actions, {.id = MainCommand::VisitFrameLinks, .text = 606});
    add(actions, {.id = MainCommand::SetAsHome, .text = 1027, .sep = true});
    add(actions, {.id = MainCommand::OpenAllLinks, .text = 617});
}

// Window items, in the Window menu and in the Window submenu of popup 2500, which has no
// window list and no key bindings of its own.
void MainCommandBars::CreateWindowItems(QWidget* bar, bool inPopup)
{
    add(bar, {.id = MainCommand::TileVertical, .text = 401, .icon = 408});
    add(bar, {.id = MainCommand::TileHorizontal, .text = 402, .icon = 409});
    add(bar, {.id = MainCommand::Cascade, .text = 403, .icon = 410});
    add(bar, {.id = MainCommand::AllAddressBars, .text = 424, .sep = true});
    add(bar, {.id = MainCommand::AllToolbars, .text = 423});
    add(bar, {.id = MainCommand::AllBars, .text = 409});
    add(bar, {.id = MainCommand::RefreshAll, .text = 425, .icon = 103, .sep = true});
    add(bar, {.id = MainCommand::PagesOpenWindows, .text = 412, .sep = true, .flags = kCheck | kStaysOpen});
    add(bar, {.id = MainCommand::PagesOpenNoWindows, .text = 413, .flags = kCheck | kStaysOpen});
    add(bar, {.id = MainCommand::PopupBackground, .text = 414, .flags = kCheck | kStaysOpen});
    add(bar, {.id = MainCommand::PopupResize, .text = 415, .flags = kCheck | kStaysOpen});
    add(bar, {.id = MainCommand::PopupReference, .text = 420, .flags = kCheck | kStaysOpen});

    QMenu* active = addMenu(bar,
                            {.id = MainCommand::ActiveWindowMenu,
                             .icon = 302,
                             .sep = true,
                             .style = inPopup ? kIconAndCaption : CommandBars::DisplayDefault},
                            UIText(406));
    CommandBars::setBarIconSize(active, kBarIconSize);
    add(active, {.id = MainCommand::ActiveAddressBar, .text = 407, .flags = kCheck});
    add(active, {.id = MainCommand::ActiveToolbar, .text = 408, .flags = kCheck});
    add(active, {.id = MainCommand::ActiveBothBars, .text = 409, .flags = kCheck});
    const bool scriptErrorsOff = m_preferExt && isOn(m_preferExt->DisableScriptErrorMsg());
    add(active, {.id = MainCommand::ScriptErrors,
                 .text = 759,
                 .icon = 159,
                 .sep = true,
                 .flags = kCheck | (scriptErrorsOff ? kHidden : 0u)});
    add(active, {.id = MainCommand::RefreshActive, .text = 430, .icon = 103, .sep = true});
    if (!inPopup)
        m_bars->addKeyBinding(kNoModifier, kKeyF5, MainCommand::RefreshActive);
    add(active, {.id = MainCommand::CloseActive, .text = 410, .icon = 501, .sep = true});
    if (!inPopup)
        m_bars->addKeyBinding(CommandBars::kControl, kKeyF12, MainCommand::CloseActive);

    add(bar, {.id = MainCommand::ClosePopups, .text = 426, .sep = true});
    add(bar, {.id = MainCommand::CloseOthers, .text = 422});
    add(bar, {.id = MainCommand::CloseAll, .text = 411});
    if (inPopup)
        return;
    add(bar, {.id = CommandBars::kWindowListId}, QStringLiteral("WINDOW LIST"));
    add(bar, {.id = MainCommand::WindowList, .text = 431, .sep = true, .flags = kHidden});
}

void MainCommandBars::CreateMenuBarButtons()
{
    const auto on = [this](qint16 (PreferExt::*flag)() const) {
        return m_preferExt && isOn((m_preferExt->*flag)());
    };

    QAction* fullScreen = add(MenuBar, {.id = MainCommand::FullScreenButton,
                                        .text = 321,
                                        .icon = 301,
                                        .sep = true,
                                        .style = kIcon,
                                        .flags = kCheck | kHidden});
    fullScreen->setChecked(true);
    add(MenuBar, {.id = MainCommand::HomeButton, .text = 201, .icon = 106, .sep = true, .style = kIcon})
        ->setVisible(on(&PreferExt::ActivePageNew));

    QAction* bookmarks = m_bars->addSplitButton(MenuBar, MainCommand::BookmarkTool, UIText(301));
    m_bars->setIconId(bookmarks, 110);
    CommandBars::setBeginGroup(bookmarks, true);
    CommandBars::setDisplayStyle(bookmarks, kIcon);
    bookmarks->setVisible(on(&PreferExt::ToolBookmVisible));

    add(MenuBar, {.id = MainCommand::LayoutTool, .text = 1550, .icon = 206})
        ->setVisible(on(&PreferExt::ToolLayoutVisible));
    add(MenuBar, {.id = MainCommand::HistoryTool, .text = 302, .icon = 109})
        ->setVisible(on(&PreferExt::ToolHistoryVisible));
    add(MenuBar, {.id = MainCommand::SearchTool, .text = 1500, .icon = 105})
        ->setVisible(on(&PreferExt::ToolSearchVisible));
    add(MenuBar, {.id = MainCommand::LibraryTool, .text = 1580, .icon = 207})
        ->setVisible(on(&PreferExt::ToolBiblioVisible));
    add(MenuBar, {.id = MainCommand::MediaLibraryTool, .text = 1144, .icon = 425})
        ->setVisible(on(&PreferExt::ToolMediaLibVisible));
    add(MenuBar, {.id = MainCommand::Mail, .text = 305, .icon = 108})
        ->setVisible(on(&PreferExt::ToolMailVisible));

    const bool searchRow = on(&PreferExt::ToolSearchRowVisible);
    QString searchCaption = UIText(1504);
    searchCaption.remove(':');
    mnCombo = m_bars->addComboBox(MenuBar, MainCommand::SearchCombo, searchCaption, kSearchComboWidth,
                                  searchCaption);
    QAction* combo = CommandBars::FindControlIn(MenuBar, MainCommand::SearchCombo, false);
    CommandBars::setBeginGroup(combo, true);
    combo->setVisible(searchRow);

    btnSearchProvider = m_bars->addSplitButton(MenuBar, MainCommand::SearchEngines, UIText(1503));
    CommandBars::setDropDownLeft(btnSearchProvider);
    CommandBars::setBarId(btnSearchProvider->menu(), MainCommand::SearchEngines);
    btnSearchProvider->setVisible(searchRow);

    // Window navigation, shown while more than one window is open (there is no 1603).
    add(MenuBar, {.id = MainCommand::FirstWindow,
                  .text = 1600,
                  .icon = 208,
                  .sep = true,
                  .style = kIcon,
                  .flags = kHidden});
    add(MenuBar,
        {.id = MainCommand::PrevWindow, .text = 1601, .icon = 209, .style = kIcon, .flags = kHidden});
    add(MenuBar,
        {.id = MainCommand::NextWindow, .text = 1602, .icon = 210, .style = kIcon, .flags = kHidden});
    add(MenuBar,
        {.id = MainCommand::LastWindow, .text = 1603, .icon = 211, .style = kIcon, .flags = kHidden});

    // Page navigation of the active window and the busy animation, shown with a window.
    add(MenuBar, {.id = MainCommand::PageBack,
                  .text = 602,
                  .icon = 100,
                  .sep = true,
                  .style = kIcon,
                  .flags = kHidden});
    add(MenuBar,
        {.id = MainCommand::PageForward, .text = 601, .icon = 101, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = MainCommand::PageStop, .text = 603, .icon = 102, .style = kIcon, .flags = kHidden});
    add(MenuBar,
        {.id = MainCommand::PageRefresh, .text = 604, .icon = 103, .style = kIcon, .flags = kHidden});
    // An address is no access key: its ampersands are shown as they are.
    const QString home = m_prefer ? m_prefer->HomeUrl().replace('&', QStringLiteral("&&")) : QString();
    add(MenuBar, {.id = MainCommand::PageHome, .icon = 104, .style = kIcon, .flags = kHidden}, home);
    barAnimMenuButt = add(
        MenuBar, {.id = MainCommand::AnimButton, .icon = 200, .style = kIcon, .flags = kHidden}, QString());
}

void MainCommandBars::CreateHelpMenu()
{
    QMenu* help =
        addMenu(MenuBar, {.id = MainCommand::HelpMenu, .icon = 212, .style = kIcon}, QStringLiteral("&?"));
    CommandBars::setBarId(help, MainCommand::HelpMenu);
    CommandBars::setBarIconSize(help, kBarIconSize);
    CommandBars::setRightAligned(help->menuAction());

    add(help, {.id = MainCommand::About, .icon = 213}, UIText(418) + AppInit::State().sProductName);
    add(help, {.id = MainCommand::SecurityReport, .text = 433, .icon = 430, .sep = true});
    cRegistry registry;
    registry.setClassKey(cRegistry::HKEY_LOCAL_MACHINE);
    registry.setSectionKey(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"));
    registry.setValueKey(QStringLiteral("Path"));
    if (registry.KeyExists()) {
        sSysInfoPath = registry.Value().toString();
        if (!sSysInfoPath.isEmpty())
            add(help, {.id = MainCommand::SystemInformation, .text = 432, .icon = 431, .sep = true});
    }
    add(help, {.id = MainCommand::VersionCheck, .text = 1800, .icon = 432, .sep = true});
}

void MainCommandBars::CreatePopups()
{
    QMenu* area = addMenu(MenuBar, {.id = MainCommand::AreaPopup, .flags = kHidden}, QString());
    CommandBars::setBarIconSize(area, kBarIconSize);
    CreateFileItems(area, true);
    add(area, {.id = MainCommand::TabControl, .text = 306, .sep = true, .flags = kCheck});
    CreateTabPositionMenu(area, false);
    add(area, {.id = MainCommand::StatusBar, .text = 303, .sep = true, .flags = kCheck});
    CreateToolItems(area, true);
    QMenu* window =
        addMenu(area, {.id = MainCommand::WindowMenu, .sep = true, .style = kIconAndCaption}, UIText(400));
    CommandBars::setBarId(window, MainCommand::WindowMenu);
    CommandBars::setBarIconSize(window, kBarIconSize);
    CreateWindowItems(window, true);
    add(area, {.id = MainCommand::Exit, .text = 204, .icon = 303, .sep = true});

    QMenu* tabs = addMenu(MenuBar, {.id = MainCommand::TabPopup, .flags = kHidden}, QString());
    CommandBars::setBarIconSize(tabs, kBarIconSize);
    add(tabs, {.id = MainCommand::TabControl, .text = 306, .flags = kCheck});
    add(tabs, {.id = MainCommand::TabPositionFirst, .text = 307, .icon = 424, .sep = true, .flags = kCheck});
    add(tabs, {.id = MainCommand::TabPositionFirst + 1, .text = 308, .icon = 421, .flags = kCheck});
    add(tabs, {.id = MainCommand::TabPositionFirst + 2, .text = 332, .icon = 422, .flags = kCheck});
    add(tabs, {.id = MainCommand::TabPositionLast, .text = 333, .icon = 423, .flags = kCheck});
}

// ---------------------------------------------------------------- the free area

bool MainCommandBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_workspace->mdiArea()->viewport()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Only the area itself: a press that a window let through is not on the free area.
        if (!m_workspace->mdiArea()->viewport()->childAt(press->position().toPoint()))
            MDIForm_MouseDown(press->button(), press->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

void MainCommandBars::MDIForm_MouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton)
        return;
    m_menuStates.UpdateMenuFenster();
    m_bars->ShowContextPopup(MainCommand::AreaPopup, globalPos);
}
