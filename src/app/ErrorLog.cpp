#include "app/ErrorLog.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/UiText.h"
#include "app/UrlRedaction.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace AppInit {

namespace {

QString bracketLine(const QStringList& fields)
{
    return '[' + fields.join("] [") + ']';
}

QString oneLine(QString text)
{
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

bool isInside(const QString& canonicalPath, const QString& canonicalFolder)
{
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(canonicalFolder + '/');
}

} // namespace

QString ErrorLogPath()
{
    return State().sTmpFolder + "/error.log";
}

QString WmpTempListPath()
{
    return State().sTmpFolder + '/' + UIText(109);
}

QString DownloadTempListPath()
{
    return State().sTmpFolder + "/downld.log";
}

QString SessionLogPath()
{
    return State().sSessionFolder + "/session.log";
}

QString GeneralDateString(const QDateTime& when)
{
    // The system's form as the run found it: neither the program's language, set later in the
    // start, nor what the running program later reports as the system's (it changed once the
    // main window ran) changes it, so every line of one log reads alike. The start's first use,
    // the crash marker, comes before both.
    static const QLocale locale = QLocale::system();
    // The long time format of some locales names the time zone; the general date never does.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove('t');
    return locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(when.time(), timeFormat.trimmed());
}

void LogError(const QString& description, int number, const QString& tag)
{
    // A program without a data folder (the configurator) keeps no log: its path would name a
    // file at the top of the file system.
    if (State().sTmpFolder.isEmpty())
        return;
    const QString line =
        bracketLine({oneLine(StripUrlCredentials(description)), QString::number(number),
                     oneLine(StripUrlCredentials(tag)), GeneralDateString(QDateTime::currentDateTime())});
    AppendLine(line, ErrorLogPath());
}

bool RunLogged(const QString& tag, const std::function<void()>& handler,
               const std::function<QString()>& detail, const std::function<void()>& onFailure)
{
    QString description;
    int number = 0;
    try {
        handler();
        return true;
    } catch (const AppError& error) {
        description = error.description();
        number = error.number();
    } catch (const std::exception& error) {
        description = QString::fromStdString(error.what());
    }
    LogError(description + (detail ? detail() : QString()), number, tag);
    if (onFailure)
        onFailure();
    return false;
}

void AppendLine(const QString& text, const QString& filePath)
{
    // Appending keeps a log line from ever rewriting the lines already there. A log is a file:
    // opened for writing, a pipe would hold the program until a reader comes.
    if (const RegularFile::Kind kind = RegularFile::KindAt(filePath);
        kind != RegularFile::Kind::File && kind != RegularFile::Kind::Nothing)
        return;
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(AnsiCodec::toFileBytes(text) + "\r\n");
}

void KillFile(const QString& filePath)
{
    QFile file(filePath);
    if (!QFileInfo(filePath).isSymLink() && !file.exists())
        return;
    if (!file.remove())
        LogError(file.errorString(), ErrorNumber::PermissionDenied, "KillFile()");
}

void DeleteListedFiles(const QString& listPath)
{
    if (!QFileInfo::exists(listPath))
        return;

    // Only a file is read: a pipe in its place would hold the start.
    if (const RegularFile::Contents list = RegularFile::Read(listPath); list.read()) {
        const QString tmpFolder = QFileInfo(State().sTmpFolder).canonicalFilePath();
        for (const QByteArray& line : list.bytes.split('\n')) {
            const QString entry = AnsiCodec::fromFileBytes(line).remove('\r').remove('\n');
            const QFileInfo info(entry);
            if (entry.isEmpty() || (!info.exists() && !info.isSymLink()))
                continue; // already gone: nothing to do, nothing to report
            if (info.isSymLink() || !info.isFile() || !isInside(info.canonicalFilePath(), tmpFolder)) {
                LogError("Not a temporary file: " + entry, ErrorNumber::PathFileAccess,
                         "DeleteListedFiles()");
                continue;
            }
            KillFile(entry);
        }
    }
    KillFile(listPath);
}

void CleanupWmpTempFiles()
{
    DeleteListedFiles(WmpTempListPath());
}

void CleanupDownloadTempFiles()
{
    DeleteListedFiles(DownloadTempListPath());
}

void CleanupInterruptedSaves()
{
    // The windows' files are named after windows, whose numbers change every run, and a day
    // file or a layout may never be saved again: no later save of the same name would remove
    // what a killed save of one left.
    const ModuleState& state = State();
    for (const QString& folder : {state.sTmpFolder, state.sSessionFolder, state.sSysFolder,
                                  state.sArchivFolder, state.sWltFolder, state.sHistFolder})
        AtomicSave::removeInterruptedSavesIn(folder);
}

void DeleteErrorLog()
{
    KillFile(ErrorLogPath());
}

void WriteSessionLog(const QString& firstText, const QString& secondText)
{
    const QString path = SessionLogPath();
    if (QFileInfo::exists(path))
        return;
    AppendLine(bracketLine({firstText, secondText, GeneralDateString(QDateTime::currentDateTime())}), path);
}

void LogWmpTempFile(const QString& filePath)
{
    AppendLine(filePath, WmpTempListPath());
}

} // namespace AppInit
