#pragma once

#include "platform/DesktopIntegration.h"

#include <QString>
#include <QStringList>

// Makes the program the web browser of the system: the open commands of the web document and
// protocol classes (and, when asked, of the JPEG, GIF and PNG classes) in the registry start
// the program with the document, and the desktop gets the program's launcher and is told to
// use it for web pages, links and, when asked, pictures. The browser and the configurator
// share it; the program file is the one of that name in the program folder
// (AppInit::State().sAppFolder).
class DefaultBrowserRegistration
{
public:
    static constexpr auto kLauncherFileName = "vantrel.desktop";
    // The browser's program file: its fixed name, whatever name it was started under.
    static constexpr auto kProgramFileName = "vantrel";

    explicit DefaultBrowserRegistration(QString programFileName = kProgramFileName,
                                        DesktopIntegration desktop = DesktopIntegration());

    // The command every class is given: the quoted program file and the quoted "%1", so a
    // document path with blanks stays one argument.
    QString OpenCommand() const;
    // The media types the desktop is asked to open with the program.
    static QStringList MimeTypes(bool bPicViewer);

    // Writes the registration. Registry keys that do not exist are skipped silently; a desktop
    // step that fails ends the registration and its reason comes back (empty on success).
    QString RegisterAsDefaultBrowser(bool bPicViewer) const;

private:
    QString ProgramPath() const;
    QString RegisterWithDesktop(bool bPicViewer) const;

    QString m_programFileName;
    DesktopIntegration m_desktop;
};
