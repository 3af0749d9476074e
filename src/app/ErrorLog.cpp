#include "app/ErrorLog.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/UrlRedaction.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Its name is a text of the table: before the table is loaded there is no such list, and
    // the folder itself is never taken for it.
    const QString name = UIText(109);
    return name.isEmpty() ? QString() : State().sTmpFolder + '/' + name;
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
    // Appending keeps a log line from ever rewriting the lines already there. Only a regular file
    // of the program's own takes a line: a link at its place is left alone (OwnFilePlaceNotices),
    // and opened for writing, a pipe would hold the program until a reader comes.
    if (!RegularFile::IsFileItself(filePath) && RegularFile::StandsAt(filePath))
        return;
    const int descriptor = ::open(QFile::encodeName(filePath).constData(),
                                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return;
    QFile file;
    struct stat opened = {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !file.open(descriptor, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return;
    }
    file.write(AnsiCodec::toFileBytes(text) + "\r\n");
}

void KillFile(const QString& filePath)
{
    const RegularFile::Removal removal = RegularFile::RemoveFileItself(filePath);
    QString why;
    int number = ErrorNumber::PathFileAccess;
    switch (removal.outcome) {
    case RegularFile::Removal::Outcome::Removed:
    case RegularFile::Removal::Outcome::Missing:
        return;
    case RegularFile::Removal::Outcome::Kept:
        if (QFileInfo(filePath).isSymLink()) {
            const std::optional<UnreachableLink> loop = LinkOutOfReach(filePath);
            why = loop && loop->loop ? loop->Reason() : QStringLiteral("it is a link");
        } else {
            why = QStringLiteral("it is %1, not a file")
                      .arg(RegularFile::NameOf(RegularFile::KindAt(filePath)));
        }
        break;
    case RegularFile::Removal::Outcome::Failed:
        why = qt_error_string(removal.error);
        if (removal.error == EACCES || removal.error == EPERM)
            number = ErrorNumber::PermissionDenied;
        break;
    }
    LogError(QStringLiteral("%1 is not removed: %2.").arg(StoreFileName(filePath), why), number,
             QStringLiteral("KillFile()"));
}

void DeleteListedFiles(const QString& listPath)
{
    // Only the program's own list is read: a pipe in its place would hold the start, and a link
    // at its place is left alone. The start has told what stands there (OwnFilePlaceNotices).
    if (!RegularFile::IsFileItself(listPath))
        return;
    const RegularFile::Contents list = RegularFile::Read(listPath);
    if (!list.read() && !list.missing())
        LogError(QStringLiteral("The file %1 cannot be read: %2. The temporary files it names are not "
                                "removed; the list is.")
                     .arg(StoreFileName(listPath), list.why()),
                 ErrorNumber::PathFileAccess, QStringLiteral("DeleteListedFiles()"));
    if (list.read()) {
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

QStringList OwnFilePlaceNotices()
{
    const std::pair<QString, QString> places[] = {
        {ErrorLogPath(), QStringLiteral("The program's errors are not logged in this session.")},
        {WmpTempListPath(),
         QStringLiteral("The media files this session leaves in its temporary folder are not "
                        "removed at the next start.")},
        {DownloadTempListPath(),
         QStringLiteral("The page sources this session downloads are not removed at the next start.")},
        {SessionLogPath(),
         QStringLiteral("The next start cannot tell whether this session ended abnormally.")},
    };
    QStringList notices;
    for (const auto& [path, consequence] : places) {
        if (!RegularFile::StandsAt(path) || RegularFile::IsFileItself(path))
            continue;
        // Moved aside, the place takes the program's file again; a link is the user's and stays.
        const QString keptAs = KeepDamagedFile(path);
        // What stands there, as a store says it; a link to a file is told as the link it is.
        const bool linkToAFile = keptAs.isEmpty() && QFileInfo(path).isSymLink() &&
                                 RegularFile::KindAt(path) == RegularFile::Kind::File;
        QString text =
            linkToAFile
                ? QStringLiteral("%1 is a link, not a file; it is left as it is.").arg(StoreFileName(path))
                : DamagedFileText(path, keptAs);
        if (keptAs.isEmpty())
            text += ' ' + consequence;
        LogError(text, ErrorNumber::PathFileAccess, QStringLiteral("OwnFilePlaceNotices()"));
        notices.append(text);
    }
    return notices;
}

void WriteSessionLog(const QString& firstText, const QString& secondText)
{
    const QString path = SessionLogPath();
    if (RegularFile::StandsAt(path))
        return;
    AppendLine(bracketLine({firstText, secondText, GeneralDateString(QDateTime::currentDateTime())}), path);
}

void LogWmpTempFile(const QString& filePath)
{
    AppendLine(filePath, WmpTempListPath());
}

} // namespace AppInit
