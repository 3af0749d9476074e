#include "layouts/LayoutBook.h"

#include "app/ErrorLog.h"
#include "layouts/LayoutRecord.h"

#include <QDir>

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
    const LayoutRecordFile::Records read = LayoutRecordFile::Read(IndexPath(), kRecordSize);
    m_writable = read.complete;
    if (!read.complete)
        AppInit::LogError(kReadOnlyArchive, 0, QStringLiteral("LayoutBook.LoadAllLayouts()"));
    for (const LayoutRecord& record : read.records) {
        LayoutItem layout(m_folder);
        layout.Sequenz = record.int32(IndexField::Sequenz);
        layout.LayoutName = record.text(IndexField::LayoutName, IndexField::LayoutNameWidth);
        layout.Info = record.text(IndexField::Info, IndexField::InfoWidth);
        // The file is the layout number's; a stored name of another form is not followed.
        layout.SetFilename(LayoutItem::FilenameOf(layout.Sequenz));
        SequenzMax = qMax(SequenzMax, layout.Sequenz);
        layout.LoadAllFensterInfos();
        colLayout.append(layout);
    }
    ItCounter = static_cast<qint16>(qMin<qsizetype>(colLayout.size(), 32767));
    return !colLayout.isEmpty();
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

bool LayoutBook::WriteIndex(const QString& tag)
{
    if (!m_writable) {
        AppInit::LogError(kReadOnlyArchive, 0, tag);
        return false;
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
    if (!failure.isEmpty()) {
        AppInit::LogError(failure, 0, tag);
        return false;
    }
    return true;
}

void LayoutBook::UpdateAllLayouts()
{
    WriteIndex(QStringLiteral("LayoutBook.UpdateAllLayouts()"));
}

void LayoutBook::SaveAllLayouts()
{
    if (!WriteIndex(QStringLiteral("LayoutBook.SaveAllLayouts()")))
        return;
    for (LayoutItem& layout : colLayout) {
        if (!layout.IsEdit)
            continue;
        const QString failure = layout.SaveAllFensterInfos();
        if (!failure.isEmpty())
            AppInit::LogError(failure, 0, QStringLiteral("LayoutItem.SaveAllFensterInfos()"));
        layout.IsEdit = false;
    }
}

void LayoutBook::DeleteLayout(qint16 position)
{
    if (position < 1 || position > colLayout.size())
        return;
    if (!m_writable) {
        AppInit::LogError(kReadOnlyArchive, 0, QStringLiteral("LayoutBook.DeleteLayout()"));
        return;
    }
    const QString file = colLayout.at(position - 1).Filename();
    if (!file.isEmpty())
        AppInit::KillFile(QDir(m_folder).filePath(file));
    colLayout.removeAt(position - 1);
    UpdateAllLayouts();
}
