/*
 * Checks launcher files and the calls made to xdg-settings and xdg-mime. The launcher text is
 * compared directly, without running anything. For the tool calls, the fixture's lambda stands in
 * as the runner: it records each program with its arguments and returns a prepared answer, so
 * argument order and failure messages can be compared exactly. The last three tests start real
 * processes under a temporary home. Where a test changes PATH, it puts the old value back before
 * its checks, because the environment belongs to the whole process.
 */
#include "platform/DesktopIntegration.h"

#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "XdgDesktop.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// One run asked of the fake runner. The arguments stay a list, so a check sees where each one
// ends, which a joined command line would hide.
struct Call
{
    QString program;
    QStringList arguments;
};

class DesktopIntegrationTest : public ::testing::Test
{
protected:
    // The lambda reads the answer when a tool is run, not when the object is made, so a test may
    // change it at any time before the call. Each call returns a new object, yet all append to the
    // same list, which keeps the order across them. The fixture must outlive the returned object,
    // as the lambda captures it.
    DesktopIntegration desktop()
    {
        return DesktopIntegration([this](const QString& program, const QStringList& arguments) {
            calls.append({program, arguments});
            return answer;
        });
    }

    TempHome home;
    QList<Call> calls;
    // In order: whether the program ran at all, its exit code, the error text that a failure
    // message quotes, and the output a name is read from. The default is a success that prints
    // nothing.
    DesktopIntegration::RunResult answer{true, 0, {}, {}};
};

} // namespace

TEST_F(DesktopIntegrationTest, LauncherStartsTheProgramAndListsTheTypes)
{
    const DesktopIntegration::Launcher launcher{
        "vantrel.desktop",         "Vantrel",
        "/opt/vantrel/vantrel",    {"text/html", "x-scheme-handler/http"},
        {"Network", "WebBrowser"}, "/opt/my apps/misc/vantrel.svg"};
    // The space in the icon path brings no quotes, as quoting belongs to the Exec line. Both lists
    // end with a semicolon after their last entry too.
    EXPECT_EQ(QString::fromUtf8(DesktopIntegration::launcherContent(launcher)),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Vantrel\n"
              "Exec=/opt/vantrel/vantrel %u\n"
              "Icon=/opt/my apps/misc/vantrel.svg\n"
              "MimeType=text/html;x-scheme-handler/http;\n"
              "Categories=Network;WebBrowser;\n");
}

// A space or a semicolon only brings the quotes, while a double quote, backtick, dollar sign or
// backslash also gets a backslash inside them. One backslash in the path thus becomes two by
// quoting and four in the file. A percent sign is doubled but needs no quotes by itself.
TEST_F(DesktopIntegrationTest, TheProgramIsQuotedOnlyWhenItHoldsAReservedCharacter)
{
    // The program path and the Exec line written for it (a backslash doubled once more as the
    // escape character of every value).
    const struct
    {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/lib/vantrel/vantrel", "Exec=/usr/lib/vantrel/vantrel %u"},
        {"/opt/vantrel-1.2_x+y,z=w.@:/vantrel", "Exec=/opt/vantrel-1.2_x+y,z=w.@:/vantrel %u"},
        {"/opt/50%/vantrel", "Exec=/opt/50%%/vantrel %u"},
        {"/opt/my apps/vantrel", R"(Exec="/opt/my apps/vantrel" %u)"},
        {R"(/opt/my "apps"/50%/vantrel)", R"(Exec="/opt/my \\"apps\\"/50%%/vantrel" %u)"},
        {"/opt/$HOME/`x`/vantrel", R"(Exec="/opt/\\$HOME/\\`x\\`/vantrel" %u)"},
        {R"(/opt/back\slash/vantrel)", R"(Exec="/opt/back\\\\slash/vantrel" %u)"},
        {"/opt/it's/vantrel", R"(Exec="/opt/it's/vantrel" %u)"},
        {"/opt/a;b&c|d<e>f~g*h?i#j(k)/vantrel", R"(Exec="/opt/a;b&c|d<e>f~g*h?i#j(k)/vantrel" %u)"},
        {"/opt/tab\there/vantrel", "Exec=\"/opt/tab\there/vantrel\" %u"},
    };
    for (const auto& c : cases) {
        DesktopIntegration::Launcher launcher;
        launcher.programPath = QString::fromUtf8(c.path);
        const QString content = QString::fromUtf8(DesktopIntegration::launcherContent(launcher));
        // The line breaks on both sides make this match a whole line, so extra text before Exec or
        // after %u fails the check.
        EXPECT_TRUE(content.contains('\n' + QString::fromUtf8(c.exec) + '\n')) << content.toStdString();
    }
}

TEST_F(DesktopIntegrationTest, InstallsTheLauncherInTheApplicationsFolderOnly)
{
    const DesktopIntegration::Launcher launcher{"vantrel.desktop", "Vantrel", "/usr/bin/vantrel", {}, {}, {}};
    // An empty string means success; any other text tells the failure.
    EXPECT_EQ(desktop().installLauncher(launcher), "");
    QFile file(home.path() + "/.local/share/applications/vantrel.desktop");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DesktopIntegration::launcherContent(launcher));

    // These names would leave the applications folder, reach a folder below it, or name no file.
    for (const char* name : {"../evil.desktop", "", "..", "sub/x.desktop"}) {
        DesktopIntegration::Launcher outside = launcher;
        outside.fileName = name;
        EXPECT_NE(desktop().installLauncher(outside), "") << name;
    }
    // From the applications folder, ../evil.desktop leads one level up to this path. The returned
    // failure alone would not show that nothing was written there.
    EXPECT_FALSE(QFile::exists(home.path() + "/.local/share/evil.desktop"));
}

TEST_F(DesktopIntegrationTest, ToolsGetTheirArgumentListsAndTheirFailuresAreReported)
{
    EXPECT_EQ(desktop().setDefaultWebBrowser("vantrel.desktop"), "");
    EXPECT_EQ(desktop().setDefaultForMimeTypes("vantrel.desktop", {"text/html", "x-scheme-handler/https"}),
              "");
    // Stops the test here if a call is absent, since the indexes below would then be out of range.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].program, "xdg-settings");
    EXPECT_EQ(calls[0].arguments, QStringList({"set", "default-web-browser", "vantrel.desktop"}));
    EXPECT_EQ(calls[1].program, "xdg-mime");
    EXPECT_EQ(calls[1].arguments,
              QStringList({"default", "vantrel.desktop", "text/html", "x-scheme-handler/https"}));

    // Only the first line of the error text reaches the message, so "more" is dropped.
    answer = {true, 3, "xdg-settings: unknown desktop environment\nmore\n", {}};
    EXPECT_EQ(desktop().setDefaultWebBrowser("vantrel.desktop"),
              "xdg-settings set default-web-browser vantrel.desktop: exit code 3 "
              "(xdg-settings: unknown desktop environment)");
    // A program that never ran has no exit code worth telling, so the -1 stays out of the message.
    answer = {false, -1, {}, {}};
    EXPECT_EQ(desktop().setDefaultForMimeTypes("vantrel.desktop", {"text/html"}),
              "xdg-mime default vantrel.desktop text/html: the program could not be run");

    // A name that a tool would take for an option is never passed.
    calls.clear();
    EXPECT_NE(desktop().setDefaultWebBrowser("--help"), "");
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DesktopIntegrationTest, TheDesktopIsAskedWhatItNamesAndAToolThatFailsNamesNothing)
{
    // Only the first line of the output is taken as the name.
    answer = {true, 0, {}, "vantrel.desktop\nsecond line\n"};
    EXPECT_EQ(desktop().defaultWebBrowser(), "vantrel.desktop");
    EXPECT_EQ(desktop().defaultForMimeType("x-scheme-handler/http"), "vantrel.desktop");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].program, "xdg-settings");
    EXPECT_EQ(calls[0].arguments, QStringList({"get", "default-web-browser"}));
    EXPECT_EQ(calls[1].program, "xdg-mime");
    EXPECT_EQ(calls[1].arguments, QStringList({"query", "default", "x-scheme-handler/http"}));

    // The first answer carries a plausible name along with exit code 2, so an empty result shows
    // that the exit code decides and not the output.
    for (const DesktopIntegration::RunResult& failed :
         {DesktopIntegration::RunResult{true, 2, "no desktop", "vantrel.desktop\n"},
          DesktopIntegration::RunResult{false, -1, {}, {}}}) {
        answer = failed;
        EXPECT_EQ(desktop().defaultWebBrowser(), "");
        EXPECT_EQ(desktop().defaultForMimeType("text/html"), "");
    }

    // A type that a tool would take for an option is never asked about.
    calls.clear();
    EXPECT_EQ(desktop().defaultForMimeType("--help"), "");
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DesktopIntegrationTest, TheRealRunnerReportsAProgramThatCannotStart)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(home.path())); // a folder without the tool
    // Built without a runner, the object starts real processes instead of calling the lambda.
    const QString failure = DesktopIntegration().setDefaultWebBrowser("vantrel.desktop");
    qputenv("PATH", path);
    EXPECT_TRUE(failure.endsWith("the program could not be run")) << failure.toStdString();
}

namespace {

// Whether the process runs: neither gone nor ended and waiting for its parent to collect it.
bool running(const QByteArray& pid)
{
    // The line has the form "pid (name) state", and the name may itself hold spaces and
    // parentheses, so the last closing one is searched. In "42 (a) b) S" it is at index 8 and the
    // state at 10.
    const QByteArray stat = readAll("/proc/" + QString::fromLatin1(pid) + "/stat");
    const qsizetype nameEnd = stat.lastIndexOf(')');
    // An empty read gives -1 here and so counts as not running. Z marks a process that has ended
    // but is not yet collected.
    return nameEnd > 0 && stat.mid(nameEnd + 2, 1) != "Z";
}

} // namespace

// xdg-settings hands its work to programs of its own; one of them hangs. At the limit the tool
// and all it started are stopped, so nothing of it goes on changing the desktop after its
// failure has been told, and the failure says what happened.
TEST_F(DesktopIntegrationTest, AToolPastItsLimitIsStoppedWithWhatItStartedAndSaysSo)
{
    const QString bin = home.path() + "/bin";
    const QString childPid = home.path() + "/child.pid";
    // The script leaves a sleep in the background and waits for it, so both outlast the limit. The
    // pid is written to a .part file and then renamed, so child.pid is either absent or complete.
    writeFile(bin + "/xdg-settings", "#!/bin/sh\nsleep 600 &\necho $! > '" + QFile::encodeName(childPid) +
                                         ".part' && mv '" + QFile::encodeName(childPid) + ".part' '" +
                                         QFile::encodeName(childPid) + "'\nwait\n");
    QFile::setPermissions(bin + "/xdg-settings", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front so that this script is found before an installed xdg-settings,
    // while sleep and mv are still found in the old PATH.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    // The limit must leave the script time to write the pid file and yet end long before the 600
    // seconds of sleep.
    const DesktopIntegration desktop(
        DesktopIntegration::processRunner(std::chrono::milliseconds(waitLimit(1000))));
    const QString failure = desktop.setDefaultWebBrowser("vantrel.desktop");
    qputenv("PATH", path);

    EXPECT_EQ(failure, "xdg-settings set default-web-browser vantrel.desktop: it did not end in time and was "
                       "stopped");
    const QByteArray child = readAll(childPid).trimmed();
    // Without a pid the check below would say nothing about the child.
    ASSERT_FALSE(child.isEmpty());
    // The child may vanish slightly after the call returns, so its end is waited for.
    EXPECT_TRUE(waitFor([&] { return !running(child); }));
}

TEST_F(DesktopIntegrationTest, TheRealDesktopToolsNameTheLauncherInsteadOfAnotherBrowser)
{
    XdgDesktop xdg(home.path() + "/desktop");
    xdg.addBrowser("otherbrowser");
    // Another browser is made the default first, so that the later result proves a change and not
    // a state that was there from the start.
    ASSERT_EQ(xdg.run("xdg-settings", {"set", "default-web-browser", "otherbrowser.desktop"}).exitCode, 0);
    ASSERT_EQ(xdg.run("xdg-settings", {"get", "default-web-browser"}).output, "otherbrowser.desktop");

    const QString program = home.path() + "/opt/vantrel/vantrel";
    writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList types{"text/html", "x-scheme-handler/http", "x-scheme-handler/https"};
    // The real tools start hundreds of programs: on a busy machine they are given the tests' limit
    // for them rather than the program's own minute.
    const DesktopIntegration desktop(
        DesktopIntegration::processRunner(std::chrono::milliseconds(XdgDesktop::toolLimitMs())));
    // The elements of a braced list are evaluated from left to right, so the launcher is installed
    // before the tools are given its name. All three calls are made before the first result is
    // checked.
    for (const QString& failure :
         {desktop.installLauncher({"vantrel.desktop", "Vantrel", program, types, {"WebBrowser"}, {}}),
          desktop.setDefaultWebBrowser("vantrel.desktop"),
          desktop.setDefaultForMimeTypes("vantrel.desktop", types)})
        EXPECT_EQ(failure.toStdString(), "");

    EXPECT_EQ(xdg.run("xdg-settings", {"get", "default-web-browser"}).output, "vantrel.desktop");
    for (const QString& type : types)
        EXPECT_EQ(xdg.run("xdg-mime", {"query", "default", type}).output, "vantrel.desktop")
            << type.toStdString();
    EXPECT_EQ(desktop.defaultWebBrowser(), "vantrel.desktop");
}
