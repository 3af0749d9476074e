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

TEST(DesktopProgramsTest, MailtoHandlerIsReadFromItsLauncher)
{
    TempHome home;
    const QString bin = QDir(home.path()).filePath("bin");
    writeFile(bin + "/xdg-mime", "#!/bin/sh\n[ \"$3\" = x-scheme-handler/mailto ] && echo mailer.desktop\n");
    QFile::setPermissions(bin + "/xdg-mime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);

    // The handler named, but its launcher is not there.
    const QString withoutLauncher = DesktopPrograms().MailtoHandler();
    writeFile(QDir(home.path()).filePath(".local/share/applications/mailer.desktop"),
              "[Desktop Entry]\nType=Application\nExec=mailer -compose %u\n");
    const QString found = DesktopPrograms().MailtoHandler();
    qputenv("PATH", path);

    EXPECT_EQ(withoutLauncher, "");
    EXPECT_EQ(found, "mailer -compose");
}
