#pragma once

#include "platform/DesktopIntegration.h"

#include <QString>
#include <QStringList>

#include <functional>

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

    // What the desktop took of a registration, as it answers when asked afterwards.
    struct Outcome
    {
        enum class Took
        {
            All,     // the desktop names the program as its browser and for every type asked
            Partly,  // the browser or the web links, not everything
            Nothing, // the desktop still opens web links with another program
        };
        bool browserNamed = false;
        QStringList typesTaken;
        QStringList typesLeft;
        // The first step that reported a failure; empty when none did.
        QString failure;

        Took Result() const;
        // What the user is told, in one or two sentences.
        QString Sentence() const;
    };

    explicit DefaultBrowserRegistration(QString programFileName = kProgramFileName,
                                        DesktopIntegration desktop = DesktopIntegration());

    // The command every class is given: the quoted program file and the quoted "%1", so a
    // document path with blanks stays one argument.
    QString OpenCommand() const;
    // The media types the desktop is asked to open with the program.
    static QStringList MimeTypes(bool bPicViewer);

    // The desktop's part of a registration: its tools, which take tens of seconds on a busy
    // machine, then the question what took. It owns all it needs and touches nothing of the
    // program, so it may run on another thread.
    using DesktopPart = std::function<Outcome()>;

    // Writes the registry's part of the registration now (registry keys that do not exist are
    // skipped silently) and gives the desktop's part to run. Every desktop step is tried, for
    // outside a full desktop session xdg-settings may fail while the types' defaults, which
    // decide what opens links, take.
    DesktopPart RegisterInRegistry(bool bPicViewer) const;
    // Both parts, one after the other: for the configurator, which has no window to keep
    // answering.
    Outcome RegisterAsDefaultBrowser(bool bPicViewer) const;

private:
    QString ProgramPath() const;
    static Outcome RegisterWithDesktop(const DesktopIntegration& desktop,
                                       const DesktopIntegration::Launcher& launcher);

    QString m_programFileName;
    DesktopIntegration m_desktop;
};
