#include "ui/mainwindow/MainCommandBars.h"

#include "app/AppState.h"
#include "app/CallIfSet.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "app/settings/cRegistry.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MenuBarRow.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/VisualThemes.h"
#include "ui/browser/ZoomSteps.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/MainWindowSeams.h"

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
                                 Prefer* prefer, PreferExt* preferExt, MainWindowSeams& seams)
    : QObject(window), m_window(window), m_bars(bars), m_workspace(workspace), m_prefer(prefer),
      m_preferExt(preferExt), m_seams(seams)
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

    QMenu* file = addTopMenu(1000, 200);
    CommandBars::setBarId(file, 1000);
    CreateFileItems(file, false);
    add(file, {.id = 1011, .text = 204, .icon = 303, .sep = true});

    CreateViewMenu();

    CreateToolItems(addTopMenu(1800, 300), false);
    bShowMediaLib = true;

    CreateActionsMenu();

    QMenu* window = addTopMenu(1500, 400);
    CommandBars::setBarId(window, 1500);
    CreateWindowItems(window, false);

    CreateMenuBarButtons();
    CreateHelpMenu();
    CreatePopups();
}

// File items, in the File menu and in popup 2500 (which ends with Exit elsewhere).
void MainCommandBars::CreateFileItems(QWidget* bar, bool inPopup)
{
    add(bar, {.id = 1001, .text = 201, .icon = 104});
    m_bars->addKeyBinding(kNoModifier, kKeyF12, 1001);
    if (!inPopup)
        m_bars->addKeyBinding(CommandBars::kControl, kKeyN, 1001);
    add(bar, {.id = 1003, .text = 209, .icon = 304});
    add(bar, {.id = 1002, .text = 210, .icon = 500});
    add(bar, {.id = 1004, .text = 404, .sep = true});
    add(bar, {.id = 1005, .text = 405});
    add(bar, {.id = 1006, .text = 205, .icon = 111, .sep = true});
    add(bar, {.id = 1007, .text = 208, .sep = true});
    add(bar, {.id = 1008, .text = 206, .icon = 112, .sep = true});
    add(bar, {.id = 1010, .text = 211});
    add(bar, {.id = 1009, .text = 207});
}

void MainCommandBars::CreateViewMenu()
{
    QMenu* view = addTopMenu(1200, 311);
    CommandBars::setBarId(view, 1200);

    add(view, {.id = 1201, .text = 321, .icon = 301, .flags = kCheck});
    m_bars->addKeyBinding(kNoModifier, kKeyF11, 1201);

    // The themes by their numbers (id 1215 + theme), Office XP first.
    QMenu* themes = addMenu(view, {.id = 1214, .icon = 404, .sep = true}, UIText(322));
    const int themeTexts[][2] = {{1216, 323}, {1215, 324}, {1217, 325}, {1218, 326},
                                 {1219, 327}, {1220, 337}, {1221, 338}, {1222, 339}};
    for (const auto& [id, text] : themeTexts)
        add(themes, {.id = id, .text = text, .sep = id != 1216, .flags = kCheck});
    if (m_prefer && VisualThemes::isTheme(m_prefer->VisualStyle()))
        m_bars->FindControl(1215 + m_prefer->VisualStyle())->setChecked(true);

    const auto on = [this](qint16 (PreferExt::*flag)() const) {
        return m_preferExt && isOn((m_preferExt->*flag)());
    };

    QMenu* quick = addMenu(view, {.id = 2000, .sep = true}, UIText(330));
    CommandBars::setBarIconSize(quick, kBarIconSize);
    const struct
    {
        int id;
        int icon;
        bool sep;
        qint16 (PreferExt::*flag)() const;
    } quickItems[] = {
        {2014, 106, false, &PreferExt::ActivePageNew},
        {2001, 110, true, &PreferExt::ToolBookmVisible},
        {2002, 206, false, &PreferExt::ToolLayoutVisible},
        {2003, 109, false, &PreferExt::ToolHistoryVisible},
        {2004, 105, false, &PreferExt::ToolSearchVisible},
        {2005, 207, false, &PreferExt::ToolBiblioVisible},
        {2013, 425, false, &PreferExt::ToolMediaLibVisible},
        {2006, 108, false, &PreferExt::ToolMailVisible},
        {2015, 1811, true, &PreferExt::ToolSearchRowVisible},
    };
    for (const auto& item : quickItems)
        add(quick, {.id = item.id,
                    .text = 331,
                    .icon = item.icon,
                    .sep = item.sep,
                    .style = kIcon,
                    .flags = kCheck | kStaysOpen})
            ->setChecked(on(item.flag));

    QMenu* secondary = addMenu(view, {.id = 2007, .sep = true}, UIText(335));
    CommandBars::setBarIconSize(secondary, kBarIconSize);
    const struct
    {
        int id;
        int icon;
        qint16 (PreferExt::*flag)() const;
    } pageItems[] = {
        {2008, 100, &PreferExt::ActivePagePrev}, {2009, 101, &PreferExt::ActivePageNext},
        {2010, 102, &PreferExt::ActivePageStop}, {2011, 103, &PreferExt::ActivePageRefresh},
        {2012, 104, &PreferExt::ActivePageHome},
    };
    for (const auto& item : pageItems)
        add(secondary,
            {.id = item.id, .text = 331, .icon = item.icon, .style = kIcon, .flags = kCheck | kStaysOpen})
            ->setChecked(on(item.flag));

    add(view, {.id = 1260, .text = 336, .sep = true, .flags = kCheck})
        ->setChecked(on(&PreferExt::PageNavigationVisible));
    add(view, {.id = 1202, .text = 306, .sep = true, .flags = kCheck});
    CreateTabPositionMenu(view, true);
    add(view, {.id = 1207, .text = 303, .sep = true, .flags = kCheck});

    QMenu* textSize =
        addMenu(view, {.id = 1230, .icon = 420, .sep = true, .style = kIconAndCaption}, UIText(314));
    CommandBars::setBarId(textSize, 1230);
    for (const auto& [id, text] : {std::pair{1231, 319}, {1232, 318}, {1233, 317}, {1234, 316}, {1235, 315}})
        add(textSize, {.id = id, .text = text, .flags = kCheck | kStaysOpen});

    QMenu* zoom =
        addMenu(view, {.id = 1240, .icon = 419, .sep = true, .style = kIconAndCaption}, UIText(320));
    CommandBars::setBarId(zoom, 1240);
    int zoomId = MainCommand::Zoom100;
    for (const int step : kZoomSteps)
        add(zoom, {.id = zoomId++, .flags = kCheck | kStaysOpen}, ZoomCaption(step));

    add(view, {.id = 1212, .text = 427, .icon = 417, .sep = true, .style = kIconAndCaption});
    add(view, {.id = 1213, .text = 428, .icon = 418, .style = kIconAndCaption});
    add(view, {.id = 1211, .text = 1122, .icon = 427, .style = kIconAndCaption});
    QMenu* feeds =
        addMenu(view, {.id = 1261, .icon = 300, .sep = true, .style = kIconAndCaption}, UIText(429));
    CommandBars::setBarIconSize(feeds, kBarIconSize);
}

void MainCommandBars::CreateTabPositionMenu(QWidget* bar, bool staysOpen)
{
    QMenu* positions = addMenu(bar, {.id = 1208}, UIText(334));
    CommandBars::setBarIconSize(positions, kBarIconSize);
    const unsigned flags = kCheck | (staysOpen ? kStaysOpen : 0u);
    add(positions, {.id = 1203, .text = 307, .icon = 424, .flags = flags});
    add(positions, {.id = 1204, .text = 308, .icon = 421, .flags = flags});
    add(positions, {.id = 1205, .text = 332, .icon = 422, .flags = flags});
    add(positions, {.id = 1206, .text = 333, .icon = 423, .flags = flags});
}

// Tool items, in the Tools menu and in popup 2500; they differ only in two separators.
void MainCommandBars::CreateToolItems(QWidget* bar, bool inPopup)
{
    add(bar, {.id = 1801, .text = 301, .icon = 110, .sep = inPopup, .style = kIconAndCaption});
    add(bar, {.id = 1802, .text = 1550, .icon = 206});
    add(bar, {.id = 1803, .text = 302, .icon = 109});
    add(bar, {.id = 1805, .text = 1500, .icon = 105, .sep = !inPopup});
    add(bar, {.id = 1804, .text = 1580, .icon = 207, .sep = true});
    add(bar, {.id = 1810, .text = 1144, .icon = 425, .sep = true});
    add(bar, {.id = 1809, .text = 305, .icon = 108, .sep = true});
    add(bar, {.id = 1807, .text = 312, .icon = 608, .sep = true});
    add(bar, {.id = 1808, .text = 202, .icon = 405, .sep = true});
    // The desktop has no dialog of the engine's Internet options.
    add(bar, {.id = 1806, .text = 203, .icon = 406, .sep = true, .flags = kDisabled});
}

void MainCommandBars::CreateActionsMenu()
{
    QMenu* actions = addTopMenu(1400, 619);
    CommandBars::setBarId(actions, 1400);
    add(actions, {.id = 1401, .text = 616});
    add(actions, {.id = 1402, .text = 600, .icon = 407, .sep = true});
    add(actions, {.id = 1403, .text = 605});
    add(actions, {.id = 1404, .text = 606});
    add(actions, {.id = 1405, .text = 1027, .sep = true});
    add(actions, {.id = 1406, .text = 617});
}

// Window items, in the Window menu and in the Window submenu of popup 2500, which has no
// window list and no key bindings of its own.
void MainCommandBars::CreateWindowItems(QWidget* bar, bool inPopup)
{
    add(bar, {.id = 1502, .text = 401, .icon = 408});
    add(bar, {.id = 1503, .text = 402, .icon = 409});
    add(bar, {.id = 1501, .text = 403, .icon = 410});
    add(bar, {.id = 1504, .text = 424, .sep = true});
    add(bar, {.id = 1505, .text = 423});
    add(bar, {.id = 1506, .text = 409});
    add(bar, {.id = 1507, .text = 425, .icon = 103, .sep = true});
    add(bar, {.id = 1508, .text = 412, .sep = true, .flags = kCheck | kStaysOpen});
    add(bar, {.id = 1509, .text = 413, .flags = kCheck | kStaysOpen});
    add(bar, {.id = 1510, .text = 414, .flags = kCheck | kStaysOpen});
    add(bar, {.id = 1511, .text = 415, .flags = kCheck | kStaysOpen});
    add(bar, {.id = 1512, .text = 420, .flags = kCheck | kStaysOpen});

    QMenu* active = addMenu(bar,
                            {.id = 1513,
                             .icon = 302,
                             .sep = true,
                             .style = inPopup ? kIconAndCaption : CommandBars::DisplayDefault},
                            UIText(406));
    CommandBars::setBarIconSize(active, kBarIconSize);
    add(active, {.id = 1514, .text = 407, .flags = kCheck});
    add(active, {.id = 1515, .text = 408, .flags = kCheck});
    add(active, {.id = 1516, .text = 409, .flags = kCheck});
    const bool scriptErrorsOff = m_preferExt && isOn(m_preferExt->DisableScriptErrorMsg());
    add(active, {.id = 159,
                 .text = 759,
                 .icon = 159,
                 .sep = true,
                 .flags = kCheck | (scriptErrorsOff ? kHidden : 0u)});
    add(active, {.id = 1517, .text = 430, .icon = 103, .sep = true});
    if (!inPopup)
        m_bars->addKeyBinding(kNoModifier, kKeyF5, 1517);
    add(active, {.id = 1518, .text = 410, .icon = 501, .sep = true});
    if (!inPopup)
        m_bars->addKeyBinding(CommandBars::kControl, kKeyF12, 1518);

    add(bar, {.id = 1519, .text = 426, .sep = true});
    add(bar, {.id = 1520, .text = 422});
    add(bar, {.id = 1521, .text = 411});
    if (inPopup)
        return;
    add(bar, {.id = CommandBars::kWindowListId}, QStringLiteral("WINDOW LIST"));
    add(bar, {.id = 1522, .text = 431, .sep = true, .flags = kHidden});
}

void MainCommandBars::CreateMenuBarButtons()
{
    const auto on = [this](qint16 (PreferExt::*flag)() const) {
        return m_preferExt && isOn((m_preferExt->*flag)());
    };

    QAction* fullScreen =
        add(MenuBar,
            {.id = 1656, .text = 321, .icon = 301, .sep = true, .style = kIcon, .flags = kCheck | kHidden});
    fullScreen->setChecked(true);
    add(MenuBar, {.id = 1695, .text = 201, .icon = 106, .sep = true, .style = kIcon})
        ->setVisible(on(&PreferExt::ActivePageNew));

    QAction* bookmarks = m_bars->addSplitButton(MenuBar, 1801, UIText(301));
    m_bars->setIconId(bookmarks, 110);
    CommandBars::setBeginGroup(bookmarks, true);
    CommandBars::setDisplayStyle(bookmarks, kIcon);
    AppInit::CallIfSet(m_seams.AddQuickUrlSplitMenu);
    bookmarks->setVisible(on(&PreferExt::ToolBookmVisible));

    add(MenuBar, {.id = 1802, .text = 1550, .icon = 206})->setVisible(on(&PreferExt::ToolLayoutVisible));
    add(MenuBar, {.id = 1803, .text = 302, .icon = 109})->setVisible(on(&PreferExt::ToolHistoryVisible));
    add(MenuBar, {.id = 1805, .text = 1500, .icon = 105})->setVisible(on(&PreferExt::ToolSearchVisible));
    add(MenuBar, {.id = 1804, .text = 1580, .icon = 207})->setVisible(on(&PreferExt::ToolBiblioVisible));
    add(MenuBar, {.id = 1810, .text = 1144, .icon = 425})->setVisible(on(&PreferExt::ToolMediaLibVisible));
    add(MenuBar, {.id = 1809, .text = 305, .icon = 108})->setVisible(on(&PreferExt::ToolMailVisible));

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
    add(MenuBar, {.id = 1600, .text = 1600, .icon = 208, .sep = true, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = 1601, .text = 1601, .icon = 209, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = 1602, .text = 1602, .icon = 210, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = 1604, .text = 1603, .icon = 211, .style = kIcon, .flags = kHidden});

    // Page navigation of the active window and the busy animation, shown with a window.
    add(MenuBar, {.id = 1650, .text = 602, .icon = 100, .sep = true, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = 1651, .text = 601, .icon = 101, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = 1652, .text = 603, .icon = 102, .style = kIcon, .flags = kHidden});
    add(MenuBar, {.id = 1653, .text = 604, .icon = 103, .style = kIcon, .flags = kHidden});
    // An address is no access key: its ampersands are shown as they are.
    const QString home = m_prefer ? m_prefer->HomeUrl().replace('&', QStringLiteral("&&")) : QString();
    add(MenuBar, {.id = 1654, .icon = 104, .style = kIcon, .flags = kHidden}, home);
    barAnimMenuButt = add(MenuBar, {.id = 1655, .icon = 200, .style = kIcon, .flags = kHidden}, QString());
}

void MainCommandBars::CreateHelpMenu()
{
    QMenu* help = addMenu(MenuBar, {.id = 1700, .icon = 212, .style = kIcon}, QStringLiteral("&?"));
    CommandBars::setBarId(help, 1700);
    CommandBars::setBarIconSize(help, kBarIconSize);
    CommandBars::setRightAligned(help->menuAction());

    add(help, {.id = 1702, .icon = 213}, UIText(418) + AppInit::State().sProductName);
    add(help, {.id = 1703, .text = 433, .icon = 430, .sep = true});
    cRegistry registry;
    registry.setClassKey(cRegistry::HKEY_LOCAL_MACHINE);
    registry.setSectionKey(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"));
    registry.setValueKey(QStringLiteral("Path"));
    if (registry.KeyExists()) {
        sSysInfoPath = registry.Value().toString();
        if (!sSysInfoPath.isEmpty())
            add(help, {.id = 1704, .text = 432, .icon = 431, .sep = true});
    }
    add(help, {.id = 1705, .text = 1800, .icon = 432, .sep = true});
}

void MainCommandBars::CreatePopups()
{
    QMenu* area = addMenu(MenuBar, {.id = MainCommand::AreaPopup, .flags = kHidden}, QString());
    CommandBars::setBarIconSize(area, kBarIconSize);
    CreateFileItems(area, true);
    add(area, {.id = 1202, .text = 306, .sep = true, .flags = kCheck});
    CreateTabPositionMenu(area, false);
    add(area, {.id = 1207, .text = 303, .sep = true, .flags = kCheck});
    CreateToolItems(area, true);
    QMenu* window = addMenu(area, {.id = 1500, .sep = true, .style = kIconAndCaption}, UIText(400));
    CommandBars::setBarId(window, 1500);
    CommandBars::setBarIconSize(window, kBarIconSize);
    CreateWindowItems(window, true);
    add(area, {.id = 1011, .text = 204, .icon = 303, .sep = true});

    QMenu* tabs = addMenu(MenuBar, {.id = MainCommand::TabPopup, .flags = kHidden}, QString());
    CommandBars::setBarIconSize(tabs, kBarIconSize);
    add(tabs, {.id = 1202, .text = 306, .flags = kCheck});
    add(tabs, {.id = 1203, .text = 307, .icon = 424, .sep = true, .flags = kCheck});
    add(tabs, {.id = 1204, .text = 308, .icon = 421, .flags = kCheck});
    add(tabs, {.id = 1205, .text = 332, .icon = 422, .flags = kCheck});
    add(tabs, {.id = 1206, .text = 333, .icon = 423, .flags = kCheck});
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
    AppInit::CallIfSet(m_seams.UpdateMenuFenster);
    m_bars->ShowContextPopup(MainCommand::AreaPopup, globalPos);
}
