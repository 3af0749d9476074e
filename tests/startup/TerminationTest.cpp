#include "../history/HistoryTestSupport.h"
#include "LocalPageServer.h"
#include "ScriptedDialogs.h"
#include "StartupTestSupport.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/BookmarkFileExchange.h"
#include "history/CSessionManager.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "startup/StartupSequence.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/ToolPaneDocking.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/toolpanel/frmTools.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <signal.h>
#include <sys/stat.h>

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

    // Waits until the start's trace names the step.
    bool reached(const QByteArray& step)
    {
        return waitFor([&] { return trace().contains(step); }, 120000);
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

private:
    QProcess m_program;
    QByteArray m_trace;
    bool m_termWhileLibrariesStart;
};

// Whether the settings still carry the running mark that the start sets and a clean exit clears.
bool storedRunningMark()
{
    Prefer prefer;
    PreferExt preferExt(prefer);
    preferExt.LoadPrefExt();
    return preferExt.SessionReload() != 0;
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
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(sys));
        ASSERT_TRUE(QDir().mkpath(AppInit::State().sSessionFolder));
        for (const char* store : {"/Pref.vtp", "/PrefExt.xml"})
            QFile::remove(sys + store);
        ASSERT_EQ(::mkfifo(QFile::encodeName(sys + "/UntoldNotices.dat").constData(), 0600), 0);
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
// address, each in a file of its own until the window reopened for it takes it over.
class ReloadedSession
{
public:
    explicit ReloadedSession(const QStringList& addresses) : m_addresses(addresses)
    {
        StartupTest::presetSettings([](Prefer& prefer, PreferExt& preferExt) {
            prefer.setStartBrowser(0);
            preferExt.setLastSessionReload(kTrue);
        });
        AppInit::FillFolderPaths();
        CSessionManager writer;
        writer.setSessionFolder(AppInit::State().sSessionFolder);
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            const QString name = QString::number(i + 1);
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

    // The addresses the next start would not find, by their last part.
    QStringList lost() const
    {
        QStringList found;
        for (const HistoryItem& item : lastSessionOnDisk())
            found << item.URL();
        QStringList lost;
        for (const QString& address : m_addresses) {
            if (!found.contains(address))
                lost << QFileInfo(QUrl(address).path()).fileName();
        }
        return lost;
    }

private:
    QStringList m_addresses;
    QStringList m_oldFiles;
};

// A kill -9 while the start reloads a last session of many windows, after some of them reopened:
// every entry is still there for the next start, under its window's name or its old one.
TEST(TerminationTest, AKillDuringTheReloadOfTheLastSessionLosesNoEntry)
{
    constexpr int kEntries = 60;
    forEachRow({1, 12}, [&](const int reopenedBeforeKill) {
        SCOPED_TRACE(
            QString("killed once %1 windows took their entries over").arg(reopenedBeforeKill).toStdString());
        TempHome home;
        QStringList addresses;
        for (int i = 1; i <= kEntries; ++i) {
            const QString page = home.path() + QString("/page%1.html").arg(i);
            writeFile(page, QString("<title>Page %1</title>").arg(i).toUtf8());
            addresses << QUrl::fromLocalFile(page).toString();
        }
        const ReloadedSession session(addresses);
        ASSERT_EQ(sessionFiles().size(), kEntries);

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VANTREL_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(waitLimit()));
        const bool reached = waitFor([&] { return session.takenOver() >= reopenedBeforeKill; }, 120000);
        program.kill();
        program.waitForFinished(waitLimit());
        ASSERT_TRUE(reached) << "no " << reopenedBeforeKill << " windows reopened";

        const QStringList lost = session.lost();
        EXPECT_TRUE(lost.isEmpty()) << "every entry after the kill; the next start finds "
                                    << kEntries - lost.size() << " of " << kEntries << ", without "
                                    << lost.join(", ").toStdString();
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

// The system asks the program to end while a bookmark import prepares its file beside the file
// a linked archive leads to (a synced or shared folder): the program ends as File > Exit does,
// the import's worker is waited for, and the file it prepared goes with it, since no later start
// may take a file in that folder for its own. The archive stays as it was.
TEST(TerminationTest, AnImportEndedBySignalLeavesNothingBesideTheLinkedArchive)
{
    TempHome home;
    AppInit::FillFolderPaths();
    const QString elsewhere = home.path() + "/Synced";
    const QByteArray archive = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><folder idinfo=\"1\">"
                               "<title>Mine</title></folder></vtx>";
    writeFile(elsewhere + "/bookmarks.xml", archive);
    ASSERT_TRUE(QDir().mkpath(AppInit::State().sArchivFolder));
    ASSERT_TRUE(QFile::link(elsewhere + "/bookmarks.xml", AppInit::State().sBookmarkFile));
    // Large enough that its preparation still runs when the main window has closed.
    QByteArray page = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 200000; ++i) {
        const QByteArray number = QByteArray::number(i);
        page += "<DT><A HREF=\"https://n" + number + ".example/\">Bookmark " + number + "</A>\n";
    }
    page += "</DL><p>\n";
    const QString pagePath = home.path() + "/export.html";
    writeFile(pagePath, page);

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
