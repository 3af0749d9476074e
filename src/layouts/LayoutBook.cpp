#include "layouts/LayoutBook.h"

#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "layouts/LayoutRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

namespace IndexField {
constexpr int Sequenz = 0;
constexpr int Nr = 4;
constexpr int LayoutName = 8;
constexpr int LayoutNameWidth = 255;
constexpr int Filename = 263;
constexpr int FilenameWidth = 2083;
constexpr int Info = 2346;
constexpr int InfoWidth = 1024;
} // namespace IndexField

const QString kReadOnlyArchive =
    QStringLiteral("The layout archive could not be read whole and is not written");

// The number of a window file's name "WL<n>.vtw" as the archive writes it; 0 for any other name.
qint32 WindowFileNumber(const QString& name)
{
    if (!LayoutItem::IsWindowFilename(name))
        return 0;
    bool ok = false;
    const qint32 number = name.mid(2, name.size() - 6).toInt(&ok);
    return ok && number > 0 && LayoutItem::FilenameOf(number) == name ? number : 0;
}

// Whether the index record is one a save writes: its number is its place in the file, its layout
// number is positive and no earlier record's, its file is that number's, and its name and
// description are text (a name of blanks is one: the property dialog takes it). A record of
// zeros or of random bytes is no such record.
bool HoldsLayout(const LayoutRecord& record, qsizetype position, const QSet<qint32>& earlierNumbers)
{
    const qint32 number = record.int32(IndexField::Sequenz);
    return record.int32(IndexField::Nr) == position && number > 0 && !earlierNumbers.contains(number) &&
           record.text(IndexField::Filename, IndexField::FilenameWidth) == LayoutItem::FilenameOf(number) &&
           LayoutRecord::IsText(record.text(IndexField::LayoutName, IndexField::LayoutNameWidth)) &&
           LayoutRecord::IsText(record.text(IndexField::Info, IndexField::InfoWidth));
}

} // namespace

LayoutBook::LayoutBook(QString folder) : m_folder(std::move(folder)) {}

QString LayoutBook::IndexPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("WLBook.vtp"));
}

bool LayoutBook::LoadAllLayouts()
{
    colLayout.clear();
    SequenzMax = 0;
    m_keptIndex.clear();
    const LayoutRecordFile::Records read = LayoutRecordFile::Read(IndexPath(), kRecordSize);
    bool everyRecordAsSaved = true;
    QSet<qint32> numbers;
    for (qsizetype i = 0; i < read.records.size(); ++i) {
        const LayoutRecord& record = read.records.at(i);
        // A record no save writes is no layout (zeros or random bytes would show a blank or
        // garbage name); the records after it still are, each at its own place.
        if (!HoldsLayout(record, i + 1, numbers)) {
            everyRecordAsSaved = false;
            continue;
        }
        LayoutItem layout(m_folder);
        layout.Sequenz = record.int32(IndexField::Sequenz);
        layout.LayoutName = record.text(IndexField::LayoutName, IndexField::LayoutNameWidth);
        layout.Info = record.text(IndexField::Info, IndexField::InfoWidth);
        layout.SetFilename(LayoutItem::FilenameOf(layout.Sequenz));
        numbers.insert(layout.Sequenz);
        SequenzMax = qMax(SequenzMax, layout.Sequenz);
        colLayout.append(layout);
    }
    if (!read.whole || !everyRecordAsSaved)
        m_index = IndexState::Damaged;
    else if (!read.complete)
        m_index = IndexState::Unreadable;
    else
        m_index = IndexState::Whole;
    // A window file the index does not list is a layout it lost (a record cut away, a delete
    // cut short): a new layout could take its number and write over it.
    if (m_index == IndexState::Whole && !UnlistedWindowFiles().isEmpty())
        m_index = IndexState::UnlistedWindowFiles;
    m_writable = m_index == IndexState::Whole;
    if (!m_writable)
        AppInit::LogError(ReadOnlyReason(), 0, QStringLiteral("LayoutBook.LoadAllLayouts()"));
    // The first use of the archive: the index is there from now on, empty.
    if (m_writable && read.missing)
        WriteIndex(QStringLiteral("LayoutBook.LoadAllLayouts()"));
    // A read-only archive writes nothing, not even the empty file of a missing window file.
    const auto missingWindows = m_writable ? LayoutItem::MissingFile::Make : LayoutItem::MissingFile::Leave;
    for (LayoutItem& layout : colLayout)
        layout.LoadAllFensterInfos(missingWindows);
    ItCounter = static_cast<qint16>(qMin<qsizetype>(colLayout.size(), 32767));
    return !colLayout.isEmpty();
}

QString LayoutBook::IndexFault() const
{
    switch (m_index) {
    case IndexState::Whole:
        break;
    case IndexState::Unreadable:
        if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(IndexPath()))
            return QStringLiteral("cannot be reached: ") + link->Reason();
        return QStringLiteral("cannot be read");
    case IndexState::Damaged:
        return AppInit::DamageClause(IndexPath());
    case IndexState::UnlistedWindowFiles:
        return QStringLiteral("does not list every window file of its folder");
    }
    return {};
}

QString LayoutBook::ReadOnlyReason() const
{
    return kReadOnlyArchive +
           QStringLiteral(": its index %1 %2.").arg(AppInit::StoreFileName(IndexPath()), IndexFault());
}

QStringList LayoutBook::UnlistedWindowFiles() const
{
    QSet<qint32> listed;
    for (const LayoutItem& layout : colLayout)
        listed.insert(layout.Sequenz);
    QList<qint32> numbers;
    const QStringList entries =
        QDir(m_folder).entryList({QStringLiteral("WL*.vtw")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        const qint32 number = WindowFileNumber(name);
        if (number > 0 && !listed.contains(number))
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList names;
    for (qint32 number : numbers)
        names.append(LayoutItem::FilenameOf(number));
    return names;
}

QString LayoutBook::Repair()
{
    const QString tag = QStringLiteral("LayoutBook.Repair()");
    if (!CanRepair())
        return kReadOnlyArchive;
    if (m_index == IndexState::Damaged) {
        const QString kept = AppInit::KeepDamagedFile(IndexPath());
        if (kept.isEmpty()) {
            // A link stays where the user made it; either way the message names the file to mend.
            const QString failure = AppInit::DamagedFileText(IndexPath(), kept);
            AppInit::LogError(failure, 0, tag);
            return failure;
        }
        m_keptIndex = kept;
    }
    for (const QString& name : UnlistedWindowFiles()) {
        LayoutItem layout(m_folder);
        layout.Sequenz = WindowFileNumber(name);
        layout.LayoutName = QStringLiteral("Recovered layout %1").arg(layout.Sequenz);
        layout.SetFilename(name);
        layout.LoadAllFensterInfos();
        SequenzMax = qMax(SequenzMax, layout.Sequenz);
        colLayout.append(layout);
    }
    ItCounter = static_cast<qint16>(qMin<qsizetype>(colLayout.size(), 32767));
    m_index = IndexState::Whole;
    m_writable = true;
    return WriteIndex(tag);
}

bool LayoutBook::HoldsName(const QString& name)
{
    return LayoutRecord::Holds(name, IndexField::LayoutNameWidth);
}

bool LayoutBook::HoldsInfo(const QString& info)
{
    return LayoutRecord::Holds(info, IndexField::InfoWidth);
}

int LayoutBook::AddLayout(LayoutItem oL, const QString& sName, const QString& sInfo, qint32 nKey)
{
    oL.Sequenz = GetNewKey();
    oL.LayoutName = sName;
    oL.Info = sInfo;
    oL.SetFilename(LayoutItem::FilenameOf(oL.Sequenz));
    const qsizetype position = (nKey <= 0 || nKey > colLayout.size()) ? colLayout.size() : nKey;
    colLayout.insert(position, oL);
    return static_cast<int>(position) + 1;
}

QString LayoutBook::WriteIndex(const QString& tag)
{
    if (!m_writable) {
        AppInit::LogError(ReadOnlyReason(), 0, tag);
        return kReadOnlyArchive;
    }
    QList<LayoutRecord> records;
    qint32 nr = 0;
    for (const LayoutItem& layout : colLayout) {
        LayoutRecord record(kRecordSize);
        record.putInt32(IndexField::Sequenz, layout.Sequenz);
        record.putInt32(IndexField::Nr, ++nr);
        record.putText(IndexField::LayoutName, IndexField::LayoutNameWidth, layout.LayoutName);
        record.putText(IndexField::Filename, IndexField::FilenameWidth, layout.Filename());
        record.putText(IndexField::Info, IndexField::InfoWidth, layout.Info);
        records.append(record);
    }
    const QString failure = LayoutRecordFile::Write(IndexPath(), records);
    IsEdit = false;
    if (!failure.isEmpty())
        AppInit::LogError(failure, 0, tag);
    return failure;
}

void LayoutBook::UpdateAllLayouts()
{
    WriteIndex(QStringLiteral("LayoutBook.UpdateAllLayouts()"));
}

void LayoutBook::SaveAllLayouts()
{
    const QString tag = QStringLiteral("LayoutBook.SaveAllLayouts()");
    if (!m_writable) {
        AppInit::LogError(ReadOnlyReason(), 0, tag);
        return;
    }
    // The windows go first: an index that listed a layout before its window file was written
    // would show it without windows after a crash in between.
    bool windowsWritten = true;
    for (LayoutItem& layout : colLayout) {
        if (!layout.IsEdit)
            continue;
        const QString failure = layout.SaveAllFensterInfos();
        if (!failure.isEmpty()) {
            AppInit::LogError(failure, 0, QStringLiteral("LayoutItem.SaveAllFensterInfos()"));
            windowsWritten = false;
            continue;
        }
        layout.IsEdit = false;
    }
    // A layout whose windows are not on disk is not listed; the next save tries again.
    if (windowsWritten)
        WriteIndex(tag);
}

void LayoutBook::DeleteLayout(qint16 position)
{
    const QString tag = QStringLiteral("LayoutBook.DeleteLayout()");
    if (position < 1 || position > colLayout.size())
        return;
    if (!m_writable) {
        AppInit::LogError(ReadOnlyReason(), 0, tag);
        return;
    }
    const QString file = colLayout.at(position - 1).Filename();
    colLayout.removeAt(position - 1);
    // The index goes first: a crash in between leaves the window file unlisted, which the next
    // read offers to recover, never a listed layout without its windows. While the index still
    // lists the layout, its windows stay.
    if (WriteIndex(tag).isEmpty() && !file.isEmpty())
        AppInit::KillFile(QDir(m_folder).filePath(file));
}
