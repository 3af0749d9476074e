/*
 * Points the desktop's command-line tools at a test folder through environment variables, writes
 * browser launchers there and runs the tools to their end. run() sets no environment on the
 * process it starts, so the tool inherits this process's variables, the constructor's among them.
 * addBrowser() writes its launcher below the share folder that XDG_DATA_DIRS names, so it is
 * called before the run() that should find that browser.
 */
#include "XdgDesktop.h"

#include "TestFiles.h"
#include "WaitFor.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

XdgDesktop::XdgDesktop(const QString& folder) : m_folder(folder)
{
    m_environment.emplace_back("XDG_DATA_DIRS", QFile::encodeName(folder + "/share"));
    // What the tools read to tell a desktop environment, whose own settings they would use instead.
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
          "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP", "BROWSER"})
        m_environment.emplace_back(name, std::nullopt);
    // A session bus that is not there: the tools ask it for a desktop and hear no answer, where
    // without an address they would start a bus of their own on the display.
    m_environment.emplace_back("DBUS_SESSION_BUS_ADDRESS",
                               "unix:path=" + QFile::encodeName(folder) + "/no-bus");
}

void XdgDesktop::addBrowser(const QString& name)
{
    const QString program = m_folder + "/bin/" + name;
    // The script does nothing when started, and it has to exist before its permissions can be set.
    writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(m_folder + "/share/applications/" + name + ".desktop",
              "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                  "\nExec=" + QFile::encodeName(program) +
                  " %u\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n"
                  "Categories=Network;WebBrowser;\n");
}

XdgDesktop::Answer XdgDesktop::run(const QString& tool, const QStringList& arguments,
                                   std::source_location where) const
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    const int limitMs = toolLimitMs(where);
    const std::string command = (QStringList{tool} + arguments).join(' ').toStdString();
    Answer answer;
    // This is also false when the tool could not be started, which errorString() then tells. The
    // answer keeps its exit code of -1, and QProcess kills a tool still running when it is
    // destroyed on return.
    if (!process.waitForFinished(limitMs)) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << command << " had not ended after " << limitMs / 1000 << " s ("
            << process.errorString().toStdString() << ")";
        return answer;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << command << " was ended by a signal: " << process.errorString().toStdString();
        return answer;
    }
    answer.exitCode = process.exitCode();
    // Only standard output is read: "a.desktop \nmore" gives "a.desktop", and no output gives an
    // empty string.
    answer.output = QString::fromLocal8Bit(process.readAllStandardOutput()).section('\n', 0, 0).trimmed();
    return answer;
}

int XdgDesktop::toolLimitMs(std::source_location where)
{
    return waitLimit(3 * kWaitMs, where);
}
