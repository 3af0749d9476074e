#pragma once

#include <QByteArray>
#include <QString>

// What the bookmark exports share: their outcome and the line files they write.

// The outcome of writing one export file: written, or why not in the system's words.
struct ExportResult
{
    QString error; // empty when the file was written

    bool ok() const { return error.isEmpty(); }
};

// A text file for people and other programs: Windows-1252, every line ended by CR LF. The
// lines are gathered in memory and the file is written whole, so a failed write leaves the
// file as it was.
class AnsiLines
{
public:
    void Add(const QString& line);
    const QByteArray& Bytes() const { return m_bytes; }
    // Replaces the file by the lines (as ArchiveFile::WriteBytes).
    ExportResult WriteTo(const QString& path) const;

private:
    QByteArray m_bytes;
};
