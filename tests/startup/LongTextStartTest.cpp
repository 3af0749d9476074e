#include "LocalPageServer.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"
#include "app/ShellHelpers.h"
#include "platform/AnsiCodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr qsizetype kMegabyte = 1 << 20;

// The sizes of the session entries the running program has written, none when it wrote none.
QList<qint64> sessionEntrySizes()
{
    QList<qint64> sizes;
    const QFileInfoList entries =
        QDir(AppInit::State().sSessionFolder).entryInfoList({QStringLiteral("*.url")}, QDir::Files);
    for (const QFileInfo& entry : entries)
        sizes.append(entry.size());
    return sizes;
}

// The addresses of the session entries the program has written.
QStringList sessionEntryAddresses()
{
    QStringList addresses;
    const QFileInfoList entries =
        QDir(AppInit::State().sSessionFolder).entryInfoList({QStringLiteral("*.url")}, QDir::Files);
    for (const QFileInfo& entry : entries) {
        const QString text = AnsiCodec::fromFileBytes(readAll(entry.filePath()));
        addresses.append(AppInit::IniSection(text, QStringLiteral("InternetShortcut"))
                             .value(QStringLiteral("URL"))
                             .value_or(QString()));
    }
    return addresses;
}

bool endedNormally(QProcess& program)
{
    const bool ended = waitFor([&] { return program.state() == QProcess::NotRunning; }, 120000);
    if (!ended) {
        program.kill();
        program.waitForFinished(waitLimit());
        return false;
    }
    return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

} // namespace

// The program itself with a page that names itself with a megabyte: it keeps a few thousand
// characters of the title, so its windows are painted, it takes an address from a second start
// and ends at a signal, and its session entry stays small. Its title bar once measured the whole
// megabyte at every paint, and neither the second start nor the signal was answered.
TEST(LongTextStartTest, APageTitledWithAMegabyteLeavesTheProgramAnsweringAndItsSessionSmall)
{
    TempHome home;
    ScriptedDialogs dialogs;
    AppInit::FillFolderPaths();
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setPage("/long",
                   "<title>" + QByteArray(kMegabyte, 'T') +
                       "</title>long<script>requestAnimationFrame(function() {"
                       " requestAnimationFrame(function() { new Image().src = '/painted'; }); });</script>");
    server.setPage("/second", "<title>Second</title>second");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VANTREL_EXECUTABLE), {server.url("/long")});
    ASSERT_TRUE(program.waitForStarted(waitLimit()));
    const bool named = waitFor(
        [&] {
            const QList<qint64> sizes = sessionEntrySizes();
            return (server.requests().contains("/painted") && !sizes.isEmpty() && sizes.first() > 4096) ||
                   program.state() == QProcess::NotRunning;
        },
        120000);
    ASSERT_TRUE(named && program.state() == QProcess::Running);

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(VANTREL_EXECUTABLE), {server.url("/second")});
    ASSERT_TRUE(second.waitForStarted(waitLimit()));
    EXPECT_TRUE(endedNormally(second));
    EXPECT_TRUE(waitFor([&] { return server.requests().contains("/second"); }, 120000));

    for (const qint64 size : sessionEntrySizes())
        EXPECT_LE(size, 64 * 1024);
    program.terminate();
    EXPECT_TRUE(endedNormally(program));
}

// The program itself with a search result's address of several thousand characters, ended by the
// system and started again: the reloaded window opens the whole address, and its entry keeps it
// whole for the start after. The page tells, by the path it asks for, how long its address is.
TEST(LongTextStartTest, AnAddressOfThousandsOfCharactersComesBackWholeAfterARestart)
{
    TempHome home;
    ScriptedDialogs dialogs;
    AppInit::FillFolderPaths();
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setPage("/results", "<title>Results</title>results<script>"
                               "new Image().src = '/length/' + location.href.length;</script>");
    const QString address = server.url("/results?q=" + QString(6000, u'q'));
    const QString told = "/length/" + QString::number(address.size());
    // The results' entries, whatever else the start opens.
    const auto resultsEntries = [&server] { return sessionEntryAddresses().filter(server.url("/results")); };

    forEachRow({false, true}, [&](const bool restart) {
        SCOPED_TRACE(restart ? "the start that reloads the session" : "the first start");
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // The start after an end by the system reloads the last session by itself.
        program.start(QStringLiteral(VANTREL_EXECUTABLE), restart ? QStringList() : QStringList{address});
        ASSERT_TRUE(program.waitForStarted(waitLimit()));
        const int wanted = restart ? 2 : 1;
        const bool opened = waitFor(
            [&] {
                return (server.requests().filter(QRegularExpression("^/length/")).size() == wanted &&
                        resultsEntries().size() == 1) ||
                       program.state() == QProcess::NotRunning;
            },
            120000);
        if (!opened || program.state() != QProcess::Running) {
            program.kill();
            program.waitForFinished(waitLimit());
            FAIL() << "the page did not load";
        }
        EXPECT_EQ(server.requests().filter(QRegularExpression("^/length/")).last(), told)
            << "the window opened another address";
        program.terminate();
        ASSERT_TRUE(endedNormally(program));
        const QStringList kept = resultsEntries();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept.first() == address)
            << "the entry keeps " << kept.first().size() << " of " << address.size() << " characters";
    });
}
