#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The desktop's side of "the default browser": launcher files (.desktop) in the user's
// applications folder, and the freedesktop tools xdg-settings and xdg-mime, started with an
// argument list (never through a shell), their exit codes checked. The program runner is
// replaceable, so tests can record the calls instead of changing the real desktop.
class DesktopIntegration
{
public:
    // What a finished program run gave back. started is false when it could not be started
    // or did not end in time; timedOut says the second.
    struct RunResult
    {
        bool started = false;
        int exitCode = -1;
        QByteArray errorOutput;
        QByteArray output;
        bool timedOut = false;
    };
    // Called on whatever thread the caller runs on: the real one keeps no state.
    using ProgramRunner = std::function<RunResult(const QString& program, const QStringList& arguments)>;

    // A launcher file: its file name in the applications folder and the entries it holds.
    struct Launcher
    {
        QString fileName; // "vantrel.desktop"
        QString name;
        QString programPath;
        QStringList mimeTypes;
        QStringList categories;
        QString iconPath; // the icon file; none when empty
    };

    // Without a runner, programs run through processRunner and are given a minute.
    explicit DesktopIntegration(ProgramRunner runner = {});

    // The real runner: each program through QProcess, in a process group of its own; one that
    // has not ended within the limit is stopped with everything it started, so no part of it
    // goes on changing the desktop after its failure has been told.
    static ProgramRunner processRunner(std::chrono::milliseconds limit);

    // The user's applications folder ($XDG_DATA_HOME/applications).
    static QString applicationsFolder();
    // The launcher's text: its program started with the address as "%u".
    static QByteArray launcherContent(const Launcher& launcher);

    // Each returns an empty text on success, else what went wrong, fit to show to the user.
    QString installLauncher(const Launcher& launcher) const;
    QString setDefaultWebBrowser(const QString& launcherFileName) const;
    QString setDefaultForMimeTypes(const QString& launcherFileName, const QStringList& mimeTypes) const;

    // What the desktop names now, as launcher file names: its web browser, and the program that
    // opens a media type. Empty when it names none or the tool cannot tell.
    QString defaultWebBrowser() const;
    QString defaultForMimeType(const QString& mimeType) const;

private:
    QString run(const QString& program, const QStringList& arguments) const;
    // The first line a tool printed, when it ended well.
    QString answer(const QString& program, const QStringList& arguments) const;

    ProgramRunner m_runner;
};
