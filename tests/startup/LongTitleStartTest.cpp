#include "LocalPageServer.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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
TEST(LongTitleStartTest, APageTitledWithAMegabyteLeavesTheProgramAnsweringAndItsSessionSmall)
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
