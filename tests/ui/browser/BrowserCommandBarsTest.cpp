#include "../FakeControl.h"
#include "../RecordingServices.h"
#include "../SettingsHarness.h"
#include "AppFixture.h"
#include "FakeNetworkMounts.h"
#include "Recorded.h"
#include "RecordingBrowserHost.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/BrowserCommandDispatch.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/BrowserFindBar.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/NetworkDriveCommands.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

namespace B = BrowserCommand;

// The main window as the bars see it: its command bars hold the view commands a browser
// window runs by id; running one records it and moves the check marks as the main window's
// own text-size and zoom commands do.
class MainWindowHost : public RecordingBrowserHost
{
public:
    MainWindowHost()
    {
        bars.addBar(&menu);
        for (int id : {MainCommand::Source, MainCommand::PictureList, MainCommand::DocumentStructure,
                       MainCommand::ClosePopups, MainCommand::CloseOthers, MainCommand::CloseAll})
            bars.addControl(&menu, id, QString::number(id));
        for (int id : {MainCommand::TextSizeMenu, MainCommand::ZoomMenu})
            bars.addSubMenu(&menu, id, QString::number(id));
        for (int id = MainCommand::TextLargest; id <= MainCommand::TextSmallest; ++id)
            bars.addControl(&menu, id, QString::number(id), true);
        for (int id = MainCommand::Zoom100; id <= MainCommand::Zoom400; ++id)
            bars.addControl(&menu, id, QString::number(id), true);
        for (int id :
             {MainCommand::ActiveAddressBar, MainCommand::ActiveToolbar, MainCommand::ActiveBothBars})
            bars.addControl(&menu, id, QString::number(id), true);
        QObject::connect(&bars, &CommandBars::execute, [this](int id) {
            ran << id;
            const bool textSize = id >= MainCommand::TextLargest && id <= MainCommand::TextSmallest;
            const bool zoom = id >= MainCommand::Zoom100 && id <= MainCommand::Zoom400;
            if (!textSize && !zoom)
                return;
            for (int other = textSize ? MainCommand::TextLargest : MainCommand::Zoom100;
                 other <= (textSize ? MainCommand::TextSmallest : MainCommand::Zoom400); ++other)
                bars.FindControl(other)->setChecked(other == id);
        });
    }

    void SetBothBarsCheck(bool checked) override
    {
        bars.FindControl(MainCommand::ActiveBothBars)->setChecked(checked);
    }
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
        // The machine's own network locations stay out of the drive menu.
        wiring.services().Use(networkMounts);
        window = std::make_unique<frmBrowser>(&host, wiring.services());
        window->resize(900, 400);
        window->show();
    }

    FakeWebBrowserControl& control() const { return fakeControl(window.get()); }
    QAction* find(int id) const { return window->WindowBars()->FindControl(id); }
    QMenu* menuOf(int id) const { return window->WindowBars()->popup(id); }
    QAction* textSizeEntry() const { return CommandBars::FindControlIn(window->CMDAnim, B::TextSizeMenu); }
    void openMenu(QMenu* menu) const { Q_EMIT menu->aboutToShow(); }

    FakeNetworkMounts networkMounts;
    ProgramWiring wiring;
    RecordingServices recorder;
    MainWindowHost host;
    std::unique_ptr<frmBrowser> window;
};

TEST_F(BrowserCommandBarsTest, EachBarHoldsItsControlsAndMenusInOrder)
{
    EXPECT_EQ(idsOf(window->CMDToolbar),
              QList<int>({B::Back, B::Forward, B::Stop, B::Refresh, B::Home, B::Search, B::NewWindow,
                          B::MyComputer, B::Mail, B::Save, B::Print}));
    EXPECT_EQ(idsOf(window->CMDAdressbar), QList<int>({B::GoTo}));
    EXPECT_EQ(idsOf(window->CMDAnim), QList<int>({B::ActiveWindowMenu, B::NewsFeeds}));

    EXPECT_EQ(idsOf(menuOf(B::Refresh)),
              QList<int>({B::RefreshInterval, B::VisitAllLinks, B::VisitFrameLinks}));
    EXPECT_EQ(idsOf(menuOf(B::Home)), QList<int>({B::SetAsHome}));
    EXPECT_EQ(idsOf(menuOf(B::Search)), QList<int>({B::ProgramSearch, B::FindInDocument}));
    EXPECT_EQ(idsOf(menuOf(B::NewWindow)),
              QList<int>({B::NewHomeWindow, B::NewBlankWindow, B::NewFileWindow, B::CloneWindow,
                          B::OpenAllLinks, B::ClosePopups, B::CloseOthers, B::CloseAll}));
    EXPECT_EQ(idsOf(menuOf(B::Mail)), QList<int>({B::MailMenuItem, B::SendLink}));
    EXPECT_EQ(idsOf(menuOf(B::Print)), QList<int>({B::PrintMenuItem, B::PageSetup, B::PrintPreview}));
    EXPECT_EQ(idsOf(menuOf(B::ActiveWindowMenu)),
              QList<int>({B::AddressBarOnOff, B::ToolbarOnOff, B::BothOnOff, B::TextSizeMenu, B::ZoomMenu,
                          B::PictureList, B::DocumentStructure, B::Source, B::DisableScriptErrors}));
    EXPECT_EQ(idsOf(textSizeEntry()->menu()), range(B::TextLargest, B::TextSmallest));
    EXPECT_EQ(idsOf(menuOf(B::ZoomMenu)), range(B::Zoom100, B::Zoom400));

    // Menu ids the popup handler switches on.
    for (int id : {B::NewWindow, B::MyComputer, B::ActiveWindowMenu, B::ZoomMenu, B::NewsFeeds})
        EXPECT_EQ(CommandBars::barIdOf(menuOf(id)), id) << id;
    EXPECT_EQ(CommandBars::barIdOf(textSizeEntry()->menu()), B::TextSizeMenu);
    EXPECT_EQ(CommandBars::typeOf(find(B::PageSetup)), CommandBars::Button); // the Print menu's Page Setup

    // Captions, tooltips, pictures and separators as the bars show them.
    struct Look
    {
        int id;
        const char* caption;
        int icon;
        bool sep;
    };
    const Look looks[] = {
        {B::Back, "Back", 100, false},
        {B::Refresh, "Refresh", 103, false},
        {B::NewWindow, "&New Browser - Home Page", 106, true},
        {B::MyComputer, "My Computer", 500, true},
        {B::Mail, "E-mail", 108, true},
        {B::Save, "Save Web Page...", 111, true},
        {B::RefreshInterval, "Refresh &Interval...", 407, false},
        {B::VisitAllLinks, "Visit all Links from this &Document...", 0, true},
        {B::FindInDocument, "Search in Document", 118, true},
        {B::NewHomeWindow, "&New Browser - Home Page", 104, false},
        {B::CloneWindow, "&Clone Browser Window...", 0, true},
        {B::GoTo, "Go to", 205, false},
        {B::ZoomMenu, "&Zoom", 419, true},
        {B::DisableScriptErrors, "Disable script error messages", 159, true},
        {B::NewsFeeds, "", 300, true},
    };
    forEachRow(looks, [&](const Look& look) {
        const QAction* control = find(look.id);
        ASSERT_NE(control, nullptr) << look.id;
        EXPECT_EQ(control->text(), look.caption) << look.id;
        EXPECT_EQ(CommandBars::iconIdOf(control), look.icon) << look.id;
        EXPECT_EQ(CommandBars::beginGroup(control), look.sep) << look.id;
    });
    EXPECT_EQ(textSizeEntry()->text(), "Te&xt Size");
    EXPECT_EQ(CommandBars::iconIdOf(textSizeEntry()), 420);
    EXPECT_EQ(find(B::ActiveWindowMenu)->toolTip(), "&Active Window");
    EXPECT_EQ(find(B::NewsFeeds)->toolTip(), "&News Feeds");
    EXPECT_FALSE(find(B::NewsFeeds)->isEnabled());
    for (int id = B::TextLargest; id <= B::Zoom400; ++id) {
        if (id == B::ZoomMenu)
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
        const QAction* homeButton = w->WindowBars()->FindControl(B::Home);
        const QAction* searchButton = w->WindowBars()->FindControl(B::Search);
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
        {B::Back, {"GoBack"}, true},
        {B::Forward, {"GoForward"}, true},
        {B::Stop, {"Stop"}, false},
        {B::Refresh, {"Refresh"}, true},
        {104, {"Navigate http://127.0.0.1/home"}, true},
        {105, {"Stop", "Navigate http://127.0.0.1/search"}, true},
        {B::RefreshInterval, {}, false},
        {B::OpenAllLinks, {}, true}, // the checklist comes first: the page's next pop-up is no answer
    };
    // The fake's loads never end: a refusal a command set holds.
    control().busy = true;
    for (const Case& c : cases) {
        control().calls.clear();
        frmBrowser::bRefuseNextPopup = !c.refusesNextPopup;
        if (c.id == B::RefreshInterval) // the refresh-interval dialog: closed as it opens
            QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        window->CommandBars_Execute(c.id);
        EXPECT_EQ(control().calls, c.calls) << c.id;
        EXPECT_EQ(frmBrowser::bRefuseNextPopup, c.refusesNextPopup) << c.id;
    }
    EXPECT_TRUE(recorder.calls.contains("OpenAllLinks"));

    // The refusal lasts while the load the command started runs, and ends with it; a command
    // that leaves no load running ends it at once.
    window->CommandBars_Execute(B::Refresh);
    EXPECT_TRUE(frmBrowser::bRefuseNextPopup);
    control().busy = false;
    Q_EMIT control().DownloadComplete();
    EXPECT_FALSE(frmBrowser::bRefuseNextPopup);
    window->CommandBars_Execute(B::Back);
    EXPECT_TRUE(waitFor([] { return !frmBrowser::bRefuseNextPopup; }));

    // The search page replaces a feed page and says so in the caption and the address box.
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->timTimer.start();
    window->CommandBars_Execute(B::Search);
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
    EXPECT_FALSE(window->timTimer.isActive());
    EXPECT_EQ(window->sFormCaption, "Opening page...");
    EXPECT_EQ(window->txtAdresstext->currentText(), "http://127.0.0.1/search");

    // Clicking the bar's button runs the same command, once the page has a history.
    EXPECT_FALSE(find(B::Back)->isEnabled());
    EXPECT_FALSE(find(B::Forward)->isEnabled());
    Q_EMIT control().CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEBACK, true);
    EXPECT_TRUE(find(B::Back)->isEnabled());
    control().calls.clear();
    auto* back = qobject_cast<QWidget*>(window->CMDToolbar->widgetForAction(find(B::Back)));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(control().calls, QStringList({"GoBack"}));
}

TEST_F(BrowserCommandBarsTest, TextSizeAndZoomRunTheMainCommandsAndMoveBothSetsOfChecks)
{
    window->CommandBars_Execute(B::TextLargest);
    EXPECT_EQ(host.ran, QList<int>({MainCommand::TextLargest}));
    EXPECT_TRUE(host.bars.FindControl(MainCommand::TextLargest)->isChecked());
    for (int id = B::TextLargest; id <= B::TextSmallest; ++id)
        EXPECT_EQ(find(id)->isChecked(), id == B::TextLargest) << id;

    window->CommandBars_Execute(B::TextSmallest);
    EXPECT_TRUE(find(B::TextSmallest)->isChecked());
    EXPECT_FALSE(find(B::TextLargest)->isChecked());

    window->CommandBars_Execute(B::Zoom100 + 2);
    ASSERT_TRUE(holdsEntries(host.ran, 1, "command the host ran"));
    EXPECT_EQ(host.ran.last(), MainCommand::Zoom100 + 2);
    for (int id = B::Zoom100; id <= B::Zoom400; ++id)
        EXPECT_EQ(find(id)->isChecked(), id == B::Zoom100 + 2) << id;

    // Opening the submenus brings the marks in line with the main window's.
    host.bars.FindControl(MainCommand::TextLargest + 2)->setChecked(true);
    host.bars.FindControl(MainCommand::TextSmallest)->setChecked(false);
    host.bars.FindControl(MainCommand::Zoom400)->setChecked(true);
    host.bars.FindControl(MainCommand::Zoom100 + 2)->setChecked(false);
    host.commands.clear();
    openMenu(textSizeEntry()->menu());
    openMenu(menuOf(B::ZoomMenu));
    EXPECT_EQ(host.commands, QStringList({"mn_Textsize_Click", "mn_Zoom_Click"}));
    EXPECT_TRUE(find(B::TextLargest + 2)->isChecked());
    EXPECT_FALSE(find(B::TextSmallest)->isChecked());
    EXPECT_TRUE(find(B::Zoom400)->isChecked());
    EXPECT_FALSE(find(B::Zoom100 + 2)->isChecked());
}

TEST_F(BrowserCommandBarsTest, ActiveWindowMenuMirrorsTheMainWindowAndSetsScriptErrorDialogs)
{
    host.bars.FindControl(MainCommand::ActiveAddressBar)->setChecked(false);
    host.bars.FindControl(MainCommand::ActiveToolbar)->setChecked(true);
    host.bars.FindControl(MainCommand::ActiveBothBars)->setChecked(false);
    host.bars.FindControl(MainCommand::ActiveBothBars)->setVisible(false);
    host.bars.FindControl(MainCommand::Source)->setEnabled(false);
    host.bars.FindControl(MainCommand::TextSizeMenu)->setEnabled(false);
    host.commands.clear();
    openMenu(menuOf(B::ActiveWindowMenu));
    EXPECT_EQ(host.commands, QStringList({"mn_Ansicht_Click", "UpdateMenuFenster"}));
    EXPECT_FALSE(find(B::AddressBarOnOff)->isChecked());
    EXPECT_TRUE(find(B::ToolbarOnOff)->isChecked());
    EXPECT_FALSE(find(B::BothOnOff)->isVisible());
    EXPECT_FALSE(find(B::Source)->isEnabled());
    EXPECT_TRUE(find(B::PictureList)->isEnabled());
    EXPECT_FALSE(textSizeEntry()->isEnabled());
    EXPECT_TRUE(find(B::PageSetup)->isEnabled()); // the Print menu's Page Setup is another control

    // Script error dialogs: off by the setting (the item hidden), else by its check mark.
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
        find(B::DisableScriptErrors)->setChecked(c.checked);
        openMenu(menuOf(B::ActiveWindowMenu));
        EXPECT_EQ(find(B::DisableScriptErrors)->isVisible(), c.visible) << c.setting << c.checked;
        EXPECT_EQ(control().silent, c.silent) << c.setting << c.checked;
    }

    // The bar toggles run the main window's commands.
    host.ran.clear();
    for (int id :
         {B::AddressBarOnOff, B::ToolbarOnOff, B::BothOnOff, B::PictureList, B::DocumentStructure, B::Source})
        window->CommandBars_Execute(id);
    EXPECT_EQ(host.ran, QList<int>({MainCommand::ActiveAddressBar, MainCommand::ActiveToolbar,
                                    MainCommand::ActiveBothBars, MainCommand::PictureList,
                                    MainCommand::DocumentStructure}));
}

TEST_F(BrowserCommandBarsTest, NewWindowMenuFollowsTheMainWindowsCloseCommands)
{
    host.bars.FindControl(MainCommand::ClosePopups)->setEnabled(false);
    host.bars.FindControl(MainCommand::CloseOthers)->setEnabled(false);
    host.commands.clear();
    openMenu(menuOf(B::NewWindow));
    EXPECT_EQ(host.commands, QStringList({"UpdateMenuFenster"}));
    EXPECT_FALSE(find(B::ClosePopups)->isEnabled());
    EXPECT_FALSE(find(B::CloseOthers)->isEnabled());
    EXPECT_TRUE(find(B::CloseAll)->isEnabled());
}

TEST_F(BrowserCommandBarsTest, WithoutAMainWindowItsCommandsAndStatesDoNothing)
{
    host.withMainWindow = false;
    find(B::TextLargest)->setChecked(true);
    window->CommandBars_Execute(B::TextLargest + 1);
    window->CommandBars_Execute(B::BothOnOff);
    openMenu(menuOf(B::ActiveWindowMenu));
    openMenu(menuOf(B::NewWindow));
    EXPECT_TRUE(find(B::TextLargest)->isChecked());
    EXPECT_TRUE(host.ran.isEmpty());
    EXPECT_FALSE(QFile::exists(AppInit::State().sTmpFolder + "/error.log"));
}

TEST_F(BrowserCommandBarsTest, NewWindowsComeFromTheMainWindowOrItsFeedAndMediaOpeners)
{
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };

    window->CommandBars_Execute(B::NewWindow);
    window->CommandBars_Execute(B::NewHomeWindow);
    window->CommandBars_Execute(B::NewBlankWindow);
    EXPECT_EQ(host.newWindows, QStringList({"", "", "about:blank"}));

    prefer->setHomeUrl(" http://127.0.0.1/song.mp3 ");
    recorder.calls.clear();
    window->CommandBars_Execute(B::NewWindow);
    window->CommandBars_Execute(B::NewHomeWindow);
    EXPECT_EQ(host.newWindows.size(), 4);
    EXPECT_EQ(recorder.calls,
              QStringList({"PauseMediaPlaying 0", "OpenWMPWindow http://127.0.0.1/song.mp3"}));

    prefer->setHomeTitle("<FEED />News");
    window->CommandBars_Execute(B::NewHomeWindow);
    EXPECT_EQ(host.commands, QStringList({"OpenXmlFeedBkm http://127.0.0.1/song.mp3"}));
    prefer->setHomeTitle("<FEED />"); // the marker alone is no feed
    window->CommandBars_Execute(B::NewWindow);
    EXPECT_EQ(host.newWindows.size(), 5);
}

TEST_F(BrowserCommandBarsTest, FeedEntriesOpenTheirFeedOthersAroundThemDoNothing)
{
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    recorder.calls.clear();
    const int ids[] = {B::NewsFeeds, B::FirstFeed, B::LastFeed, B::LastFeed + 1};
    for (int id : ids)
        window->CommandBars_Execute(id);
    EXPECT_EQ(recorder.calls, QStringList({"OpenFeedItem 1", "OpenFeedItem 50"}));
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
}

TEST_F(BrowserCommandBarsTest, AFailingCommandIsLoggedWithItsId)
{
    host.failCommand = "WebSave";
    host.failDescription = "Disk full";
    host.failNumber = 61;
    window->CommandBars_Execute(B::Save);
    const QByteArray log = readAll(AppInit::State().sTmpFolder + "/error.log");
    EXPECT_TRUE(log.contains("[Disk full - ControlID: 111] [61] [CommandBars_Execute()]"))
        << log.toStdString();
    // The refusal the row set ends with the command: it left no load running.
    EXPECT_TRUE(waitFor([] { return !frmBrowser::bRefuseNextPopup; }));

    host.failCommand = "mn_Zoom_Click";
    host.failDescription = "No page";
    host.failNumber = 91;
    openMenu(menuOf(B::ZoomMenu));
    EXPECT_TRUE(readAll(AppInit::State().sTmpFolder + "/error.log")
                    .contains("[No page] [91] [CommandBars_InitCommandsPopup()]"));
}

TEST_F(BrowserCommandBarsTest, DriveMenuListsTheMountsAndOpensTheChosenFolder)
{
    QMenu* drives = menuOf(B::MyComputer);
    openMenu(drives);
    const QList<DriveMenu::Place> mounts = DriveMenu::DriveEntries(DriveMenu::MountedVolumes());
    QList<int> expected = {B::SystemFolders, B::SelectFolder};
    for (const DriveMenu::Place& mount : mounts)
        expected << mount.id;
    expected << B::MapNetworkDrive << B::DisconnectNetworkDrive;
    EXPECT_EQ(idsOf(drives), expected);
    EXPECT_TRUE(CommandBars::beginGroup(find(B::MapNetworkDrive)));
    EXPECT_TRUE(CommandBars::beginGroup(find(B::DisconnectNetworkDrive)));
    EXPECT_EQ(find(B::MapNetworkDrive)->text(), "Map Network Drive...");
    EXPECT_EQ(idsOf(CommandBars::FindControlIn(drives, B::SystemFolders)->menu()),
              QList<int>({B::FirstSystemFolder, B::LastSystemFolder}));
    EXPECT_TRUE(CommandBars::beginGroup(find(B::SelectFolder)));
    ASSERT_FALSE(mounts.isEmpty());
    EXPECT_EQ(find(B::FirstDrive)->text(), mounts.first().caption);
    EXPECT_TRUE(CommandBars::beginGroup(find(B::FirstDrive)));

    // Opening it again builds it afresh, not twice.
    openMenu(drives);
    EXPECT_EQ(idsOf(drives), expected);

    control().calls.clear();
    window->CommandBars_Execute(B::FirstDrive);
    window->CommandBars_Execute(B::MyComputer);
    window->CommandBars_Execute(B::FirstSystemFolder);
    window->CommandBars_Execute(B::FirstSystemFolder + 4); // no Control Panel here
    window->CommandBars_Execute(B::MyComputer + static_cast<int>(mounts.size()) + 1);
    EXPECT_EQ(control().calls,
              QStringList(
                  {"Navigate " + QUrl::fromLocalFile(mounts.first().path).toString(), "Navigate file:///",
                   "Navigate " +
                       QUrl::fromLocalFile(entryAt(DriveMenu::SystemFolderEntries(), 0, "system folder").path)
                           .toString()}));
}

// The drive entry whose caption begins with the text; none when the menu lists no such entry.
QAction* driveEntryOf(QMenu* drives, const QString& captionStart)
{
    for (QAction* control : CommandBars::Controls(drives)) {
        const int id = CommandBars::idOf(control);
        if (id >= B::FirstDrive && id <= B::LastDrive && control->text().startsWith(captionStart + " ["))
            return control;
    }
    return nullptr;
}

TEST_F(BrowserCommandBarsTest, TheDriveMenuOpensAtOnceWithTheLocationsTheDesktopToldLast)
{
    QTemporaryDir folder;
    networkMounts.holdAnswers = true;
    networkMounts.mounted = {{"bob on 127.0.0.1:2121", "ftp://bob@127.0.0.1:2121/", folder.path()}};
    // The window's load asks the desktop nothing.
    EXPECT_EQ(networkMounts.questionsAsked, 0);

    // The desktop has not told yet: the menu opens with the volumes, and fills in its answer.
    QMenu* drives = menuOf(B::MyComputer);
    openMenu(drives);
    EXPECT_EQ(networkMounts.questionsAsked, 1);
    EXPECT_FALSE(driveEntryOf(drives, "bob on 127.0.0.1:2121"));
    ASSERT_NE(find(B::MapNetworkDrive), nullptr);
    networkMounts.answerQuestions();
    QAction* entry = driveEntryOf(drives, "bob on 127.0.0.1:2121");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "bob on 127.0.0.1:2121 [ftp://bob@127.0.0.1:2121/]");
    EXPECT_EQ(CommandBars::iconIdOf(entry), 402);
    control().calls.clear();
    window->CommandBars_Execute(CommandBars::idOf(entry));
    EXPECT_EQ(control().calls, QStringList{"Navigate " + QUrl::fromLocalFile(folder.path()).toString()});

    // Opened again, it shows the last answer at once and asks again, and so does another
    // window's menu; a question already out is not asked twice, but once more after its answer,
    // which may be older than the opening.
    openMenu(drives);
    EXPECT_NE(driveEntryOf(drives, "bob on 127.0.0.1:2121"), nullptr);
    {
        frmBrowser other(&host, wiring.services());
        QMenu* otherDrives = other.WindowBars()->popup(B::MyComputer);
        openMenu(otherDrives);
        EXPECT_NE(driveEntryOf(otherDrives, "bob on 127.0.0.1:2121"), nullptr);
    }
    EXPECT_EQ(networkMounts.questionsAsked, 3);
    openMenu(drives);
    EXPECT_EQ(networkMounts.questionsAsked, 3);
    networkMounts.mounted.clear();
    networkMounts.answerQuestions();
    EXPECT_FALSE(driveEntryOf(drives, "bob on 127.0.0.1:2121"));
    EXPECT_EQ(networkMounts.questionsAsked, 4);

    // An answer that comes after the window has gone reaches nothing.
    window.reset();
    networkMounts.answerQuestions();
}

TEST_F(BrowserCommandBarsTest, AMappedAddressOpensItsFolderInANewWindowAndJoinsTheDriveMenu)
{
    QTemporaryDir mountFolder;
    window->CommandBars_Execute(B::MapNetworkDrive);
    auto* dialog = window->findChild<MapNetworkDriveDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Map Network Drive");
    QPushButton* ok = dialog->Buttons->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());

    // Not a network address: the desktop is not asked, and the dialog says what is wrong.
    dialog->Address->setText("/home/user");
    ok->click();
    EXPECT_TRUE(networkMounts.mounts.isEmpty());
    EXPECT_EQ(dialog->Report->text(), MapNetworkDriveDialog::AddressProblem("/home/user"));

    // A failed mount keeps the dialog open with the reason.
    networkMounts.mountOutcome = {false, {}, "Could not connect to 127.0.0.1: Connection refused"};
    dialog->Address->setText(" sftp://127.0.0.1:18172/pub ");
    dialog->User->setText("bob");
    dialog->Password->setText("pw");
    ok->click();
    EXPECT_EQ(networkMounts.mounts, QStringList{"sftp://127.0.0.1:18172/pub bob pw"});
    EXPECT_EQ(dialog->Report->text(), "Could not connect to 127.0.0.1: Connection refused");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Address->isEnabled());
    EXPECT_TRUE(host.newWindows.isEmpty());

    // Enter tries again after a failure, although the failing mount took the focus away.
    QApplication::setActiveWindow(dialog);
    dialog->Address->setFocus();
    for (int tries = 2; tries <= 3; ++tries) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : dialog->Address, Qt::Key_Return);
        EXPECT_EQ(networkMounts.mounts.size(), tries);
        EXPECT_TRUE(dialog->isVisible());
    }

    networkMounts.mountOutcome = {true, mountFolder.path(), {}};
    frmBrowser::bRefuseNextPopup = false;
    ok->click();
    EXPECT_EQ(host.newWindows, QStringList{QUrl::fromLocalFile(mountFolder.path()).toString()});
    EXPECT_TRUE(frmBrowser::bRefuseNextPopup);
    ASSERT_TRUE(waitFor([&] { return window->findChild<MapNetworkDriveDialog*>() == nullptr; }));
    // The desktop's name for it, and its address as typed.
    QAction* entry = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (entry = driveEntryOf(menuOf(B::MyComputer), "bob on 127.0.0.1:18172")); }));
    EXPECT_EQ(entry->text(), "bob on 127.0.0.1:18172 [sftp://127.0.0.1:18172/pub]");

    control().calls.clear();
    window->CommandBars_Execute(CommandBars::idOf(entry));
    EXPECT_EQ(control().calls, QStringList{"Navigate " + QUrl::fromLocalFile(mountFolder.path()).toString()});
}

TEST(MapNetworkDriveDialogTest, TheDialogSaysWhatIsWrongWithTheAddressTyped)
{
    const struct
    {
        const char* typed;
        const char* problem;
    } cases[] = {
        {"smb://server/share", ""},
        {"sftp://bob@host:2222/home/bob", ""},
        {"ftp://bob:secret@127.0.0.1:2121/", ""},
        {"dav://[::1]:8080/folder", ""},
        {"/home/user",
         "\"/home/user\" is a folder on this computer, not a network address. Give the address of a "
         "server, such as smb://server/share or ftp://server/."},
        {"~/share", "\"~/share\" is a folder on this computer, not a network address. Give the address of a "
                    "server, such as smb://server/share or ftp://server/."},
        {"file:///srv",
         "\"file:///srv\" is a folder on this computer, not a network address. Give the address of "
         "a server, such as smb://server/share or ftp://server/."},
        {"ftppass",
         "\"ftppass\" is not a network address: it must begin with the kind of server and \"://\", "
         "such as smb://server/share or ftp://server/."},
        {"127.0.0.1:2121",
         "\"127.0.0.1:2121\" is not a network address: it must begin with the kind of server and "
         "\"://\", such as smb://server/share or ftp://server/."},
        {"ftp://", "\"ftp://\" names no server: give its name or number after \"://\", such as "
                   "smb://server/share or ftp://server/."},
        {"smb:///share", "\"smb:///share\" names no server: give its name or number after \"://\", such as "
                         "smb://server/share or ftp://server/."},
        {"1ftp://host/",
         "\"1ftp://host/\" cannot be read as a network address: write the kind of server, \"://\" "
         "and the server, such as smb://server/share or ftp://server/."},
        {"ftp://host:port/",
         "\"ftp://host:port/\" cannot be read as a network address: write the kind of server, "
         "\"://\" and the server, such as smb://server/share or ftp://server/."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapNetworkDriveDialog::AddressProblem(c.typed), c.problem) << c.typed;
}

TEST_F(BrowserCommandBarsTest, APasswordInTheMappedAddressIsNotShown)
{
    window->CommandBars_Execute(B::MapNetworkDrive);
    auto* dialog = window->findChild<MapNetworkDriveDialog*>();
    ASSERT_NE(dialog, nullptr);
    networkMounts.holdAnswers = true;
    networkMounts.mountOutcome = {false, {}, "Could not connect"};
    dialog->Address->setText("ftp://bob:secret@127.0.0.1:2121/");
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(networkMounts.mounts, QStringList{"ftp://bob:secret@127.0.0.1:2121/  "});
    EXPECT_EQ(dialog->Report->text(), "Mounting ftp://bob@127.0.0.1:2121/ ...");
    networkMounts.answerQuestions();
    EXPECT_EQ(dialog->Report->text(), "Could not connect");
}

TEST_F(BrowserCommandBarsTest, CancellingTheMapDialogOpensNothing)
{
    window->CommandBars_Execute(B::MapNetworkDrive);
    auto* dialog = window->findChild<MapNetworkDriveDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->Address->setText("smb://server/share");
    dialog->Buttons->button(QDialogButtonBox::Cancel)->click();
    ASSERT_TRUE(waitFor([&] { return window->findChild<MapNetworkDriveDialog*>() == nullptr; }));
    EXPECT_TRUE(networkMounts.mounts.isEmpty());
    EXPECT_TRUE(host.newWindows.isEmpty());
}

TEST_F(BrowserCommandBarsTest, DisconnectUnmountsTheChosenLocationAndTheMenuLosesIt)
{
    QTemporaryDir first;
    QTemporaryDir second;
    networkMounts.mounted = {{"127.0.0.1:18171", "ftp://127.0.0.1:18171/", first.path()},
                             {"share on server", "smb://server/share/", second.path()}};
    QMenu* drives = menuOf(B::MyComputer);
    openMenu(drives);
    ASSERT_TRUE(waitFor([&] { return driveEntryOf(drives, "share on server") != nullptr; }));

    // The dialog opens once the desktop has told its locations; a second command meanwhile asks
    // nothing more.
    const int asked = networkMounts.questionsAsked;
    window->CommandBars_Execute(B::DisconnectNetworkDrive);
    window->CommandBars_Execute(B::DisconnectNetworkDrive);
    EXPECT_EQ(networkMounts.questionsAsked, asked + 1);
    ASSERT_TRUE(waitFor([&] { return window->findChild<DisconnectNetworkDriveDialog*>() != nullptr; }));
    auto* dialog = window->findChild<DisconnectNetworkDriveDialog*>();
    EXPECT_EQ(window->findChildren<DisconnectNetworkDriveDialog*>().size(), 1);
    EXPECT_EQ(dialog->windowTitle(), "Disconnect Network Drive");
    ASSERT_EQ(dialog->Locations->count(), 2);
    EXPECT_EQ(dialog->Locations->item(1)->text(), "share on server  (smb://server/share/)");

    // A refused unmount keeps the dialog open with the reason.
    dialog->Locations->setCurrentRow(1);
    networkMounts.unmountOutcome = {false, {}, "The device is busy"};
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->Report->text(), "The device is busy");
    EXPECT_TRUE(dialog->isVisible());

    networkMounts.unmountOutcome = {true, {}, {}};
    dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(networkMounts.unmounts, QStringList({"smb://server/share/", "smb://server/share/"}));
    ASSERT_TRUE(waitFor([&] { return window->findChild<DisconnectNetworkDriveDialog*>() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return driveEntryOf(drives, "share on server") == nullptr; }));
    EXPECT_NE(driveEntryOf(drives, "127.0.0.1:18171"), nullptr);
}

TEST_F(BrowserCommandBarsTest, WithoutMountingOrMountsEachNetworkCommandSaysSo)
{
    ScriptedDialogs dialogs;
    window->CommandBars_Execute(B::DisconnectNetworkDrive);
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() == 1; }));
    networkMounts.unavailable = "This desktop offers no mounting of network locations: it needs gvfs.";
    window->CommandBars_Execute(B::MapNetworkDrive);
    window->CommandBars_Execute(B::DisconnectNetworkDrive);

    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown()[0].title, "Disconnect Network Drive");
    EXPECT_EQ(dialogs.shown()[0].text, "No network location is mounted.");
    EXPECT_EQ(dialogs.shown()[1].title, "Map Network Drive");
    EXPECT_EQ(dialogs.shown()[1].text, networkMounts.unavailable);
    EXPECT_EQ(dialogs.shown()[2].title, "Disconnect Network Drive");
    EXPECT_EQ(dialogs.shown()[2].text, networkMounts.unavailable);
    EXPECT_FALSE(window->findChild<MapNetworkDriveDialog*>());
    EXPECT_FALSE(window->findChild<DisconnectNetworkDriveDialog*>());
}

TEST_F(BrowserCommandBarsTest, SelectAFolderShowsTheChosenFolderAndCancelShowsNothing)
{
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    dialogs.answerFolder(folder.path());
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->CommandBars_Execute(B::SelectFolder);
    ASSERT_EQ(dialogs.folderAsked().size(), 1);
    EXPECT_TRUE(dialogs.folderAsked()[0].startsWith("Select a Folder...|"));
    EXPECT_EQ(control().calls, QStringList({"Navigate " + QUrl::fromLocalFile(folder.path()).toString()}));
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());

    control().calls.clear();
    for (const QString& none : {QString(), QString(folder.path() + "/missing")}) {
        dialogs.answerFolder(none);
        window->CommandBars_Execute(B::SelectFolder);
    }
    EXPECT_TRUE(control().calls.isEmpty());
}

TEST_F(BrowserCommandBarsTest, FindOpensTheFindBarWhereverTheFocusWas)
{
    EXPECT_FALSE(window->HasFindBar());
    QApplication::setActiveWindow(window.get());
    window->txtAdresstext->setFocus();
    window->CommandBars_Execute(B::FindInDocument);
    EXPECT_TRUE(window->FindBar().isVisible());
    EXPECT_TRUE(window->FindBar().field()->hasFocus());

    QTest::keyClick(window->FindBar().field(), Qt::Key_Escape);
    EXPECT_FALSE(window->FindBar().isVisible());

    QTest::keyClick(window->txtAdresstext->lineEdit(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->FindBar().isVisible());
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
    EXPECT_FALSE(find(B::NewsFeeds)->isEnabled());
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
