/*
 * Keeps typed values at byte offsets of a buffer and moves whole files of such buffers. The put
 * methods overwrite parts of a blank record and the getters decode the same bytes, so both sides
 * must use the same offset and width, and the field must lie inside the record. Read cuts a file
 * into records and sorts what went wrong into missing, incomplete or not whole; Write passes the
 * records to AtomicSave and stops at the first failure.
 */
#include "layouts/LayoutRecord.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

LayoutRecord::LayoutRecord(int size) : m_bytes(size, ' ') {}

void LayoutRecord::putInt16(int offset, qint16 value)
{
    qToLittleEndian<qint16>(value, m_bytes.data() + offset);
}

void LayoutRecord::putInt32(int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, m_bytes.data() + offset);
}

void LayoutRecord::putBool(int offset, bool value)
{
    // True becomes the bytes FF FF, false 00 00.
    putInt16(offset, value ? -1 : 0);
}

void LayoutRecord::putText(int offset, int width, const QString& text)
{
    const QByteArray bytes = AnsiCodec::toFileBytes(text, width);
    std::copy(bytes.cbegin(), bytes.cend(), m_bytes.begin() + offset);
    // Blanks the rest of the field, so a shorter text leaves nothing of a longer one: 3 bytes in a
    // width of 10 are followed by 7 blanks.
    std::fill(m_bytes.begin() + offset + bytes.size(), m_bytes.begin() + offset + width, ' ');
}

bool LayoutRecord::Holds(const QString& text, int width)
{
    // Encoded without a limit, then measured in bytes, since a character may take more than one.
    return AnsiCodec::toFileBytes(text).size() <= width;
}

void LayoutRecord::putAddress(int offset, int width, const QString& address)
{
    // Converted before the cut, so the width applies to the converted form.
    putText(offset, width, AnsiCodec::addressText(address));
}

qint16 LayoutRecord::int16(int offset) const
{
    return qFromLittleEndian<qint16>(m_bytes.constData() + offset);
}

qint32 LayoutRecord::int32(int offset) const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

QString LayoutRecord::text(int offset, int width) const
{
    const QString stored = AnsiCodec::fromFileBytes(m_bytes.constData() + offset, width);
    qsizetype begin = 0;
    qsizetype end = stored.size();
    // Bytes a foreign writer left as zeros are padding as much as blanks are.
    const auto isPad = [](QChar c) { return c == u' ' || c == u'\0'; };
    // Padding is dropped at the ends alone. A zero between two characters stays, and IsText then
    // refuses the text.
    while (begin < end && isPad(stored[begin]))
        ++begin;
    while (end > begin && isPad(stored[end - 1]))
        --end;
    return stored.mid(begin, end - begin);
}

bool LayoutRecord::IsText(const QString& text)
{
    // An empty text passes, so a window without an address is still a valid record.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const bool spacing = c == u'\t' || c == u'\n' || c == u'\r';
        return (c.category() == QChar::Other_Control && !spacing) || c == QChar::ReplacementCharacter;
    });
}

namespace LayoutRecordFile {

Records Read(const QString& path, int recordSize)
{
    Records read;
    const RegularFile::Contents file = RegularFile::Read(path);
    // A link whose file is not there is no missing file: the caller tells it.
    if (file.missing() && !QFileInfo(path).isSymLink()) {
        // complete and whole keep their true defaults, so a caller must look at missing to tell
        // this from an empty file.
        read.missing = true;
        return read;
    }
    // A folder, a pipe or a device in its place holds no records: a damaged file.
    if (file.notAFile()) {
        read.whole = false;
        read.why = file.why();
        return read;
    }
    if (!file.read()) {
        read.complete = false;
        read.why = file.why();
        return read;
    }
    qsizetype offset = 0;
    // recordSize must be positive or the offset never advances. With 2615 and a file of 6000
    // bytes, records start at 0 and 2615, the offset stops at 5230, and the fault names record 3.
    for (; offset + recordSize <= file.bytes.size(); offset += recordSize)
        read.records.append(LayoutRecord(file.bytes.mid(offset, recordSize)));
    // A short piece at the end is no record.
    read.whole = offset == file.bytes.size();
    if (!read.whole)
        read.why = QStringLiteral("it ends part way through record %1").arg(read.records.size() + 1);
    return read;
}

QString Write(const QString& path, const QList<LayoutRecord>& records)
{
    AtomicSave file(path);
    if (!file.open())
        return file.errorString();
    for (const LayoutRecord& record : records) {
        if (!file.write(record.bytes()))
            return file.errorString();
    }
    // Until this succeeds the old file stands; the earlier returns leave before it is replaced.
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace LayoutRecordFile

qint16 ClampToInt16(double value)
{
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Rounded and clamped as a double, because the cast is defined only for values that fit. 2.5
    // gives 2, 40000 gives 32767, and infinity ends at the limit as well.
    const double rounded = std::nearbyint(value);
    return static_cast<qint16>(std::clamp(rounded, double(std::numeric_limits<qint16>::min()),
                                          double(std::numeric_limits<qint16>::max())));
}
