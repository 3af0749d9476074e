#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDateTime;

// The error log and the lists of temporary files in <data>/TMP. Every file here is ANSI text,
// one entry a line, each line ended by CR LF. None of these operations shows anything or
// fails visibly.
namespace AppInit {

// Appends "[description] [number] [tag] [date and time]" to TMP/error.log. Credentials in
// URLs and line breaks are taken out of the description and the tag first (some tags name
// the address they failed on), so a log line never holds a password and is always one line.
// Without a data folder (the configurator) nothing is logged.
void LogError(const QString& description, int number, const QString& tag);

// Runs a handler so that no failure leaves it: a failure ends the handler and is logged once
// under the tag (the error's description, then what detail gives; an AppError's number, else
// 0), then onFailure runs (the clean-up the failed handler still owes). Returns false when the
// handler failed. This is the one way an operation logs its own failure.
bool RunLogged(const QString& tag, const std::function<void()>& handler,
               const std::function<QString()>& detail = {}, const std::function<void()>& onFailure = {});

// Appends the text and CR LF to the file, creating it when missing; errors are dropped. A line
// the code page cannot hold goes in UTF-8 behind a byte-order mark (AnsiCodec::toFileBytes),
// so a log or list keeps every character and its older lines read as before.
void AppendLine(const QString& text, const QString& filePath);

// Deletes one file the program wrote: only a regular file. A missing file is no error; a link
// (whatever it leads to), a folder, a pipe, a socket or a device stays, and that, or any failure,
// is logged as "KillFile()" by the path and what stands there. Every removal of a file of the
// program's passes here.
void KillFile(const QString& filePath);

// Deletes every file the list names, then the list. Only regular files inside <data>/TMP are
// deleted; any other line is skipped and logged, so a tampered list cannot remove user files. A
// list is read only when it is a regular file itself; anything else at its place stays (KillFile).
void DeleteListedFiles(const QString& listPath);

void CleanupWmpTempFiles();
void CleanupDownloadTempFiles();
// Removes what killed saves (AtomicSave) left in the data folder's SYS, ARCHIV, WLT, HIST, TMP
// and TMP/Session; the one running instance calls it at start. A user's file of that name with a
// second hard link, a save under way, or any other file, stays.
void CleanupInterruptedSaves();
void DeleteErrorLog();
// The program's own files in TMP (the error log, the two lists of temporary files, the crash
// marker) are regular files it writes and removes. Whatever else stands at one of their places is
// moved aside as a store's damaged file is (KeepDamagedFile), so that the file can be written
// again, or left, a link or what cannot be moved; each is logged and said in one text, for the
// start to tell. The start runs it before it writes or reads any of them.
QStringList OwnFilePlaceNotices();

// Writes the crash marker TMP/Session/session.log, only when nothing stands at its place yet.
void WriteSessionLog(const QString& firstText, const QString& secondText);

// Lists a temporary media file (host page or playlist) for deletion at the next start.
void LogWmpTempFile(const QString& filePath);

QString ErrorLogPath();
QString WmpTempListPath();
QString DownloadTempListPath();
QString SessionLogPath();

// The system's general date format: short date, a blank, long time, whatever language the
// program's texts are in.
QString GeneralDateString(const QDateTime& when);

} // namespace AppInit
