#include "startup/StartupSequence.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using Outcome = StartupSequence::Outcome;

namespace {

class StartupSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        answer(QMessageBox::No);
        seams.InitSession = [this](CSessionManager& sessions, PreferExt&) {
            calls.append("InitSession " +
                         QDir(AppInit::State().sDataFolder).relativeFilePath(sessions.SessionFolder()));
            return forceReload;
        };
        seams.SesssionDlg = [this](MDIForm1&) {
            calls.append("SesssionDlg");
            return confirmChecklist;
        };
        seams.RestoreLastSession = [this](MDIForm1&) { calls.append("RestoreLastSession"); };
        seams.LoadLayout = [this](MDIForm1&, const QString& file) { calls.append("LoadLayout " + file); };
        seams.OpenStartFolder = [this](MDIForm1&) { calls.append("OpenStartFolder"); };
        seams.LoadSearchFile = [this](MDIForm1&) { calls.append("LoadSearchFile"); };
        seams.OpenXmlFeedBkm = [this](MDIForm1&, const QString& url) {
            calls.append("OpenXmlFeedBkm " + url);
        };
        seams.SetVisualStyleGlobal = [this](int style) {
            calls.append("SetVisualStyleGlobal " + QString::number(style));
        };
        seams.UpdateVisualStyle = [this](MDIForm1&, int style) {
            calls.append("UpdateVisualStyle " + QString::number(style));
        };
        windowSeams.KillUrlSessionFiles = [this] { calls.append("KillUrlSessionFiles"); };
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
        startup = std::make_unique<StartupSequence>(seams, windowSeams);
        return startup->Main(arguments);
    }

    // Settings as a previous run left them; the next start reads them.
    void presetSettings(const std::function<void(Prefer&, PreferExt&)>& change)
    {
        AppInit::ResetModuleState();
        AppInit::FillFolderPaths();
        AppInit::CreateDataFolders();
        AppInit::LoadResStrings();
        Prefer prefer;
        PreferExt preferExt(prefer);
        prefer.LoadPref();
        preferExt.LoadPrefExt();
        change(prefer, preferExt);
        prefer.SavePref();
        preferExt.SavePrefExt();
    }

    MDIForm1& form() { return *startup->MainWindow(); }

    // The visual style the settings hold, as the seams record it.
    QString style() const { return QString::number(startup->prefer()->VisualStyle()); }

    QStringList startingAddresses()
    {
        QStringList addresses;
        for (int i = 1; i <= form().Browser.Count(); ++i)
            addresses.append(form().Browser.Item(i)->StartingAddress);
        return addresses;
    }

    QString dataFolder() const { return home.path() + "/Documents/Vantrel"; }

    TempHome home;
    std::unique_ptr<ScriptedDialogs> dialogs;
    StartupSeams seams;
    MainWindowSeams windowSeams;
    QStringList calls;
    bool forceReload = false;
    bool confirmChecklist = false;
    std::unique_ptr<StartupSequence> startup;
};

TEST_F(StartupSequenceTest, ABlankCommandLineOnTheFirstStartOpensTheStartPageMaximised)
{
    ASSERT_EQ(start(), Outcome::Running);

    ASSERT_EQ(form().Browser.Count(), 1);
    EXPECT_EQ(startingAddresses(), QStringList{AppInit::UIText(104)});
    EXPECT_EQ(form().ActiveBrowser()->WindowState(), 2);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().windowTitle(), "Vantrel");
    EXPECT_TRUE(AppInit::State().bMainWindowReady);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    // A first start reloads the last session from then on.
    EXPECT_EQ(calls, (QStringList{"InitSession TMP/Session", "SetVisualStyleGlobal " + style(),
                                  "LoadSearchFile", "RestoreLastSession", "UpdateVisualStyle " + style()}));

    for (const char* folder : {"", "/SYS", "/ARCHIV", "/WLT", "/TMP", "/TMP/Session", "/HIST"})
        EXPECT_TRUE(QFileInfo(dataFolder() + folder).isDir()) << folder;
    EXPECT_TRUE(QFile::exists(dataFolder() + "/SYS/Pref.vtp"));
    QFile marker(dataFolder() + "/TMP/Session/session.log");
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_TRUE(marker.readAll().startsWith("[Session running...] [] ["));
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
    EXPECT_EQ(form().nTabAlign, 3);
    EXPECT_EQ(form().MaxBrowser, 250);
    // No first start and the start page switched off: no window.
    EXPECT_EQ(form().Browser.Count(), 0);
}

TEST_F(StartupSequenceTest, TwoUrlsOpenTwoWindowsAndNoStartPage)
{
    ASSERT_EQ(start({"http://a.test/", "http://b.test/"}), Outcome::Running);
    // The start page would be open by now; the command line's windows open once the loop runs.
    EXPECT_EQ(form().Browser.Count(), 0);
    ASSERT_TRUE(waitFor([&] { return form().Browser.Count() == 2; }));
    EXPECT_EQ(startingAddresses(), (QStringList{"http://a.test/", "http://b.test/"}));
}

TEST_F(StartupSequenceTest, ALayoutFileAsFirstArgumentLoadsOnlyThatLayout)
{
    ASSERT_EQ(start({"/home/u/My Layouts/Work.VTLT", "http://a.test/"}), Outcome::Running);
    EXPECT_TRUE(calls.contains("LoadLayout /home/u/My Layouts/Work.VTLT"));
    EXPECT_EQ(form().WndUrlColl().Count(), 0);
    EXPECT_EQ(form().Browser.Count(), 0);
}

TEST_F(StartupSequenceTest, AQuotedEmptyArgumentOpensNothingNotEvenTheStartPage)
{
    ASSERT_EQ(start({""}), Outcome::Running);
    EXPECT_EQ(form().WndUrlColl().Count(), 0);
    EXPECT_EQ(form().Browser.Count(), 0);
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
    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    EXPECT_EQ(calls, (QStringList{"InitSession TMP/Session", "SetVisualStyleGlobal 4", "LoadSearchFile",
                                  "RestoreLastSession", "OpenStartFolder", "LoadLayout /home/u/start.vtlt",
                                  "UpdateVisualStyle 4"}));
    // The command line's window opens besides the start layout; the start page does not.
    ASSERT_TRUE(waitFor([&] { return form().Browser.Count() == 1; }));
    EXPECT_EQ(startingAddresses(), QStringList{"http://a.test/"});
}

TEST_F(StartupSequenceTest, AStartPageWhoseTitleMarksAFeedOpensAsFeed)
{
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setStartBrowser(kTrue);
        prefer.setHomeUrl(" http://feeds.test/rss ");
        prefer.setHomeTitle("<FEED />News");
    });
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(calls.contains("OpenXmlFeedBkm http://feeds.test/rss"));
    EXPECT_EQ(form().Browser.Count(), 0);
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
    windowSeams.IsWMPUrl = [](const QString& url) { return url.endsWith(".mp3"); };
    windowSeams.PauseMediaPlaying = [this](bool stop) { calls.append(stop ? "stop media" : "pause media"); };
    windowSeams.OpenWMPWindow = [this](const QString& url) { calls.append("OpenWMPWindow " + url); };
    presetSettings([](Prefer& prefer, PreferExt&) {
        prefer.setStartBrowser(kTrue);
        prefer.setHomeUrl("http://radio.test/a.mp3");
    });
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(calls.contains("pause media"));
    EXPECT_TRUE(calls.contains("OpenWMPWindow http://radio.test/a.mp3"));
    EXPECT_EQ(form().Browser.Count(), 0);
}

TEST_F(StartupSequenceTest, AfterAnAbnormalEndAConfirmedChecklistOpensTheLastSessionOnly)
{
    presetSettings([](Prefer& prefer, PreferExt& preferExt) {
        prefer.setStartBrowser(kTrue);
        prefer.setGroupFile("start.xml");
        prefer.setLoadOption(2);
        prefer.setLayout("/home/u/start.vtlt");
        preferExt.setLastSessionReload(kTrue);
    });
    forceReload = true;
    confirmChecklist = true;
    answer(QMessageBox::Yes);

    ASSERT_EQ(start({"http://a.test/"}), Outcome::Running);
    EXPECT_EQ(calls,
              (QStringList{"InitSession TMP/Session", "SetVisualStyleGlobal " + style(), "LoadSearchFile",
                           "UpdateVisualStyle " + style(), "KillUrlSessionFiles", "SesssionDlg"}));
    ASSERT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(dialogs->shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs->shown().first().title, "Vantrel - Session Manager");
    EXPECT_EQ(dialogs->shown().first().text,
              "Vantrel was terminated abnormally last time.\r\nDo you want to restore the last session ?");
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().WndUrlColl().Count(), 0);
    EXPECT_EQ(form().Browser.Count(), 0);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

struct DeclinedCase
{
    QMessageBox::StandardButton button;
    QStringList sessionCalls;
};

void PrintTo(const DeclinedCase& c, std::ostream* os)
{
    *os << (c.button == QMessageBox::No ? "answered No" : "checklist left");
}

class StartupAfterDeclinedRestore : public StartupSequenceTest,
                                    public ::testing::WithParamInterface<DeclinedCase>
{
};

TEST_P(StartupAfterDeclinedRestore, GoesOnWithTheNormalStart)
{
    forceReload = true;
    confirmChecklist = false;
    answer(GetParam().button);

    ASSERT_EQ(start(), Outcome::Running);
    const QStringList expected = QStringList{"InitSession TMP/Session", "SetVisualStyleGlobal " + style(),
                                             "LoadSearchFile", "UpdateVisualStyle " + style()} +
                                 GetParam().sessionCalls +
                                 QStringList{"RestoreLastSession", "UpdateVisualStyle " + style()};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(dialogs->shown().size(), 1);
    EXPECT_EQ(startingAddresses(), QStringList{AppInit::UIText(104)});
}

INSTANTIATE_TEST_SUITE_P(NoOrChecklistLeft, StartupAfterDeclinedRestore,
                         ::testing::Values(DeclinedCase{QMessageBox::No, {}},
                                           DeclinedCase{QMessageBox::Yes,
                                                        {"KillUrlSessionFiles", "SesssionDlg"}}),
                         [](const ::testing::TestParamInfo<DeclinedCase>& info) {
                             return std::string(info.param.button == QMessageBox::No ? "AnsweredNo"
                                                                                     : "ChecklistLeft");
                         });

TEST_F(StartupSequenceTest, AMissingFileLetsTheStartGoOnAnyOtherErrorEndsIt)
{
    seams.LoadSearchFile = [](MDIForm1&) { throw AppError("search.xml missing", ErrorNumber::FileNotFound); };
    ASSERT_EQ(start(), Outcome::Running);
    EXPECT_TRUE(form().isVisible());

    seams.LoadSearchFile = [](MDIForm1&) { throw AppError("broken", ErrorNumber::Overflow); };
    calls.clear();
    ASSERT_EQ(start(), Outcome::Failed);
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(calls.contains("UpdateVisualStyle " + style()));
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

} // namespace
