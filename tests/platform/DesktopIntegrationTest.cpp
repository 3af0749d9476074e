#include "platform/DesktopIntegration.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

struct Call
{
    QString program;
    QStringList arguments;
};

class DesktopIntegrationTest : public ::testing::Test
{
protected:
    DesktopIntegration desktop()
    {
        return DesktopIntegration([this](const QString& program, const QStringList& arguments) {
            calls.append({program, arguments});
            return answer;
        });
    }

    TempHome home;
    QList<Call> calls;
    DesktopIntegration::RunResult answer{true, 0, {}, {}};
};

} // namespace

TEST_F(DesktopIntegrationTest, LauncherQuotesTheProgramAndListsTheTypes)
{
    const DesktopIntegration::Launcher launcher{"vantrel.desktop",
                                                "Vantrel",
                                                R"(/opt/my "apps"/50%/vantrel)",
                                                {"text/html", "x-scheme-handler/http"},
                                                {"Network", "WebBrowser"},
                                                "/opt/my apps/misc/vantrel.svg"};
    EXPECT_EQ(QString::fromUtf8(DesktopIntegration::launcherContent(launcher)),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Vantrel\n"
              R"(Exec="/opt/my \\"apps\\"/50%%/vantrel" %u)"
              "\n"
              "Icon=/opt/my apps/misc/vantrel.svg\n"
              "MimeType=text/html;x-scheme-handler/http;\n"
              "Categories=Network;WebBrowser;\n");
}

TEST_F(DesktopIntegrationTest, InstallsTheLauncherInTheApplicationsFolderOnly)
{
    const DesktopIntegration::Launcher launcher{"vantrel.desktop", "Vantrel", "/usr/bin/vantrel", {}, {}, {}};
    EXPECT_EQ(desktop().installLauncher(launcher), "");
    QFile file(home.path() + "/.local/share/applications/vantrel.desktop");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DesktopIntegration::launcherContent(launcher));

    for (const char* name : {"../evil.desktop", "", "..", "sub/x.desktop"}) {
        DesktopIntegration::Launcher outside = launcher;
        outside.fileName = name;
        EXPECT_NE(desktop().installLauncher(outside), "") << name;
    }
    EXPECT_FALSE(QFile::exists(home.path() + "/.local/share/evil.desktop"));
}

TEST_F(DesktopIntegrationTest, ToolsGetTheirArgumentListsAndTheirFailuresAreReported)
{
    EXPECT_EQ(desktop().setDefaultWebBrowser("vantrel.desktop"), "");
    EXPECT_EQ(desktop().setDefaultForMimeTypes("vantrel.desktop", {"text/html", "x-scheme-handler/https"}),
              "");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].program, "xdg-settings");
    EXPECT_EQ(calls[0].arguments, QStringList({"set", "default-web-browser", "vantrel.desktop"}));
    EXPECT_EQ(calls[1].program, "xdg-mime");
    EXPECT_EQ(calls[1].arguments,
              QStringList({"default", "vantrel.desktop", "text/html", "x-scheme-handler/https"}));

    answer = {true, 3, "xdg-settings: unknown desktop environment\nmore\n", {}};
    EXPECT_EQ(desktop().setDefaultWebBrowser("vantrel.desktop"),
              "xdg-settings set default-web-browser vantrel.desktop: exit code 3 "
              "(xdg-settings: unknown desktop environment)");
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
    answer = {true, 0, {}, "vantrel.desktop\nsecond line\n"};
    EXPECT_EQ(desktop().defaultWebBrowser(), "vantrel.desktop");
    EXPECT_EQ(desktop().defaultForMimeType("x-scheme-handler/http"), "vantrel.desktop");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].program, "xdg-settings");
    EXPECT_EQ(calls[0].arguments, QStringList({"get", "default-web-browser"}));
    EXPECT_EQ(calls[1].program, "xdg-mime");
    EXPECT_EQ(calls[1].arguments, QStringList({"query", "default", "x-scheme-handler/http"}));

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
    const QString failure = DesktopIntegration().setDefaultWebBrowser("vantrel.desktop");
    qputenv("PATH", path);
    EXPECT_TRUE(failure.endsWith("the program could not be run")) << failure.toStdString();
}
