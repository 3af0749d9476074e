#include "../history/HistoryTestSupport.h"
#include "LocalPageServer.h"
#include "NamedPipe.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/BookmarkFileExchange.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "history/CSessionManager.h"
#include "platform/InstanceChannel.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "startup/StartupSequence.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"
#include "wiring/ProgramWiring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Outcome = StartupSequence::Outcome;

namespace {

QStringList sessionFiles()
{
    return QDir(AppInit::State().sSessionFolder).entryList({"*.url"}, QDir::Files);
}

// The signals a running process ignores ("SigIgn") and catches ("SigCgt"), as /proc tells them.
bool signalIn(qint64 pid, const QByteArray& field, int signalNumber)
{
    const QByteArray label = field + ':';
    for (const QByteArray& line : readAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith(label))
            return (line.mid(label.size()).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    ADD_FAILURE() << "no " << field.constData() << " in the status of " << pid;
    return false;
}

QString signalName(int signalNumber)
{
    const char* abbreviation = ::sigabbrev_np(signalNumber);
    return abbreviation ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation)
                        : QStringLiteral("signal %1").arg(signalNumber);
}

// How File > Exit ends the program, as endOn and endOfItsOwn say it.
const QString kEndedAsExitDoes = QStringLiteral("ended with 0");

// Waits for the program's end, which comes from a signal it was sent, and says in words how it
// ended (kEndedAsExitDoes as File > Exit ends it), or how it still runs. A program that ran on
// is killed. wentOnRegardless, when given, tells early that the program went on as if no signal
// had come.
QString endOfItsOwn(QProcess& program, const QString& signal,
                    const std::function<QString()>& wentOnRegardless = nullptr)
{
    QString wentOn;
    QElapsedTimer clock;
    clock.start();
    waitFor(
        [&] {
            if (program.state() == QProcess::NotRunning)
                return true;
            if (wentOnRegardless)
                wentOn = wentOnRegardless();
            return !wentOn.isEmpty();
        },
        120000);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(waitLimit());
        return !wentOn.isEmpty()
                   ? wentOn
                   : QStringLiteral("still running %1 s after %2").arg(clock.elapsed() / 1000).arg(signal);
    }
    if (program.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("killed by a signal, not ended by itself, after %1").arg(signal);
    return QStringLiteral("ended with %1").arg(program.exitCode());
}

// Sends the signal and says in words how the program took it (endOfItsOwn). A signal the program
// does not catch at that moment is not sent: ignored it would leave the program running, by its
// default it would kill it.
QString endOn(QProcess& program, int signalNumber, const std::function<QString()>& wentOnRegardless = nullptr)
{
    const qint64 pid = program.processId();
    if (!signalIn(pid, "SigCgt", signalNumber)) {
        const bool ignored = signalIn(pid, "SigIgn", signalNumber);
        program.kill();
        program.waitForFinished(waitLimit());
        return signalName(signalNumber) % QStringLiteral(" was not caught when it was sent: ") %
               (ignored ? QStringLiteral("ignored, it would have left the program running")
                        : QStringLiteral("its default action would have killed the program"));
    }
    if (::kill(pid_t(pid), signalNumber) != 0)
        return signalName(signalNumber) % QStringLiteral(" could not be sent: ") %
               QString::fromLocal8Bit(std::strerror(errno));
    return endOfItsOwn(program, signalName(signalNumber), wentOnRegardless);
}

// The program itself, ended by the system while it shows two pages, then started again here.
TEST(TerminationTest, TermEndsTheProgramAsExitDoesAndTheNextStartIsClean)
{
    TempHome home;
    ScriptedDialogs dialogs;
    AppInit::FillFolderPaths();
    const QString first = home.path() + "/first.html";
    const QString second = home.path() + "/second.html";
    writeFile(first, "<title>First</title>");
    writeFile(second, "<title>Second</title>");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VANTREL_EXECUTABLE), {first, second});
    ASSERT_TRUE(program.waitForStarted(waitLimit()));
    // Each window writes its session file once its page went to the engine.
    const bool twoWindows = waitFor([] { return sessionFiles().size() == 2; }, 120000);
    if (!twoWindows)
        program.kill();
    ASSERT_TRUE(twoWindows);
    ASSERT_TRUE(QFileInfo::exists(AppInit::SessionLogPath()));
    const QDateTime settingsBefore = QFileInfo(AppInit::State().sSysFolder + "/Pref.vtp").lastModified();
    EXPECT_TRUE(settingsBefore.isValid());

    ASSERT_EQ(endOn(program, SIGTERM), kEndedAsExitDoes);

    // As after File > Exit: the running mark is gone, the settings were written, and the two
    // windows' session files stay for the next start to reload ("reload the last session" is on
    // after a first start).
    EXPECT_FALSE(QFileInfo::exists(AppInit::SessionLogPath()));
    EXPECT_GT(QFileInfo(AppInit::State().sSysFolder + "/Pref.vtp").lastModified(), settingsBefore);
    EXPECT_EQ(sessionFiles().size(), 2);

    // The next start asks nothing, opens the address it was given and reloads the two pages.
    frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
    {
        ProgramWiring wiring;
        StartupSequence next(wiring.services());
        ASSERT_EQ(next.Main({"http://after.test/"}), Outcome::Running);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        MDIForm1& form = *next.MainWindow();
        ASSERT_TRUE(waitFor([&] { return form.Registry().Browser.Count() == 3; }));
        QStringList opened;
        for (int i = 1; i <= 3; ++i)
            opened << form.Registry().Browser.Item(i)->StartingAddress;
        opened.sort();
        EXPECT_EQ(opened, QStringList({first, second, "http://after.test/"}));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// How a TracedProgram is started.
struct TracedStart
{
    // Started as `trap '' TERM; exec vantrel` starts it.
    bool starterIgnoresTerm = false;
    // Asked to end as its libraries initialise themselves, before main: a library loaded before
    // them sends SIGTERM.
    bool termWhileLibrariesStart = false;
};

// The program itself with the start's trace on (VANTREL_TRACE_STARTUP), read as it comes.
class TracedProgram
{
public:
    explicit TracedProgram(TracedStart start = {}) : m_termWhileLibrariesStart(start.termWhileLibrariesStart)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VANTREL_TRACE_STARTUP", "1");
        if (start.termWhileLibrariesStart)
            environment.insert("LD_PRELOAD", QStringLiteral(VANTREL_TERM_WHILE_LIBRARIES_START));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::SeparateChannels);
        if (start.starterIgnoresTerm)
            m_program.setChildProcessModifier([] { ::signal(SIGTERM, SIG_IGN); });
        m_program.start(QStringLiteral(VANTREL_EXECUTABLE), {});
    }
    ~TracedProgram()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(waitLimit());
        }
    }
    TracedProgram(const TracedProgram&) = delete;
    TracedProgram& operator=(const TracedProgram&) = delete;

    // Waits until the start's trace names the step; false at once when the program ends without.
    bool reached(const QByteArray& step)
    {
        return waitFor([&] { return trace().contains(step) || m_program.state() == QProcess::NotRunning; },
                       120000) &&
               trace().contains(step);
    }

    // Sends the signal (a program asked to end as its libraries started was sent SIGTERM then)
    // and says in words how the program took it; kEndedAsExitDoes is as File > Exit ends it. A
    // start that is to end before its main window and shows it went on regardless.
    QString endOn(int signalNumber, bool beforeItsMainWindow = false)
    {
        const QString signal = m_termWhileLibrariesStart ? QStringLiteral("SIGTERM as its libraries started")
                                                         : signalName(signalNumber);
        const auto wentOn = [this, beforeItsMainWindow, signal] {
            return beforeItsMainWindow && trace().contains("main window shown")
                       ? QStringLiteral("went on past ") % signal %
                             QStringLiteral(" and showed its main window")
                       : QString();
        };
        return m_termWhileLibrariesStart ? endOfItsOwn(m_program, signal, wentOn)
                                         : ::endOn(m_program, signalNumber, wentOn);
    }

    QByteArray trace()
    {
        m_trace += m_program.readAllStandardError();
        return m_trace;
    }

    // Ends it as kill -9 does, with nothing it could catch.
    void kill()
    {
        m_program.kill();
        m_program.waitForFinished(waitLimit());
    }

private:
    QProcess m_program;
    QByteArray m_trace;
    bool m_termWhileLibrariesStart;
};

// The program's lock folder in the runtime folder of the test's HOME, made as a first start makes
// it (the user's alone); empty when it could not be.
QString lockFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + '/' +
                           QString::fromLatin1(StartupSequence::kMutexName);
    const bool made = QDir().mkpath(folder) &&
                      QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
    return made ? folder : QString();
}

// The lock a first instance leaves names its process number, which another process may bear
// once it has ended: inside a process namespace every start has the same one, so after a kill the
// lock names the next start itself. No process holds the lock: the next start takes it and starts,
// rather than handing its texts to nobody. So does a start that waits for a first instance which
// ends before it listens. Either start then answers the starts after it.
TEST(TerminationTest, ALockNoRunningProgramHoldsStopsNoStart)
{
    enum class Left
    {
        LockFileNamingALiveProcess,
        HolderEndingBeforeItListens,
    };
    const std::pair<Left, const char*> rows[] = {
        {Left::LockFileNamingALiveProcess, "a lock file naming a process that lives and does not listen"},
        {Left::HolderEndingBeforeItListens, "a first instance that ends before it listens"},
    };
    forEachRow(rows, [&](const auto& row) {
        const auto& [left, name] = row;
        SCOPED_TRACE(name);
        TempHome home;
        const QString mutexName = QString::fromLatin1(StartupSequence::kMutexName);
        std::unique_ptr<InstanceChannel> holder;
        if (left == Left::LockFileNamingALiveProcess) {
            // The lock file as a first instance leaves it, naming this process: it lives, it is a
            // program, and it does not listen.
            QByteArray lockFile;
            {
                QLockFile written(home.path() + "/written.lock");
                ASSERT_TRUE(written.tryLock(0));
                lockFile = readAll(home.path() + "/written.lock");
            }
            const QString folder = lockFolder();
            ASSERT_FALSE(folder.isEmpty());
            writeFile(folder + "/lock", lockFile);
        } else {
            holder = std::make_unique<InstanceChannel>(mutexName);
            ASSERT_TRUE(holder->IsFirstInstance());
        }

        TracedProgram program;
        if (holder) {
            ASSERT_TRUE(program.reached("a later start: it hands its texts over"))
                << program.trace().constData();
            holder.reset();
        }
        ASSERT_TRUE(program.reached("first instance")) << "the start did not start:\n"
                                                       << program.trace().constData();
        InstanceChannel later(mutexName);
        ASSERT_FALSE(later.IsFirstInstance()) << "the start holds no lock";
        EXPECT_TRUE(later.SendCommandLine({}, waitLimit(10000), waitLimit(30000)))
            << "the start did not answer a later one: " << later.errorString().toStdString();
        EXPECT_EQ(program.endOn(SIGTERM), kEndedAsExitDoes) << program.trace().constData();
    });
}

// Something other than a file the lock can be made in stands where the one-instance lock belongs
// (or a folder where its socket belongs): the first start moves it aside, says so once and makes
// the lock (and listens), so a later start hands its texts over rather than running beside it on
// the same data folder.
TEST(TerminationTest, WhatStandsWhereTheLockBelongsIsMovedAsideAndALaterStartHandsOver)
{
    enum class InTheWay
    {
        Folder,
        DanglingLink,
        FileNotWritable,
        Socket,
        FolderWhereTheSocketBelongs,
    };
    const std::pair<InTheWay, const char*> rows[] = {
        {InTheWay::Folder, "a folder"},
        {InTheWay::DanglingLink, "a link to a file that is not there"},
        // Root writes any file its permissions close: the system keeps a program's file from
        // writes while the program runs, for every user alike.
        {InTheWay::FileNotWritable, "a file that cannot be opened for writing (a program runs from it)"},
        {InTheWay::Socket, "a socket"},
        // Beside it, where later starts reach the first: it could never listen.
        {InTheWay::FolderWhereTheSocketBelongs, "a folder where the socket belongs"},
    };
    forEachRow(rows, [&](const auto& row) {
        const auto& [inTheWay, name] = row;
        SCOPED_TRACE(name);
        TempHome home;
        AppInit::FillFolderPaths();
        const QString mutexName = QString::fromLatin1(StartupSequence::kMutexName);
        const QString folder = lockFolder();
        ASSERT_FALSE(folder.isEmpty());
        const QString lock =
            folder + (inTheWay == InTheWay::FolderWhereTheSocketBelongs ? "/socket" : "/lock");
        QProcess runningFromIt;
        int socketHandle = -1;
        switch (inTheWay) {
        case InTheWay::Folder:
        case InTheWay::FolderWhereTheSocketBelongs:
            ASSERT_TRUE(QDir().mkdir(lock));
            break;
        case InTheWay::DanglingLink:
            ASSERT_TRUE(QFile::link(home.path() + "/gone", lock));
            break;
        case InTheWay::FileNotWritable:
            ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), lock));
            ASSERT_TRUE(QFile::setPermissions(lock, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            runningFromIt.start(lock, {"600"});
            ASSERT_TRUE(runningFromIt.waitForStarted(waitLimit()));
            break;
        case InTheWay::Socket: {
            socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(lock);
            ASSERT_LT(path.size(), qsizetype(sizeof address.sun_path));
            std::memcpy(address.sun_path, path.constData(), path.size());
            ASSERT_EQ(::bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
                << std::strerror(errno);
            break;
        }
        }
        const auto cleanUp = qScopeGuard([&runningFromIt, socketHandle] {
            if (socketHandle >= 0)
                ::close(socketHandle);
            runningFromIt.kill();
            runningFromIt.waitForFinished(waitLimit());
        });
        const QString stood = AppInit::WhatStandsAt(lock);

        TracedProgram program;
        ASSERT_TRUE(program.reached("main window shown")) << "the start did not start:\n"
                                                          << program.trace().constData();
        InstanceChannel later(mutexName);
        EXPECT_FALSE(later.IsFirstInstance())
            << "a later start finds no lock held and would run beside the program on the same data: "
            << later.errorString().toStdString();
        EXPECT_TRUE(later.SendCommandLine({}, waitLimit(10000), waitLimit(30000)))
            << "the program did not take a later start's texts: " << later.errorString().toStdString();
        EXPECT_EQ(AppInit::WhatStandsAt(lock + ".damaged"), stood)
            << "what stood there was not kept aside as " << QFileInfo(lock).fileName().toStdString()
            << ".damaged";
        EXPECT_THAT(readAll(AppInit::ErrorLogPath()).toStdString(),
                    ::testing::HasSubstr(
                        QStringLiteral("\"%1\" was %2").arg(lock, stood.section(' ', 0, 1)).toStdString()))
            << "the program did not say what stood there";
        EXPECT_EQ(program.endOn(SIGTERM), kEndedAsExitDoes) << program.trace().constData();
    });
}

// Keeps anything in the folder from being made, moved or removed, for root too (which passes over
// the folder's permissions) by the file system's immutable mark; false when neither holds.
bool freezeFolder(const QString& folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString probe = folder + "/probe";
    if (!QFile(probe).open(QIODevice::WriteOnly))
        return true;
    QFile::remove(probe);
    return QProcess::execute("chattr", {"+i", folder}) == 0;
}

void thawFolder(const QString& folder)
{
    QProcess::execute("chattr", {"-i", folder});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Where no lock can be made and what stands in its way cannot be moved either, a later start that
// finds a program listening hands its texts over; one that finds none says what it found and does
// not run, as it cannot tell whether another program runs on the same data.
TEST(TerminationTest, WhereNoLockCanBeMadeAStartHandsOverToAListenerOrDoesNotRun)
{
    forEachRow({true, false}, [&](const bool listener) {
        SCOPED_TRACE(listener ? "a program listens" : "no program listens");
        TempHome home;
        const QString mutexName = QString::fromLatin1(StartupSequence::kMutexName);
        InstanceChannel holder(mutexName);
        QStringList taken;
        QObject::connect(&holder, &InstanceChannel::messageReceived,
                         [&taken](const QString& text) { taken.append(text); });
        ASSERT_TRUE(holder.IsFirstInstance());
        if (listener) {
            ASSERT_TRUE(holder.Listen()) << holder.errorString().toStdString();
        }
        // A folder in the lock's place, and nothing to be moved in the lock's folder.
        ASSERT_TRUE(QFile::remove(holder.lockPath()));
        ASSERT_TRUE(QDir().mkdir(holder.lockPath()));
        const QString folder = holder.folderPath();
        const auto thaw = qScopeGuard([&folder] { thawFolder(folder); });
        if (!freezeFolder(folder)) {
            GTEST_SKIP() << "nothing here keeps root from moving a file (chattr +i)";
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VANTREL_TRACE_STARTUP", "1");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VANTREL_EXECUTABLE), {"http://handed.test/"});
        ASSERT_TRUE(program.waitForStarted(waitLimit()));
        QByteArray said;
        const auto saidOrEnded = [&] {
            said += program.readAllStandardError();
            return program.state() == QProcess::NotRunning || said.contains("first instance") ||
                   said.contains("does not start");
        };
        waitFor(saidOrEnded, 120000);
        const bool ended = program.state() == QProcess::NotRunning;
        program.kill(); // the start that does not run shows why in a box as well
        program.waitForFinished(waitLimit());
        said += program.readAllStandardError();
        EXPECT_FALSE(said.contains("first instance")) << "the start ran without the lock:\n"
                                                      << said.constData();
        if (listener) {
            EXPECT_TRUE(ended && program.exitCode() == 0) << "the start did not hand over:\n"
                                                          << said.constData();
            EXPECT_EQ(taken, QStringList{"http://handed.test/"})
                << "the listening program was not handed the text";
        } else {
            EXPECT_THAT(
                said.toStdString(),
                ::testing::HasSubstr(QStringLiteral("\"%1\" is a folder, and it could not be moved aside")
                                         .arg(holder.lockPath())
                                         .toStdString()))
                << "the start did not say what it found where the lock belongs";
        }
    });
}

// Addresses later starts hand over while a box is up (here the restore question, which refuses
// outside input) are answered as taken; then the program is ended (SIGTERM, as a logout does) or
// killed before it opened them. The next start opens each once with the restored windows, or,
// where the user does not take the last session back, names them in one notice; either way they
// are kept no more, so nothing opens twice.
TEST(TerminationTest, AddressesTakenWhileABoxIsUpAreOpenedOrToldAfterTheProgramEnds)
{
    struct Case
    {
        const char* name;
        bool killed;                           // kill -9 rather than SIGTERM
        QMessageBox::StandardButton nextStart; // the next start's answer to the restore question
    };
    forEachRow(
        {Case{"SIGTERM, then the last session restored", false, QMessageBox::Yes},
         Case{"kill -9, then the last session restored", true, QMessageBox::Yes},
         Case{"SIGTERM, then the last session not restored", false, QMessageBox::No}},
        [&](const Case& c) {
            SCOPED_TRACE(c.name);
            TempHome home;
            StartupTest::presetAbnormalEnd([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
            const QStringList handed{"http://one.test/", "http://two.test/", "http://three.test/"};
            {
                TracedProgram program;
                ASSERT_TRUE(program.reached("abnormal-end question asked")) << program.trace().constData();
                for (const QString& address : handed) {
                    QProcess later;
                    later.setProcessChannelMode(QProcess::ForwardedChannels);
                    later.start(QStringLiteral(VANTREL_EXECUTABLE), {address});
                    ASSERT_TRUE(later.waitForFinished(waitLimit(60000)));
                    ASSERT_EQ(later.exitCode(), 0)
                        << "the running program did not take " << address.toStdString();
                }
                if (c.killed)
                    program.kill();
                else
                    ASSERT_EQ(program.endOn(SIGTERM), kEndedAsExitDoes) << program.trace().constData();
            }

            frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
            ScriptedDialogs dialogs(c.nextStart);
            // Ends with the row: a checklist of a later test is not this row's to answer.
            QObject row;
            answerWhenShown<frmBookmList>(&row, [](frmBookmList& checklist) { checklist.Ok()->click(); });
            {
                ProgramWiring wiring;
                StartupSequence next(wiring.services());
                ASSERT_EQ(next.Main({}), Outcome::Running);
                MDIForm1& form = *next.MainWindow();
                const auto opened = [&form] {
                    QStringList addresses;
                    for (frmBrowser* window : form.Registry().Windows())
                        addresses << window->StartingAddress;
                    return addresses;
                };
                if (c.nextStart == QMessageBox::Yes) {
                    const bool all = waitFor([&] {
                        const QStringList now = opened();
                        return std::all_of(handed.cbegin(), handed.cend(),
                                           [&now](const QString& address) { return now.contains(address); });
                    });
                    EXPECT_TRUE(all) << "the addresses the program took before it ended did not open; open: "
                                     << opened().join(", ").toStdString();
                    EXPECT_EQ(opened().size(), 1 + handed.size())
                        << "the windows open: " << opened().join(", ").toStdString();
                } else {
                    const bool told = waitFor([&] {
                        return std::any_of(dialogs.shown().cbegin(), dialogs.shown().cend(),
                                           [](const ScriptedDialogs::Shown& box) {
                                               return box.text.contains("http://one.test/");
                                           });
                    });
                    QStringList texts;
                    for (const ScriptedDialogs::Shown& box : dialogs.shown())
                        texts << box.text;
                    EXPECT_TRUE(told)
                        << "no notice named the addresses the program took before it ended; told: "
                        << texts.join(" | ").toStdString();
                    EXPECT_TRUE(std::all_of(
                        handed.cbegin(), handed.cend(),
                        [&texts](const QString& address) { return texts.join('\n').contains(address); }))
                        << "told: " << texts.join(" | ").toStdString();
                    EXPECT_EQ(opened(), QStringList())
                        << "windows opened though the session was not restored";
                }
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            EXPECT_FALSE(QFileInfo::exists(AppInit::State().sSessionFolder + "/handed-over.txt"))
                << "what was opened or told is still kept for the next start: "
                << readAll(AppInit::State().sSessionFolder + "/handed-over.txt").constData();
        });
}

// Whether the settings still carry the running mark that the start sets and a clean exit clears.
bool storedRunningMark()
{
    Prefer prefer;
    PreferExt preferExt(prefer);
    preferExt.LoadPrefExt();
    return preferExt.SessionReload() != 0;
}

// A process as /proc tells it.
struct RunningProcess
{
    qint64 pid = 0;
    qint64 parent = 0;
    qint64 group = 0;
    QByteArray commandLine; // its arguments, blank-separated
};

QList<RunningProcess> runningProcesses()
{
    QList<RunningProcess> running;
    for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        // "pid (name) state parent group ...": the name may hold blanks and brackets.
        const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 3)
            continue; // ended meanwhile
        QByteArray commandLine = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
        commandLine.replace('\0', ' ');
        running.append({pid, fields.at(1).toLongLong(), fields.at(2).toLongLong(), commandLine.trimmed()});
    }
    return running;
}

// The web engine's helper processes the program started, by their kind ("--type=zygote", ...).
QList<RunningProcess> engineHelpersOf(qint64 program)
{
    const QList<RunningProcess> running = runningProcesses();
    QSet<qint64> descendants{program};
    for (bool grown = true; grown;) {
        grown = false;
        for (const RunningProcess& process : running) {
            if (descendants.contains(process.parent) && !descendants.contains(process.pid)) {
                descendants.insert(process.pid);
                grown = true;
            }
        }
    }
    QList<RunningProcess> helpers;
    for (const RunningProcess& process : running) {
        // A helper still in its launcher (the engine has forked it and it has not yet left the
        // program's session to start the helper itself) carries the helper's arguments too; it
        // is no helper yet.
        const QByteArray first = process.commandLine.split(' ').value(0);
        const bool inItsLauncher = first == "setsid" || first.endsWith("/setsid");
        if (process.pid != program && descendants.contains(process.pid) &&
            process.commandLine.contains("--type=") && !inItsLauncher)
            helpers.append(process);
    }
    return helpers;
}

QString helperKind(const RunningProcess& helper)
{
    static const QRegularExpression kind(QStringLiteral("--type=(\\S+)"));
    return kind.match(QString::fromLocal8Bit(helper.commandLine)).captured(1);
}

// Ctrl+C in the terminal that started the program, while the web engine starts its helpers: the
// terminal sends SIGINT to every process of its foreground process group. The program ends as
// File > Exit does, and the next start asks no restore question; the engine's helpers are not in
// that group, so they live until the program ends them.
TEST(TerminationTest, CtrlCInTheTerminalWhileTheEngineStartsEndsTheProgramAsExitDoes)
{
    TempHome home;
    AppInit::FillFolderPaths();
    const QString page = home.path() + "/page.html";
    writeFile(page, "<title>Page</title>");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // A shell with job control starts each job in a process group of its own, the terminal's
    // foreground group while it runs.
    program.setChildProcessModifier([] { ::setpgid(0, 0); });
    program.start(QStringLiteral(VANTREL_EXECUTABLE), {page});
    ASSERT_TRUE(program.waitForStarted(waitLimit()));
    const qint64 pid = program.processId();
    const auto zygoteStarted = [pid] {
        const QList<RunningProcess> helpers = engineHelpersOf(pid);
        return std::any_of(helpers.cbegin(), helpers.cend(),
                           [](const RunningProcess& helper) { return helperKind(helper) == "zygote"; });
    };
    const bool engineStarting = waitFor(zygoteStarted, 120000);
    if (!engineStarting)
        program.kill();
    ASSERT_TRUE(engineStarting) << "the web engine started no zygote";
    QStringList inTheTerminalsGroup;
    for (const RunningProcess& helper : engineHelpersOf(pid)) {
        if (helper.group == pid)
            inTheTerminalsGroup << helperKind(helper);
    }

    ASSERT_EQ(::kill(pid_t(-pid), SIGINT), 0) << std::strerror(errno);
    EXPECT_EQ(endOfItsOwn(program, QStringLiteral("SIGINT to its process group")), kEndedAsExitDoes);
    EXPECT_EQ(inTheTerminalsGroup, QStringList())
        << "these helpers of the engine share the terminal's process group, so Ctrl+C kills them under the "
           "running engine";
    EXPECT_FALSE(QFileInfo::exists(AppInit::SessionLogPath())) << "the running mark is left";

    frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
    ScriptedDialogs dialogs(QMessageBox::No);
    {
        ProgramWiring wiring;
        StartupSequence next(wiring.services());
        ASSERT_EQ(next.Main({}), Outcome::Running);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty())
        << "the next start asked \"" << dialogs.shown().value(0).text.toStdString() << '"';
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A logout right after the login that started the program: the system asks the program to end
// while its start still runs, as its libraries initialise themselves, before its main window is
// shown or while it asks whether to restore the last session. The program ends as File > Exit
// ends it. After a clean last run the next start is a clean one that asks nothing; a crashed
// session the user has not answered for yet stays as it was, crash marker and running mark
// included, and the next start asks again.
TEST(TerminationTest, ASignalDuringTheStartEndsItAsExitDoesAndLeavesAnUnansweredSessionAsItWas)
{
    struct Case
    {
        const char* name;
        int signalNumber;
        // The step of the start's trace reached when the signal is sent; none: sent by a library
        // loaded first, as the libraries initialise themselves.
        const char* step;
        bool lastRunEndedAbnormally;
        bool starterIgnoresTerm = false;
    };
    const Case cases[] = {
        // Before the application object, the engine or the first window is made: the start
        // ends with 0 at its first check that comes after the signal.
        {"SIGTERM as the libraries start", SIGTERM, nullptr, false},
        {"SIGTERM ignored by the starter, as the libraries start", SIGTERM, nullptr, false, true},
        {"SIGTERM ignored by the starter, at the top of main", SIGTERM, "main entered", false, true},
        {"SIGTERM ignored by the starter, once the application object is made", SIGTERM,
         "application object made", false, true},
        {"SIGTERM ignored by the starter, once the module state is filled", SIGTERM, "module state filled",
         false, true},
        {"SIGTERM at the top of main", SIGTERM, "main entered", false},
        {"SIGTERM ignored by the starter, as soon as this start is the first instance", SIGTERM,
         "first instance", false, true},
        {"SIGTERM as soon as this start is the first instance", SIGTERM, "first instance", false},
        {"SIGHUP as soon as this start is the first instance", SIGHUP, "first instance", false},
        {"SIGTERM after an abnormal end, before the question", SIGTERM, "first instance", true},
        {"SIGTERM while the restore question is open", SIGTERM, "abnormal-end question asked", true},
        {"SIGHUP while the restore question is open", SIGHUP, "abnormal-end question asked", true},
        {"SIGINT as soon as this start is the first instance", SIGINT, "first instance", false},
        {"SIGINT while the restore question is open", SIGINT, "abnormal-end question asked", true},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        TempHome home;
        if (c.lastRunEndedAbnormally)
            StartupTest::presetAbnormalEnd([](Prefer&, PreferExt&) {});
        AppInit::FillFolderPaths();
        const QMap<QString, QByteArray> before = StartupTest::snapshot(AppInit::State().sSessionFolder);
        const QByteArray step(c.step);
        const bool beforeTheFirstInstance = step != "first instance" && step != "abnormal-end question asked";
        {
            TracedProgram program(
                {.starterIgnoresTerm = c.starterIgnoresTerm, .termWhileLibrariesStart = c.step == nullptr});
            if (c.step) {
                ASSERT_TRUE(program.reached(step)) << program.trace().constData();
            }
            // Taken however early it came, it ended the start before its first window: at the
            // start's first check (before it wrote anything, when it came that early) or at the
            // next one. A row whose program did not end so tells it and goes on to the next.
            const QString end = program.endOn(c.signalNumber, beforeTheFirstInstance);
            EXPECT_EQ(end, kEndedAsExitDoes) << program.trace().constData();
            if (end != kEndedAsExitDoes)
                return;
            if (beforeTheFirstInstance) {
                EXPECT_FALSE(program.trace().contains("main window shown")) << program.trace().constData();
            }
            if (step == "abnormal-end question asked") {
                // The question was open: the start went no further than it.
                EXPECT_TRUE(program.trace().contains("the start ends as File > Exit does"));
                EXPECT_FALSE(program.trace().contains("main window shown"));
            }
        }
        if (c.lastRunEndedAbnormally)
            EXPECT_EQ(StartupTest::snapshot(AppInit::State().sSessionFolder), before);
        else
            EXPECT_FALSE(QFileInfo::exists(AppInit::SessionLogPath()));
        // Asked before main, the start ended at its first check, before it wrote anything.
        if (!c.step) {
            EXPECT_FALSE(QFileInfo::exists(AppInit::State().sDataFolder))
                << "the start wrote its data folder " << AppInit::State().sDataFolder.toStdString()
                << " though it was asked to end before main";
        }
        // A start that ended before it wrote anything left no settings to mark.
        if (QFileInfo::exists(AppInit::State().sDataFolder))
            EXPECT_EQ(storedRunningMark(), c.lastRunEndedAbnormally);
        else
            EXPECT_TRUE(beforeTheFirstInstance) << "the start wrote nothing, though it came so far";

        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        ScriptedDialogs dialogs(QMessageBox::No);
        {
            ProgramWiring wiring;
            StartupSequence next(wiring.services());
            ASSERT_EQ(next.Main({}), Outcome::Running);
        }
        if (c.lastRunEndedAbnormally) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().first().title, "Vantrel - Session Manager");
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().value(0).text.toStdString();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    });
}

// A start keeps a damaged store aside at once and holds its notice until it ends; a signal at the
// restore question ends the program first. The next start asks again and then tells what was kept
// aside, once: the start after it tells nothing.
TEST(TerminationTest, WhatASignalledStartKeptAsideIsToldByTheNextStart)
{
    forEachRow({SIGTERM, SIGHUP}, [&](const int signalNumber) {
        SCOPED_TRACE(signalNumber == SIGTERM ? "SIGTERM" : "SIGHUP");
        TempHome home;
        StartupTest::presetAbnormalEnd([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
        AppInit::FillFolderPaths();
        const QString settings = AppInit::State().sSysFolder + "/Pref.vtp";
        const QString extended = AppInit::State().sSysFolder + "/PrefExt.xml";
        const QString session = AppInit::State().sSessionFolder + "/8.url";
        const QString untold = AppInit::State().sSysFolder + "/UntoldNotices.dat";
        writeFile(settings, "cut short");
        damageFile(extended, FileDamage::Cut, readAll(extended));
        writeFile(session, QByteArray(256, '\0'));
        {
            TracedProgram program;
            ASSERT_TRUE(program.reached("abnormal-end question asked")) << program.trace().constData();
            ASSERT_EQ(program.endOn(signalNumber), kEndedAsExitDoes) << program.trace().constData();
        }
        for (const QString& kept : {settings, extended, session})
            EXPECT_TRUE(QFileInfo::exists(kept + ".damaged")) << kept.toStdString();
        EXPECT_TRUE(QFileInfo::exists(untold));

        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        ScriptedDialogs dialogs(QMessageBox::No);
        for (int start = 0; start < 2; ++start) {
            ProgramWiring wiring;
            StartupSequence next(wiring.services());
            ASSERT_EQ(next.Main({}), Outcome::Running);
            if (start == 0) {
                // A notice goes from the file once its box is closed: with the last one nothing is
                // left for the next start.
                ASSERT_TRUE(
                    waitFor([&] { return dialogs.shown().size() >= 4 && !QFileInfo::exists(untold); }));
            } else {
                // A notice this start found would wait in the file until its box is closed.
                EXPECT_FALSE(QFileInfo::exists(untold));
            }
            settle();
        }
        QStringList told;
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            told << shown.text;
        ASSERT_EQ(told.size(), 4) << told.join("\n").toStdString();
        EXPECT_EQ(told.first(), AppInit::UIText(1619)) << "the restore question, asked again";
        for (const QString& kept : {settings, extended, session}) {
            EXPECT_EQ(told.filter(kept + ".damaged").size(), 1) << kept.toStdString();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    });
}

// A pipe no one writes to, a link to one and links to devices that never end at the stores'
// places: opened as files, the first would hold the start for ever, with SIGTERM waiting for a
// step that never came, and a device would be read without end. The start reads none of them: it
// comes up, on a first start and after an abnormal end, and a signal ends it with 0. Each is told
// by the next start by its path and what stands there, the links left as they were.
TEST(TerminationTest, APipeOrADeviceAtAStoresPlaceHoldsNoStartAndASignalEndsIt)
{
    forEachRow({true, false}, [&](const bool firstStart) {
        SCOPED_TRACE(firstStart ? "a first start" : "a start after an abnormal end");
        TempHome home;
        AppInit::FillFolderPaths();
        if (!firstStart)
            StartupTest::presetAbnormalEnd([](Prefer&, PreferExt&) {});
        const QString sys = AppInit::State().sSysFolder;
        const QString pipe = home.path() + "/pipe";
        ASSERT_TRUE(makeNamedPipe(pipe));
        ASSERT_TRUE(QDir().mkpath(sys));
        ASSERT_TRUE(QDir().mkpath(AppInit::State().sSessionFolder));
        for (const char* store : {"/Pref.vtp", "/PrefExt.xml"})
            QFile::remove(sys + store);
        ASSERT_TRUE(makeNamedPipe(sys + "/UntoldNotices.dat"));
        ASSERT_TRUE(QFile::link(pipe, sys + "/Pref.vtp"));
        ASSERT_TRUE(QFile::link("/dev/zero", sys + "/PrefExt.xml"));
        ASSERT_TRUE(QFile::link("/dev/urandom", AppInit::State().sSessionFolder + "/9.url"));
        const QMap<QString, QByteArray> links = {{"Pref.vtp", "link to " + QFile::encodeName(pipe)},
                                                 {"PrefExt.xml", "link to /dev/zero"}};
        {
            TracedProgram program;
            ASSERT_TRUE(program.reached(firstStart ? "main window made" : "abnormal-end question asked"))
                << program.trace().constData();
            ASSERT_EQ(program.endOn(firstStart ? SIGTERM : SIGINT), kEndedAsExitDoes)
                << program.trace().constData();
        }
        for (auto link = links.cbegin(); link != links.cend(); ++link)
            EXPECT_EQ(snapshotOf(sys + '/' + link.key()), link.value()) << link.key().toStdString();
        // The pipe where the notices are kept went aside, so notices are kept again.
        EXPECT_EQ(snapshotOf(sys + "/UntoldNotices.dat.damaged"), "named pipe");

        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        ScriptedDialogs dialogs(QMessageBox::No);
        {
            ProgramWiring wiring;
            StartupSequence next(wiring.services());
            ASSERT_EQ(next.Main({}), Outcome::Running);
            const auto told = [&dialogs](const QString& text) {
                return std::any_of(
                    dialogs.shown().cbegin(), dialogs.shown().cend(),
                    [&text](const ScriptedDialogs::Shown& shown) { return shown.text.contains(text); });
            };
            EXPECT_TRUE(waitFor([&] {
                return told("\"" + sys + "/Pref.vtp\" (a link to \"" + pipe +
                            "\") is a named pipe, not a file") &&
                       told("\"" + sys + "/PrefExt.xml\" (a link to \"/dev/zero\") is a device, not a file");
            }));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    });
}

// A last session the next start reloads, written as a crashed run leaves it: one entry per
// address, each in a file of its own (named as given, else 1, 2, ...) until the window reopened
// for it takes it over.
class ReloadedSession
{
public:
    explicit ReloadedSession(const QStringList& addresses, QStringList names = {}) : m_addresses(addresses)
    {
        StartupTest::presetSettings([](Prefer& prefer, PreferExt& preferExt) {
            prefer.setStartBrowser(0);
            preferExt.setLastSessionReload(kTrue);
        });
        AppInit::FillFolderPaths();
        CSessionManager writer;
        writer.setSessionFolder(AppInit::State().sSessionFolder);
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            const QString name = i < names.size() ? names.at(i) : QString::number(i + 1);
            writer.AddItem(name, addresses.at(i), "Page", false, false);
            m_oldFiles << name + ".url";
        }
    }

    // How many entries windows have taken over so far.
    qsizetype takenOver() const
    {
        const QStringList files = sessionFiles();
        return std::count_if(files.cbegin(), files.cend(),
                             [&](const QString& file) { return !m_oldFiles.contains(file); });
    }

    // What the next start would find wrong: the entries it would not find and those it would
    // reopen twice, by their pages' names. Counted by entry, not by file: a file written over by
    // another entry's leaves as many files as before.
    QString missingOrTwice() const
    {
        QStringList found;
        for (const HistoryItem& item : lastSessionOnDisk())
            found << item.URL();
        QStringList lost;
        QStringList twice;
        for (const QString& address : m_addresses) {
            const QString page = QFileInfo(QUrl(address).path()).fileName();
            if (!found.contains(address))
                lost << page;
            else if (found.count(address) > 1)
                twice << page;
        }
        if (lost.isEmpty() && twice.isEmpty())
            return {};
        return QStringLiteral("the next start finds %1 of %2 entries once; without %3; twice %4")
            .arg(m_addresses.size() - lost.size() - twice.size())
            .arg(m_addresses.size())
            .arg(lost.isEmpty() ? QStringLiteral("none") : lost.join(", "),
                 twice.isEmpty() ? QStringLiteral("none") : twice.join(", "));
    }

private:
    QStringList m_addresses;
    QStringList m_oldFiles;
};

// The program started stopped, so that a test knows its process number before it does anything.
class StoppedProgram
{
public:
    StoppedProgram()
    {
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        // The shell stops itself and then becomes the program, under the same process number.
        m_program.start(QStringLiteral("/bin/sh"),
                        {"-c", "kill -STOP $$ && exec \"$0\"", QStringLiteral(VANTREL_EXECUTABLE)});
    }

    // True once the shell has stopped itself.
    bool stopped()
    {
        if (!m_program.waitForStarted(waitLimit()))
            return false;
        const QString status = QStringLiteral("/proc/%1/stat").arg(m_program.processId());
        return waitFor([&] {
            const QByteArray stat = readAll(status);
            return stat.mid(stat.lastIndexOf(')') + 2, 1) == "T";
        });
    }
    qint64 processId() const { return m_program.processId(); }
    void resume() { ::kill(pid_t(m_program.processId()), SIGCONT); }
    QProcess& process() { return m_program; }

private:
    QProcess m_program;
};

// A kill -9 while the start reloads a last session of many windows, after some of them reopened:
// every entry is still there for the next start, once, under its window's name or its old one.
// Also when the start has the process number of the killed start before it, as every start inside
// a process namespace has: that start's windows took some entries over under the names this
// start's windows would take, and the others wait under their older names, some of which are read
// first.
TEST(TerminationTest, AKillDuringTheReloadOfTheLastSessionLosesNoEntry)
{
    constexpr int kEntries = 60;
    struct Case
    {
        int reopenedBeforeKill;
        bool sameProcessNumber; // as the killed start before, which took half of the entries over
    };
    forEachRow({Case{1, false}, Case{12, false}, Case{12, true}}, [&](const Case c) {
        SCOPED_TRACE(QString("killed once %1 windows took their entries over%2")
                         .arg(c.reopenedBeforeKill)
                         .arg(c.sameProcessNumber ? ", the start having the killed one's process number" : "")
                         .toStdString());
        TempHome home;
        QStringList addresses;
        for (int i = 1; i <= kEntries; ++i) {
            const QString page = home.path() + QString("/page%1.html").arg(i);
            writeFile(page, QString("<title>Page %1</title>").arg(i).toUtf8());
            addresses << QUrl::fromLocalFile(page).toString();
        }
        StoppedProgram program;
        ASSERT_TRUE(program.stopped()) << "the program did not start";
        QStringList names;
        for (int i = 1; c.sameProcessNumber && i <= kEntries / 2; ++i)
            names << QString::number(program.processId() * 65536 + i);
        const ReloadedSession session(addresses, names);
        ASSERT_EQ(sessionFiles().size(), kEntries);

        program.resume();
        const bool reached = waitFor([&] { return session.takenOver() >= c.reopenedBeforeKill; }, 120000);
        program.process().kill();
        program.process().waitForFinished(waitLimit());
        ASSERT_TRUE(reached) << "no " << c.reopenedBeforeKill << " windows reopened";

        EXPECT_EQ(session.missingOrTwice(), QString()) << "every entry once after the kill";
    });
}

// A reload of many windows asks for each window's page while the next windows are still being
// made, not for all of them once the last window is: the server hears the first page asked for
// before every entry was taken over by its window.
TEST(TerminationTest, AReloadAsksForEachPageWhileTheNextWindowsAreStillBeingMade)
{
    constexpr int kEntries = 40;
    TempHome home;
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    QStringList addresses;
    for (int i = 1; i <= kEntries; ++i) {
        const QString path = QString("/page%1.html").arg(i);
        server.setPage(path, LocalPageServer::titledPage("Page " + QByteArray::number(i)));
        addresses << server.url(path);
    }
    const ReloadedSession session(addresses);

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VANTREL_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(waitLimit()));
    const bool asked = waitFor([&] { return !server.requests().isEmpty(); }, 120000);
    const qsizetype madeWhenAsked = session.takenOver();
    EXPECT_EQ(endOn(program, SIGTERM), kEndedAsExitDoes);
    ASSERT_TRUE(asked) << "no page of the reload was asked for";
    EXPECT_LT(madeWhenAsked, kEntries)
        << "the first page (" << server.requests().first().toStdString() << ") was asked for only once all "
        << kEntries << " windows were made";
}

// A bookmark archive with one folder of the user's.
const QByteArray kArchiveOfMine = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><folder idinfo=\"1\">"
                                  "<title>Mine</title></folder></vtx>";

// Writes a bookmark page of that many bookmarks, as another browser exports it, into the folder;
// its path.
QString writeBookmarkExport(const QString& folder, int bookmarks)
{
    QByteArray page = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < bookmarks; ++i) {
        const QByteArray number = QByteArray::number(i);
        page += "<DT><A HREF=\"https://n" + number + ".example/\">Bookmark " + number + "</A>\n";
    }
    page += "</DL><p>\n";
    const QString path = folder + "/export.html";
    writeFile(path, page);
    return path;
}

// A layout file of many windows, each a page of the test's server, given to the program's first
// start; the windows the program has made so far are told by their session entries, which each
// window writes as it is made.
class LayoutOfPages
{
public:
    static constexpr int kWindows = 60;

    LayoutOfPages()
    {
        EXPECT_TRUE(server.listen());
        server.setPage("/handed.html", LocalPageServer::titledPage("Handed"));
        QByteArray windows;
        for (int i = 1; i <= kWindows; ++i) {
            const QString path = QString("/layout%1.html").arg(i);
            server.setPage(path, LocalPageServer::titledPage("Layout page " + QByteArray::number(i)));
            windows += "<window url=\"" + server.url(path).toUtf8() + "\"/>";
        }
        StartupTest::presetSettings([](Prefer& prefer, PreferExt&) { prefer.setStartBrowser(0); });
        file = QDir(AppInit::State().sDocumentsFolder).filePath("many.vtlt");
        writeFile(file, "<?xml version='1.0'?>\n<vtxlayout version=\"1.0\"><layout state=\"0\">" + windows +
                            "</layout></vtxlayout>");
    }

    // Starts the program on the layout and waits until the server was asked for a page of it.
    bool startAndAwaitTheFirstPage(QProcess& program)
    {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VANTREL_EXECUTABLE), {file});
        return program.waitForStarted(waitLimit()) && waitFor([&] { return pagesAsked() > 0; }, 120000);
    }

    qsizetype pagesAsked() const
    {
        const QStringList requests = server.requests();
        return std::count_if(requests.cbegin(), requests.cend(),
                             [](const QString& path) { return path.startsWith("/layout"); });
    }
    static qsizetype windowsMade() { return sessionFiles().size(); }

    LocalPageServer server;
    QString file;
};

// A layout of many windows asks for each window's page while the next windows are made, as a
// reload does, and a later start that comes meanwhile is answered while they are still being
// made: it ends with 0 and its address opens once the layout is open. The program was made to
// wait for the whole layout: the first page asked only once every window was made, and a later
// start waiting that long, told it failed after its half minute, and its address opened anyway.
TEST(TerminationTest, ALayoutAsksForEachPageAsItsWindowsAreMadeAndALaterStartIsAnsweredMeanwhile)
{
    TempHome home;
    LayoutOfPages layout;
    QProcess program;
    const bool asked = layout.startAndAwaitTheFirstPage(program);
    const qsizetype madeWhenAsked = LayoutOfPages::windowsMade();

    QProcess later;
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(QStringLiteral(VANTREL_EXECUTABLE), {layout.server.url("/handed.html")});
    const bool answered = later.waitForStarted(waitLimit()) &&
                          waitFor([&] { return later.state() == QProcess::NotRunning; }, waitLimit());
    const qsizetype madeWhenAnswered = LayoutOfPages::windowsMade();
    const bool handedAsked =
        answered && waitFor([&] { return layout.server.requests().contains("/handed.html"); }, 120000);
    const qsizetype pagesAsked = layout.pagesAsked();
    EXPECT_EQ(endOn(program, SIGTERM), kEndedAsExitDoes);
    if (!answered) {
        later.kill();
        later.waitForFinished(waitLimit());
    }

    ASSERT_TRUE(asked) << "no page of the layout was asked for";
    EXPECT_LT(madeWhenAsked, LayoutOfPages::kWindows)
        << "the first page of the layout was asked for only once all " << LayoutOfPages::kWindows
        << " windows were made";
    ASSERT_TRUE(answered) << "the later start was not answered within " << waitLimit() / 1000 << " s";
    EXPECT_EQ(later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1, 0)
        << "the later start ended without the running program taking its address";
    EXPECT_LT(madeWhenAnswered, LayoutOfPages::kWindows)
        << "the later start was answered only once all " << LayoutOfPages::kWindows
        << " windows of the layout were made";
    EXPECT_TRUE(handedAsked) << "the handed address was not opened";
    EXPECT_EQ(pagesAsked, LayoutOfPages::kWindows) << "pages of the layout asked for";
}

// SIGTERM while a layout of many windows is opening: the windows not yet made are left, and the
// program ends as File > Exit ends it, not once the whole layout is open.
TEST(TerminationTest, TermWhileALayoutOpensItsWindowsEndsTheProgramBeforeTheRestIsMade)
{
    TempHome home;
    LayoutOfPages layout;
    QProcess program;
    ASSERT_TRUE(layout.startAndAwaitTheFirstPage(program)) << "no page of the layout was asked for";
    const qsizetype madeWhenAsked = LayoutOfPages::windowsMade();
    qsizetype madeAtTheEnd = madeWhenAsked;
    const QString end = endOn(program, SIGTERM, [&] {
        madeAtTheEnd = std::max(madeAtTheEnd, LayoutOfPages::windowsMade());
        return QString();
    });
    EXPECT_EQ(end, kEndedAsExitDoes);
    EXPECT_LT(madeAtTheEnd, LayoutOfPages::kWindows)
        << "asked to end once " << madeWhenAsked << " windows were made, the program made all "
        << LayoutOfPages::kWindows << " before it ended";
}

// The system asks the program to end while a bookmark import prepares its file beside the file
// a linked archive leads to (a synced or shared folder): the program ends as File > Exit does,
// the import's worker is waited for, and the file it prepared goes with it, since no later start
// may take a file in that folder for its own. The archive stays as it was.
TEST(TerminationTest, AnImportEndedBySignalLeavesNothingBesideTheLinkedArchive)
{
    TempHome home;
    AppInit::FillFolderPaths();
    const QString elsewhere = home.path() + "/Synced";
    const QByteArray archive = kArchiveOfMine;
    writeFile(elsewhere + "/bookmarks.xml", archive);
    ASSERT_TRUE(QDir().mkpath(AppInit::State().sArchivFolder));
    ASSERT_TRUE(QFile::link(elsewhere + "/bookmarks.xml", AppInit::State().sBookmarkFile));
    // Large enough that its preparation still runs when the main window has closed.
    const QString pagePath = writeBookmarkExport(home.path(), 200000);

    frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
    ScriptedDialogs dialogs(QMessageBox::No);
    {
        ProgramWiring wiring;
        StartupSequence startup(wiring.services());
        ASSERT_EQ(startup.Main({}), Outcome::Running);
        MDIForm1& form = *startup.MainWindow();
        form.Docking().ShowBookmarkTool();
        dialogs.answerOpenFile(pagePath);
        form.Docking().Tools()->CommandTBars_Execute(ToolCommand::ImportNetscapeFile);
        ASSERT_TRUE(
            dynamic_cast<BookmarkFileExchange&>(wiring.services().bookmarkExchange()).ImportRunning());
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(waitFor([&] { return !form.isVisible(); })) << "the program does not end as File > Exit";
    }
    EXPECT_EQ(
        QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden),
        QStringList{"bookmarks.xml"});
    EXPECT_EQ(readAll(elsewhere + "/bookmarks.xml"), archive) << "the import was installed after all";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Every modal box shown from its creation on, by its title and text; each is closed as soon as it
// shows, so that a box nobody would answer cannot hold the test up.
class BoxesShown : public QObject
{
public:
    BoxesShown() { qApp->installEventFilter(this); }
    ~BoxesShown() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            const auto* box = qobject_cast<QMessageBox*>(dialog);
            shown << '"' + dialog->windowTitle() + "\": " + (box ? box->text() : QString());
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The system asks the program to end while a bookmark import prepares its archive; the import
// finishes once the main window has closed, when its box telling where the replaced archive was
// kept would open. No box opens once the program is ending: nobody would answer it, and it would
// keep the ended program running.
TEST(TerminationTest, NoBoxOpensOnceTheProgramIsEnding)
{
    TempHome home;
    AppInit::FillFolderPaths();
    writeFile(AppInit::State().sBookmarkFile, kArchiveOfMine);
    const QString pagePath = writeBookmarkExport(home.path(), 50000);

    frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
    auto dialogs = std::make_unique<ScriptedDialogs>(QMessageBox::No);
    ProgramWiring wiring;
    StartupSequence startup(wiring.services());
    ASSERT_EQ(startup.Main({}), Outcome::Running);
    MDIForm1& form = *startup.MainWindow();
    form.Docking().ShowBookmarkTool();
    dialogs->answerOpenFile(pagePath);
    form.Docking().Tools()->CommandTBars_Execute(ToolCommand::ImportNetscapeFile);
    const auto& exchange = dynamic_cast<BookmarkFileExchange&>(wiring.services().bookmarkExchange());
    ASSERT_TRUE(exchange.ImportRunning());
    // From here on the program's own boxes show, as to a user.
    dialogs.reset();
    BoxesShown boxes;
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { return !form.isVisible(); })) << "the program does not end as File > Exit";
    ASSERT_TRUE(waitFor([&] { return !exchange.ImportRunning(); })) << "the import never finished";
    settle();
    EXPECT_EQ(boxes.shown, QStringList()) << "boxes opened once the program was ending";
}

// Started as `nohup vantrel` starts it, in the background of a shell without job control: a
// hang-up of the terminal and Ctrl+C in it are no requests to end. A starter that ignored SIGTERM
// as well (a session script, a service manager's leftover) takes nothing from the system's
// request to end: a logout still ends the program as File > Exit does.
TEST(TerminationTest, AHangUpOrInterruptTheStarterIgnoresStaysIgnoredAndTermEndsTheProgramEvenIgnored)
{
    TempHome home;
    AppInit::FillFolderPaths();
    const QString page = home.path() + "/page.html";
    writeFile(page, "<title>Page</title>");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setChildProcessModifier([] {
        ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGTERM, SIG_IGN);
    });
    program.start(QStringLiteral(VANTREL_EXECUTABLE), {page});
    ASSERT_TRUE(program.waitForStarted(waitLimit()));
    // The window's session file follows the start's steps, the signals' watch among them.
    const bool up = waitFor([] { return sessionFiles().size() == 1; }, 120000);
    if (!up)
        program.kill();
    ASSERT_TRUE(up);

    for (const int ignored : {SIGHUP, SIGINT}) {
        EXPECT_TRUE(signalIn(program.processId(), "SigIgn", ignored)) << ignored;
        EXPECT_FALSE(signalIn(program.processId(), "SigCgt", ignored)) << ignored;
    }
    // SIGTERM is caught, not left ignored, and ends the program.
    ASSERT_EQ(endOn(program, SIGTERM), kEndedAsExitDoes);
    EXPECT_FALSE(QFileInfo::exists(AppInit::SessionLogPath()));
}

} // namespace
