#include "platform/DesktopPrograms.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kQueryTimeoutMs = 5000;

} // namespace

QString DesktopPrograms::MailtoHandler() const
{
    return DefaultHandlerOf(QStringLiteral("x-scheme-handler/mailto"));
}

QString DesktopPrograms::TextViewer() const
{
    return DefaultHandlerOf(QStringLiteral("text/plain"));
}

QString DesktopPrograms::DefaultHandlerOf(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {"query", "default", mimeType});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitCode() != 0)
        return {};
    const QString launcher = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (launcher.isEmpty())
        return {};
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, launcher);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return ExecCommandOf(QString::fromUtf8(file.readAll()));
}

bool DesktopPrograms::StartDetached(const QString& program, const QStringList& arguments,
                                    QString* failure) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    if (failure)
        *failure = process.errorString();
    return false;
}

QString DesktopPrograms::ExecCommandOf(const QString& desktopFileContent)
{
    QString exec = DesktopEntryValue(desktopFileContent, QStringLiteral("Exec"));
    // Field codes stand for what the launcher is handed; a program started this way gets nothing.
    static const QRegularExpression fieldCode(QStringLiteral("\\s*%[a-zA-Z]"));
    exec.remove(fieldCode);
    return exec.replace(QLatin1String("%%"), QLatin1String("%")).trimmed();
}

QString DesktopPrograms::DesktopEntryValue(const QString& desktopFileContent, const QString& key)
{
    const QString prefix = key + '=';
    bool inEntry = false;
    for (const QString& rawLine : desktopFileContent.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}
