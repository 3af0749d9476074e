#pragma once

#include <QStringList>

class DesktopPrograms;
class Prefer;
class QWidget;
class SettingsCommand;
class WebMailWindows;
class frmBrowser;

// Starts the user's e-mail program: the configured command, else the desktop's mailto:
// handler (taken over into the settings once), else it asks the user to choose one in the
// settings. A web address opens in a browser window; any other command is split into a
// program and its arguments and started directly, never through a shell. A link to a page
// goes to the chosen program as a mailto: address, or to the desktop's mailto: handler when no
// program is chosen (web mail cannot take one); with neither, it asks the user to choose one.
class MailProgram
{
public:
    MailProgram(QWidget* owner, Prefer* prefer, WebMailWindows& windows, SettingsCommand& settings,
                const DesktopPrograms& desktop);

    void RunMailClient();
    QString GetDefaultMailClient() const;
    // False when the program could not be started.
    bool ExecuteMailCommand(const QString& command) const;
    // Nothing for a window without a document; one message when no program takes the link.
    void SendLinkByMail(const frmBrowser* window) const;

    // Whether the command names a web address rather than a program.
    static bool IsWebAddress(const QString& command);

private:
    // "Please choose your E-mail Application.", then the settings dialog.
    void AskForMailProgram() const;
    // The command split into a program and its arguments, the more arguments after them.
    bool StartCommand(const QString& command, const QStringList& moreArguments) const;

    QWidget* m_owner;
    Prefer* m_prefer;
    WebMailWindows& m_windows;
    SettingsCommand& m_settings;
    const DesktopPrograms& m_desktop;
};
