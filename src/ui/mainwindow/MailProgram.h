#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Prefer;
class QWidget;

// Starts the user's e-mail program: the configured command, else the desktop's mailto:
// handler (taken over into the settings once), else it asks the user to choose one. A web
// address opens in a browser window; any other command is split into a program and its
// arguments and started directly, never through a shell.
class MailProgram
{
public:
    struct Hooks
    {
        // Opens an address in a new browser window with both bars.
        std::function<void(const QString& url)> VisitUrl;
        // The settings command, run when no mail program is known.
        std::function<void()> ShowSettings;
        // The desktop's mailto: handler as a command line; "" when there is none.
        std::function<QString()> DefaultMailClient;
        // Starts a program detached; false when it could not be started.
        std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
    };

    MailProgram(QWidget* owner, Prefer* prefer, Hooks hooks);

    void RunMailClient();
    QString GetDefaultMailClient() const;
    // False when the program could not be started.
    bool ExecuteMailCommand(const QString& command) const;

    // The command line of a launcher's Exec entry without its field codes (%u, %U, %f, ...).
    static QString ExecCommandOf(const QString& desktopFileContent);
    // Whether the command names a web address rather than a program.
    static bool IsWebAddress(const QString& command);

private:
    static QString DesktopMailtoHandler();
    static bool StartDetached(const QString& program, const QStringList& arguments);

    QWidget* m_owner;
    Prefer* m_prefer;
    Hooks m_hooks;
};
