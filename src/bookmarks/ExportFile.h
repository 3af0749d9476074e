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

// A text file for people and other programs: Windows-1252, the code page other programs expect
// of these files, every line ended by CR LF. A character the code page lacks is never lost:
// an HTML file writes it as a numeric character reference ("&#1055;"), which every reader of
// HTML decodes; a text file holding one is written in UTF-8 with a byte-order mark instead.
// The lines are gathered in memory and the file is written whole, so a failed write leaves
// the file as it was.
class ExportLines
{
public:
    enum class Kind
    {
        Html,
        Text,
    };
    explicit ExportLines(Kind kind) : m_kind(kind) {}

    void Add(const QString& line);
    // The file's bytes.
    QByteArray Bytes() const;
    // Replaces the file by the lines (as ArchiveFile::WriteBytes).
    ExportResult WriteTo(const QString& path) const;

private:
    Kind m_kind;
    QString m_text;
};
