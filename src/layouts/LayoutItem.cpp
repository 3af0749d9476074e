/*
 * Turns a layout's windows into fixed-length records and back. Saving derives the file name from
 * Sequenz, builds one record per entry of colFensterInfo and hands the list to
 * LayoutRecordFile::Write in one call. Loading goes the other way, but each record must pass
 * HoldsWindow before it becomes a window, and the reason for a failed check or read ends up in
 * m_damage.
 */
#include "layouts/LayoutItem.h"

#include "layouts/LayoutRecord.h"

#include <QDir>
#include <QRegularExpression>

namespace {

namespace WindowField {
// Byte offsets, each field starting where the one before ends: Url at 10 plus 2083 gives Titel at
// 2093, plus 516 gives 2609. The last two-byte field, at 2613, ends at 2615, which is kRecordSize.
// Moving one shifts the rest and makes existing files unreadable.
constexpr int Nr = 0;
constexpr int X = 2;
constexpr int Y = 4;
constexpr int Breite = 6;
constexpr int Hoehe = 8;
constexpr int Url = 10;
constexpr int UrlWidth = 2083;
constexpr int Titel = 2093;
constexpr int TitelWidth = 516;
constexpr int ToolbarVisible = 2609;
constexpr int AdressbarVisible = 2611;
constexpr int WindowState = 2613;
} // namespace WindowField

bool IsBoolean(qint16 value)
{
    // Stricter than LayoutRecord::boolean, which takes any non-zero value as true: putBool writes
    // nothing but these two.
    return value == -1 || value == 0;
}

// Whether the record is one a save writes: its number is its place in the file, its state and
// bars are values the fields take and its address is text. A file of zeros or of random bytes
// of the right size holds no such record.
bool HoldsWindow(const LayoutRecord& record, qsizetype position)
{
    // The position counts from 1. A record left blank fails too, as two blanks read as the number
    // 8224.
    const qint16 state = record.int16(WindowField::WindowState);
    return record.int16(WindowField::Nr) == position && state >= 0 && state <= 2 &&
           IsBoolean(record.int16(WindowField::ToolbarVisible)) &&
           IsBoolean(record.int16(WindowField::AdressbarVisible)) &&
           LayoutRecord::IsText(record.text(WindowField::Url, WindowField::UrlWidth));
}

} // namespace

LayoutItem::LayoutItem(QString folder) : m_folder(std::move(folder)) {}

QString LayoutItem::FilenameOf(qint32 sequenz)
{
    // Number 7 gives "WL7.vtw"; -3 gives "WL-3.vtw", which IsWindowFilename refuses.
    return QStringLiteral("WL") + QString::number(sequenz) + QStringLiteral(".vtw");
}

bool LayoutItem::IsWindowFilename(const QString& name)
{
    // Digits alone between the fixed parts leave no room for a path separator. Trimming first also
    // removes a final line break, which $ would let pass.
    static const QRegularExpression windowFile(QStringLiteral("^WL[0-9]+\\.vtw$"));
    return windowFile.match(name.trimmed()).hasMatch();
}

void LayoutItem::SetFilename(const QString& name)
{
    m_filename = IsWindowFilename(name) ? name.trimmed() : QString();
}

QString LayoutItem::SaveAllFensterInfos()
{
    // Replaces a name set earlier, so the file follows the number. A negative number leaves the
    // name empty and ends the save before the disk is touched.
    SetFilename(FilenameOf(Sequenz));
    if (m_filename.isEmpty())
        return QStringLiteral("No window file for layout number %1").arg(Sequenz);
    QList<LayoutRecord> records;
    qint16 nr = 0;
    for (const FensterInfo& window : colFensterInfo) {
        LayoutRecord record(kRecordSize);
        // Numbered by place in the list, not from window.Nr, because HoldsWindow demands that
        // number equals place.
        record.putInt16(WindowField::Nr, ++nr);
        record.putInt16(WindowField::X, ClampToInt16(window.x));
        record.putInt16(WindowField::Y, ClampToInt16(window.y));
        record.putInt16(WindowField::Breite, ClampToInt16(window.Breite));
        record.putInt16(WindowField::Hoehe, ClampToInt16(window.Hoehe));
        record.putAddress(WindowField::Url, WindowField::UrlWidth, window.URL);
        record.putText(WindowField::Titel, WindowField::TitelWidth, window.Titel);
        record.putBool(WindowField::ToolbarVisible, window.ToolbarVisible);
        record.putBool(WindowField::AdressbarVisible, window.AdressbarVisible);
        // Stored as it stands: a state outside 0 to 2 would make the next load refuse this record
        // and those after it.
        record.putInt16(WindowField::WindowState, window.WindowState);
        records.append(record);
    }
    return LayoutRecordFile::Write(QDir(m_folder).filePath(m_filename), records);
}

void LayoutItem::LoadAllFensterInfos(MissingFile missing)
{
    // The damage is reset here but colFensterInfo is not, so loading into a filled list adds to
    // it.
    m_damage.clear();
    if (!m_filename.isEmpty()) {
        const QString path = QDir(m_folder).filePath(m_filename);
        const LayoutRecordFile::Records read = LayoutRecordFile::Read(path, kRecordSize);
        // The window file is there from now on, empty; a failure shows at the next read.
        if (read.missing && missing == MissingFile::Make)
            LayoutRecordFile::Write(path, {});
        // Whole records ahead of a cut are still read below. A missing file counts as complete and
        // whole, hence as undamaged.
        if (!read.complete || !read.whole)
            m_damage = read.why;
        for (qsizetype i = 0; i < read.records.size(); ++i) {
            const LayoutRecord& record = read.records.at(i);
            // What follows a record no save writes is no window either.
            if (!HoldsWindow(record, i + 1)) {
                m_damage = QStringLiteral("its record %1 holds no window a save writes").arg(i + 1);
                break;
            }
            FensterInfo window;
            window.Nr = record.int16(WindowField::Nr);
            window.x = record.int16(WindowField::X);
            window.y = record.int16(WindowField::Y);
            window.Breite = record.int16(WindowField::Breite);
            window.Hoehe = record.int16(WindowField::Hoehe);
            window.URL = record.text(WindowField::Url, WindowField::UrlWidth);
            window.Titel = record.text(WindowField::Titel, WindowField::TitelWidth);
            window.ToolbarVisible = record.boolean(WindowField::ToolbarVisible);
            window.AdressbarVisible = record.boolean(WindowField::AdressbarVisible);
            window.WindowState = record.int16(WindowField::WindowState);
            colFensterInfo.append(window);
        }
    }
    // Counts the whole list, including windows held before the load. Without the limit, 40000
    // would turn into -25536.
    ItCounter = static_cast<qint16>(qMin<qsizetype>(colFensterInfo.size(), 32767));
}
