#include "ui/mainwindow/MailProgram.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using AppInit::UIText;

namespace {

constexpr int kQueryTimeoutMs = 5000;

} // namespace

MailProgram::MailProgram(QWidget* owner, Prefer* prefer, Hooks hooks)
    : m_owner(owner), m_prefer(prefer), m_hooks(std::move(hooks))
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
            if (m_hooks.ShowSettings)
                m_hooks.ShowSettings();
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
    return m_hooks.DefaultMailClient ? m_hooks.DefaultMailClient() : DesktopMailtoHandler();
}

bool MailProgram::IsWebAddress(const QString& command)
{
    return command.left(5).toUpper() == QLatin1String("HTTP:") ||
           command.left(6).toUpper() == QLatin1String("HTTPS:");
}

bool MailProgram::ExecuteMailCommand(const QString& command) const
{
    if (IsWebAddress(command)) {
        if (m_hooks.VisitUrl)
            m_hooks.VisitUrl(command);
        return true;
    }
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return m_hooks.StartProgram ? m_hooks.StartProgram(program, arguments)
                                : StartDetached(program, arguments);
}

bool MailProgram::StartDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    return process.startDetached();
}

QString MailProgram::ExecCommandOf(const QString& desktopFileContent)
{
    bool inEntry = false;
    for (const QString& rawLine : desktopFileContent.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(QLatin1String("Exec=")))
            continue;
        QString exec = line.mid(5);
        // Field codes stand for what the launcher is handed; the mail program gets nothing.
        static const QRegularExpression fieldCode(QStringLiteral("\\s*%[a-zA-Z]"));
        exec.remove(fieldCode);
        return exec.replace(QLatin1String("%%"), QLatin1String("%")).trimmed();
    }
    return {};
}

QString MailProgram::DesktopMailtoHandler()
{
    QString command;
    AppInit::RunLogged(QStringLiteral("GetDefaultMailClient()"), [&] {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {"query", "default", "x-scheme-handler/mailto"});
        if (!query.waitForFinished(kQueryTimeoutMs) || query.exitCode() != 0)
            return;
        const QString launcher = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
        if (launcher.isEmpty())
            return;
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, launcher);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        command = ExecCommandOf(QString::fromUtf8(file.readAll()));
    });
    return command;
}
