/*
 * Finds the command lines of the desktop's mail and text programs, and starts programs detached. A
 * lookup asks xdg-mime for the default launcher's file name, reads that file from the applications
 * folders and takes its Exec entry. For plain text, the other launchers that list the type serve
 * as fallbacks. No answer is kept, so each lookup asks the desktop anew.
 */
#include "platform/DesktopPrograms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace {

// In milliseconds. The wait for xdg-mime blocks the calling thread, so this bounds the delay.
constexpr int kQueryTimeoutMs = 5000;

// An empty path and a file that cannot be opened both read as empty text, in which no key is
// found.
QString fileText(const QString& path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A program that runs in a terminal, started without one, ends at once or takes over the
// terminal this program was started from.
bool needsTerminal(const QString& launcherContent)
{
    return DesktopPrograms::DesktopEntryValue(launcherContent, QStringLiteral("Terminal")) ==
           QLatin1String("true");
}

} // namespace

QString DesktopPrograms::MailtoHandler() const
{
    return ExecCommandOf(DefaultLauncherOf(QStringLiteral("x-scheme-handler/mailto")).content);
}

QString DesktopPrograms::TextViewer() const
{
    const QString type = QStringLiteral("text/plain");
    // Without a default, this entry has empty content, gives no command, and the loop moves on to
    // the listing.
    QList<Launcher> candidates{DefaultLauncherOf(type)};
    candidates +=
        LaunchersListing(type, QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
    for (const Launcher& launcher : candidates) {
        if (needsTerminal(launcher.content))
            continue;
        const QString command = ExecCommandOf(launcher.content);
        if (!command.isEmpty())
            return command;
    }
    return {};
}

DesktopPrograms::Launcher DesktopPrograms::DefaultLauncherOf(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {"query", "default", mimeType});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitCode() != 0)
        return {};
    const QString launcher = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (launcher.isEmpty())
        return {};
    // When the file is not found, the name stays but the content is empty, so no command comes of
    // it.
    return {launcher, fileText(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, launcher))};
}

QList<DesktopPrograms::Launcher> DesktopPrograms::LaunchersListing(const QString& mimeType,
                                                                   const QStringList& applicationFolders)
{
    QList<Launcher> listing;
    QSet<QString> seen;
    for (const QString& folder : applicationFolders) {
        const QStringList launchers =
            QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString& launcher : launchers) {
            // A launcher of the user's hides the system's of the same name.
            if (seen.contains(launcher))
                continue;
            // Marked before the type is checked: a user's launcher that does not list the type
            // still hides the system's.
            seen.insert(launcher);
            const QString content = fileText(QDir(folder).filePath(launcher));
            // Compares whole entries: "text/plain;text/html;" splits into "text/plain",
            // "text/html" and an empty one.
            if (DesktopEntryValue(content, QStringLiteral("MimeType")).split(';').contains(mimeType))
                listing.append({launcher, content});
        }
    }
    return listing;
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
    // "viewer --new %U" becomes "viewer --new": the blanks before a code go with it.
    QString exec = DesktopEntryValue(desktopFileContent, QStringLiteral("Exec"));
    // Field codes stand for what the launcher is handed; a program started this way gets nothing.
    static const QRegularExpression fieldCode(QStringLiteral("\\s*%[a-zA-Z]"));
    exec.remove(fieldCode);
    return exec.replace(QLatin1String("%%"), QLatin1String("%")).trimmed();
}

QString DesktopPrograms::DesktopEntryValue(const QString& desktopFileContent, const QString& key)
{
    // With the "=" included, "Name" does not match a translated "Name[de]=" line.
    const QString prefix = key + '=';
    bool inEntry = false;
    for (const QString& rawLine : desktopFileContent.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith('[')) {
            // Another group, such as a "[Desktop Action ...]" with an Exec of its own, switches
            // the search off again.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}
