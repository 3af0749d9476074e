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

// A text file for people and other programs, every line ended by CR LF. An HTML file is pure
// ASCII: every other character is a numeric character reference ("&#233;", "&#1055;"), which
// every reader of HTML decodes alike, whatever code page it guesses for a file that declares
// none. A text file is Windows-1252, the code page other programs expect of it, and UTF-8 with
// a byte-order mark when it holds a character the code page lacks. The lines are gathered in
// memory and the file is written whole, so a failed write leaves the file as it was.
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

// An address as the value of an HREF between the quotes given: "&", "<", ">" and the quote
// as character references, and a blank as "%20", which the program's import turns back into
// a blank, where a raw blank would end the address for many readers.
QString ExportHref(const QString& url, QChar quote);
