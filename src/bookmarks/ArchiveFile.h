#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace pugi {
class xml_document;
} // namespace pugi

// Reading and writing a bookmark archive file. Reads keep whitespace, comments and
// processing instructions; writes put the archive's declaration before the document as it is
// (nothing re-indented), in UTF-8 without byte-order mark, and replace the file only once the
// whole new content is written, so a crash leaves the old file or the new one.
namespace ArchiveFile {

// The largest file read as an archive; a larger one, a folder or a device is refused before
// anything is allocated for it.
inline constexpr qint64 kLargestFile = qint64(256) * 1024 * 1024;

// Parses the file into the document (whitespace kept when asked). Empty on success, otherwise
// a message for the user: the file is not a readable bookmark archive, and why (the parser's
// reason with the line and column where it stopped, or what is wrong with the file itself).
QString Load(const QString& path, pugi::xml_document& document, bool keepWhitespace);

// The message that the file is not a readable bookmark archive, followed by the reason.
QString Unreadable(const QString& path, const QString& reason);

// Writes the document to the file, keeping the file's permissions. A file its owner may not
// write is left as it is. Empty on success, otherwise why it failed.
QString Write(const QString& path, const pugi::xml_document& document);

// Writes the bytes as the whole file by the same rules (an export of the archive).
QString WriteBytes(const QString& path, const QByteArray& content);

// What replacing a file whole did with its old content: the file it was kept in (empty when
// there was no file to keep), or why nothing was replaced.
struct Replacement
{
    QString keptFile;
    QString failure;

    bool ok() const { return failure.isEmpty(); }
};

// The name a copy of the file takes when it is kept at the moment: beside it, the file's name
// with ".replaced-" and the local date and time before its extension ("bookmarks.xml" gives
// "bookmarks.replaced-20101105-090407.xml"), then "-2", "-3" ... for the second, third copy
// of the same second. Keeping the extension lets the archive-file import offer the copy.
QString KeptFileName(const QString& path, const QDateTime& moment, int copy);

// Keeps the file's present content, byte for byte, in a new file of its own (KeptFileName),
// before the whole file is replaced; the copy is written whole under a temporary name and named
// only then, so no cut copy ever has a copy's name. An existing file is never written over, so every earlier
// content kept stays. A missing file needs no copy; a file its owner may not write is not
// going to be replaced, so it is refused without one.
Replacement KeepBackup(const QString& path, const QDateTime& moment = QDateTime::currentDateTime());

// Where an import prepares the file that is to replace the file at path: beside the file, or
// beside the file a symbolic link at path names, so that one rename can put it in place.
QString PreparedFileName(const QString& path);

// Removes the prepared file (PreparedFileName) an import killed before it was installed left,
// at the start of the one running instance, when no import runs (AtomicSave::removeLeftover):
// only in the archive's own folder. Beside the file a link at path leads to, the program cannot
// know a file of that name as its own, and leaves it. What stays at that place in the archive's
// own folder (a folder, a link, a file with a second name of the user's) is left as it is: the
// text to tell (PreparedFileTaken), empty when the place is free.
QString RemoveInterruptedImport(const QString& path);

// Why no import may prepare the archive at path now, for the user: something stands at the
// prepared file's name (PreparedFileName), which the import would write over and remove. No
// import of this run leaves its file, and the start removed what a killed one left in the data
// folder, so it is the user's (beside the file a link leads to) or not what the program wrote.
// The text names it, says what it is, that an interrupted import may have left it and that
// moving it away lets the import run. Empty when the name is free.
QString PreparedFileTaken(const QString& path);

// Makes the prepared file (PreparedFileName) the file at path in one step, with the old file's
// permissions, after keeping the old content (KeepBackup). A symbolic link at path stays a link
// and names the new content. A file its owner may not write is left as it is; on any failure
// the file at path is as it was.
Replacement Install(const QString& path, const QString& prepared);

} // namespace ArchiveFile
