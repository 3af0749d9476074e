#include "../ui/RecordingServices.h"
#include "../ui/WindowsInWords.h"
#include "LocalPageServer.h"
#include "MarkupProbe.h"
#include "NamedPipe.h"
#include "Recorded.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "platform/InstanceChannel.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "platform/web/WebControlFactory.h"
#include "startup/StartupSequence.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/WindowOpenQueue.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>
#include <thread>

using Outcome = StartupSequence::Outcome;
using StartupTest::snapshot;

namespace {

// The program itself, started as a later start against this test's HOME and runtime folder.
class SecondStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
    }

    void TearDown() override
    {
        first.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void startFirstHere(const QStringList& arguments = {})
    {
        first = std::make_unique<StartupSequence>(wiring.services());
        ASSERT_EQ(first->Main(arguments), Outcome::Running);
    }

    // Runs the program with the arguments while this process's event loop answers it;
    // returns its exit code, or -1 when it did not end normally.
    int runProgram(const QStringList& arguments)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VANTREL_EXECUTABLE), arguments);
        if (!program.waitForStarted(waitLimit()))
            return -1;
        const bool ended = waitFor([&] { return program.state() == QProcess::NotRunning; }, 120000);
        if (!ended) {
            program.kill();
            program.waitForFinished(waitLimit());
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    MDIForm1& form() { return *first->MainWindow(); }

    QString channelFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + '/' +
               QString::fromLatin1(StartupSequence::kMutexName);
    }

    // What a later start must leave alone: the data folder and the registry.
    QMap<QString, QByteArray> ownedFiles() const
    {
        auto files = snapshot(AppInit::State().sDataFolder);
        files.insert(snapshot(home.path() + "/.config/Vantrel"));
        return files;
    }

    TempHome home;
    ScriptedDialogs dialogs;
    ProgramWiring wiring;
    std::unique_ptr<StartupSequence> first;
};

TEST_F(SecondStartTest, AUrlOpensInTheRunningInstanceAndTheLaterStartEndsWritingNothing)
{
    startFirstHere();
    ASSERT_EQ(form().Registry().Browser.Count(), 1); // the start page of a first start
    // Input refused for now, so nothing opens (and writes a session file) while the data
    // folder is compared; the text is kept for when input is accepted again.
    AppInit::LockExternalInput(true);
    // What killed saves left beside the stores only the first instance removes, at its start.
    for (const char* name : {"SYS/PrefExt.xml.vtsave-Kill01", "HIST/01.02.2020.xml.vtsave-Kill02",
                             "TMP/Session/4325376001.url.vtsave-Kill03"})
        writeFile(AppInit::State().sDataFolder + '/' + name, "left by a killed save");
    const auto before = ownedFiles();

    EXPECT_EQ(runProgram({"http://second.test/", "http://third.test/"}), 0);
    // Only the running program wrote: the texts it took, kept until they open.
    auto keptByTheRunningProgram = before;
    keptByTheRunningProgram.insert("TMP/Session/handed-over.txt",
                                   "http://second.test/\nhttp://third.test/\n");
    EXPECT_EQ(ownedFiles(), keptByTheRunningProgram);
    EXPECT_EQ(form().Registry().Browser.Count(), 1);

    AppInit::LockExternalInput(false);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 3; }));
    EXPECT_EQ(form().Registry().Browser.Item(2)->StartingAddress, "http://second.test/");
    EXPECT_EQ(form().Registry().Browser.Item(3)->StartingAddress, "http://third.test/");
    EXPECT_FALSE(QFileInfo::exists(AppInit::State().sSessionFolder + "/handed-over.txt"))
        << "the texts are still kept after they opened";
}

// A later start from a desktop launcher has no terminal: what it could not hand over, the running
// program tells, in a notice over its window and in its error log, and the later start's other
// texts still open. So does an address that is a script itself, which opens nothing.
TEST_F(SecondStartTest, WhatALaterStartCannotOpenIsToldByTheRunningProgram)
{
    startFirstHere();
    ASSERT_EQ(form().Registry().Browser.Count(), 1);
    const QString tooLong = "http://long.test/?" + QString(70000, 'x');
    EXPECT_EQ(runProgram({tooLong, "javascript:alert(1)", "http://after.test/"}), 1);
    const QStringList told = {
        QStringLiteral("Not opened: a later start handed over a text of %1 bytes; at most 65536 bytes of one "
                       "address or file name are taken.")
            .arg(tooLong.size()),
        "Not opened: the address could run a script: javascript:alert(1)"};
    ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() >= 2; }));
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == 2; }));
    EXPECT_EQ(form().Registry().Browser.Item(2)->StartingAddress, "http://after.test/");
    const QByteArray log = readAll(AppInit::ErrorLogPath());
    for (const QString& text : told) {
        EXPECT_TRUE(std::any_of(dialogs.shown().begin(), dialogs.shown().end(), [&](const auto& shown) {
            return shown.text == text;
        })) << text.toStdString();
        EXPECT_TRUE(log.contains(text.toUtf8())) << text.toStdString();
    }
}

// Later starts, one after another, each hand one address over through the program's own channel
// while the running program answers; what each was told, in their order.
class LaterStarts
{
public:
    explicit LaterStarts(QStringList addresses) : m_addresses(std::move(addresses))
    {
        m_thread = std::thread([this] {
            for (const QString& address : std::as_const(m_addresses)) {
                InstanceChannel channel(QString::fromLatin1(StartupSequence::kMutexName));
                const bool first = channel.IsFirstInstance();
                const bool taken =
                    !first && channel.SendCommandLine({address}, waitLimit(10000), m_answerWaitMs);
                const std::lock_guard lock(m_mutex);
                m_told << (first   ? QStringLiteral("took the lock")
                           : taken ? QString()
                                   : channel.errorString());
            }
        });
    }
    ~LaterStarts() { finish(); }

    // Waits until the last one has ended.
    bool finish()
    {
        const bool ended = waitFor([this] { return told().size() == m_addresses.size(); }, 120000);
        if (ended && m_thread.joinable())
            m_thread.join();
        return ended;
    }
    // Empty where the address was taken, else what the later start was told.
    QStringList told() const
    {
        const std::lock_guard lock(m_mutex);
        return m_told;
    }

private:
    QStringList m_addresses;
    int m_answerWaitMs = waitLimit(30000);
    mutable std::mutex m_mutex;
    QStringList m_told;
    std::thread m_thread;
};

// Many later starts one after another, each with an address: every address a later start was told
// was taken opens, and what was not taken is told.
TEST_F(SecondStartTest, EveryAddressOfManyLaterStartsOneAfterAnotherOpensOrIsTold)
{
    startFirstHere();
    constexpr int kStarts = 200;
    QStringList addresses;
    for (int i = 1; i <= kStarts; ++i)
        addresses << QStringLiteral("http://later%1.test/").arg(i);
    LaterStarts starts(addresses);
    ASSERT_TRUE(starts.finish()) << "the later starts did not end; " << starts.told().size() << " of "
                                 << kStarts << " ended";
    const QStringList told = starts.told();
    const auto opened = [this](const QString& address) {
        const QList<frmBrowser*> windows = form().Registry().Windows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [&](const frmBrowser* window) { return window->StartingAddress == address; });
    };
    const auto notOpened = [&] {
        QStringList missing;
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            if (told.value(i).isEmpty() && !opened(addresses.at(i)))
                missing << addresses.at(i);
        }
        return missing;
    };
    waitFor([&] { return notOpened().isEmpty(); });
    EXPECT_EQ(notOpened(), QStringList()) << "taken, and not opened";
    EXPECT_EQ(told.filter(QRegularExpression(".")), QStringList()) << "told they were not taken";
}

// A window takes no number whose session entry an earlier start left: inside a process namespace
// every start has the same process number and counts its windows' numbers as the earlier one did.
// Here the entry bears the number this start's next window would otherwise take.
TEST_F(SecondStartTest, ANewWindowLeavesAnEntryOfAnEarlierStartUnderItsNumberAlone)
{
    startFirstHere();
    ASSERT_TRUE(holdsEntries(form().Registry().Windows(), 1, "window of the start"));
    const QString earlier = QString::number(form().Registry().Windows().first()->WindowHandle() + 1);
    const QString entry = AppInit::State().sSessionFolder + '/' + earlier + ".url";
    writeFile(entry,
              "[InternetShortcut]\r\nURL=http://earlier.test/\r\nTitle=Earlier\r\nIsRSS=0\r\nIsPopup=0\r\n");
    form().mn_Browser_Click("http://new.test/");
    const QList<frmBrowser*> windows = form().Registry().Windows();
    const auto made = std::find_if(windows.cbegin(), windows.cend(), [](const frmBrowser* window) {
        return window->StartingAddress == "http://new.test/";
    });
    ASSERT_NE(made, windows.cend()) << "no window on http://new.test/";
    EXPECT_NE((*made)->SessionName(), earlier)
        << "the new window took the number of the earlier start's entry";
    EXPECT_TRUE(readAll(entry).contains("URL=http://earlier.test/"))
        << "the earlier start's entry holds " << readAll(entry).constData();
}

// Opening a handed-over address may turn the event loop (a box it shows; here the media window's
// open, for as long as the next later start takes to hand its address over and the queue's timer
// to tick): the next address still opens, and the first opens once.
TEST_F(SecondStartTest, AnAddressHandedOverWhileTheOneBeforeOpensOpensToo)
{
    RecordingServices recorder;
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    wiring.services().Use(recorder.media);
    std::unique_ptr<LaterStarts> starts;
    int ticks = 0;
    bool nested = false;
    recorder.onCall = [&](const QString& call) {
        if (!call.startsWith("OpenWMPWindow ") || std::exchange(nested, true))
            return;
        const int ticksBefore = ticks;
        waitFor([&] { return starts->told().size() == 2 && ticks > ticksBefore; });
    };
    startFirstHere();
    QObject::connect(&form().OpenQueue().WndOpenTimer, &QTimer::timeout, [&ticks] { ++ticks; });
    starts = std::make_unique<LaterStarts>(QStringList{"http://media.test/a.mp3", "http://after.test/"});
    ASSERT_TRUE(starts->finish()) << "the later starts did not end";
    EXPECT_EQ(starts->told(), (QStringList{QString(), QString()})) << "not both taken";
    const auto opened = [this] {
        const QList<frmBrowser*> windows = form().Registry().Windows();
        return std::any_of(windows.cbegin(), windows.cend(), [](const frmBrowser* window) {
            return window->StartingAddress == "http://after.test/";
        });
    };
    EXPECT_TRUE(waitFor(opened)) << "the address handed over while the one before opened did not open";
    EXPECT_EQ(recorder.calls.count("OpenWMPWindow http://media.test/a.mp3"), 1) << "the media address opened "
                                                                                << "that many times";
}

// A layout file a later start hands over is read as a layout before any window is made for it:
// one that cannot be read adds no window and no session entry, and the running program says why,
// naming the file; a good one replaces the open windows by its own.
TEST_F(SecondStartTest, ALayoutFileFromALaterStartIsReadBeforeAnyWindowIsMadeForIt)
{
    startFirstHere();
    ASSERT_EQ(form().Registry().Browser.Count(), 1);
    const QPointer<frmBrowser> startPage = form().Registry().Browser.Item(1);
    const QString folder = home.path() + "/layouts";
    ASSERT_TRUE(QDir().mkpath(folder + "/a folder.vtlt"));
    const QString pipe = folder + "/pipe.vtlt";
    ASSERT_TRUE(makeNamedPipe(pipe));
    const auto layout = [](const QByteArray& windows) -> QByteArray {
        return "<?xml version='1.0'?>\n<vtxlayout version=\"1.0\"><layout state=\"0\">" + windows +
               "</layout></vtxlayout>";
    };
    const QList<std::pair<QString, QByteArray>> unreadable = {
        {"plain text.vtlt", "Not a layout\nat all\n"},
        {"nul bytes.vtlt", QByteArray("<vtxlayout>\0\0\0</vtxlayout>", 26)},
        {"wrong root.vtlt", "<layout><window url='http://a/'/></layout>"},
        {"overflow.vtlt", layout("<window url='http://127.0.0.1/x'/><window width='99999999'/>")},
        {"one bad window.vtlt", layout("<window url='http://127.0.0.1/x'/><window toolb='maybe'/>")},
    };
    QStringList paths = {folder + "/a folder.vtlt", pipe};
    for (const auto& [name, content] : unreadable) {
        writeFile(folder + '/' + name, content);
        paths << folder + '/' + name;
    }

    EXPECT_EQ(runProgram(paths), 0);
    const auto told = [&](const QString& path) {
        return std::any_of(dialogs.shown().begin(), dialogs.shown().end(), [&](const auto& shown) {
            return shown.title == "Error message" && shown.text.contains(path);
        });
    };
    EXPECT_TRUE(waitFor([&] { return std::all_of(paths.begin(), paths.end(), told); }));
    for (const QString& path : paths)
        EXPECT_TRUE(told(path)) << path.toStdString();
    ASSERT_TRUE(waitFor([&] { return form().OpenQueue().WndUrlColl().Count() == 0; }));
    EXPECT_EQ(windowsInWords(form().Registry().Windows(), {{startPage, "the start page"}}),
              QStringList{"the start page"})
        << "a layout that cannot be read changed the windows";
    const QDir sessions(AppInit::State().sSessionFolder);
    for (const QString& entry : sessions.entryList({"*.url"}, QDir::Files))
        EXPECT_FALSE(readAll(sessions.filePath(entry)).contains(".vtlt")) << entry.toStdString();

    const QString good = folder + "/good.vtlt";
    writeFile(good, layout("<window url='http://127.0.0.1/one'/><window url='http://127.0.0.1/two'/>"));
    EXPECT_EQ(runProgram({good}), 0);
    ASSERT_TRUE(waitFor([&] { return !startPage && form().Registry().Browser.Count() == 2; }));
    EXPECT_EQ(form().Registry().Browser.Item(1)->StartingAddress, "http://127.0.0.1/one");
    EXPECT_EQ(form().Registry().Browser.Item(2)->StartingAddress, "http://127.0.0.1/two");
}

// Each argument the system hands the program is one address, whatever quotes and blanks it
// holds, at the first start and at a later one; only quotes that enclose it go.
TEST_F(SecondStartTest, EachArgumentOpensAsOneAddressAtTheFirstAndALaterStart)
{
    const std::pair<QString, QString> rows[] = {
        {"http://127.0.0.1/find?q=\"a b\"", "http://127.0.0.1/find?q=\"a b\""},
        {"http://127.0.0.1/find?q=\"ab\"", "http://127.0.0.1/find?q=\"ab\""},
        {"http://127.0.0.1/a b", "http://127.0.0.1/a b"},
        {"http://127.0.0.1/?q=a\"b c\"d e", "http://127.0.0.1/?q=a\"b c\"d e"},
        {"\"http://127.0.0.1/c d\"", "http://127.0.0.1/c d"},
        {"\"http://127.0.0.1/quoted\"", "http://127.0.0.1/quoted"},
    };
    QStringList arguments;
    for (const auto& row : rows)
        arguments << row.first;
    const int count = int(std::size(rows));
    const auto windows = [&] {
        QStringList addresses;
        for (const frmBrowser* window : form().Registry().Windows())
            addresses << window->StartingAddress;
        return "windows on: " + addresses.join(" | ").toStdString();
    };
    const auto opened = [&](int firstWindow) {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(form().Registry().Browser.Item(firstWindow + i)->StartingAddress, rows[i].second)
                << "argument: " << rows[i].first.toStdString();
    };

    startFirstHere(arguments);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() >= count; }))
        << "windows of the first start: " << form().Registry().Browser.Count();
    ASSERT_TRUE(waitFor([&] { return form().OpenQueue().WndUrlColl().Count() == 0; }));
    ASSERT_EQ(form().Registry().Browser.Count(), count) << "one window for each argument; " << windows();
    opened(1);

    EXPECT_EQ(runProgram(arguments), 0);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() >= 2 * count; }))
        << "windows after the later start: " << form().Registry().Browser.Count();
    ASSERT_TRUE(waitFor([&] { return form().OpenQueue().WndUrlColl().Count() == 0; }));
    ASSERT_EQ(form().Registry().Browser.Count(), 2 * count) << "one window for each argument; " << windows();
    opened(count + 1);
}

// A later start's address holding markup that names pictures, one of them a named pipe, is told
// in the status bar as written: no picture is read, so the program still answers the next start.
TEST_F(SecondStartTest, MarkupInALaterStartsAddressShowsAsWrittenAndTheNextStartIsAnswered)
{
    startFirstHere();
    const MarkupProbe probe;
    const QString address = probe.markup(QStringLiteral("javascript:"));
    EXPECT_EQ(runProgram({address}), 0);
    QLabel* pane = form().MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(waitFor([&] { return pane->text().contains(address) || probe.pipeOpened(); }))
        << "status bar: " << pane->text().toStdString();
    pane->grab();
    EXPECT_TRUE(MarkupProbe::shownCharacters(*pane).contains(address))
        << "expected the address as written: " << address.toStdString()
        << "\nshown: " << MarkupProbe::shownCharacters(*pane).toStdString();
    EXPECT_FALSE(probe.pipeOpened()) << "the named pipe the address names was opened";

    const int windows = form().Registry().Browser.Count();
    EXPECT_EQ(runProgram({"http://127.0.0.1:1/after"}), 0);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == windows + 1; }));
    EXPECT_EQ(form().Registry().Browser.Item(windows + 1)->StartingAddress, "http://127.0.0.1:1/after");
}

TEST_F(SecondStartTest, ALaterStartWithNothingOnlyRestoresAndRaisesTheWindow)
{
    startFirstHere();
    ASSERT_EQ(form().Registry().Browser.Count(), 1);
    form().showMinimized();
    ASSERT_TRUE(waitFor([&] { return form().isMinimized(); }));

    EXPECT_EQ(runProgram({}), 0);
    ASSERT_TRUE(waitFor([&] { return !form().isMinimized(); }));
    EXPECT_EQ(form().OpenQueue().WndUrlColl().Count(), 0);
    EXPECT_EQ(form().Registry().Browser.Count(), 1);
}

TEST_F(SecondStartTest, TheLockAndSocketOfAKilledFirstInstanceAreTakenOver)
{
    // A first instance of the program itself; "" opens no window, not even the start page.
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedChannels);
    killed.start(QStringLiteral(VANTREL_EXECUTABLE), {QString()});
    ASSERT_TRUE(killed.waitForStarted(waitLimit()));
    const QString socket = channelFolder() + "/socket";
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(socket); }, 120000));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(waitLimit()));
    ASSERT_TRUE(QFileInfo::exists(channelFolder() + "/lock"));
    ASSERT_TRUE(QFileInfo::exists(socket));

    startFirstHere();
    const int windows = form().Registry().Browser.Count();
    EXPECT_EQ(runProgram({"http://after.test/"}), 0);
    ASSERT_TRUE(waitFor([&] { return form().Registry().Browser.Count() == windows + 1; }));
    EXPECT_EQ(form().Registry().Browser.Item(windows + 1)->StartingAddress, "http://after.test/");
}

// The first instance on the program's own web engine, with pages served on 127.0.0.1.
class SecondStartWebTest : public SecondStartTest
{
protected:
    void SetUp() override
    {
        frmBrowser::setControlFactory([](QWidget* parent) {
            return WebControlFactory::make(AppInit::State().sSysFolder + "/WebEngine", parent);
        });
        ASSERT_TRUE(server.listen());
    }

    // The open window that started with the address; none when there is none.
    frmBrowser* windowStartedWith(const QString& address)
    {
        for (frmBrowser* window : form().Registry().Windows()) {
            if (window->StartingAddress == address)
                return window;
        }
        return nullptr;
    }

    LocalPageServer server;
};

// Pages that fill the program with windows keep no later start waiting: the address a later start
// hands over once they have opened many windows, and go on opening more, opens and is asked for.
// Each page opens a window of a good page every two and a half seconds, up to the windows a page
// may keep open unasked; together they open more than one a second.
TEST_F(SecondStartWebTest, ALaterStartIsAnsweredWhilePagesFillTheProgramWithWindows)
{
    server.setPage("/plain", LocalPageServer::titledPage("plain", "plain"));
    server.setPage("/handed", LocalPageServer::titledPage("handed", "handed"));
    server.setPage("/flood",
                   LocalPageServer::titledPage("flood", "<script>var n = 0; setInterval(function() {"
                                                        " window.open('/plain?' + ++n); }, 2500);</script>"));
    const auto floodWindowsAsked = [&] { return server.requests().count("/plain"); };
    startFirstHere(
        {server.url("/flood?1"), server.url("/flood?2"), server.url("/flood?3"), server.url("/flood?4")});
    // The later start comes once the pages have filled the program with windows.
    constexpr int kFloodWindows = 20;
    ASSERT_TRUE(waitFor([&] { return floodWindowsAsked() >= kFloodWindows; }))
        << "expected the pages to open " << kFloodWindows << " windows; they opened " << floodWindowsAsked();

    EXPECT_EQ(runProgram({server.url("/handed")}), 0);
    EXPECT_TRUE(waitFor([&] { return server.requests().contains("/handed"); }))
        << "expected the handed address asked for; the pages asked for " << floodWindowsAsked()
        << " windows meanwhile";
    EXPECT_NE(windowStartedWith(server.url("/handed")), nullptr) << "no window on the handed address";
}

} // namespace
