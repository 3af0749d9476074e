#include "../FakeControl.h"
#include "../RecordingServices.h"
#include "../SettingsHarness.h"
#include "AppFixture.h"
#include "RecordingBrowserHost.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/BrowserCommandDispatch.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/frmBrowser.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// The main window as the bars see it: its command bars hold the view commands a browser
// window runs by id; running one records it and moves the check marks as the main window's
// own text-size and zoom commands do.
class MainWindowHost : public RecordingBrowserHost
{
public:
    MainWindowHost()
    {
        bars.addBar(&menu);
        for (int id : {1211, 1212, 1213, 1519, 1520, 1521})
            bars.addControl(&menu, id, QString::number(id));
        for (int id : {1230, 1240})
            bars.addSubMenu(&menu, id, QString::number(id));
        for (int id = 1231; id <= 1235; ++id)
            bars.addControl(&menu, id, QString::number(id), true);
        for (int id = 1241; id <= 1251; ++id)
            bars.addControl(&menu, id, QString::number(id), true);
        for (int id : {1514, 1515, 1516})
            bars.addControl(&menu, id, QString::number(id), true);
        QObject::connect(&bars, &CommandBars::execute, [this](int id) {
            ran << id;
            const bool textSize = id >= 1231 && id <= 1235;
            const bool zoom = id >= 1241 && id <= 1251;
            if (!textSize && !zoom)
                return;
            for (int other = textSize ? 1231 : 1241; other <= (textSize ? 1235 : 1251); ++other)
                bars.FindControl(other)->setChecked(other == id);
        });
    }

    void SetBothBarsCheck(bool checked) override { bars.FindControl(1516)->setChecked(checked); }
    CommandBars* MainWindowBars() const override { return withMainWindow ? &bars : nullptr; }
    void NewBrowserAt(const QString& url) override { newWindows << url; }

    QMenu menu;
    mutable CommandBars bars;
    bool withMainWindow = true;
    QList<int> ran;
    QStringList newWindows;
};

QList<int> idsOf(const QWidget* barOrMenu)
{
    QList<int> ids;
    for (const QAction* control : CommandBars::Controls(barOrMenu)) {
        if (CommandBars::idOf(control) != 0)
            ids << CommandBars::idOf(control);
    }
    return ids;
}

QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

} // namespace

class BrowserCommandBarsTest : public AppFixture, protected SettingsHarness
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        LoadSettings();
        prefer->setHomeUrl("http://127.0.0.1/home");
        prefer->setSearchEngine("http://127.0.0.1/search");
        preferExt->setDisableScriptErrorMsg(0);
        host.prefer = prefer.get();
        host.preferExt = preferExt.get();
        recorder.install(wiring.services());
        window = std::make_unique<frmBrowser>(&host, wiring.services());
        window->resize(900, 400);
        window->show();
    }

    void TearDown() override
    {
        BrowserCommandDispatch::setFolderChooser(nullptr);
        AppFixture::TearDown();
    }

    FakeWebBrowserControl& control() const { return fakeControl(window.get()); }
    QAction* find(int id) const { return window->WindowBars()->FindControl(id); }
    QMenu* menuOf(int id) const { return window->WindowBars()->popup(id); }
    QAction* textSizeEntry() const { return CommandBars::FindControlIn(window->CMDAnim, 136); }
    void openMenu(QMenu* menu) const { Q_EMIT menu->aboutToShow(); }

    ProgramWiring wiring;
    RecordingServices recorder;
    MainWindowHost host;
    std::unique_ptr<frmBrowser> window;
};

TEST_F(BrowserCommandBarsTest, EachBarHoldsItsControlsAndMenusInOrder)
{
    EXPECT_EQ(idsOf(window->CMDToolbar), QList<int>({100, 101, 102, 103, 104, 105, 106, 500, 108, 111, 112}));
    EXPECT_EQ(idsOf(window->CMDAdressbar), QList<int>({3300}));
    EXPECT_EQ(idsOf(window->CMDAnim), QList<int>({300, 4000}));

    EXPECT_EQ(idsOf(menuOf(103)), QList<int>({113, 114, 115}));
    EXPECT_EQ(idsOf(menuOf(104)), QList<int>({116}));
    EXPECT_EQ(idsOf(menuOf(105)), QList<int>({117, 118}));
    EXPECT_EQ(idsOf(menuOf(106)), QList<int>({119, 121, 120, 122, 123, 124, 125, 126}));
    EXPECT_EQ(idsOf(menuOf(108)), QList<int>({130, 131}));
    EXPECT_EQ(idsOf(menuOf(112)), QList<int>({132, 136, 133}));
    EXPECT_EQ(idsOf(menuOf(300)), QList<int>({305, 301, 302, 136, 142, 154, 155, 156, 159}));
    EXPECT_EQ(idsOf(textSizeEntry()->menu()), range(137, 141));
    EXPECT_EQ(idsOf(menuOf(142)), range(143, 153));

    // Menu ids the popup handler switches on.
    for (int id : {106, 500, 300, 142, 4000})
        EXPECT_EQ(CommandBars::barIdOf(menuOf(id)), id) << id;
    EXPECT_EQ(CommandBars::barIdOf(textSizeEntry()->menu()), 136);
    EXPECT_EQ(CommandBars::typeOf(find(136)), CommandBars::Button); // the Print menu's Page Setup

    // Captions, tooltips, pictures and separators as the bars show them.
    struct Look
    {
        int id;
        const char* caption;
        int icon;
        bool sep;
    };
    const Look looks[] = {
        {100, "Back", 100, false},
        {103, "Refresh", 103, false},
        {106, "&New Browser - Home Page", 106, true},
        {500, "My Computer", 500, true},
        {108, "E-mail", 108, true},
        {111, "Save Web Page...", 111, true},
        {113, "Refresh &Interval...", 407, false},
        {114, "Visit all Links from this &Document...", 0, true},
        {118, "Search in Document", 118, true},
        {119, "&New Browser - Home Page", 104, false},
        {122, "&Clone Browser Window...", 0, true},
        {3300, "Go to", 205, false},
        {142, "&Zoom", 419, true},
        {159, "Disable script error messages", 159, true},
        {4000, "", 300, true},
    };
    for (const Look& look : looks) {
        const QAction* control = find(look.id);
        ASSERT_NE(control, nullptr) << look.id;
        EXPECT_EQ(control->text(), look.caption) << look.id;
        EXPECT_EQ(CommandBars::iconIdOf(control), look.icon) << look.id;
        EXPECT_EQ(CommandBars::beginGroup(control), look.sep) << look.id;
    }
    EXPECT_EQ(textSizeEntry()->text(), "Te&xt Size");
    EXPECT_EQ(CommandBars::iconIdOf(textSizeEntry()), 420);
    EXPECT_EQ(find(300)->toolTip(), "&Active Window");
    EXPECT_EQ(find(4000)->toolTip(), "&News Feeds");
    EXPECT_FALSE(find(4000)->isEnabled());
    for (int id = 137; id <= 153; ++id) {
        if (id == 142)
            continue;
        EXPECT_TRUE(CommandBars::staysOpen(find(id)) && find(id)->isCheckable()) << id;
    }

    // The address bar: label, the address box, and the icon-only "Go to".
    const auto* label = window->CMDAdressbar->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Address:");
    EXPECT_EQ(window->txtAdresstext->parentWidget(), window->CMDAdressbar);
    EXPECT_GE(window->txtAdresstext->width(), 150);
}

TEST_F(BrowserCommandBarsTest, HomeAndSearchButtonsKeepTheAddressesOfTheWindowsCreation)
{
    prefer->setHomeUrl("http://127.0.0.1/new-home");
    prefer->setSearchEngine("http://127.0.0.1/new-search");
    frmBrowser later(&host, wiring.services());
    for (const auto& [w, home, search] :
         {std::tuple{window.get(), "http://127.0.0.1/home", "http://127.0.0.1/search"},
          std::tuple{&later, "http://127.0.0.1/new-home", "http://127.0.0.1/new-search"}}) {
        const QAction* homeButton = w->WindowBars()->FindControl(104);
        const QAction* searchButton = w->WindowBars()->FindControl(105);
        EXPECT_EQ(homeButton->text(), home);
        EXPECT_EQ(homeButton->toolTip(), home);
        EXPECT_EQ(searchButton->text(), search);
        EXPECT_EQ(searchButton->toolTip(), search);
        EXPECT_EQ(CommandBars::iconIdOf(searchButton), 428);
    }
}

TEST_F(BrowserCommandBarsTest, PageButtonsActOnTheirWindowAndFlagTheNextPopup)
{
    struct Case
    {
        int id;
        QStringList calls;
        bool refusesNextPopup;
    };
    const Case cases[] = {
        {100, {"GoBack"}, true},
        {101, {"GoForward"}, true},
        {102, {"Stop"}, false},
        {103, {"Refresh"}, true},
        {104, {"Navigate http://127.0.0.1/home"}, true},
        {105, {"Stop", "Navigate http://127.0.0.1/search"}, true},
        {113, {}, false},
    };
    for (const Case& c : cases) {
        control().calls.clear();
        frmBrowser::bRefuseNextPopup = !c.refusesNextPopup;
        if (c.id == 113) // the refresh-interval dialog: closed as it opens
            QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        window->CommandBars_Execute(c.id);
        EXPECT_EQ(control().calls, c.calls) << c.id;
        EXPECT_EQ(frmBrowser::bRefuseNextPopup, c.refusesNextPopup) << c.id;
    }

    // The search page replaces a feed page and says so in the caption and the address box.
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->timTimer.start();
    window->CommandBars_Execute(105);
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
    EXPECT_FALSE(window->timTimer.isActive());
    EXPECT_EQ(window->sFormCaption, "Opening page...");
    EXPECT_EQ(window->txtAdresstext->currentText(), "http://127.0.0.1/search");

    // Clicking the bar's button runs the same command, once the page has a history.
    EXPECT_FALSE(find(100)->isEnabled());
    EXPECT_FALSE(find(101)->isEnabled());
    Q_EMIT control().CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEBACK, true);
    EXPECT_TRUE(find(100)->isEnabled());
    control().calls.clear();
    auto* back = qobject_cast<QWidget*>(window->CMDToolbar->widgetForAction(find(100)));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(control().calls, QStringList({"GoBack"}));
}

TEST_F(BrowserCommandBarsTest, TextSizeAndZoomRunTheMainCommandsAndMoveBothSetsOfChecks)
{
    window->CommandBars_Execute(137);
    EXPECT_EQ(host.ran, QList<int>({1231}));
    EXPECT_TRUE(host.bars.FindControl(1231)->isChecked());
    for (int id = 137; id <= 141; ++id)
        EXPECT_EQ(find(id)->isChecked(), id == 137) << id;

    window->CommandBars_Execute(141);
    EXPECT_TRUE(find(141)->isChecked());
    EXPECT_FALSE(find(137)->isChecked());

    window->CommandBars_Execute(145);
    EXPECT_EQ(host.ran.last(), 1243);
    for (int id = 143; id <= 153; ++id)
        EXPECT_EQ(find(id)->isChecked(), id == 145) << id;

    // Opening the submenus brings the marks in line with the main window's.
    host.bars.FindControl(1233)->setChecked(true);
    host.bars.FindControl(1235)->setChecked(false);
    host.bars.FindControl(1251)->setChecked(true);
    host.bars.FindControl(1243)->setChecked(false);
    host.commands.clear();
    openMenu(textSizeEntry()->menu());
    openMenu(menuOf(142));
    EXPECT_EQ(host.commands, QStringList({"mn_Textsize_Click", "mn_Zoom_Click"}));
    EXPECT_TRUE(find(139)->isChecked());
    EXPECT_FALSE(find(141)->isChecked());
    EXPECT_TRUE(find(153)->isChecked());
    EXPECT_FALSE(find(145)->isChecked());
}

TEST_F(BrowserCommandBarsTest, ActiveWindowMenuMirrorsTheMainWindowAndSetsScriptErrorDialogs)
{
    host.bars.FindControl(1514)->setChecked(false);
    host.bars.FindControl(1515)->setChecked(true);
    host.bars.FindControl(1516)->setChecked(false);
    host.bars.FindControl(1516)->setVisible(false);
    host.bars.FindControl(1211)->setEnabled(false);
    host.bars.FindControl(1230)->setEnabled(false);
    host.commands.clear();
    openMenu(menuOf(300));
    EXPECT_EQ(host.commands, QStringList({"mn_Ansicht_Click", "UpdateMenuFenster"}));
    EXPECT_FALSE(find(305)->isChecked());
    EXPECT_TRUE(find(301)->isChecked());
    EXPECT_FALSE(find(302)->isVisible());
    EXPECT_FALSE(find(156)->isEnabled());
    EXPECT_TRUE(find(154)->isEnabled());
    EXPECT_FALSE(textSizeEntry()->isEnabled());
    EXPECT_TRUE(find(136)->isEnabled()); // the Print menu's Page Setup is another control

    // Script error dialogs: off by the setting (159 hidden), else by 159's check mark.
    struct Case
    {
        qint16 setting;
        bool checked;
        bool visible;
        bool silent;
    };
    for (const Case& c :
         {Case{-1, false, false, true}, Case{0, true, true, true}, Case{0, false, true, false}}) {
        preferExt->setDisableScriptErrorMsg(c.setting);
        find(159)->setChecked(c.checked);
        openMenu(menuOf(300));
        EXPECT_EQ(find(159)->isVisible(), c.visible) << c.setting << c.checked;
        EXPECT_EQ(control().silent, c.silent) << c.setting << c.checked;
    }

    // The bar toggles run the main window's commands.
    host.ran.clear();
    for (int id : {305, 301, 302, 154, 155, 156})
        window->CommandBars_Execute(id);
    EXPECT_EQ(host.ran, QList<int>({1514, 1515, 1516, 1212, 1213}));
}

TEST_F(BrowserCommandBarsTest, NewWindowMenuFollowsTheMainWindowsCloseCommands)
{
    host.bars.FindControl(1519)->setEnabled(false);
    host.bars.FindControl(1520)->setEnabled(false);
    host.commands.clear();
    openMenu(menuOf(106));
    EXPECT_EQ(host.commands, QStringList({"UpdateMenuFenster"}));
    EXPECT_FALSE(find(124)->isEnabled());
    EXPECT_FALSE(find(125)->isEnabled());
    EXPECT_TRUE(find(126)->isEnabled());
}

TEST_F(BrowserCommandBarsTest, WithoutAMainWindowItsCommandsAndStatesDoNothing)
{
    host.withMainWindow = false;
    find(137)->setChecked(true);
    window->CommandBars_Execute(138);
    window->CommandBars_Execute(302);
    openMenu(menuOf(300));
    openMenu(menuOf(106));
    EXPECT_TRUE(find(137)->isChecked());
    EXPECT_TRUE(host.ran.isEmpty());
    EXPECT_FALSE(QFile::exists(AppInit::State().sTmpFolder + "/error.log"));
}

TEST_F(BrowserCommandBarsTest, NewWindowsComeFromTheMainWindowOrItsFeedAndMediaOpeners)
{
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };

    window->CommandBars_Execute(106);
    window->CommandBars_Execute(119);
    window->CommandBars_Execute(121);
    EXPECT_EQ(host.newWindows, QStringList({"", "", "about:blank"}));

    prefer->setHomeUrl(" http://127.0.0.1/song.mp3 ");
    recorder.calls.clear();
    window->CommandBars_Execute(106);
    window->CommandBars_Execute(119);
    EXPECT_EQ(host.newWindows.size(), 4);
    EXPECT_EQ(recorder.calls,
              QStringList({"PauseMediaPlaying 0", "OpenWMPWindow http://127.0.0.1/song.mp3"}));

    prefer->setHomeTitle("<FEED />News");
    window->CommandBars_Execute(119);
    EXPECT_EQ(host.commands, QStringList({"OpenXmlFeedBkm http://127.0.0.1/song.mp3"}));
    prefer->setHomeTitle("<FEED />"); // the marker alone is no feed
    window->CommandBars_Execute(106);
    EXPECT_EQ(host.newWindows.size(), 5);
}

TEST_F(BrowserCommandBarsTest, FeedEntriesOpenTheirFeedOthersAroundThemDoNothing)
{
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    recorder.calls.clear();
    for (int id : {4000, 4001, 4050, 4051})
        window->CommandBars_Execute(id);
    EXPECT_EQ(recorder.calls, QStringList({"OpenFeedItem 1", "OpenFeedItem 50"}));
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
}

TEST_F(BrowserCommandBarsTest, AFailingCommandIsLoggedWithItsId)
{
    host.failCommand = "WebSave";
    host.failDescription = "Disk full";
    host.failNumber = 61;
    window->CommandBars_Execute(111);
    const QByteArray log = readAll(AppInit::State().sTmpFolder + "/error.log");
    EXPECT_TRUE(log.contains("[Disk full - ControlID: 111] [61] [CommandBars_Execute()]"))
        << log.toStdString();
    EXPECT_TRUE(frmBrowser::bRefuseNextPopup);

    host.failCommand = "mn_Zoom_Click";
    host.failDescription = "No page";
    host.failNumber = 91;
    openMenu(menuOf(142));
    EXPECT_TRUE(readAll(AppInit::State().sTmpFolder + "/error.log")
                    .contains("[No page] [91] [CommandBars_InitCommandsPopup()]"));
}

TEST_F(BrowserCommandBarsTest, DriveMenuListsTheMountsAndOpensTheChosenFolder)
{
    QMenu* drives = menuOf(500);
    openMenu(drives);
    const QList<DriveMenu::Place> mounts = DriveMenu::DriveEntries(DriveMenu::MountedVolumes());
    QList<int> expected = {600, 127};
    for (const DriveMenu::Place& mount : mounts)
        expected << mount.id;
    EXPECT_EQ(idsOf(drives), expected);
    EXPECT_EQ(idsOf(CommandBars::FindControlIn(drives, 600)->menu()), QList<int>({601, 608}));
    EXPECT_TRUE(CommandBars::beginGroup(find(127)));
    ASSERT_FALSE(mounts.isEmpty());
    EXPECT_EQ(find(501)->text(), mounts.first().caption);
    EXPECT_TRUE(CommandBars::beginGroup(find(501)));

    // Opening it again builds it afresh, not twice.
    openMenu(drives);
    EXPECT_EQ(idsOf(drives), expected);

    control().calls.clear();
    window->CommandBars_Execute(501);
    window->CommandBars_Execute(500);
    window->CommandBars_Execute(601);
    window->CommandBars_Execute(605); // no Control Panel here
    window->CommandBars_Execute(500 + static_cast<int>(mounts.size()) + 1);
    EXPECT_EQ(
        control().calls,
        QStringList(
            {"Navigate " + QUrl::fromLocalFile(mounts.first().path).toString(), "Navigate file:///",
             "Navigate " + QUrl::fromLocalFile(DriveMenu::SystemFolderEntries().first().path).toString()}));
}

TEST_F(BrowserCommandBarsTest, SelectAFolderShowsTheChosenFolderAndCancelShowsNothing)
{
    QTemporaryDir folder;
    QString answer = folder.path();
    QString title;
    BrowserCommandDispatch::setFolderChooser([&](QWidget*, const QString& t) {
        title = t;
        return answer;
    });
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->CommandBars_Execute(127);
    EXPECT_EQ(title, "Select a Folder...");
    EXPECT_EQ(control().calls, QStringList({"Navigate " + QUrl::fromLocalFile(folder.path()).toString()}));
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());

    control().calls.clear();
    for (const QString& none : {QString(), QString(folder.path() + "/missing")}) {
        answer = none;
        window->CommandBars_Execute(127);
    }
    EXPECT_TRUE(control().calls.isEmpty());
}

TEST_F(BrowserCommandBarsTest, FindOpensTheFindBarWhereverTheFocusWas)
{
    QApplication::setActiveWindow(window.get());
    window->txtAdresstext->setFocus();
    window->CommandBars_Execute(118);
    EXPECT_TRUE(window->FindBar()->isVisible());
    EXPECT_TRUE(window->FindBar()->field()->hasFocus());

    QTest::keyClick(window->FindBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(window->FindBar()->isVisible());

    QTest::keyClick(window->txtAdresstext->lineEdit(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->FindBar()->isVisible());
}

TEST(BrowserFindBarTest, SearchesAsTypedForwardAndBackAndClearsOnClose)
{
    BrowserFindBar bar;
    QList<std::pair<QString, bool>> searches;
    bar.setFindFunction([&](const QString& text, bool backward) { searches.append({text, backward}); });
    bar.Open();
    QTest::keyClicks(bar.field(), "ab");
    QTest::keyClick(bar.field(), Qt::Key_Return);
    QTest::keyClick(bar.field(), Qt::Key_Return, Qt::ShiftModifier);
    bar.Close();
    const QList<std::pair<QString, bool>> expected = {
        {"a", false}, {"ab", false}, {"ab", false}, {"ab", true}, {"", false}};
    EXPECT_EQ(searches, expected);
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(BrowserCommandBarsTest, ShownBarsAskForTheFeedsButtonAndThemesFollowFadedIcons)
{
    window->SetToolVisible(false);
    EXPECT_TRUE(recorder.callsStartingWith("UpdateFeedsButton").isEmpty());
    for (QToolBar* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim})
        EXPECT_FALSE(bar->isVisible());
    window->SetToolVisible(true);
    EXPECT_EQ(recorder.callsStartingWith("UpdateFeedsButton").size(), 1);
    EXPECT_FALSE(find(4000)->isEnabled());
    for (QToolBar* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim})
        EXPECT_TRUE(bar->isVisible());

    preferExt->setFadedIcons(0);
    window->UpdateVisualStyle(0);
    EXPECT_FALSE(window->WindowBars()->fadedIcons());
    frmBrowser plain(&host, wiring.services());
    EXPECT_FALSE(plain.WindowBars()->fadedIcons());
    preferExt->setFadedIcons(-1);
    EXPECT_FALSE(window->WindowBars()->fadedIcons());
    window->UpdateVisualStyle(0);
    EXPECT_TRUE(window->WindowBars()->fadedIcons());
    frmBrowser later(&host, wiring.services());
    EXPECT_TRUE(later.WindowBars()->fadedIcons());
}
