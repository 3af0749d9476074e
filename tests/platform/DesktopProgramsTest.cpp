#include "platform/DesktopPrograms.h"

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
