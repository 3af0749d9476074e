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

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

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
            AppInit::LockExternalInput(true);
            ShowMessage(m_owner, QMessageBox::Information, UIText(1113), UIText(1123));
            AppInit::LockExternalInput(false);
            m_settings.ShowSettings();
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
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return m_desktop.StartDetached(program, arguments);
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
        // Web mail cannot take a link: the desktop's mail program does.
        if (chosen.isEmpty() || IsWebAddress(chosen)) {
            if (!QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode)))
                ShowMessage(m_owner, QMessageBox::Information, UIText(1113),
                            QStringLiteral("No e-mail program is chosen, and the desktop has none for e-mail "
                                           "links (mailto:)."));
            return;
        }
        QStringList arguments = QProcess::splitCommand(chosen);
        const QString program = arguments.takeFirst();
        if (!m_desktop.StartDetached(program, arguments << link))
            ShowMessage(m_owner, QMessageBox::Warning, UIText(1113), UIText(1127) + chosen + UIText(1128));
    });
}
