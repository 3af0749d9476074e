#include "LocalPageServer.h"
#include "ScriptedDialogs.h"
#include "TableRows.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// A page that opens a window without an address and writes into it a document which, once the
// engine has painted it twice, loads a frame from /painted. Unlike an image's request, a frame's
// navigation is decided on the program's main thread, the one that takes the page's reports of
// its painting: a program the painting ended never asks the server.
QByteArray writerPage(const LocalPageServer& server)
{
    return "<title>Writer</title><script>var w = window.open('');"
           "w.document.write('<title>W</title>hello<script>requestAnimationFrame(function() {"
           " requestAnimationFrame(function() { var f = document.createElement(\"iframe\");"
           " f.src = \"" +
           server.url("/painted").toUtf8() +
           "\"; document.body.appendChild(f); }); });<\\/script>');"
           "w.document.close();</script>";
}

} // namespace

// The program itself, on its first start (a new profile of the engine) and on the next one: the
// window a page writes into is painted and laid out in the program's windows, and the program
// runs on until it is ended, as after File > Exit. The engine once ended the process as soon as
// such a document was painted or sized.
TEST(WrittenWindowStartTest, AWindowAPageWroteLeavesTheProgramRunningOnAFirstAndALaterStart)
{
    TempHome home;
    ScriptedDialogs dialogs;
    AppInit::FillFolderPaths();
    LocalPageServer server;
    ASSERT_TRUE(server.listen());
    server.setPage("/writer", writerPage(server));
    forEachRow({"first", "later"}, [&](const char* start) {
        SCOPED_TRACE(start);
        const auto painted = [&] { return server.requests().count("/painted"); };
        const qsizetype paintedBefore = painted();
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VANTREL_EXECUTABLE), {server.url("/writer")});
        ASSERT_TRUE(program.waitForStarted(waitLimit()));
        const bool shown = waitFor(
            [&] { return painted() > paintedBefore || program.state() == QProcess::NotRunning; }, 120000);
        EXPECT_TRUE(shown && program.state() == QProcess::Running);
        program.terminate();
        const bool ended = waitFor([&] { return program.state() == QProcess::NotRunning; }, 120000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    });
}
