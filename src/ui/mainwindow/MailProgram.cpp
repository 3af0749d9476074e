#include "ui/mainwindow/MailProgram.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "platform/DesktopPrograms.h"
#include "platform/ui/Dialogs.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/PageCommands.h"
#include "ui/mainwindow/SettingsCommand.h"
#include "ui/mainwindow/WebMailWindows.h"

#include <QProcess>

using AppInit::UIText;

MailProgram::MailProgram(QWidget* owner, Prefer* prefer, WebMailWindows& windows, SettingsCommand& settings,
                         const DesktopPrograms& desktop)
    : m_owner(owner), m_prefer(prefer), m_windows(windows), m_settings(settings), m_desktop(desktop)
{}

void MailProgram::RunMailClient()
{
    if (!m_prefer)
        return;
    QString command = m_prefer->MailClient();
    if (command.isEmpty()) {
        command = GetDefaultMailClient();
        m_prefer->setMailClient(command);
        if (command.isEmpty()) {
            AskForMailProgram();
            return;
        }
        m_prefer->SavePref();
    }
    // Whatever kept the program from starting, the user learns which setting failed.
    if (!ExecuteMailCommand(command)) {
        AppInit::LockExternalInput(true);
        ShowMessage(m_owner, QMessageBox::Warning, UIText(1113), UIText(1127) + command + UIText(1128));
        AppInit::LockExternalInput(false);
    }
}

void MailProgram::AskForMailProgram() const
{
    AppInit::LockExternalInput(true);
    ShowMessage(m_owner, QMessageBox::Information, UIText(1113), UIText(1123));
    AppInit::LockExternalInput(false);
    m_settings.ShowSettings();
}

QString MailProgram::GetDefaultMailClient() const
{
    QString command;
    AppInit::RunLogged(QStringLiteral("GetDefaultMailClient()"),
                       [&] { command = m_desktop.MailtoHandler(); });
    return command;
}

bool MailProgram::IsWebAddress(const QString& command)
{
    return command.left(5).toUpper() == QLatin1String("HTTP:") ||
           command.left(6).toUpper() == QLatin1String("HTTPS:");
}

bool MailProgram::ExecuteMailCommand(const QString& command) const
{
    if (IsWebAddress(command)) {
        m_windows.OpenWebMail(command);
        return true;
    }
    return StartCommand(command, {});
}

bool MailProgram::StartCommand(const QString& command, const QStringList& moreArguments) const
{
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return false;
    // A bare name is looked up on the PATH; a relative path is read in the data folder, as every
    // path a setting holds, so the same setting starts the same program wherever Vantrel started.
    const QString named = arguments.takeFirst();
    const QString program = named.contains('/') ? AppInit::SettingsFilePath(named) : named;
    return m_desktop.StartDetached(program, arguments + moreArguments);
}

void MailProgram::SendLinkByMail(const frmBrowser* window) const
{
    AppInit::RunLogged(QStringLiteral("SendLinkByMail()"), [&] {
        if (!PageCommands::HasDocument(window))
            return;
        const bool html = window->Snapshot.valid && window->Snapshot.isHtml() && !window->IsFolder();
        const QString link =
            PageCommands::MailtoLink(window->brwWebBrowser->LocationURL(), html, window->Snapshot.title);
        const QString chosen = m_prefer ? m_prefer->MailClient().trimmed() : QString();
        // Web mail cannot take a link: the desktop's mail program does. Without one nothing is
        // handed to the desktop's opener, which would pass it to any program, even a browser that
        // hands it back.
        const QString program = chosen.isEmpty() || IsWebAddress(chosen) ? GetDefaultMailClient() : chosen;
        if (program.trimmed().isEmpty())
            AskForMailProgram();
        else if (!StartCommand(program, {link}))
            ShowMessage(m_owner, QMessageBox::Warning, UIText(1113), UIText(1127) + program + UIText(1128));
    });
}
