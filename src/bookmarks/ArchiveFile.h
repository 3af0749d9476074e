#pragma once

#include <QByteArray>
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

// Keeps the file's present content as path + ".bak" before the whole file is replaced; a
// missing file needs no copy. Empty on success, otherwise why it failed.
QString KeepBackup(const QString& path);

// Makes the prepared file (written beside path, on the same file system) the file at path in
// one step, with the old file's permissions, after keeping the old content as path + ".bak".
// A file its owner may not write is left as it is. Empty on success, otherwise why it failed;
// the file at path is then as it was.
QString Install(const QString& path, const QString& prepared);

} // namespace ArchiveFile
