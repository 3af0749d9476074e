#include "FakeDesktopTools.h"
#include "LocalPageServer.h"
#include "MainWindowFixture.h"
#include "QuickFolderArchive.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "UrlReceiver.h"
#include "WorkingFolder.h"
#include "ui/browser/BrowserCommandIds.h"

#include "../RecordingDesktop.h"
#include "TableRows.h"
#include "app/AppError.h"
#include "bookmarks/dialogs/frmQuickUrlFolder.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebProfileFactory.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/MailProgram.h"
#include "ui/mainwindow/PageCommands.h"
#include "ui/mainwindow/SettingsCommand.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QUrlQuery>

#include <cstdio>
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class MainCommandDispatcherTest : public MainWindowFixture
{
protected:
    // Records what the numbered ranges reach: engines and feeds through the recorder, the
    // quick folder's entries (page n opens http://quick.test/n) by the windows they open.
    void recordRanges(int engines, int quickEntries)
    {
        recorder.install(wiring.services());
        recorder.searchEngines = engines;
        QByteArray entries;
        for (int n = 1; n <= quickEntries; ++n)
            entries += QuickFolderArchive::item("Page", "http://quick.test/" + QByteArray::number(n));
        QuickFolderArchive::write(QuickFolderArchive::folder(1, "Quick", entries, " quick=\"set\""));
        preferExt->setQuickUrlFolder("1");
        recorder.onCall = [this](const QString& call) {
            const QString name = call.section(' ', 0, 0);
            const QString argument = call.section(' ', 1);
            if (name == "ToggleSearchEngine")
                reached.append("engine");
            else if (name == "LoadSearchEngineIcon")
                reached.append("icon");
            else if (name == "OpenFeedItem")
                reached.append("feed " + argument);
        };
    }

    // Runs the command; a window it opened on a quick entry counts as that entry reached.
    void execute(int id)
    {
        reached.clear();
        const int windows = form->Registry().Browser.Count();
        form->MDICommandBars_Execute(id);
        if (form->Registry().Browser.Count() > windows) {
            const QString address =
                form->Registry().Browser.Item(form->Registry().Browser.Count())->StartingAddress;
            reached.append("quick " + address.section('/', -1));
        }
    }

    // The button on the menu bar itself, not its namesake in a menu.
    QAction* ownButton(int id) const
    {
        return CommandBars::FindControlIn(form->MainBars->MenuBar, id, false);
    }

    QStringList reached;
};

TEST_F(MainCommandDispatcherTest, NumberedRangesAreTriedInOrderAndBoundsChecked)
{
    recordRanges(3, 4);
    makeForm();
    const struct
    {
        int id;
        QStringList expected;
    } cases[] = {
        {MainCommand::FirstSearchEngine + 1, {"engine", "icon"}},
        {MainCommand::FirstSearchEngine + 3, {"engine", "icon"}},
        {MainCommand::FirstSearchEngine + 4, {}},
        {MainCommand::FirstSearchEngine, {}},
        {MainCommand::FirstFeed, {"feed 1"}},
        {MainCommand::LastFeed, {"feed 50"}},
        {MainCommand::NewsFeedsMenu, {}},
        {MainCommand::LastFeed + 1, {}},
        {MainCommand::QuickFolderChooser, {"chooser"}},
        {MainCommand::QuickFolderChooser + 1, {"quick 1"}},
        {MainCommand::QuickFolderChooser + 4, {"quick 4"}},
        {MainCommand::QuickFolderChooser + 5, {}},
        {MainCommand::AnimButton, {}},
        {CommandBars::kWindowListId, {}},
        {MainCommand::InternetOptions, {}},
    };
    for (const auto& c : cases) {
        if (c.id == MainCommand::QuickFolderChooser) {
            answerWhenShown<frmQuickUrlFolder>(form.get(), [this](frmQuickUrlFolder& dialog) {
                reached.append("chooser");
                dialog.Cancel->click();
            });
        }
        execute(c.id);
        EXPECT_EQ(reached, c.expected) << c.id;
    }
}

TEST_F(MainCommandDispatcherTest, TheQuickFolderListsNoEntryWhoseIdAnEngineCouldTake)
{
    recordRanges(0, 5000);
    makeForm();
    execute(MainCommand::FirstSearchEngine + 1);
    EXPECT_TRUE(reached.isEmpty());
    execute(MainCommand::FirstSearchEngine - 1);
    EXPECT_EQ(reached, QStringList{"quick 4100"});
    execute(MainCommand::FirstSearchEngine);
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(MainCommandDispatcherTest, ToggleItemsFlipMarkButtonAndStoredFlagAndSurviveARestart)
{
    makeForm();
    const struct
    {
        int id;
        int button;
        qint16 (PreferExt::*flag)() const;
    } cases[] = {
        {MainCommand::BookmarkButtonShown, MainCommand::BookmarkTool, &PreferExt::ToolBookmVisible},
        {MainCommand::SearchButtonShown, MainCommand::SearchTool, &PreferExt::ToolSearchVisible},
        {MainCommand::MailButtonShown, MainCommand::Mail, &PreferExt::ToolMailVisible},
        {MainCommand::HomeButtonShown, MainCommand::HomeButton, &PreferExt::ActivePageNew},
        {MainCommand::SearchRowShown, MainCommand::SearchEngines, &PreferExt::ToolSearchRowVisible},
        // No button of their own: the page and window navigation buttons are recomputed.
        {MainCommand::PageBackShown, 0, &PreferExt::ActivePagePrev},
        {MainCommand::PageNavigationToggle, 0, &PreferExt::PageNavigationVisible},
    };
    forEachRow(cases, [&](const auto& c) {
        QAction* item = find(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        const bool before = item->isChecked();
        form->MDICommandBars_Execute(c.id);
        EXPECT_EQ(item->isChecked(), !before) << c.id;
        if (c.button != 0) {
            EXPECT_EQ(ownButton(c.button)->isVisible(), !before) << c.id;
        }
        EXPECT_EQ(((*preferExt).*c.flag)() != 0, !before) << c.id;

        Prefer reloaded;
        reloaded.LoadPref();
        PreferExt reloadedExt(reloaded);
        reloadedExt.LoadPrefExt();
        EXPECT_EQ((reloadedExt.*c.flag)() != 0, !before) << c.id;
    });
}

TEST_F(MainCommandDispatcherTest, SearchRowItemHidesTheSearchBoxWithItsButton)
{
    preferExt->setToolSearchRowVisible(kTrue);
    makeForm();
    form->MDICommandBars_Execute(MainCommand::SearchRowShown);
    EXPECT_FALSE(ownButton(MainCommand::SearchEngines)->isVisible());
    EXPECT_FALSE(ownButton(MainCommand::SearchCombo)->isVisible());
    EXPECT_EQ(preferExt->ToolSearchRowVisible(), kFalse);
}

TEST_F(MainCommandDispatcherTest, PageButtonsActOnTheActiveWindowOnly)
{
    makeForm();
    for (int id : {MainCommand::PageBack, MainCommand::PageForward, MainCommand::PageStop,
                   MainCommand::PageRefresh, MainCommand::PageHome, MainCommand::RefreshInterval})
        form->MDICommandBars_Execute(id); // no window: nothing happens

    frmBrowser* window = open();
    ASSERT_NE(window, nullptr);
    fakeControl(window).calls.clear();
    form->MDICommandBars_Execute(MainCommand::PageRefresh);
    EXPECT_EQ(fakeControl(window).calls, QStringList({"Refresh"}));

    fakeControl(window).calls.clear();
    form->MDICommandBars_Execute(MainCommand::PageStop);
    EXPECT_TRUE(fakeControl(window).calls.contains("Stop"));

    // The window's Back and Forward states reach the main bar's buttons (shown: Qt disables
    // hidden actions).
    ownButton(MainCommand::PageBack)->setVisible(true);
    ownButton(MainCommand::PageForward)->setVisible(true);
    for (const bool enable : {true, false}) {
        Q_EMIT fakeControl(window).CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEBACK, enable);
        Q_EMIT fakeControl(window).CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEFORWARD, enable);
        EXPECT_EQ(ownButton(MainCommand::PageBack)->isEnabled(), enable);
        EXPECT_EQ(ownButton(MainCommand::PageForward)->isEnabled(), enable);
    }
}

TEST_F(MainCommandDispatcherTest, SettingsCancelAppliesNothingAndOkAppliesTheStores)
{
    bool lockedWhileOpen = false;
    recorder.install(wiring.services());
    recorder.onSettingsDialog = [&] {
        lockedWhileOpen = !AppInit::State().bAcceptInput;
        prefer->setSearchEngineFile(prefer->SearchEngineFile().toUpper());
    };
    const auto reloads = [this] { return recorder.callsStartingWith("ReloadSearchEngines").size(); };
    prefer->setSearchEngineFile("engines.xml");
    makeForm();
    frmBrowser* window = open();
    prefer->setHomeUrl("https://home.example/");
    prefer->setSearchEngine("https://find.example/?q=");
    prefer->setStatusBar(0);
    const bool statusBarBefore = form->Toggles().StatusBarCurr;
    ASSERT_TRUE(statusBarBefore);

    form->MDICommandBars_Execute(MainCommand::Settings);
    EXPECT_TRUE(lockedWhileOpen);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_EQ(reloads(), 0);
    EXPECT_TRUE(form->Toggles().StatusBarCurr);
    QAction* home = CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Home);
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->toolTip(), "https://home.example/");

    recorder.settingsConfirmed = true;
    prefer->setSearchEngineFile("engines.xml");
    form->MDICommandBars_Execute(MainCommand::Settings);
    EXPECT_EQ(home->toolTip(), "https://home.example/");
    EXPECT_FALSE(form->Toggles().StatusBarCurr);
    EXPECT_EQ(CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Search)->toolTip(),
              "https://find.example/?q=");
    // A name changed only in letter case is a change.
    EXPECT_EQ(reloads(), 1);
}

TEST_F(MainCommandDispatcherTest, ConfiguredMailCommandStartsWithoutAShell)
{
    const QString marker = QDir::home().filePath("marker file");
    // Quoting groups an argument as a shell would, without a shell.
    prefer->setMailClient("touch \"" + marker + "\"");
    makeForm();
    form->MDICommandBars_Execute(MainCommand::Mail);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MainCommandDispatcherTest, ARelativeMailProgramIsTheDataFoldersWhereverTheProgramStarted)
{
    // The same relative path names a program in the data folder and a decoy in the folder the
    // program was started in.
    const QString marker = QDir::home().filePath("started mailer");
    const auto placeMailer = [&](const QString& folder, const QByteArray& which) {
        const QString path = folder + "/bin/mailer";
        ASSERT_TRUE(QDir().mkpath(folder + "/bin"));
        writeFile(path, "#!/bin/sh\necho " + which + " > \"" + marker.toUtf8() + "\"\n");
        ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
    };
    placeMailer(AppInit::State().sDataFolder, "data-folder");
    const QString startFolder = QDir::home().filePath("start folder");
    placeMailer(startFolder, "start-folder");
    WorkingFolder started(startFolder);
    ASSERT_TRUE(started.entered());

    prefer->setMailClient("bin/mailer --compose");
    makeForm();
    form->MDICommandBars_Execute(MainCommand::Mail);
    ASSERT_TRUE(waitFor([&] { return !readAll(marker).isEmpty(); })) << "no mail program started";
    EXPECT_EQ(readAll(marker).trimmed(), "data-folder") << "the relative mail program was read elsewhere";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MainCommandDispatcherTest, WebMailSettingOpensAWindowWithBothBars)
{
    prefer->setMailClient("HTTPS://mail.example/");
    makeForm();
    form->MDICommandBars_Execute(MainCommand::Mail);
    ASSERT_EQ(form->Registry().Browser.Count(), 1);
    frmBrowser* window = form->Registry().Browser.Item(1);
    EXPECT_TRUE(shown(window, window->CMDToolbar));
    EXPECT_TRUE(shown(window, window->CMDAdressbar));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MainCommandDispatcherTest, MissingMailProgramIsReported)
{
    prefer->setMailClient("/nonexistent/mailer --compose");
    makeForm();
    form->MDICommandBars_Execute(MainCommand::Mail);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "The Application '/nonexistent/mailer --compose' coudn't be found.");
    EXPECT_EQ(dialogs.shown()[0].title, "Message");
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(MainCommandDispatcherTest, SystemInformationThatCannotStartIsReported)
{
    makeForm();
    form->MainBars->sSysInfoPath = "/nonexistent/sysinfo";
    form->MDICommandBars_Execute(MainCommand::SystemInformation);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "The Application '/nonexistent/sysinfo' coudn't be found.");
    EXPECT_EQ(dialogs.shown()[0].title, "Message");
}

// While no engine is loaded, the search box and the engines' popup say why nothing is searched.
TEST_F(MainCommandDispatcherTest, ASearchWithoutEnginesSaysWhyOnce)
{
    const QString shipped = AppInit::State().sMiscFolder + "/search.html";
    const struct
    {
        QString engineFile;
        QString typed;
        bool said;
    } cases[] = {
        {shipped, "cats", true},
        {"/gone/engines.html", "cats", true},
        {"https://engines.test/search.html", "cats", true},
        {shipped, "   ", false},
    };
    makeForm();
    QComboBox* box = form->MainBars->mnCombo;
    ASSERT_TRUE(box && box->isEnabled());
    forEachRow(cases, [&](const auto& c) {
        prefer->setSearchEngineFile(c.engineFile);
        const QString warning = "Search Engine File: '" + c.engineFile + "'  can't be loaded.";
        qsizetype before = dialogs.shown().size();
        box->setEditText(c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        ASSERT_EQ(dialogs.shown().size() - before, c.said ? 1 : 0) << c.engineFile.toStdString();
        if (c.said) {
            EXPECT_EQ(dialogs.shown().last().text, warning);
        }

        // The engines' popup, empty, says the same.
        before = dialogs.shown().size();
        QMenu engines;
        Q_EMIT form->MDICommandBars()->initCommandsPopup(&engines, MainCommand::SearchEngines);
        ASSERT_EQ(dialogs.shown().size() - before, 1);
        EXPECT_EQ(dialogs.shown().last().text, warning);
    });
}

TEST_F(MainCommandDispatcherTest, DefaultMailClientIsTakenOverOnceOrTheSettingsAreAsked)
{
    recorder.install(wiring.services());
    makeForm();
    RecordingDesktop desktop;
    desktop.mailtoHandler = "mailer --new";
    SettingsCommand& settings = form->SettingsDialog();
    MailProgram mail(form.get(), prefer.get(), *form, settings, desktop);
    mail.RunMailClient();
    EXPECT_EQ(desktop.started, QStringList{"mailer|--new"});
    Prefer reloaded;
    reloaded.LoadPref();
    EXPECT_EQ(reloaded.MailClient(), "mailer --new");

    desktop.mailtoHandler.clear();
    mail.RunMailClient();
    EXPECT_EQ(desktop.started.size(), 2);
    EXPECT_TRUE(recorder.callsStartingWith("ShowSettingsDialog").isEmpty());

    prefer->setMailClient("");
    mail.RunMailClient();
    EXPECT_EQ(recorder.callsStartingWith("ShowSettingsDialog").size(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Please choose your E-mail Application.");
}

TEST(PageCommandsTest, AMailedLinkKeepsTitleAndAddressInTheirFields)
{
    const QString url = "https://a.example/?a=1&b=2";
    const struct
    {
        bool html;
        const char* title;
        const char* subject; // nullptr: no subject at all
    } cases[] = {
        {true, "Tom & Jerry?cc=x@y", "Tom & Jerry?cc=x@y"},
        {true, " A&B ", " A&B "},
        {true, "", " "},
        {true, "   ", " "},
        {false, "Picture", nullptr},
    };
    forEachRow(cases, [&](const auto& c) {
        const QUrl link(PageCommands::MailtoLink(url, c.html, c.title), QUrl::StrictMode);
        ASSERT_TRUE(link.isValid()) << c.title;
        const QUrlQuery query(link.query());
        EXPECT_EQ(query.hasQueryItem("subject"), c.subject != nullptr) << c.title;
        if (c.subject) {
            EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), c.subject) << c.title;
        }
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), url) << c.title;
        EXPECT_FALSE(query.hasQueryItem("cc")) << c.title;
        EXPECT_FALSE(query.hasQueryItem("b")) << c.title;
    });
}

// The save dialog proposes the page's title, made a file name, in the Downloads folder (never
// the process's working folder), as a web archive or HTML; Cancel saves nothing.
TEST_F(MainCommandDispatcherTest, SaveWebPageProposesTheTitleInTheDownloadsFolder)
{
    makeForm();
    frmBrowser* window = open();
    fakeControl(window).locationUrl = "https://a.example/";
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const struct
    {
        QString title;
        QString proposed;
    } cases[] = {
        {"A/B: \"C\"?", downloads + "/A_B_ _C__.mhtml"},
        {"  ", downloads + "/page.mhtml"},
    };
    forEachRow(cases, [&](const auto& c) {
        fakeControl(window).locationName = c.title;
        form->MDICommandBars_Execute(MainCommand::SavePage);
        ASSERT_FALSE(dialogs.saveFileDialogs().isEmpty());
        const auto& asked = dialogs.saveFileDialogs().last();
        EXPECT_EQ(asked.path, c.proposed) << c.title.toStdString();
        EXPECT_EQ(asked.filter, "Web Archive|*.mhtml|HTML|*.html;*.htm");
        EXPECT_EQ(asked.overwrite, Dialogs::Overwrite::Ask);
    });
    EXPECT_TRUE(QFileInfo(downloads).isDir());
    EXPECT_TRUE(fakeControl(window).calls.filter(QRegularExpression("^SaveAs")).isEmpty());
}

// A chosen mail program gets the link as its last argument; without one (or with web mail) the
// desktop's mailto: handler gets it, and with neither nothing starts: the user is asked to choose
// a mail program. The main window's command and the browser window's go the same way.
TEST_F(MainCommandDispatcherTest, SendLinkHandsTheEncodedMailtoToTheChosenProgramOrTheDesktops)
{
    recorder.install(wiring.services());
    const QString link = "mailto:?subject=A%20%26%20B&body=https%3A%2F%2Fa.example%2F";
    // The desktop's opener must never be asked: it hands the link to whatever it finds.
    UrlReceiver opener;
    QDesktopServices::setUrlHandler("mailto", &opener, "open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("mailto"); });

    makeForm();
    frmBrowser* window = open();
    fakeControl(window).locationUrl.clear();
    form->MDICommandBars_Execute(MainCommand::SendLink);
    EXPECT_TRUE(dialogs.shown().isEmpty()); // no document: nothing to send
    fakeControl(window).locationUrl = "https://a.example/";
    window->Snapshot.valid = true;
    window->Snapshot.contentType = "text/html";
    window->Snapshot.title = "A & B";
    fakeControl(window).calls.clear();

    const struct
    {
        const char* name;
        const char* chosen;  // "chosen": the chosen program of the fake desktop, with an argument
        bool desktopHandler; // the desktop has a mailto: handler, "deskmail"
        const char* started; // the program that gets the link; nullptr when none starts
    } cases[] = {
        {"chosen program", "chosen", true, "chosen"},
        {"none chosen", "", true, "deskmail"},
        {"web mail chosen", "https://mail.test/", true, "deskmail"},
        {"none anywhere", "", false, nullptr},
        {"web mail, none on the desktop", "https://mail.test/", false, nullptr},
    };
    const std::function<void()> commands[] = {
        [&] { form->MDICommandBars_Execute(MainCommand::SendLink); },
        [&] { window->CommandBars_Execute(BrowserCommand::SendLink); },
    };
    int run = 0;
    forEachRow(cases, [&](const auto& c) {
        forEachRow(commands, [&](const auto& send) {
            const QString name = QString("%1, command %2").arg(c.name).arg(run++ % 2);
            FakeDesktopTools desktop(QDir::home().filePath("desktop" + QString::number(run)));
            desktop.addProgram("chosen", "application/x-none", false);
            if (c.desktopHandler)
                desktop.addProgram("deskmail", "x-scheme-handler/mailto", true);
            prefer->setMailClient(QString(c.chosen) == "chosen" ? desktop.programPath("chosen") + " --compose"
                                                                : QString(c.chosen));
            const qsizetype before = dialogs.shown().size();
            const qsizetype settings = recorder.callsStartingWith("ShowSettingsDialog").size();
            const qsizetype windows = form->Registry().Browser.Count();
            send();
            if (c.started) {
                const QStringList expected =
                    QString(c.started) == "chosen" ? QStringList{"--compose", link} : QStringList{link};
                EXPECT_TRUE(waitFor([&] { return desktop.argumentsOf(c.started) == expected; }))
                    << name.toStdString() << " got "
                    << desktop.argumentsOf(c.started).join(' ').toStdString();
                EXPECT_EQ(dialogs.shown().size(), before) << name.toStdString();
            } else {
                ASSERT_EQ(dialogs.shown().size() - before, 1) << name.toStdString();
                EXPECT_EQ(dialogs.shown().last().text, "Please choose your E-mail Application.");
                EXPECT_EQ(dialogs.shown().last().title, "Message");
                EXPECT_EQ(recorder.callsStartingWith("ShowSettingsDialog").size(), settings + 1);
                EXPECT_TRUE(AppInit::State().bAcceptInput);
                EXPECT_TRUE(desktop.argumentsOf("chosen").isEmpty()) << name.toStdString();
            }
            EXPECT_TRUE(opener.opened.isEmpty()) << name.toStdString();
            // The page stays where it is, and web mail opens no window for a link.
            EXPECT_EQ(form->Registry().Browser.Count(), windows) << name.toStdString();
            EXPECT_EQ(navigatedTo(window), "") << name.toStdString();
        });
    });
}

} // namespace

namespace {

// The page commands over the real engine: a page served on 127.0.0.1 in one window.
class PageCommandsEngineTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(server.listen());
        server.setPage("/page.html", LocalPageServer::titledPage("Saved Page", "Kept text"));
        frmBrowser::setControlFactory([](QWidget* parent) {
            return new WebBrowserControl(
                WebProfileFactory::sharedProfile(AppInit::State().sSysFolder + "/WebEngine"), parent);
        });
        makeForm();
        form->VisitUrl(server.url("/page.html"), true, true);
        ASSERT_EQ(form->Registry().Browser.Count(), 1);
        window = form->Registry().Browser.Item(1);
        ASSERT_TRUE(
            waitFor([this] { return window->brwWebBrowser->LocationName() == "Saved Page"; }, kWaitMs));
    }

    // Print Preview on the window, once it shows; nullptr when it did not open.
    QPrintPreviewDialog* openPreview()
    {
        form->MDICommandBars_Execute(MainCommand::PrintPreview);
        QPrintPreviewDialog* preview = nullptr;
        waitFor([&] { return (preview = shownPreview()); }, kWaitMs);
        return preview;
    }

    // The preview that shows; nullptr when none does. A closed one may be kept, hidden, while the
    // engine still prints on its printer.
    QPrintPreviewDialog* shownPreview() const
    {
        for (QPrintPreviewDialog* preview : form->findChildren<QPrintPreviewDialog*>("PrintPreview")) {
            if (preview->isVisible())
                return preview;
        }
        return nullptr;
    }

    // A page closing its window as it is printed, for each way of printing it.
    void pagesClosingTheirWindowsAsTheyArePrinted();

    LocalPageServer server;
    frmBrowser* window = nullptr;
};

void PageCommandsEngineTest::pagesClosingTheirWindowsAsTheyArePrinted()
{
    server.setPage("/closing.html",
                   LocalPageServer::titledPage("Closing", "<script>addEventListener('beforeprint', "
                                                          "function() { window.close(); });</script>Gone"));
    struct Case
    {
        const char* name;
        int command;
        const char* told;
    };
    const Case cases[] = {
        {"Print Preview", MainCommand::PrintPreview,
         "The page closed its window before it was previewed; the preview is closed."},
        {"Print to a file", MainCommand::Print, "The page closed its window before it was printed."},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        dialogs.answerPrintToFile(QDir::home().filePath("closing.pdf"));
        form->VisitUrl(server.url("/closing.html"), true, true);
        const QPointer<frmBrowser> closing = form->Registry().Browser.Item(form->Registry().Browser.Count());
        ASSERT_TRUE(
            waitFor([&] { return closing && closing->brwWebBrowser->LocationName() == "Closing"; }, kWaitMs));
        const qsizetype told = dialogs.shown().size();
        // A command that waits for the page's print for ever never returns here: its program is
        // ended with words that say so.
        bool returned = false;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (returned)
                return;
            std::fprintf(stderr, "%s still waits for the page that closed its window\n", c.name);
            std::fflush(nullptr);
            ::_exit(2);
        });
        watch.start(waitLimit());
        form->MDICommandBars_Execute(c.command);
        returned = true;
        EXPECT_TRUE(waitFor([&] { return !closing; })) << "the page did not close its window";
        EXPECT_TRUE(waitFor([&] { return dialogs.shown().size() > told; })) << "nothing was said";
        if (dialogs.shown().size() > told) {
            EXPECT_EQ(dialogs.shown().at(told).text, c.told);
        }
        EXPECT_TRUE(waitFor([&] { return !shownPreview(); }))
            << "the preview of the page that went stays open";
    });
    // A page stopped while its preview paints (a window's Stop, the window closing) is still
    // previewed: the engine, stopped while it makes what it prints, hands its printing no data.
    form->Registry().BringToFront(window);
    QTimer::singleShot(0, window->brwWebBrowser, [this] { window->brwWebBrowser->Stop(); });
    QPrintPreviewDialog* stopped = openPreview();
    ASSERT_NE(stopped, nullptr) << "the preview of the page stopped as it painted did not open";
    stopped->close();
    EXPECT_TRUE(waitFor([&] { return !shownPreview(); }));
    // As the desktop does when the preview closes: the main window is the active one again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    // The program goes on: the page that stays is printed and previewed as ever.
    const QString pdf = QDir::home().filePath("stays.pdf");
    dialogs.answerPrintToFile(pdf);
    form->Registry().BringToFront(window);
    form->MDICommandBars_Execute(MainCommand::Print);
    EXPECT_FALSE(readAll(pdf).isEmpty()) << "the page that stays was not printed";
    QPrintPreviewDialog* preview = openPreview();
    ASSERT_NE(preview, nullptr) << "the preview of the page that stays did not open";
    preview->close();
    EXPECT_TRUE(waitFor([&] { return !shownPreview(); }));
    // And it ends as ever.
    form.reset();
}

// A page that closes its window as it is printed (its beforeprint handler) ends the print or its
// preview at once, says so, and the program goes on and ends as ever. The steps run in a program
// of their own: the program that waited for the page's print stayed inside that wait and crashed
// at its end.
TEST_F(PageCommandsEngineTest, APageClosingItsWindowAsItIsPrintedEndsThePrintAndSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pagesClosingTheirWindowsAsTheyArePrinted();
            std::fflush(nullptr);
            ::_exit(HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "")
        << "the program did not go on to the end of the steps as they expected";
}

TEST_F(PageCommandsEngineTest, SaveWebPageWritesThePageToTheChosenFile)
{
    const QString file = QDir::home().filePath("saved.mhtml");
    dialogs.answerSaveFile(file);
    form->MDICommandBars_Execute(MainCommand::SavePage);
    ASSERT_TRUE(waitFor(
        [&] {
            QFile saved(file);
            return saved.open(QIODevice::ReadOnly) && saved.readAll().contains("Kept text");
        },
        kWaitMs));
}

// A path below a plain file cannot be written, not even by the superuser.
TEST_F(PageCommandsEngineTest, SavingOrPrintingToAFolderThatCannotBeWrittenSaysSo)
{
    const QString blocker = QDir::home().filePath("blocker");
    writeFile(blocker, "");
    const QString archive = blocker + "/saved.mhtml";
    dialogs.answerSaveFile(archive);
    RecordedSignals saved(window->brwWebBrowser, &AbstractWebBrowserControl::SaveFinished);
    form->MDICommandBars_Execute(MainCommand::SavePage);
    ASSERT_TRUE(waitFor([&] { return !saved.isEmpty(); }, kWaitMs));
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    EXPECT_EQ(dialogs.shown()[0].text, "The page could not be saved as \"" + archive + "\".");
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Warning);

    dialogs.answerPrintToFile(blocker + "/page.pdf");
    form->MDICommandBars_Execute(MainCommand::Print);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text, "The page could not be printed to \"" + blocker + "/page.pdf\".");

    // Where the file can be written, nothing is said.
    const QString pdf = QDir::home().filePath("page.pdf");
    dialogs.answerPrintToFile(pdf);
    form->MDICommandBars_Execute(MainCommand::Print);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(PageCommandsEngineTest, PrintPreviewOpens)
{
    QPrintPreviewDialog* preview = openPreview();
    ASSERT_NE(preview, nullptr) << "the preview did not open";
    preview->close();
    settle();
}

// A print to a file writes that file once, when the user prints; a preview afterwards paints
// the page the window shows now and leaves the file as it was, each time it opens. A print
// after the previews writes where the user says then.
TEST_F(PageCommandsEngineTest, APreviewAfterAPrintToAFileShowsTheActivePageAndLeavesTheFile)
{
    const QString pdf = QDir::home().filePath("print.pdf");
    dialogs.answerPrintToFile(pdf);
    form->MDICommandBars_Execute(MainCommand::Print);
    const QByteArray printed = readAll(pdf);
    ASSERT_FALSE(printed.isEmpty()) << "the print wrote nothing to " << pdf.toStdString();

    // Three printed pages, where the page printed has one.
    QByteArray threePages;
    for (int i = 1; i <= 3; ++i)
        threePages += "<p style=\"break-after: page\">Sheet " + QByteArray::number(i) + "</p>";
    server.setPage("/three.html", LocalPageServer::titledPage("Three Sheets", threePages));
    window->Navigate(server.url("/three.html"));
    ASSERT_TRUE(waitFor([this] { return window->brwWebBrowser->LocationName() == "Three Sheets"; }, kWaitMs));

    for (int preview = 1; preview <= 2; ++preview) {
        QPrintPreviewDialog* dialog = openPreview();
        ASSERT_NE(dialog, nullptr) << "preview " << preview << " did not open";
        const auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->pageCount(), 3)
            << "preview " << preview << " shows another page than the active one";
        EXPECT_TRUE(readAll(pdf) == printed) << "preview " << preview << " changed " << pdf.toStdString();
        dialog->close();
        ASSERT_TRUE(waitFor([&] { return !form->findChild<QPrintPreviewDialog*>("PrintPreview"); }, kWaitMs));
        // As the desktop does when the preview closes: the main window is the active one again.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), waitLimit()));
    }

    const QString second = QDir::home().filePath("second.pdf");
    dialogs.answerPrintToFile(second);
    form->MDICommandBars_Execute(MainCommand::Print);
    EXPECT_FALSE(readAll(second).isEmpty()) << "the print after the previews wrote nothing";
    EXPECT_TRUE(readAll(pdf) == printed) << "the print after the previews changed " << pdf.toStdString();
}

} // namespace
