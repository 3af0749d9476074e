#include "ui/mainwindow/MainCommandBars.h"
#include "MainWindowFixture.h"
#include "RegistryValues.h"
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

namespace {

// One control of the model as the test sees it: the ids of the menus above it, its id,
// caption, icon id, separator before it, display style and initial visibility.
struct Row
{
    QString path;
    int id;
    QString caption;
    int icon;
    bool sep;
    int style;
    bool visible;

    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.path.toStdString() << " " << row.id << " \"" << row.caption.toStdString() << "\" icon "
               << row.icon << (row.sep ? " sep" : "") << " style " << row.style
               << (row.visible ? "" : " hidden");
}

void walk(const QWidget* bar, const QString& path, QList<Row>& out)
{
    for (QAction* control : CommandBars::Controls(bar)) {
        const int id = CommandBars::idOf(control);
        out.append({path, id, control->text(), CommandBars::iconIdOf(control),
                    CommandBars::beginGroup(control), CommandBars::displayStyleOf(control),
                    control->isVisible()});
        if (control->menu())
            walk(control->menu(), path.isEmpty() ? QString::number(id) : path + "/" + QString::number(id),
                 out);
    }
}

constexpr int D = CommandBars::DisplayDefault;
constexpr int I = CommandBars::DisplayIcon;
constexpr int IC = CommandBars::DisplayIconAndCaption;

// The whole model, in building order, for the settings of the fixture below.
QList<Row> expectedModel()
{
    QList<Row> rows;
    const auto fileItems = [&](const QString& p) {
        rows += {{p, 1001, "&New Browser - Home Page", 104, false, D, true},
                 {p, 1003, "New &Browser - Blank", 304, false, D, true},
                 {p, 1002, "New Browser - &File...", 500, false, D, true},
                 {p, 1004, "&Save Window Layout", 0, true, D, true},
                 {p, 1005, "&Load Window Layout", 0, false, D, true},
                 {p, 1006, "Save &Web Page...", 111, true, D, true},
                 {p, 1007, "Send Link by E-&mail...", 0, true, D, true},
                 {p, 1008, "&Print", 112, true, D, true},
                 {p, 1010, "Page Set&up...", 0, false, D, true},
                 {p, 1009, "Print Pre&view", 0, false, D, true}};
    };
    const auto tabPositions = [&](const QString& p) {
        rows += {{p, 1203, "Tab align &top", 424, false, D, true},
                 {p, 1204, "Tab align &bottom", 421, false, D, true},
                 {p, 1205, "Tab align &left", 422, false, D, true},
                 {p, 1206, "Tab align &right", 423, false, D, true}};
    };
    const auto toolItems = [&](const QString& p, bool inPopup) {
        rows += {{p, 1801, "Bookmark &Archive", 110, inPopup, IC, true},
                 {p, 1802, "&Layout Archive", 206, false, D, true},
                 {p, 1803, "&History", 109, false, D, true},
                 {p, 1805, "Vantrel &Search", 105, !inPopup, D, true},
                 {p, 1804, "Librar&y", 207, true, D, true},
                 {p, 1810, "&Media Library", 425, true, D, true},
                 {p, 1809, "&E-mail Application", 108, true, D, true},
                 {p, 1807, "Vantrel as &Default Browser...", 608, true, D, true},
                 {p, 1808, "Vantrel Settings...", 405, true, D, true},
                 {p, 1806, "&Internet Properties...", 406, true, D, true}};
    };
    const auto windowItems = [&](const QString& p, bool inPopup) {
        rows += {{p, 1502, "&Vertical", 408, false, D, true},
                 {p, 1503, "&Horizontal", 409, false, D, true},
                 {p, 1501, "&Cascade", 410, false, D, true},
                 {p, 1504, "All A&ddress Bars on/off", 0, true, D, true},
                 {p, 1505, "All &Toolbars on/off", 0, false, D, true},
                 {p, 1506, "&Both on/off", 0, false, D, true},
                 {p, 1507, "Refresh a&ll Windows...", 103, true, D, true},
                 {p, 1508, "HTML Documents open Windows &enabled", 0, true, D, true},
                 {p, 1509, "HTML Documents open Windows d&isabled", 0, false, D, true},
                 {p, 1510, "Open Windows in Back&ground on/off", 0, false, D, true},
                 {p, 1511, "HTML Documents can resi&ze Windows on/off", 0, false, D, true},
                 {p, 1512, "&Reference to Target Windows on/off", 0, false, D, true},
                 {p, 1513, "&Active Window", 302, true, inPopup ? IC : D, true}};
        const QString a = p + "/1513";
        rows += {{a, 1514, "&Address Bar on/off", 0, false, D, true},
                 {a, 1515, "&Toolbar on/off", 0, false, D, true},
                 {a, 1516, "&Both on/off", 0, false, D, true},
                 {a, 159, "Disable script error messages", 159, true, D, true},
                 {a, 1517, "&Refresh", 103, true, D, true},
                 {a, 1518, "&Close", 501, true, D, true},
                 {p, 1519, "Close &Popup Windows...", 0, true, D, true},
                 {p, 1520, "Close all &other Windows...", 0, false, D, true},
                 {p, 1521, "Close all &Windows...", 0, false, D, true}};
        if (!inPopup)
            rows += {{p, 35000, "WINDOW LIST", 0, false, D, false},
                     {p, 1522, "More Windows...", 0, true, D, false}};
    };

    rows += {{"", 1000, " &File ", 0, false, IC, true}};
    fileItems("1000");
    rows += {{"1000", 1011, "&Exit", 303, true, D, true}};

    rows += {{"", 1200, " &View ", 0, false, IC, true},
             {"1200", 1201, "F&ull Screen on/off", 301, false, D, true},
             {"1200", 1214, "Visual Theme", 404, true, D, true},
             {"1200/1214", 1216, "Office XP", 0, false, D, true},
             {"1200/1214", 1215, "Office 2000", 0, true, D, true},
             {"1200/1214", 1217, "Office 2003", 0, true, D, true},
             {"1200/1214", 1218, "Windows Native", 0, true, D, true},
             {"1200/1214", 1219, "Whidbey", 0, true, D, true},
             {"1200/1214", 1220, "Office 2007", 0, true, D, true},
             {"1200/1214", 1221, "Access 2007", 0, true, D, true},
             {"1200/1214", 1222, "Visual Studio 2008", 0, true, D, true},
             {"1200", 2000, "Quick Buttons", 0, true, D, true}};
    const std::tuple<int, int, bool> quick[] = {{2014, 106, false}, {2001, 110, true},  {2002, 206, false},
                                                {2003, 109, false}, {2004, 105, false}, {2005, 207, false},
                                                {2013, 425, false}, {2006, 108, false}, {2015, 1811, true}};
    for (const auto& [id, icon, sep] : quick)
        rows += {{"1200/2000", id, "on/off", icon, sep, I, true}};
    rows += {{"1200", 2007, "Secondary Browser Buttons", 0, true, D, true}};
    for (const auto& [id, icon] : {std::pair{2008, 100}, {2009, 101}, {2010, 102}, {2011, 103}, {2012, 104}})
        rows += {{"1200/2007", id, "on/off", icon, false, I, true}};
    rows += {{"1200", 1260, "&Window Navigation on/off", 0, true, D, true},
             {"1200", 1202, "Tab Control &on/off", 0, true, D, true},
             {"1200", 1208, "Tab Position", 0, false, D, false}}; // hidden with the tab strip
    tabPositions("1200/1208");
    rows += {{"1200", 1207, "&Status Bar on/off", 0, true, D, true},
             {"1200", 1230, "Te&xt Size", 420, true, IC, true},
             {"1200/1230", 1231, "Lar&gest", 0, false, D, true},
             {"1200/1230", 1232, "&Larger", 0, false, D, true},
             {"1200/1230", 1233, "&Medium", 0, false, D, true},
             {"1200/1230", 1234, "&Smaller", 0, false, D, true},
             {"1200/1230", 1235, "Sm&allest", 0, false, D, true},
             {"1200", 1240, "&Zoom", 419, true, IC, true}};
    int zoomId = 1241;
    for (const char* step :
         {"100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%", "350%", "400%"})
        rows += {{"1200/1240", zoomId++, step, 0, false, D, true}};
    rows += {{"1200", 1212, "&Picture List...", 417, true, IC, true},
             {"1200", 1213, "&Document Structure...", 418, false, IC, true},
             {"1200", 1211, "&Source...", 427, false, IC, true},
             {"1200", 1261, "&News Feeds", 300, true, IC, true}};

    rows += {{"", 1800, " &Tools ", 0, false, IC, true}};
    toolItems("1800", false);

    rows += {{"", 1400, " &Actions ", 0, false, IC, true},
             {"1400", 1401, "&Clone Browser Window...", 0, false, D, true},
             {"1400", 1402, "Refresh &Interval...", 407, true, D, true},
             {"1400", 1403, "Visit all Links from this &Document...", 0, false, D, true},
             {"1400", 1404, "Visit all Links from active &Frame...", 0, false, D, true},
             {"1400", 1405, "&Set as Home Page...", 0, true, D, true},
             {"1400", 1406, "Open &all Links from this Document...", 0, false, D, true}};

    rows += {{"", 1500, " &Window ", 0, false, IC, true}};
    windowItems("1500", false);

    // The menu-bar buttons, for the settings of the fixture.
    rows += {{"", 1656, "F&ull Screen on/off", 301, true, I, false},
             {"", 1695, "&New Browser - Home Page", 106, true, I, true},
             {"", 1801, "Bookmark &Archive", 110, true, I, true},
             // No quick folder is chosen: the popup holds the chooser alone.
             {"1801", 36000, "Select Quick Bookmark Folder...", 416, false, D, true},
             {"", 1802, "&Layout Archive", 206, false, D, false},
             {"", 1803, "&History", 109, false, D, true},
             {"", 1805, "Vantrel &Search", 105, false, D, false},
             {"", 1804, "Librar&y", 207, false, D, true},
             {"", 1810, "&Media Library", 425, false, D, false},
             {"", 1809, "&E-mail Application", 108, false, D, true},
             {"", 40000, "Search", 0, true, D, true},
             {"", 1811, "Start selection...", 0, false, D, true},
             {"", 1600, "F&irst", 208, true, I, false},
             {"", 1601, "<", 209, false, I, false},
             {"", 1602, ">", 210, false, I, false},
             {"", 1604, "&Last", 211, false, I, false},
             {"", 1650, "Back", 100, true, I, false},
             {"", 1651, "Forward", 101, false, I, false},
             {"", 1652, "Stop", 102, false, I, false},
             {"", 1653, "Refresh", 103, false, I, false},
             {"", 1654, "http://127.0.0.1/home?a=1&&b=2", 104, false, I, false},
             {"", 1655, "", 200, false, I, false}};

    rows += {{"", 1700, "&?", 212, false, I, true},
             {"1700", 1702, "&About Vantrel", 213, false, D, true},
             {"1700", 1703, "&Security Report", 430, true, D, true},
             {"1700", 1705, "&Check for Updates", 432, true, D, true}};

    rows += {{"", 2500, "", 0, false, D, false}};
    fileItems("2500");
    rows += {{"2500", 1202, "Tab Control &on/off", 0, true, D, true},
             {"2500", 1208, "Tab Position", 0, false, D, false}};
    tabPositions("2500/1208");
    rows += {{"2500", 1207, "&Status Bar on/off", 0, true, D, true}};
    toolItems("2500", true);
    rows += {{"2500", 1500, "&Window", 0, true, IC, true}};
    windowItems("2500/1500", true);
    rows += {{"2500", 1011, "&Exit", 303, true, D, true}};

    rows += {{"", 1209, "", 0, false, D, false},
             {"1209", 1202, "Tab Control &on/off", 0, false, D, true},
             {"1209", 1203, "Tab align &top", 424, true, D, true},
             {"1209", 1204, "Tab align &bottom", 421, false, D, true},
             {"1209", 1205, "Tab align &left", 422, false, D, true},
             {"1209", 1206, "Tab align &right", 423, false, D, true}};
    return rows;
}

QList<int> executedIds(const QSignalSpy& spy)
{
    QList<int> ids;
    for (const QList<QVariant>& call : spy)
        ids << call.at(0).toInt();
    return ids;
}

} // namespace

class MainCommandBarsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        prefer->setVisualStyle(2);
        prefer->setHomeUrl("http://127.0.0.1/home?a=1&b=2");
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
        for (const auto& [setter, value] : flags)
            (preferExt.get()->*setter)(value);
    }

    // Shown wider than the other tests' main window, and active.
    void makeForm()
    {
        MainWindowFixture::makeForm(QSize(1100, 700));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    MainCommandBars& bars() const { return *form->MainBars; }
    QAction* inMenu(int popupId, int id) const
    {
        return CommandBars::FindControlIn(form->MDICommandBars()->popup(popupId), id);
    }
};

TEST_F(MainCommandBarsTest, TheModelHoldsEveryControlWithItsProperties)
{
    makeForm();
    QList<Row> actual;
    walk(bars().MenuBar, QString(), actual);
    const QList<Row> expected = expectedModel();
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual.at(i), expected.at(i)) << "at row " << i;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST_F(MainCommandBarsTest, InitialStatesFollowTheSettings)
{
    makeForm();
    // Check marks: the stored theme, the quick buttons, the page buttons and navigation.
    const std::pair<int, bool> checks[] = {
        {1215, false}, {1216, false}, {1217, true},  {1222, false}, {2014, true},  {2001, true},
        {2002, false}, {2003, true},  {2004, false}, {2005, true},  {2013, false}, {2006, true},
        {2015, true},  {2008, true},  {2009, false}, {2010, true},  {2011, false}, {2012, true},
        {1260, true},  {1202, true},  {1656, true},  {1201, false},
    };
    for (const auto& [id, checked] : checks) {
        const QAction* found = id == 1656 ? CommandBars::FindControlIn(bars().MenuBar, id, false) : find(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_TRUE(found->isCheckable()) << id;
        EXPECT_EQ(found->isChecked(), checked) << id;
    }
    EXPECT_TRUE(inMenu(2500, 1202)->isChecked());
    EXPECT_TRUE(inMenu(1209, 1202)->isChecked());

    // Entries without a counterpart on this desktop stay disabled in every copy.
    EXPECT_FALSE(find(1806)->isEnabled());
    EXPECT_FALSE(inMenu(2500, 1806)->isEnabled());
    EXPECT_TRUE(bars().bShowMediaLib);
    EXPECT_TRUE(bars().sSysInfoPath.isEmpty());

    // Items that stay open: the on/off rows, text size, zoom, tab position in the menu only.
    for (int id : {2014, 2015, 2008, 1203, 1231, 1251, 1508, 1512})
        EXPECT_TRUE(CommandBars::staysOpen(find(id))) << id;
    for (int id : {1203, 1206})
        EXPECT_FALSE(CommandBars::staysOpen(inMenu(2500, id))) << id;
    EXPECT_TRUE(CommandBars::staysOpen(inMenu(2500, 1508)));

    // Bar ids reported when a menu opens.
    const std::pair<int, int> barIds[] = {{1000, 1000}, {1200, 1200}, {1230, 1230}, {1240, 1240},
                                          {1400, 1400}, {1500, 1500}, {1700, 1700}, {1811, 1811},
                                          {1800, 0},    {1261, 0}};
    for (const auto& [id, barId] : barIds)
        EXPECT_EQ(CommandBars::barIdOf(find(id)->menu()), barId) << id;
    EXPECT_EQ(CommandBars::barIdOf(inMenu(2500, 1500)->menu()), 1500);

    // The search box: its caption without the colon as hint, 160 pixels wide.
    EXPECT_EQ(bars().mnCombo->lineEdit()->placeholderText(), "Search");
    EXPECT_EQ(bars().mnCombo->width(), 160);
    EXPECT_EQ(bars().btnSearchProvider, CommandBars::FindControlIn(bars().MenuBar, 1811, false));
    EXPECT_EQ(bars().barAnimMenuButt, find(1655));
    EXPECT_FALSE(find(1001)->icon().isNull()); // the pictures are compiled in
}

TEST_F(MainCommandBarsTest, SettingsDecideTheSearchRowScriptErrorsAndDefaultBrowserItems)
{
    preferExt->setToolSearchRowVisible(0);
    preferExt->setDisableScriptErrorMsg(-1);
    recorder.install(wiring.services());
    AppInit::Platform().bIsAdmin = false;
    makeForm();

    EXPECT_FALSE(CommandBars::FindControlIn(bars().MenuBar, 40000, false)->isVisible());
    EXPECT_FALSE(bars().btnSearchProvider->isVisible());
    EXPECT_FALSE(find(159)->isVisible());
    EXPECT_FALSE(CommandBars::FindControlIn(inMenu(2500, 1500)->menu(), 159)->isVisible());
    // Registration is per user: the default-browser command is offered to every user.
    EXPECT_TRUE(find(1807)->isVisible());
}

TEST_F(MainCommandBarsTest, SystemInformationIsOfferedOnlyWhenTheRegistryNamesIt)
{
    const auto writePath = [](const QString& path) {
        setRegistryValue(cRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path",
                         path);
    };
    const auto helpIds = [this] {
        QList<int> ids;
        for (QAction* item : CommandBars::Controls(find(1700)->menu()))
            ids << CommandBars::idOf(item);
        return ids;
    };

    writePath(QString());
    makeForm();
    EXPECT_EQ(helpIds(), QList<int>({1702, 1703, 1705}));
    form.reset();
    settle();

    writePath("/usr/bin/sysinfo");
    makeForm();
    EXPECT_EQ(helpIds(), QList<int>({1702, 1703, 1704, 1705}));
    EXPECT_EQ(bars().sSysInfoPath, "/usr/bin/sysinfo");
    EXPECT_EQ(find(1704)->text(), "System &Information");
    EXPECT_EQ(CommandBars::iconIdOf(find(1704)), 431);
}

TEST_F(MainCommandBarsTest, TheMenuBarReadsMenusThenButtonsThenTheHelpMenuAtTheRight)
{
    makeForm();
    const MenuBarRow* row = bars().MenuBar;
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
    EXPECT_GT(row->buttons()->x(), row->menus()->x());
    EXPECT_GE(row->rightMenus()->x(), row->buttons()->geometry().right());
    EXPECT_EQ(row->rightMenus()->geometry().right(), row->width() - 1);
    EXPECT_EQ(form->menuWidget(), row);
}

TEST_F(MainCommandBarsTest, TheStatusBarHasItsPanesInOrder)
{
    makeForm();
    EXPECT_EQ(bars().StatusPanes->paneIds(), QList<int>({0, 3000, 59137, 59138, 59139}));
    EXPECT_EQ(bars().ProgressPane, bars().StatusPanes->FindPane(3000));
    EXPECT_TRUE(bars().StatusPanes->FindPane(0)->text().isEmpty());
}

TEST_F(MainCommandBarsTest, KeyBindingsReachTheirCommands)
{
    makeForm();
    QSignalSpy executed(form->MDICommandBars(), &CommandBars::execute);
    QTest::keyClick(form.get(), Qt::Key_F12);
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTest::keyClick(form.get(), Qt::Key_F5);
    QTest::keyClick(form.get(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(executedIds(executed), QList<int>({1001, 1001, 1201, 1517, 1518}));
}

TEST_F(MainCommandBarsTest, RightClicksOpenTheAreaPopupOnTheFreeAreaAndTheTabPopupOnATab)
{
    makeForm();
    // The Window menu's states are refreshed before the popup opens: without a window its
    // window commands are disabled.
    const auto menuUpdated = [this] { return !find(1501)->isEnabled(); };
    find(1501)->setEnabled(true);
    QWidget* area = form->Workspace()->mdiArea()->viewport();
    QMenu* areaPopup = form->MDICommandBars()->popup(2500);
    QMenu* tabPopup = form->MDICommandBars()->popup(1209);

    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(area, Qt::MiddleButton, {}, QPoint(20, 20));
    EXPECT_FALSE(areaPopup->isVisible());
    EXPECT_FALSE(menuUpdated());
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(areaPopup->isVisible());
    EXPECT_EQ(areaPopup->pos(), area->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(menuUpdated());
    areaPopup->close();

    open();
    settle();
    QTabBar* tabs = form->Workspace()->tabBar();
    ASSERT_TRUE(tabs->isVisible());
    // The desktop turns a right click into a context-menu request.
    QContextMenuEvent request(QContextMenuEvent::Mouse, tabs->tabRect(0).center(),
                              tabs->mapToGlobal(tabs->tabRect(0).center()));
    QCoreApplication::sendEvent(tabs, &request);
    EXPECT_TRUE(tabPopup->isVisible());
    EXPECT_FALSE(areaPopup->isVisible());
    tabPopup->close();
}

TEST_F(MainCommandBarsTest, QuickButtonsStayOpenWhileTheAreaPopupsTabItemsClose)
{
    makeForm();
    QSignalSpy executed(form->MDICommandBars(), &CommandBars::execute);
    const auto clickIn = [](QMenu* menu, QAction* item) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    };

    QMenu* quick = find(2000)->menu();
    quick->popup(form->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quick));
    clickIn(quick, find(2001));
    EXPECT_TRUE(quick->isVisible());
    EXPECT_FALSE(find(2001)->isChecked()); // the command handler inverted the mark
    quick->close();

    QMenu* positions = inMenu(2500, 1208)->menu();
    positions->popup(form->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(positions));
    clickIn(positions, inMenu(2500, 1204));
    EXPECT_FALSE(positions->isVisible());
    EXPECT_EQ(executedIds(executed), QList<int>({2001, 1204}));
}

TEST_F(MainCommandBarsTest, TheWindowMenuListsTheOpenWindows)
{
    makeForm();
    frmBrowser* first = open();
    open();
    form->SetChildCaption(first, "First page");
    QMenu* window = find(1500)->menu();
    Q_EMIT window->aboutToShow();
    QStringList listed;
    for (QAction* action : window->actions()) {
        if (action->text().startsWith("&1") || action->text().startsWith("&2"))
            listed << action->text();
    }
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.first(), "&1 First page");
    EXPECT_FALSE(find(CommandBars::kWindowListId)->isVisible());
}
