#include "startup/StartupSequence.h"
#include "../ui/FakeControl.h"
#include "../ui/RecordingServices.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WorkingFolder.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "history/CSessionManager.h"
#include "pagetools/frmHinweis.h"
#include "platform/RegistryStore.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VisualThemes.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "startup/StartFolder.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/TabStripPlacement.h"
#include "ui/mainwindow/ThemeManager.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/mainwindow/WindowOpenQueue.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>

#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using Outcome = StartupSequence::Outcome;
using StartupTest::presetAbnormalEnd;
using StartupTest::presetSettings;

namespace {

// A fake control that notes, at its first navigation, which session files exist then.
class NotingControl : public FakeWebBrowserControl
{
public:
    NotingControl(QWidget* parent, std::optional<QStringList>& sessionFilesAtNavigation)
        : FakeWebBrowserControl(parent), m_seen(sessionFilesAtNavigation)
    {}

    void Navigate(const QString& url) override
    {
        if (!m_seen)
            m_seen = QDir(AppInit::State().sSessionFolder).entryList({"*.url"}, QDir::Files);
        FakeWebBrowserControl::Navigate(url);
    }

private:
    std::optional<QStringList>& m_seen;
};

class StartupSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        answer(QMessageBox::No);
        recorder.install(wiring.services());
    }

    void TearDown() override
    {
        startup.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void answer(QMessageBox::StandardButton button)
    {
        dialogs.reset();
        dialogs = std::make_unique<ScriptedDialogs>(button);
    }

    Outcome start(const QStringList& arguments = {})
    {
        startup.reset();
        startup = std::make_unique<StartupSequence>(wiring.services());
        return startup->Main(arguments);
    }

    // Clicks OK or Cancel in the last session's checklist once it shows.
    void answerChecklist(bool confirm)
    {
        answerWhenShown<frmBookmList>(
            qApp, [confirm](frmBookmList& dialog) { (confirm ? dialog.Ok() : dialog.Cancel())->click(); });
    }

    MDIForm1& form() { return *startup->MainWindow(); }

    // The service calls the start-up makes itself; the windows it opens make their own (their
    // bars, history and feed button), which are not the start's order.
    QStringList startupCalls() const
    {
        QStringList own;
        for (const QString& call : recorder.calls) {
            if (call == "LoadSearchFile" || call.startsWith("LoadLayout "))
                own.append(call);
        }
        return own;
    }

    QStringList startingAddresses()
    {
        QStringList addresses;
        for (int i = 1; i <= form().Registry().Browser.Count(); ++i)
            addresses.append(form().Registry().Browser.Item(i)->StartingAddress);
        return addresses;
    }

    QString dataFolder() const { return home.path() + "/Documents/Vantrel"; }

    // The bookmark archive the next start reads.
    void writeArchive(const QByteArray& body) const
    {
        writeFile(dataFolder() + "/ARCHIV/bookmarks.xml",
                  "<?xml version='1.0'?>\n<vtx version=\"1.0\">" + body + "</vtx>");
    }
    static QByteArray item(const QByteArray& title, const QByteArray& url,
                           const QByteArray& linkAttributes = {})
    {
        return "<item idinfo=\"9\"><title>" + title + "</title><link" + linkAttributes + ">" + url +
               "</link><descr/></item>";
    }
    static QByteArray folder(int id, const QByteArray& title, const QByteArray& content,
                             const QByteArray& marks = {})
    {
        return "<folder idinfo=\"" + QByteArray::number(id) + "\"" + marks + "><title>" + title + "</title>" +
               content + "</folder>";
    }
    // The start folder's settings as the next start reads them.
    static QStringList storedStartFolder()
    {
        Prefer stored;
        stored.LoadPref();
        return {AppInit::TrimBlanks(stored.Group()), AppInit::TrimBlanks(stored.GroupFile())};
    }

    TempHome home;
    std::unique_ptr<ScriptedDialogs> dialogs;
    ProgramWiring wiring;
    RecordingServices recorder;
    std::unique_ptr<StartupSequence> startup;
};

TEST_F(StartupSequenceTest, ABlankCommandLineOnTheFirstStartOpensTheStartPageMaximised)
{
    ASSERT_EQ(start(), Outcome::Running);

    ASSERT_EQ(form().Registry().Browser.Count(), 1);
    EXPECT_EQ(startingAddresses(), QStringList{AppInit::UIText(104)});
    EXPECT_EQ(form().ActiveBrowser()->WindowState(), 2);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().windowTitle(), "Vantrel");
    EXPECT_TRUE(AppInit::State().bMainWindowReady);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_EQ(startupCalls(), QStringList{"LoadSearchFile"});
    EXPECT_EQ(VisualThemes::nVisualStyle(), startup->prefer()->VisualStyle());

    for (const char* folder : {"", "/SYS", "/ARCHIV", "/WLT", "/TMP", "/TMP/Session", "/HIST"})
        EXPECT_TRUE(QFileInfo(dataFolder() + folder).isDir()) << folder;
    EXPECT_TRUE(QFile::exists(dataFolder() + "/SYS/Pref.vtp"));
    QFile marker(dataFolder() + "/TMP/Session/session.log");
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_TRUE(marker.readAll().startsWith("[Session running...] [] ["));
}

TEST_F(StartupSequenceTest, TheFirstStartOpensTheMainWindowMaximisedAndALaterOneAsItWasLeft)
{
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_TRUE(startup->prefer()->FirstStart());
    EXPECT_TRUE(form().isMaximized());
    // Restored, it takes the default size.
    EXPECT_EQ(form().normalGeometry().size(), QSize(TwipsToPixels(startup->prefer()->MdiWidth(), &form()),
                                                    TwipsToPixels(startup->prefer()->MdiHeight(), &form())));
    form().close();

    // Left normal, it comes back normal.
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setMdiState(0);
        prefer.setStartBrowser(0);
    });
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_FALSE(startup->prefer()->FirstStart());
    EXPECT_FALSE(form().isMaximized());
}

// The next start shows the main window as the last orderly end left it, and as the first start
// showed it when no run ended in order: a kill leaves the record that start wrote.
TEST_F(StartupSequenceTest, TheMainWindowComesBackAsTheLastRunLeftItEndedOrKilled)
{
    enum class End
    {
        Killed,
        Orderly
    };
    struct Case
    {
        const char* what;
        std::function<void(MDIForm1&)> use;
        End end;
        bool maximised;
        std::optional<QSize> normalSize; // none: the default restore size
    };
    const auto toSize = [](MDIForm1& window) {
        window.showNormal();
        window.resize(640, 480);
    };
    const std::vector<Case> cases = {
        {"a first start killed", [](MDIForm1&) {}, End::Killed, true, std::nullopt},
        {"a first start made normal, then killed", toSize, End::Killed, true, std::nullopt},
        {"ended maximised", [](MDIForm1&) {}, End::Orderly, true, std::nullopt},
        {"ended normal at a size", toSize, End::Orderly, false, QSize(640, 480)},
    };
    forEachRow(cases, [&](const Case& c) {
        ASSERT_TRUE(QDir(dataFolder()).removeRecursively()) << c.what;
        ASSERT_EQ(start(), Outcome::Running) << c.what;
        ASSERT_TRUE(startup->prefer()->FirstStart()) << c.what;
        ASSERT_TRUE(form().isMaximized()) << c.what;
        c.use(form());
        settle();
        if (c.end == End::Orderly) {
            form().close();
            ASSERT_TRUE(waitFor([&] { return !form().isVisible(); })) << c.what;
        }
        // Without the close the window goes without its unload, as a killed program's does.
        startup.reset();

        ASSERT_EQ(start(), Outcome::Running) << c.what;
        ASSERT_FALSE(startup->prefer()->FirstStart()) << c.what;
        EXPECT_EQ(form().isMaximized(), c.maximised) << c.what;
        const QSize normalSize =
            c.normalSize.value_or(QSize(TwipsToPixels(10485, &form()), TwipsToPixels(7470, &form())));
        EXPECT_EQ(form().normalGeometry().size(), normalSize) << c.what;
        if (!c.maximised) {
            const QRect available = form().screen()->availableGeometry();
            EXPECT_LE((form().frameGeometry().center() - available.center()).manhattanLength(), 2) << c.what;
        }
        startup.reset();
    });
}

TEST_F(StartupSequenceTest, TheStoredSizeStateAndBarsReachTheMainWindow)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setMdiState(2);
        prefer.setTabAlign(3);
        prefer.setStartBrowser(0);
    });
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(form().isMaximized());
    EXPECT_EQ(form().TabStrip().nTabAlign, 3);
    EXPECT_EQ(form().Registry().MaxBrowser, 250);
    // No first start and the start page switched off: no window.
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
}

TEST_F(StartupSequenceTest, AStoredSizeLargerThanTheScreenShrinksOntoItsFreeArea)
{
    // A normal window is placed wholly on its screen; a maximised one keeps that size for the
    // moment it is restored.
    forEachRow({0, 2}, [&](const int state) {
        presetSettings([state](Prefer& prefer, PreferExt&) {
            prefer.setMdiWidth(32000);
            prefer.setMdiHeight(32000);
            prefer.setMdiState(static_cast<qint16>(state));
            prefer.setStartBrowser(0);
        });
        ASSERT_EQ(start(), Outcome::Running);
        const QRect available = form().screen()->availableGeometry();
        EXPECT_EQ(form().isMaximized(), state == 2);
        if (state == 0) {
            EXPECT_TRUE(available.contains(form().frameGeometry()));
            EXPECT_LE((form().frameGeometry().center() - available.center()).manhattanLength(), 2);
        } else {
            EXPECT_LE(form().normalGeometry().width(), available.width());
            EXPECT_LE(form().normalGeometry().height(), available.height());
        }
        form().close();
    });
}

TEST_F(StartupSequenceTest, TwoUrlsOpenTwoWindowsAndNoStartPage)
{
    ASSERT_EQ(start({"http://a.test/", "http://b.test/"}), Outcome::Running);
    // The start page would be open by now; the command line's windows open once the loop runs.
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 2; }));
    EXPECT_EQ(startingAddresses(), (QStringList{"http://a.test/", "http://b.test/"}));
}

TEST_F(StartupSequenceTest, OneArgumentNamingAFileWithBlanksAndQuotesOpensOneWindowOnIt)
{
    const QString file = home.path() + "/a \"b\" c.html";
    writeFile(file, "<html></html>");
    ASSERT_EQ(start({file}), Outcome::Running);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 1; }));
    settle();
    EXPECT_EQ(startingAddresses(), QStringList{file});
}

TEST_F(StartupSequenceTest, TheFirstQueuedWindowTakesTheControlMadeAheadAndNavigatesBeforeWriting)
{
    QList<AbstractWebBrowserControl*> made;
    std::optional<QStringList> sessionFilesAtNavigation;
    frmBrowser::setControlFactory([&](QWidget* parent) {
        made.append(new NotingControl(parent, sessionFilesAtNavigation));
        return made.last();
    });
    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    // The control is made with the main window shown, before the loop opens the window.
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 1; }));
    frmBrowser* window = form().Registry().Browser.Item(1);
    EXPECT_EQ(made, QList<AbstractWebBrowserControl*>{window->brwWebBrowser});
    EXPECT_TRUE(window->brwWebBrowser->isVisibleTo(window));
    // The address goes to the engine first; the window's session file follows.
    ASSERT_TRUE(sessionFilesAtNavigation.has_value());
    EXPECT_EQ(*sessionFilesAtNavigation, QStringList());
    EXPECT_TRUE(QFile::exists(window->SessionFilePath()));
}

TEST_F(StartupSequenceTest, TheFirstWindowHasItsPlaceBeforeTheMainWindowIsFirstDrawn)
{
    // Moved or resized after that, the window, its bars and its page's view are drawn again
    // whole while the page loads.
    struct LateMoves : QObject
    {
        QWidget* mainWindow = nullptr;
        bool drawn = false;
        QStringList moved;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched == mainWindow)
                drawn = true;
            const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Move;
            if (drawn && placed &&
                (qobject_cast<QMdiSubWindow*>(watched) || qobject_cast<QTabBar*>(watched) ||
                 qobject_cast<QToolBar*>(watched)))
                moved << watched->metaObject()->className();
            return false;
        }
    } late;
    qApp->installEventFilter(&late);
    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    late.mainWindow = &form();
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 1 && late.drawn; }));
    settle();
    qApp->removeEventFilter(&late);
    EXPECT_EQ(late.moved, QStringList());
}

TEST_F(StartupSequenceTest, TheEngineIconWaitsUntilTheFirstPageHasLoaded)
{
    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 1; }));
    EXPECT_EQ(recorder.engineIconHolds, QList<bool>{true});
    form().PageLoadEnded(); // as the window's poll reports the end of its page's load
    EXPECT_EQ(recorder.engineIconHolds, (QList<bool>{true, false}));
}

TEST_F(StartupSequenceTest, WithoutAPageToOpenTheEngineIconIsNotHeld)
{
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(recorder.engineIconHolds, (QList<bool>{true, false}));
}

TEST_F(StartupSequenceTest, WithoutQueuedAddressesNoControlIsMadeAhead)
{
    int made = 0;
    frmBrowser::setControlFactory([&](QWidget* parent) {
        ++made;
        return new FakeWebBrowserControl(parent);
    });
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    ASSERT_EQ(start(), Outcome::Running);
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(form().findChildren<AbstractWebBrowserControl*>().isEmpty());
}

// What later starts handed over to a run that ended cleanly before it opened them (SIGTERM while a
// box was up) opens at the next start, before its own arguments, each once; then nothing of it is
// kept, and a start after it opens none of them again. A text holding a line break and a percent
// sign comes back as it was handed over.
TEST_F(StartupSequenceTest, AddressesAnEndedRunTookAndDidNotOpenOpenOnceAtTheNextStart)
{
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    const QString kept = dataFolder() + "/TMP/Session/handed-over.txt";
    writeFile(kept, "http://one.test/\nhttp://two.test/?q=a%0Ab%25\n");

    ASSERT_EQ(start({"http://own.test/"}), Outcome::Running);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 3; }))
        << "the windows open: " << startingAddresses().join(", ").toStdString();
    EXPECT_EQ(startingAddresses(),
              (QStringList{"http://one.test/", "http://two.test/?q=a\nb%", "http://own.test/"}));
    EXPECT_FALSE(QFileInfo::exists(kept)) << "still kept after they opened: " << readAll(kept).constData();
}

TEST_F(StartupSequenceTest, ALayoutFileAsFirstArgumentLoadsOnlyThatLayout)
{
    ASSERT_EQ(start({"/home/u/My Layouts/Work.VTLT", "http://a.test/"}), Outcome::Running);
    EXPECT_TRUE(recorder.calls.contains("LoadLayout /home/u/My Layouts/Work.VTLT"));
    EXPECT_EQ(form().OpenQueue().WndUrlColl().Count(), 0);
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
}

// What may tell something at the start (a layout that cannot be read or holds more windows than
// may open, a start folder or a last session beyond the window limit) opens with the main window
// on the screen: a box over a main window not yet shown stands alone on the screen.
enum class TellingDoor
{
    CommandLineLayout,
    StartLayout,
    StartFolder,
    SessionBeyondTheLimit,
};

const char* nameOf(TellingDoor door)
{
    switch (door) {
    case TellingDoor::CommandLineLayout:
        return "CommandLineLayout";
    case TellingDoor::StartLayout:
        return "StartLayout";
    case TellingDoor::StartFolder:
        return "StartFolder";
    case TellingDoor::SessionBeyondTheLimit:
        break;
    }
    return "SessionBeyondTheLimit";
}

void PrintTo(TellingDoor door, std::ostream* os)
{
    *os << nameOf(door);
}

class StartupThroughATellingDoor : public StartupSequenceTest,
                                   public ::testing::WithParamInterface<TellingDoor>
{
};

TEST_P(StartupThroughATellingDoor, OpensItWithTheMainWindowShown)
{
    const TellingDoor door = GetParam();
    QStringList arguments;
    switch (door) {
    case TellingDoor::CommandLineLayout:
        arguments = {"/home/u/Many.VTLT"};
        break;
    case TellingDoor::StartLayout:
        presetSettings([](Prefer& prefer, PreferExt&) {
            prefer.setLoadOption(2);
            prefer.setLayout("/home/u/start.vtlt");
        });
        break;
    case TellingDoor::StartFolder:
        presetSettings([](Prefer& prefer, PreferExt&) { prefer.setGroupFile("5"); });
        writeArchive(folder(5, "Start", item("Start", "http://start.test/"), " start=\"set\""));
        break;
    case TellingDoor::SessionBeyondTheLimit: {
        presetSettings([](Prefer& prefer, PreferExt& preferExt) {
            prefer.setStartBrowser(0);
            preferExt.setLastSessionReload(kTrue);
        });
        CSessionManager sessions;
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
        for (int i = 1; i <= 251; ++i)
            sessions.AddItem(QString::number(i), "about:blank", "Blank", false, false);
        break;
    }
    }
    // The door's first act: the layout asked for, a window made, the limit's message.
    QStringList hiddenAt;
    const auto look = [&](const QString& act) {
        if (!startup->MainWindow() || !startup->MainWindow()->isVisible())
            hiddenAt.append(act);
    };
    recorder.onCall = [&](const QString& call) {
        if (call.startsWith("LoadLayout "))
            look(call);
    };
    frmBrowser::setControlFactory([&](QWidget* parent) {
        look("a window made");
        return new FakeWebBrowserControl(parent);
    });
    answer(QMessageBox::Ok);
    dialogs->whileMessageShown([&] { look("the message"); });
    ASSERT_EQ(start(arguments), Outcome::Running);
    EXPECT_EQ(hiddenAt, QStringList()) << "opened while the main window was not shown";
    EXPECT_TRUE(form().isVisible());
    if (door == TellingDoor::SessionBeyondTheLimit) {
        EXPECT_EQ(form().Registry().Browser.Count(), 250);
        ASSERT_EQ(dialogs->shown().size(), 1);
        EXPECT_TRUE(dialogs->shown().first().text.contains("250"));
    } else {
        EXPECT_TRUE(dialogs->shown().isEmpty());
    }
    recorder.onCall = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Doors, StartupThroughATellingDoor,
                         ::testing::Values(TellingDoor::CommandLineLayout, TellingDoor::StartLayout,
                                           TellingDoor::StartFolder, TellingDoor::SessionBeyondTheLimit),
                         [](const ::testing::TestParamInfo<TellingDoor>& info) {
                             return std::string(nameOf(info.param));
                         });

// A layout on the command line is loaded from its file however the argument names it: a later
// start hands the same file: address over as that file too.
TEST_F(StartupSequenceTest, ALayoutOnTheCommandLineIsLoadedFromItsFileHoweverItIsNamed)
{
    const struct
    {
        QString argument;
        QString loaded;
    } cases[] = {
        {"/home/u/work.vtlt", "/home/u/work.vtlt"},
        {"file:///home/u/work.vtlt", "/home/u/work.vtlt"},
        {"FILE:///home/u/with%20blank.VTLT", "/home/u/with blank.VTLT"},
    };
    forEachRow(cases, [&](const auto& c) {
        recorder.calls.clear();
        ASSERT_EQ(start({c.argument}), Outcome::Running) << c.argument.toStdString();
        EXPECT_EQ(startupCalls(), (QStringList{"LoadSearchFile", "LoadLayout " + c.loaded}))
            << c.argument.toStdString();
    });
}

TEST_F(StartupSequenceTest, AQuotedEmptyArgumentOpensNothingNotEvenTheStartPage)
{
    ASSERT_EQ(start({""}), Outcome::Running);
    EXPECT_EQ(form().OpenQueue().WndUrlColl().Count(), 0);
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
}

TEST_F(StartupSequenceTest, EveryPartThatIsAskedForOpensInItsOrder)
{
    presetSettings([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(kTrue);
        prefer.setGroupFile("  start.xml  ");
        prefer.setLoadOption(2);
        prefer.setLayout("/home/u/start.vtlt   ");
        prefer.setVisualStyle(4);
        preferExt.setLastSessionReload(kTrue);
    });
    writeArchive(folder(5, "Start", item("Start", "http://start.test/"), " start=\"set\""));
    QStringList openBeforeLayout;
    recorder.onCall = [&](const QString& call) {
        if (call.startsWith("LoadLayout "))
            openBeforeLayout = startingAddresses();
    };
    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    EXPECT_EQ(startupCalls(), (QStringList{"LoadSearchFile", "LoadLayout /home/u/start.vtlt"}));
    EXPECT_TRUE(openBeforeLayout.contains("http://start.test/"));
    EXPECT_EQ(VisualThemes::nVisualStyle(), 4);
    // The command line's window opens besides the start folder and layout; the start page does not.
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 2; }));
    QStringList addresses = startingAddresses();
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{"http://a.test/", "http://start.test/"}));
}

// The same settings open the same start layout wherever the program was started: a relative one
// is the data folder's file, so its windows' own relative addresses are read beside that file
// too. An absolute one stays as it is.
TEST_F(StartupSequenceTest, ARelativeStartLayoutIsTheDataFoldersWhereverTheProgramStarted)
{
    const struct
    {
        QString setting;
        QString loaded;
    } cases[] = {
        {" WLT/start.vtlt  ", dataFolder() + "/WLT/start.vtlt"},
        {"start.vtlt", dataFolder() + "/start.vtlt"},
        {"/home/u/start.vtlt", "/home/u/start.vtlt"},
    };
    forEachRow(cases, [&](const auto& c) {
        presetSettings([&](Prefer& prefer, PreferExt&) {
            prefer.setLoadOption(2);
            prefer.setLayout(c.setting);
        });
        const WorkingFolder started(home.path() + "/started");
        ASSERT_TRUE(started.entered());
        recorder.calls.clear();
        ASSERT_EQ(start(), Outcome::Running) << c.setting.toStdString();
        EXPECT_EQ(startupCalls(), (QStringList{"LoadSearchFile", "LoadLayout " + c.loaded}))
            << c.setting.toStdString();
    });
}

TEST_F(StartupSequenceTest, AStartPageWhoseTitleMarksAFeedOpensAsFeed)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setStartBrowser(kTrue);
        prefer.setHomeUrl(" http://feeds.test/rss ");
        prefer.setHomeTitle("<FEED />News");
    });
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_EQ(form().Registry().Browser.Count(), 1);
    EXPECT_EQ(form().Registry().Browser.Item(1)->sXmlFeedUrl, "http://feeds.test/rss");
}

TEST_F(StartupSequenceTest, AStartPageTitledOnlyWithTheFeedMarkOpensAsPage)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setStartBrowser(kTrue);
        prefer.setHomeUrl("http://feeds.test/rss");
        prefer.setHomeTitle("<FEED />");
    });
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(startingAddresses(), QStringList{"http://feeds.test/rss"});
}

TEST_F(StartupSequenceTest, AMediaStartPageOpensAsMediaWindow)
{
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setStartBrowser(kTrue);
        prefer.setHomeUrl("http://radio.test/a.mp3");
    });
    ASSERT_EQ(start(), Outcome::Running);
    // Paused first, then the media window: playing at once, without its bars.
    QStringList mediaCalls;
    for (const QString& call : recorder.calls) {
        if (call.startsWith("PauseMediaPlaying") || call.startsWith("OpenWMPWindow"))
            mediaCalls.append(call);
    }
    EXPECT_EQ(mediaCalls,
              (QStringList{"PauseMediaPlaying 0", "OpenWMPWindowWithOptions http://radio.test/a.mp3 0 1"}));
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
}

namespace {

// The session files a run that reloads its last session left: two windows.
void keepTwoWindowSession()
{
    CSessionManager sessions;
    sessions.setSessionFolder(AppInit::State().sSessionFolder);
    sessions.AddItem("7", "http://one.test/", "One", false, false);
    sessions.AddItem("8", "http://two.test/", "Two", false, false);
}

} // namespace

// The reload opens the last session before the main window shows, when its area has activated
// no window yet: each window still comes back maximised, as tabs, not as cascaded small ones.
TEST_F(StartupSequenceTest, TheReloadedSessionComesBackMaximised)
{
    presetSettings([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(0);
        preferExt.setLastSessionReload(kTrue);
    });
    keepTwoWindowSession();
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_EQ(startingAddresses(), (QStringList{"http://one.test/", "http://two.test/"}));
    form().show();
    for (frmBrowser* window : form().Registry().Windows()) {
        form().Registry().BringToFront(window);
        EXPECT_EQ(window->WindowState(), 2) << window->StartingAddress.toStdString();
    }
}

// The chosen look holds after a start that reloads the last session. The start runs before the
// event loop, which is what would tell widgets of a new application palette, and the reload opens
// its first window before the loop has turned: each reopened window is made with its bars in the
// theme, beside a main window whose bars and window tabs already wear it, and all keep it after
// the start.
TEST_F(StartupSequenceTest, TheReloadedSessionsWindowsTakeTheChosenTheme)
{
    constexpr int kOffice2007 = 5;
    const QPalette chosen = VisualThemes::paletteOf(kOffice2007);
    const int* margins = ThemeManager::LookOf(kOffice2007)->marginA;
    const QMargins themesTabMargins(margins[0], margins[1], margins[2], margins[3]);
    const auto wearsTheTheme = [&chosen](const QWidget& widget) {
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Highlight}) {
            if (widget.palette().color(role) != chosen.color(role))
                return false;
        }
        return true;
    };
    // What each window's bars and the main window's wore as the window was made, before the event
    // loop could turn.
    QStringList madeInAnotherLook;
    int windowsMade = 0;
    frmBrowser::setControlFactory([&](QWidget* window) {
        ++windowsMade;
        for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
            if (!wearsTheTheme(*bar))
                madeInAnotherLook.append("a reopened window's bar " + bar->windowTitle());
        }
        if (!wearsTheTheme(form()))
            madeInAnotherLook.append("the main window");
        // The whole look is applied, not only the palette the main window's menus were built
        // under: the window tabs stand where the theme places them.
        const QTabBar& tabs = *form().Workspace()->tabBar();
        if (!wearsTheTheme(tabs) || tabs.contentsMargins() != themesTabMargins)
            madeInAnotherLook.append("the window tabs");
        for (const QToolBar* bar : form().findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            if (!wearsTheTheme(*bar))
                madeInAnotherLook.append("the main window's bar " + bar->windowTitle());
        }
        return new FakeWebBrowserControl(window);
    });
    ASSERT_TRUE(VisualThemes::apply(0)); // what the program looked like before
    presetSettings([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(0);
        prefer.setVisualStyle(kOffice2007);
        preferExt.setLastSessionReload(kTrue);
    });
    keepTwoWindowSession();
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_EQ(form().Registry().Windows().size(), 2);
    EXPECT_EQ(windowsMade, 2);
    EXPECT_EQ(madeInAnotherLook, QStringList()) << "in another look as a reopened window was made";
    EXPECT_TRUE(wearsTheTheme(form()));
    EXPECT_TRUE(wearsTheTheme(*form().Workspace()->tabBar()));
    const QMargins tabMargins = form().Workspace()->tabBar()->contentsMargins();
    EXPECT_EQ(tabMargins, themesTabMargins)
        << "the window tabs stand " << tabMargins.left() << "," << tabMargins.top() << ","
        << tabMargins.right() << "," << tabMargins.bottom() << " from the strip's edges";
    for (frmBrowser* window : form().Registry().Windows()) {
        EXPECT_TRUE(wearsTheTheme(*window)) << window->StartingAddress.toStdString();
        for (const QToolBar* bar : window->findChildren<QToolBar*>())
            EXPECT_TRUE(wearsTheTheme(*bar)) << bar->windowTitle().toStdString();
    }
}

TEST_F(StartupSequenceTest, AfterAnAbnormalEndAConfirmedChecklistOpensTheLastSessionOnly)
{
    presetAbnormalEnd([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(kTrue);
        prefer.setGroupFile("start.xml");
        prefer.setLoadOption(2);
        prefer.setLayout("/home/u/start.vtlt");
        preferExt.setLastSessionReload(kTrue);
    });
    answer(QMessageBox::Yes);
    answerChecklist(true);

    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    EXPECT_EQ(startupCalls(), QStringList{"LoadSearchFile"});
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs->shown().first().title, "Vantrel - Session Manager");
    EXPECT_EQ(dialogs->shown().first().text,
              "Vantrel was terminated abnormally last time.\r\nDo you want to restore the last session ?");
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().OpenQueue().WndUrlColl().Count(), 0);
    EXPECT_EQ(startingAddresses(), QStringList{"http://last.test/"});
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

namespace {

// Session entries of windows that showed a layout file as a page, as a typed address shows it:
// one names its path, one its file: address. A good layout stands there, which loaded as a layout
// would replace every window restored beside it.
void keepLayoutEntries(const QString& layout)
{
    writeFile(layout, "<?xml version='1.0'?>\n<vtxlayout version=\"1.0\"><layout state=\"0\">"
                      "<window url=\"http://layout.test/\"/></layout></vtxlayout>");
    CSessionManager sessions;
    sessions.setSessionFolder(AppInit::State().sSessionFolder);
    sessions.AddItem("21", layout, "L", false, false);
    sessions.AddItem("22", QUrl::fromLocalFile(layout).toString(), "L", false, false);
}

// Each window reopened on a layout file goes there as a typed address goes: the engine's report
// of that load is let through, the file shown as a page, and no layout is loaded. Each keeps its
// session entry.
void expectLayoutFileShownAsAPage(const QList<frmBrowser*>& windows, const QString& layout,
                                  const RecordingServices& recorder)
{
    const QString reported = QUrl::fromLocalFile(layout).toString();
    for (frmBrowser* window : windows) {
        const QString address = window->StartingAddress;
        if (!address.endsWith(".vtlt"))
            continue;
        SCOPED_TRACE(address.toStdString());
        EXPECT_TRUE(readAll(window->SessionFilePath()).contains(("URL=" + address + "\r\n").toUtf8()))
            << "the window took its session entry over";
        FakeWebBrowserControl& control = fakeControl(window);
        EXPECT_EQ(control.calls.filter("Navigate"), QStringList{"Navigate " + address});
        EXPECT_FALSE(control.raiseBeforeNavigate2(reported, true, true))
            << "the load of the layout file was cancelled: it is no page of the window";
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.callsStartingWith("LoadWindowLayout"), QStringList()) << "a layout was loaded";
    EXPECT_EQ(recorder.callsStartingWith("LoadLayout"), QStringList()) << "a layout was loaded";
}

} // namespace

// A window that showed a layout file as a page comes back as that page after an abnormal end,
// beside the others.
TEST_F(StartupSequenceTest, TheRestoreAfterAnAbnormalEndShowsALayoutFileASessionEntryNamesAsAPage)
{
    presetAbnormalEnd([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    const QString layout = home.path() + "/start.vtlt";
    keepLayoutEntries(layout);
    answer(QMessageBox::Yes);
    answerChecklist(true);
    ASSERT_EQ(start(), Outcome::Running);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(startingAddresses(),
              (QStringList{layout, QUrl::fromLocalFile(layout).toString(), "http://last.test/"}));
    expectLayoutFileShownAsAPage(form().Registry().Windows(), layout, recorder);
}

// So does the reload of the last session at each start.
TEST_F(StartupSequenceTest, TheReloadedSessionShowsALayoutFileASessionEntryNamesAsAPage)
{
    presetSettings([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(0);
        preferExt.setLastSessionReload(kTrue);
    });
    keepTwoWindowSession();
    const QString layout = home.path() + "/start.vtlt";
    keepLayoutEntries(layout);
    ASSERT_EQ(start(), Outcome::Running);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(startingAddresses(), (QStringList{layout, QUrl::fromLocalFile(layout).toString(),
                                                "http://one.test/", "http://two.test/"}));
    expectLayoutFileShownAsAPage(form().Registry().Windows(), layout, recorder);
}

struct DeclinedCase
{
    const char* name;
    QMessageBox::StandardButton button; // Yes: the checklist is then left
    bool lastSessionReload;
    bool lastSessionOpens;
};

void PrintTo(const DeclinedCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupAfterDeclinedRestore : public StartupSequenceTest,
                                    public ::testing::WithParamInterface<DeclinedCase>
{
};

TEST_P(StartupAfterDeclinedRestore, GoesOnWithTheNormalStart)
{
    const DeclinedCase& c = GetParam();
    presetAbnormalEnd([&c](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(kTrue);
        preferExt.setLastSessionReload(c.lastSessionReload ? kTrue : 0);
    });
    answer(c.button);
    if (c.button == QMessageBox::Yes)
        answerChecklist(false);

    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(startupCalls(), QStringList{"LoadSearchFile"});
    EXPECT_EQ(dialogs->shown().size(), 1);
    QStringList expected{AppInit::UIText(104)};
    if (c.lastSessionOpens)
        expected.append("http://last.test/");
    EXPECT_EQ(startingAddresses(), expected);
    // The answered question took the last session's files; only this start's windows have one.
    EXPECT_FALSE(QFile::exists(dataFolder() + "/TMP/Session/7.url"));
}

// No (or Escape) is the way out of a last session that ends the program each time: none of
// its windows opens, whatever the reload setting says. A checklist left after Yes goes on as
// a start without the question.
INSTANTIATE_TEST_SUITE_P(
    NoOrChecklistLeft, StartupAfterDeclinedRestore,
    ::testing::Values(DeclinedCase{"AnsweredNo", QMessageBox::No, false, false},
                      DeclinedCase{"AnsweredNoWithReload", QMessageBox::No, true, false},
                      DeclinedCase{"ChecklistLeft", QMessageBox::Yes, false, false},
                      DeclinedCase{"ChecklistLeftWithReload", QMessageBox::Yes, true, true}),
    [](const ::testing::TestParamInfo<DeclinedCase>& info) { return std::string(info.param.name); });

// The system asks the program to end (a logout, a shutdown, `kill`) while the start asks
// whether to restore the crashed session, or while its checklist is open. The box closes as the
// termination closes it, which is no answer of the user's: the start ends as File > Exit does,
// and the crashed session, its crash marker and its running mark stay as that run left them, so
// the next start asks again.
struct UnansweredCase
{
    const char* name;
    int signalNumber;
    bool atChecklist; // else at the question
    bool lastSessionReload;
};

void PrintTo(const UnansweredCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupEndedBeforeTheRestoreAnswer : public StartupSequenceTest,
                                           public ::testing::WithParamInterface<UnansweredCase>
{
};

TEST_P(StartupEndedBeforeTheRestoreAnswer, KeepsTheCrashedSessionForTheNextStartsQuestion)
{
    const UnansweredCase& c = GetParam();
    presetAbnormalEnd([&c](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(kTrue);
        preferExt.setLastSessionReload(c.lastSessionReload ? kTrue : 0);
    });
    const QString sessionFolder = dataFolder() + "/TMP/Session";
    const QMap<QString, QByteArray> crashed = StartupTest::snapshot(sessionFolder);
    ASSERT_EQ(crashed.keys(), (QStringList{"7.url", "session.log"}));
    const int signalNumber = c.signalNumber;
    if (c.atChecklist) {
        answer(QMessageBox::Yes);
        answerWhenShown<frmBookmList>(qApp, [signalNumber](frmBookmList&) { ::raise(signalNumber); });
    } else {
        // Closed, the Yes/No box answers as Escape does.
        answer(QMessageBox::No);
        dialogs->whileMessageShown([signalNumber] { ::raise(signalNumber); });
    }

    ASSERT_EQ(start(), Outcome::Ended);
    EXPECT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(StartupTest::snapshot(sessionFolder), crashed);
    {
        Prefer prefer;
        PreferExt stored(prefer);
        stored.LoadPrefExt();
        EXPECT_NE(stored.SessionReload(), 0);
    }

    // The next start asks again; this time the answer is the user's.
    answer(QMessageBox::No);
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown().first().title, "Vantrel - Session Manager");
    EXPECT_EQ(startingAddresses(), QStringList{AppInit::UIText(104)});
    EXPECT_FALSE(QFile::exists(sessionFolder + "/7.url"));
}

INSTANTIATE_TEST_SUITE_P(
    SignalAtTheQuestionOrTheChecklist, StartupEndedBeforeTheRestoreAnswer,
    ::testing::Values(UnansweredCase{"TermAtTheQuestion", SIGTERM, false, true},
                      UnansweredCase{"HangUpAtTheQuestion", SIGHUP, false, true},
                      UnansweredCase{"TermAtTheQuestionWithoutReload", SIGTERM, false, false},
                      UnansweredCase{"TermAtTheChecklist", SIGTERM, true, true},
                      UnansweredCase{"HangUpAtTheChecklist", SIGHUP, true, true}),
    [](const ::testing::TestParamInfo<UnansweredCase>& info) { return std::string(info.param.name); });

struct UnansweredImport
{
    const char* name;
    int signalNumber;
};

void PrintTo(const UnansweredImport& c, std::ostream* os)
{
    *os << c.name;
}

class ImportQuestionEndedBySignal : public StartupSequenceTest,
                                    public ::testing::WithParamInterface<UnansweredImport>
{
};

// The first showing of the bookmarks asks whether to import the Favorites; a signal that ends the
// program there answers nothing: no archive is written, and the next start asks again.
TEST_P(ImportQuestionEndedBySignal, WritesNoArchiveAndTheNextStartAsksAgain)
{
    const UnansweredImport& c = GetParam();
    const QString archive = dataFolder() + "/ARCHIV/bookmarks.xml";
    ASSERT_EQ(start(), Outcome::Running);
    const int signalNumber = c.signalNumber;
    // Closed, the Yes/No box answers as Escape does.
    dialogs->whileMessageShown([signalNumber] { ::raise(signalNumber); });
    form().Docking().ShowBookmarkTool();
    ASSERT_TRUE(waitFor([&] { return !form().isVisible(); })) << "the program ends as File > Exit";
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown().first().text, AppInit::UIText(1617));
    EXPECT_EQ(
        QDir(dataFolder() + "/ARCHIV").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
        QStringList());

    // This time the answer is the user's: No, and the sample page makes the archive.
    answer(QMessageBox::No);
    ASSERT_EQ(start(), Outcome::Running);
    form().Docking().ShowBookmarkTool();
    ASSERT_TRUE(waitFor([&] { return !dialogs->shown().isEmpty(); }));
    EXPECT_EQ(dialogs->shown().first().text, AppInit::UIText(1617));
    EXPECT_TRUE(QFile::exists(archive));
}

INSTANTIATE_TEST_SUITE_P(SignalAtTheQuestion, ImportQuestionEndedBySignal,
                         ::testing::Values(UnansweredImport{"Term", SIGTERM},
                                           UnansweredImport{"HangUp", SIGHUP}),
                         [](const ::testing::TestParamInfo<UnansweredImport>& info) {
                             return std::string(info.param.name);
                         });

// The notice before many windows open stores a cleared "always show" box at once; closed by a
// signal, the box is no answer and the setting stays.
TEST_F(StartupSequenceTest, TheNoticeBeforeManyWindowsClosedBySignalStoresNothing)
{
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_NE(startup->preferExt()->AlwaysShowClue(), 0);
    answerWhenShown<frmHinweis>(qApp, [](frmHinweis& notice) {
        notice.Check1->setChecked(false);
        ::raise(SIGTERM);
    });
    EXPECT_FALSE(form().ConfirmOpeningWindows(12));
    ASSERT_TRUE(waitFor([&] { return !form().isVisible(); })) << "the program ends as File > Exit";
    Prefer prefer;
    PreferExt stored(prefer);
    stored.LoadPrefExt();
    EXPECT_NE(stored.AlwaysShowClue(), 0);
}

struct DamagedSessionStart
{
    const char* name;
    bool abnormalEnd;                   // else the last session reloads at each start
    QMessageBox::StandardButton answer; // to the restore question; Yes confirms the checklist
    bool lastWindowOpens;
};

void PrintTo(const DamagedSessionStart& c, std::ostream* os)
{
    *os << c.name;
}

class StartupWithADamagedSessionFile : public StartupSequenceTest,
                                       public ::testing::WithParamInterface<DamagedSessionStart>
{
};

TEST_P(StartupWithADamagedSessionFile, TellsItOnceAfterTheRestoreAndKeepsItAside)
{
    const DamagedSessionStart& c = GetParam();
    presetSettings([&c](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(0);
        preferExt.setLastSessionReload(c.abnormalEnd ? 0 : kTrue);
        preferExt.setSessionReload(c.abnormalEnd ? kTrue : 0);
    });
    CSessionManager last;
    last.setSessionFolder(AppInit::State().sSessionFolder);
    last.AddItem("7", "http://last.test/", "Last", false, false);
    const QString damaged = dataFolder() + "/TMP/Session/8.url";
    const QByteArray nulFilled(256, '\0');
    writeFile(damaged, nulFilled);
    if (c.abnormalEnd)
        AppInit::WriteSessionLog("Session running...", "");
    answer(c.answer);
    if (c.answer == QMessageBox::Yes)
        answerChecklist(true);

    ASSERT_EQ(start(), Outcome::Running);
    // Nothing of it is told inside the start: the question alone, then the restore.
    const qsizetype asked = c.abnormalEnd ? 1 : 0;
    EXPECT_EQ(dialogs->shown().size(), asked);
    EXPECT_EQ(startingAddresses(), c.lastWindowOpens ? QStringList{"http://last.test/"} : QStringList());

    ASSERT_TRUE(waitFor([&] { return dialogs->shown().size() > asked; }));
    settle();
    ASSERT_EQ(dialogs->shown().size(), asked + 1);
    const ScriptedDialogs::Shown& notice = dialogs->shown().last();
    EXPECT_EQ(notice.icon, QMessageBox::Warning);
    EXPECT_EQ(notice.title, "Vantrel - Session Manager");
    EXPECT_EQ(notice.text, AppInit::DamagedFileText(damaged, damaged + ".damaged") +
                               "\nIts window of the last session cannot be reopened.");
    EXPECT_FALSE(QFile::exists(damaged));
    EXPECT_EQ(readAll(damaged + ".damaged"), nulFilled);
}

// Whether the user takes the last session back or not, the damaged file is kept and told.
INSTANTIATE_TEST_SUITE_P(
    Roads, StartupWithADamagedSessionFile,
    ::testing::Values(DamagedSessionStart{"AbnormalEndRestored", true, QMessageBox::Yes, true},
                      DamagedSessionStart{"AbnormalEndDeclined", true, QMessageBox::No, false},
                      DamagedSessionStart{"ReloadAtEachStart", false, QMessageBox::No, true}),
    [](const ::testing::TestParamInfo<DamagedSessionStart>& info) { return std::string(info.param.name); });

TEST_F(StartupSequenceTest, TheRestoreQuestionStandsCentredOnTheMainWindowOnTheScreen)
{
    presetAbnormalEnd([](Prefer& prefer, PreferExt&) {
        prefer.setMdiWidth(20000);
        prefer.setMdiHeight(14000);
        prefer.setMdiState(0);
        prefer.setStartBrowser(0);
    });
    dialogs.reset(); // the toolkit's own box
    QRect box;
    QRect owner;
    answerWhenShown<QMessageBox>(qApp, [&](QMessageBox& question) {
        box = question.frameGeometry();
        owner = question.parentWidget()->window()->frameGeometry();
        question.button(QMessageBox::No)->click();
    });

    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_FALSE(box.isNull());
    EXPECT_LE((box.center() - owner.center()).manhattanLength(), 4);
    EXPECT_TRUE(form().screen()->availableGeometry().contains(box));
}

TEST_F(StartupSequenceTest, ADamagedSettingsFileKeepsTheLastSessionUntilTheQuestionIsAnswered)
{
    presetAbnormalEnd([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    writeFile(dataFolder() + "/SYS/PrefExt.xml", "<?xml version=\"1.0\"?>\n<prefext><sessionrel");
    const QString lastWindow = dataFolder() + "/TMP/Session/7.url";
    dialogs.reset(); // the toolkit's own box, which the file is looked at behind
    QString asked;
    QString told;
    bool keptWhileAsked = false;
    bool toldOverTheMainWindow = false;
    // The question comes while the start runs; the damaged file is told once, by name, over the
    // main window the start has shown.
    answerWhenShown<QMessageBox>(qApp, [&](QMessageBox& question) {
        asked = question.windowTitle();
        keptWhileAsked = QFile::exists(lastWindow);
        question.button(QMessageBox::No)->click();
    });

    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(asked, "Vantrel - Session Manager");
    EXPECT_TRUE(keptWhileAsked);
    answerWhenShown<QMessageBox>(qApp, [&](QMessageBox& notice) {
        told = notice.text();
        toldOverTheMainWindow = notice.parentWidget() == &form() && form().isVisible();
        notice.button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); }));
    EXPECT_TRUE(told.contains(dataFolder() + "/SYS/PrefExt.xml.damaged")) << told.toStdString();
    EXPECT_TRUE(toldOverTheMainWindow);
    EXPECT_FALSE(QFile::exists(lastWindow));
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
}

// A damaged registry hive is kept aside before the start writes to the registry, and told once
// over the main window; the next start finds an empty hive and tells nothing.
TEST_F(StartupSequenceTest, ADamagedRegistryHiveIsKeptAsideAndToldOnce)
{
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
    const RegistryStore registry;
    const QString hive = registry.hiveFilePath(RegistryStore::HKEY_CURRENT_USER);
    const QByteArray nulFilled(512, '\0');
    writeFile(hive, nulFilled);

    ASSERT_EQ(start(), Outcome::Running);
    ASSERT_TRUE(waitFor([&] { return !dialogs->shown().isEmpty(); }));
    settle();
    ASSERT_EQ(dialogs->shown().size(), 1);
    const ScriptedDialogs::Shown& notice = dialogs->shown().first();
    EXPECT_EQ(notice.icon, QMessageBox::Warning);
    EXPECT_EQ(notice.title, "Message");
    EXPECT_EQ(notice.text, AppInit::DamagedFileText(hive, hive + ".damaged") + " The registry starts empty.");
    EXPECT_EQ(readAll(hive + ".damaged"), nulFilled);
    EXPECT_EQ(registry.hiveState(RegistryStore::HKEY_CURRENT_USER), RegistryStore::Success);

    startup.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    answer(QMessageBox::No);
    ASSERT_EQ(start(), Outcome::Running);
    settle();
    EXPECT_TRUE(dialogs->shown().isEmpty());
}

TEST_F(StartupSequenceTest, AMissingFileLetsTheStartGoOnAnyOtherErrorEndsIt)
{
    const auto failSearchFileWith = [this](const QString& description, int number) {
        recorder.onCall = [description, number](const QString& call) {
            if (call == "LoadSearchFile")
                throw AppError(description, number);
        };
    };
    failSearchFileWith("search.xml missing", ErrorNumber::FileNotFound);
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(form().isVisible());

    failSearchFileWith("broken", ErrorNumber::Overflow);
    ASSERT_EQ(start(), Outcome::Failed);
    EXPECT_FALSE(form().isVisible());
    QFile log(dataFolder() + "/TMP/error.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[broken] [6] [Main()] ["));
}

TEST_F(StartupSequenceTest, ADeletedSubfolderIsCreatedAgainAndTheOthersStayUntouched)
{
    ASSERT_EQ(start(), Outcome::Running);
    startup.reset();
    ASSERT_TRUE(QDir(dataFolder() + "/HIST").removeRecursively());
    writeFile(dataFolder() + "/SYS/keep.txt", "kept");
    writeFile(dataFolder() + "/WLT/mine.vtlt", "<vtxlayout/>");

    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(QFileInfo(dataFolder() + "/HIST").isDir());
    QFile kept(dataFolder() + "/SYS/keep.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_TRUE(QFile::exists(dataFolder() + "/WLT/mine.vtlt"));
}

TEST_F(StartupSequenceTest, TheOldDataFolderIsMovedWhenOnlyItExists)
{
    const QString old = home.path() + "/Documents/VantrelData-10.2.7";
    writeFile(old + "/ARCHIV/bookmarks.xml", "<vtx version=\"1.0\"/>");

    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_FALSE(QFileInfo::exists(old));
    QFile moved(dataFolder() + "/ARCHIV/bookmarks.xml");
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "<vtx version=\"1.0\"/>");
    EXPECT_EQ(AppInit::State().sDataFolder, dataFolder());
}

TEST_F(StartupSequenceTest, WhenBothDataFoldersExistTheOldOneStaysAndTheNewOneIsUsed)
{
    const QString old = home.path() + "/Documents/VantrelData-10.2.7";
    writeFile(old + "/ARCHIV/bookmarks.xml", "old");
    writeFile(dataFolder() + "/ARCHIV/bookmarks.xml", "new");

    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(QFile::exists(old + "/ARCHIV/bookmarks.xml"));
    QFile current(dataFolder() + "/ARCHIV/bookmarks.xml");
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    EXPECT_EQ(current.readAll(), "new");
}

TEST_F(StartupSequenceTest, ThePreviousErrorLogGoesButLinesOfThisStartStay)
{
    presetSettings([](Prefer&, PreferExt&) {});
    writeFile(dataFolder() + "/TMP/error.log", "[from the last run] [5] [x] [1.1.2025]\r\n");
    // A tampered list of temporary files: the clean-up refuses the entry and logs it.
    const QString precious = home.path() + "/precious.txt";
    writeFile(precious, "mine");
    writeFile(AppInit::WmpTempListPath(), QFile::encodeName(precious) + "\r\n");

    ASSERT_EQ(start(), Outcome::Running);
    QFile log(dataFolder() + "/TMP/error.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_FALSE(lines.contains("from the last run"));
    EXPECT_TRUE(lines.contains("[DeleteListedFiles()]")) << lines.constData();
    EXPECT_TRUE(QFile::exists(precious));
}

// Window files are named after windows of one run, and an old day's file or a layout may never be
// saved again, so no later save of the same name finds what a killed save of one left: the start
// removes it beside every store, before the last session is read, so it opens no window. A file
// of that name that has a second hard link is the user's and stays, and, a whole entry as it
// may hold, opens no window at this start or any later one; one whose save is under way stays.
TEST_F(StartupSequenceTest, WhatKilledSavesLeftBesideEveryStoreGoesAtTheStart)
{
    presetSettings([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(0);
        preferExt.setLastSessionReload(kTrue);
    });
    {
        CSessionManager sessions;
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
        sessions.AddItem("4325376001", "http://last.test/", "Last", false, false);
    }
    // Killed between its last byte and its rename: a whole entry of the address the window went to.
    const QByteArray next =
        readAll(dataFolder() + "/TMP/Session/4325376001.url").replace("last.test", "next.test");
    const QStringList killed = {"TMP/Session/4325376001.url.vtsave-Kill01",
                                "TMP/4325376002.wpl.vtsave-Kill02",
                                "TMP/4325376002.htm.vtsave-Kill03",
                                "SYS/Pref.vtp.vtsave-Kill04",
                                "SYS/PrefExt.xml.vtsave-Kill05",
                                "SYS/SHistIt.vtp.vtsave-Kill06",
                                "ARCHIV/bookmarks.xml.vtsave-Kill07",
                                "WLT/WLBook.vtp.vtsave-Kill08",
                                "WLT/WL3.vtw.vtsave-Kill09",
                                "HIST/01.02.2020.xml.vtsave-Kill10"};
    for (const QString& name : killed)
        writeFile(dataFolder() + '/' + name, next);
    // The user's: a second name, a save under way, a name of the user's own.
    const QString linked = dataFolder() + "/TMP/Session/4325376003.url.vtsave-Hard01";
    const QString linkedDay = dataFolder() + "/HIST/02.02.2020.xml.vtsave-Hard02";
    forEachRow({linked, linkedDay}, [&](const QString& file) {
        writeFile(file, next);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                         QFile::encodeName(home.path() + '/' + QFileInfo(file).fileName()).constData()),
                  0);
    });
    const QString busy = dataFolder() + "/SYS/PrefExt.xml.vtsave-Busy01";
    writeFile(busy, "another save's content");
    const int busyFile = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busyFile, 0);
    ASSERT_EQ(::flock(busyFile, LOCK_EX), 0);
    const QString own = dataFolder() + "/ARCHIV/bookmarks.xml.vtsave-mine";
    writeFile(own, "the user's");

    ASSERT_EQ(start(), Outcome::Running);
    ::close(busyFile);
    for (const QString& name : killed)
        EXPECT_FALSE(QFile::exists(dataFolder() + '/' + name)) << name.toStdString();
    EXPECT_EQ(readAll(linked), next);
    EXPECT_EQ(readAll(linkedDay), next);
    EXPECT_EQ(readAll(busy), "another save's content");
    EXPECT_EQ(readAll(own), "the user's");
    EXPECT_EQ(startingAddresses(), QStringList{"http://last.test/"});
}

// A bookmark import killed while it prepared its file (a cut one, up to the reader's whole limit)
// left it under the import's own name beside the archive: no import runs at the start, so it goes.
TEST_F(StartupSequenceTest, WhatAKilledBookmarkImportPreparedGoesAtTheStart)
{
    const QByteArray cut = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><folder" + QByteArray(6 << 20, ' ');
    const QString prepared = dataFolder() + "/ARCHIV/bookmarks.xml.import";
    writeFile(prepared, cut);
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_FALSE(QFile::exists(prepared));
}

// Beside the file a link at the archive's place leads to (a synced or shared folder), a file of
// the prepared file's name may be the user's: the program cannot know it as its own, and it stays.
// Nor is one beside the link itself any of the program's.
TEST_F(StartupSequenceTest, AFileNamedAsAPreparedImportBesideALinkedArchivesFileStays)
{
    const QString elsewhere = home.path() + "/elsewhere";
    writeFile(elsewhere + "/bookmarks.xml", "<?xml version='1.0'?>\n<vtx version=\"1.0\"/>");
    const QString archive = dataFolder() + "/ARCHIV/bookmarks.xml";
    ASSERT_TRUE(QDir().mkpath(dataFolder() + "/ARCHIV"));
    ASSERT_TRUE(QFile::link(elsewhere + "/bookmarks.xml", archive));
    writeFile(elsewhere + "/bookmarks.xml.import", "the user's");
    writeFile(archive + ".import", "beside the link: no import writes here");
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(readAll(elsewhere + "/bookmarks.xml.import"), "the user's");
    EXPECT_EQ(readAll(archive + ".import"), "beside the link: no import writes here");
}

} // namespace

namespace {

TEST_F(StartupSequenceTest, TheFolderCarryingTheStartMarkOpensAndTheSettingsFollowIt)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setGroup("Old");
        prefer.setGroupFile("3");
    });
    writeArchive(folder(1, "Work",
                        folder(2, "Daily",
                               item("One", "http://one.test/", " toolbar=\"0\" adressbar=\"1\"") +
                                   item("Two", " http://two.test/ ") +
                                   folder(4, "Inner", item("Deep", "http://deep.test/")),
                               " start=\"set\"")) +
                 folder(3, "Old", item("Old", "http://old.test/")));
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(startingAddresses(), (QStringList{"http://one.test/", " http://two.test/ "}));
    const frmBrowser* first = form().Registry().Browser.Item(1);
    EXPECT_FALSE(first->CMDToolbar->isVisibleTo(first));
    EXPECT_TRUE(first->CMDAdressbar->isVisibleTo(first));
    EXPECT_EQ(form().ActiveBrowser()->WindowState(), 2);
    EXPECT_EQ(storedStartFolder(), (QStringList{"Work\\Daily", "2"}));
}

TEST_F(StartupSequenceTest, OfTheStartFoldersMediaOnlyTheFirstPlaysAndNoneHasItsBars)
{
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setGroupFile(" 2 "); });
    writeArchive(folder(2, "Music",
                        item("A", " http://m.test/a.mp3 ") + item("B", "http://m.test/b.mp3") +
                            item("Page", "http://page.test/", " toolbar=\"1\" adressbar=\"0\""),
                        " start=\"set\""));
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(recorder.callsStartingWith("OpenWMPWindow"),
              (QStringList{"OpenWMPWindowWithOptions http://m.test/a.mp3 0 1",
                           "OpenWMPWindowWithOptions http://m.test/b.mp3 1 1"}));
    ASSERT_EQ(startingAddresses(), QStringList{"http://page.test/"});
    const frmBrowser* page = form().Registry().Browser.Item(1);
    EXPECT_TRUE(page->CMDToolbar->isVisibleTo(page));
    EXPECT_FALSE(page->CMDAdressbar->isVisibleTo(page));
}

TEST_F(StartupSequenceTest, AStartFolderEntryWithoutAnAddressIsSkippedAndLogged)
{
    presetSettings([](Prefer& prefer, PreferExt&) { prefer.setGroupFile("2"); });
    writeArchive(folder(2, "Start",
                        item("One", "http://one.test/") + "<item idinfo=\"8\"><title>Broken</title></item>" +
                            item("Three", "http://three.test/"),
                        " start=\"set\""));
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(startingAddresses(), (QStringList{"http://one.test/", "http://three.test/"}));
    const QByteArray log = readAll(AppInit::State().sTmpFolder + "/error.log");
    EXPECT_TRUE(log.contains("[AppInit.OpenStartFolder()]")) << log.toStdString();
    EXPECT_TRUE(log.contains("Broken"));
}

TEST_F(StartupSequenceTest, AnArchiveThatDoesNotLoadLeavesTheStartFolderSettingsAsTheyWere)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setGroup("Work\\Daily");
        prefer.setGroupFile("2");
    });
    writeFile(dataFolder() + "/ARCHIV/bookmarks.xml", "<vtx><folder idinfo=\"2\" start=\"set\">");
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
    EXPECT_EQ(AppInit::TrimBlanks(startup->prefer()->GroupFile()), "2");
    EXPECT_EQ(storedStartFolder(), (QStringList{"Work\\Daily", "2"}));
}

TEST_F(StartupSequenceTest, AnArchiveWithoutAStartMarkClearsTheStartFolderSettings)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setGroup("Daily");
        prefer.setGroupFile("2");
    });
    writeArchive(folder(2, "Daily", item("One", "http://one.test/")));
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_EQ(form().Registry().Browser.Count(), 0);
    EXPECT_EQ(storedStartFolder(), (QStringList{"", ""}));
}

TEST_F(StartupSequenceTest, AtTheWindowLimitTheStartFolderOpensOneWindowAndOneRefusal)
{
    answer(QMessageBox::Ok);
    ASSERT_EQ(start(), Outcome::Running);
    while (form().Registry().Browser.Count() < 249)
        form().mn_Browser_Click("about:blank");
    writeArchive(folder(2, "Start",
                        item("One", "http://one.test/") + item("Two", "http://two.test/") +
                            item("Three", "http://three.test/"),
                        " start=\"set\""));
    startup->prefer()->setGroupFile("2");
    AppInit::OpenStartFolder(form(), *startup->prefer());
    EXPECT_EQ(form().Registry().Browser.Count(), 250);
    EXPECT_EQ(form().Registry().Browser.Item(250)->StartingAddress, "http://one.test/");
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_TRUE(dialogs->shown().first().text.contains("250"));
}

} // namespace
