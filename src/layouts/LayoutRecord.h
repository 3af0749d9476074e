#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// One fixed-length record of the layout archive's files: fields packed without gaps,
// integers little-endian, booleans 16-bit -1/0, texts padded with blanks and cut at their width:
// in Windows-1252 when it holds every character, else in UTF-8 after its byte-order mark, so that
// a name in any script comes back whole. A record made for writing starts blank; one read keeps
// its bytes.
class LayoutRecord
{
public:
    explicit LayoutRecord(int size);
    explicit LayoutRecord(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    void putInt16(int offset, qint16 value);
    void putInt32(int offset, qint32 value);
    void putBool(int offset, bool value);
    // A caption, name or description, in either form.
    void putText(int offset, int width, const QString& text);
    // Whether a field of the width holds the text whole in the form putText writes it.
    static bool Holds(const QString& text, int width);
    // An address: one the code page cannot hold is stored in its percent-encoded form, which
    // opens the same page.
    void putAddress(int offset, int width, const QString& address);

    qint16 int16(int offset) const;
    qint32 int32(int offset) const;
    bool boolean(int offset) const { return int16(offset) != 0; }
    // The text without its leading and trailing blanks.
    QString text(int offset, int width) const;
    // Whether a text read is one a save writes: no control character other than a tab or a line
    // break (the engine drops those from an address, and a description holds them) and nothing
    // the decoding had to replace. Zeros or random bytes in a field give no such text.
    static bool IsText(const QString& text);

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reading and writing whole files of records.
namespace LayoutRecordFile {

// What a read found: the whole records in order (a partial record at the end is left out),
// whether the file was there, whether it could be read to its end and whether it ended on a
// record's end (a folder, a pipe or a device in the file's place does not: RegularFile). A
// missing file reads as none and is not made: the caller decides. why says, as a clause, what
// stood in the way of a read that is not complete or not whole.
struct Records
{
    QList<LayoutRecord> records;
    bool missing = false;
    bool complete = true;
    bool whole = true;
    QString why;
};
Records Read(const QString& path, int recordSize);

// Replaces the file by the records at once (AtomicSave), so that a crash leaves the old file or
// the new one. Empty on success, else why it failed.
QString Write(const QString& path, const QList<LayoutRecord>& records);

} // namespace LayoutRecordFile

// Window geometry is stored as 16-bit twips: the value rounded to the nearest integer (halves to
// even) and held to -32768..32767, so a window on a wide or second screen is kept at the edge
// of what the field holds instead of failing.
qint16 ClampToInt16(double value);
