#include "platform/DesktopPrograms.h"

#include "FakeDesktopTools.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(DesktopProgramsTest, LauncherExecLineLosesItsFieldCodes)
{
    EXPECT_EQ(DesktopPrograms::ExecCommandOf("[Desktop Action x]\nExec=wrong\n[Desktop Entry]\nName=M\n"
                                             "Exec=thunderbird -compose %u\n"),
              "thunderbird -compose");
    EXPECT_EQ(DesktopPrograms::ExecCommandOf("[Desktop Entry]\nName=M\n"), "");
}

TEST(DesktopProgramsTest, MailtoHandlerAndTextViewerAreReadFromTheirLaunchers)
{
    TempHome home;
    const QString bin = QDir(home.path()).filePath("bin");
    writeFile(bin + "/xdg-mime", "#!/bin/sh\ncase \"$3\" in x-scheme-handler/mailto) echo mailer.desktop;;\n"
                                 "text/plain) echo viewer.desktop;; esac\n");
    QFile::setPermissions(bin + "/xdg-mime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);

    // The handler named, but its launcher is not there.
    const QString withoutLauncher = DesktopPrograms().MailtoHandler();
    writeFile(QDir(home.path()).filePath(".local/share/applications/mailer.desktop"),
              "[Desktop Entry]\nType=Application\nExec=mailer -compose %u\n");
    writeFile(QDir(home.path()).filePath(".local/share/applications/viewer.desktop"),
              "[Desktop Entry]\nType=Application\nExec=viewer --new-window %F\n");
    const QString found = DesktopPrograms().MailtoHandler();
    const QString viewer = DesktopPrograms().TextViewer();
    qputenv("PATH", path);

    EXPECT_EQ(withoutLauncher, "");
    EXPECT_EQ(found, "mailer -compose");
    EXPECT_EQ(viewer, "viewer --new-window");
}

// A program that runs in a terminal would end at once without one: the text viewer is the
// desktop's default when it needs none, else the first other launcher for text/plain that needs
// none, else there is none.
TEST(DesktopProgramsTest, TheTextViewerIsOneThatNeedsNoTerminal)
{
    using Start = FakeDesktopTools::Start;
    const struct
    {
        const char* name;
        Start defaultStart; // the default, "viewer"
        Start otherStart;   // "another", which comes first by name
        const char* chosen; // nullptr: none
    } cases[] = {
        {"the default", Start::Directly, Start::Directly, "viewer"},
        {"the next", Start::InTerminal, Start::Directly, "another"},
        {"none", Start::InTerminal, Start::InTerminal, nullptr},
    };
    for (const auto& c : cases) {
        TempHome home;
        FakeDesktopTools desktop(home.path());
        desktop.addProgram("viewer", "text/plain", true, c.defaultStart);
        desktop.addProgram("another", "text/plain", false, c.otherStart);
        desktop.addProgram("amailer", "x-scheme-handler/mailto", false);
        EXPECT_EQ(DesktopPrograms().TextViewer(), c.chosen ? desktop.programPath(c.chosen) : QString())
            << c.name;
    }
}
