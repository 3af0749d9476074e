#include "platform/DesktopIntegration.h"

#include "platform/AtomicSave.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

// xdg-settings starts hundreds of programs to set a default (each of its xdg-mime calls asks the
// desktop again): on a busy machine that takes tens of seconds, and ending it early would report
// a registration that was going well as failed.
constexpr std::chrono::milliseconds kProgramTimeout = std::chrono::minutes(1);
// A tool's complaint is shown to the user: only its first line, and not all of that.
constexpr qsizetype kShownErrorChars = 300;

DesktopIntegration::RunResult runProcess(const QString& program, const QStringList& arguments,
                                         std::chrono::milliseconds limit)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // The tools are shell scripts: what they start is stopped with them only as one group.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, arguments);
    DesktopIntegration::RunResult result;
    const int limitMs = int(limit.count());
    if (!process.waitForStarted(limitMs))
        return result;
    if (!process.waitForFinished(limitMs)) {
        // Never a group id of 0: that is the program's own group.
        if (const qint64 group = process.processId(); group > 0)
            ::kill(-pid_t(group), SIGKILL);
        process.kill();
        process.waitForFinished();
        result.timedOut = true;
        return result;
    }
    result.started = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.errorOutput = process.readAllStandardError();
    result.output = process.readAllStandardOutput();
    return result;
}

// An argument of the Exec key, by the desktop entry rules: quoted only when it holds a reserved
// character, since the desktop's own tools (xdg-settings, xdg-mime) take the first word of the
// line as it stands and find no program behind a quoted one. Inside the quotes the double quote,
// backtick, dollar sign and backslash are escaped with a backslash; a literal "%" is doubled
// either way, so it is not taken for a field code.
QString execQuote(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes =
        std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString text;
    for (const QChar c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            text += '\\';
        text += c;
    }
    text.replace('%', QStringLiteral("%%"));
    return needsQuotes ? '"' + text + '"' : text;
}

// Backslash is the escape character of string values; a line break would end the entry.
QString stringValue(const QString& text)
{
    QString value = text;
    value.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return value;
}

// A launcher file name is one plain name inside the applications folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != ".." && !name.startsWith('-');
}

} // namespace

DesktopIntegration::DesktopIntegration(ProgramRunner runner)
    : m_runner(runner ? std::move(runner) : processRunner(kProgramTimeout))
{}

DesktopIntegration::ProgramRunner DesktopIntegration::processRunner(std::chrono::milliseconds limit)
{
    return [limit](const QString& program, const QStringList& arguments) {
        return runProcess(program, arguments, limit);
    };
}

QString DesktopIntegration::applicationsFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
}

QByteArray DesktopIntegration::launcherContent(const Launcher& launcher)
{
    auto list = [](const QStringList& items) {
        QString out;
        for (const QString& item : items)
            out += stringValue(item).replace(';', "\\;") + ';';
        return out;
    };
    QString content = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=" +
                      stringValue(launcher.name) + "\nExec=" + stringValue(execQuote(launcher.programPath)) +
                      " %u\n";
    if (!launcher.iconPath.isEmpty())
        content += "Icon=" + stringValue(launcher.iconPath) + '\n';
    if (!launcher.mimeTypes.isEmpty())
        content += "MimeType=" + list(launcher.mimeTypes) + '\n';
    if (!launcher.categories.isEmpty())
        content += "Categories=" + list(launcher.categories) + '\n';
    return content.toUtf8();
}

QString DesktopIntegration::installLauncher(const Launcher& launcher) const
{
    if (!isPlainFileName(launcher.fileName))
        return "Invalid launcher file name: " + launcher.fileName;
    const QString folder = applicationsFolder();
    if (!QDir().mkpath(folder))
        return "Cannot create the folder " + folder;
    const QString path = folder + '/' + launcher.fileName;
    AtomicSave file(path);
    if (!file.open() || !file.write(launcherContent(launcher)) || !file.commit())
        return path + ": " + file.errorString();
    return {};
}

QString DesktopIntegration::setDefaultWebBrowser(const QString& launcherFileName) const
{
    if (!isPlainFileName(launcherFileName))
        return "Invalid launcher file name: " + launcherFileName;
    return run(QStringLiteral("xdg-settings"), {"set", "default-web-browser", launcherFileName});
}

QString DesktopIntegration::setDefaultForMimeTypes(const QString& launcherFileName,
                                                   const QStringList& mimeTypes) const
{
    if (!isPlainFileName(launcherFileName))
        return "Invalid launcher file name: " + launcherFileName;
    if (mimeTypes.isEmpty())
        return {};
    return run(QStringLiteral("xdg-mime"), QStringList{"default", launcherFileName} + mimeTypes);
}

QString DesktopIntegration::defaultWebBrowser() const
{
    return answer(QStringLiteral("xdg-settings"), {"get", "default-web-browser"});
}

QString DesktopIntegration::defaultForMimeType(const QString& mimeType) const
{
    if (mimeType.isEmpty() || mimeType.startsWith('-'))
        return {};
    return answer(QStringLiteral("xdg-mime"), {"query", "default", mimeType});
}

QString DesktopIntegration::answer(const QString& program, const QStringList& arguments) const
{
    const RunResult result = m_runner(program, arguments);
    if (!result.started || result.exitCode != 0)
        return {};
    return QString::fromLocal8Bit(result.output).trimmed().section('\n', 0, 0).trimmed();
}

QString DesktopIntegration::run(const QString& program, const QStringList& arguments) const
{
    const RunResult result = m_runner(program, arguments);
    const QString call = program + ' ' + arguments.join(' ');
    if (result.timedOut)
        return call + ": it did not end in time and was stopped";
    if (!result.started)
        return call + ": the program could not be run";
    if (result.exitCode == 0)
        return {};
    QString reason = QString::fromLocal8Bit(result.errorOutput).trimmed().section('\n', 0, 0);
    if (reason.size() > kShownErrorChars)
        reason = reason.left(kShownErrorChars) + "...";
    QString failure = call + ": exit code " + QString::number(result.exitCode);
    if (!reason.isEmpty())
        failure += " (" + reason + ')';
    return failure;
}
