/*
 * Holds an earlier run's texts in m_left and this run's in m_taken, and writes both, the earlier
 * ones first, as one file after a change. ReadLeft has to run before the first save: a save writes
 * only what is in memory and would replace texts not yet read.
 */
#include "startup/KeptHandOvers.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

namespace {

// What would end a line or be read as an escape is percent-encoded; the rest is the text's UTF-8.
const QByteArray kEncoded = "%\r\n";

QByteArray lineOf(const QString& text)
{
    QByteArray line;
    for (const char byte : text.toUtf8()) {
        // The zero byte is not in kEncoded and is tested by itself. Since the percent sign is
        // encoded too, decoding gives back the exact text: "50%" is written as "50%25".
        if (kEncoded.contains(byte) || byte == '\0')
            line += '%' + QByteArray(1, byte).toHex().toUpper();
        else
            line += byte;
    }
    return line;
}

QStringList textsOf(const QByteArray& bytes)
{
    QStringList texts;
    for (const QByteArray& line : bytes.split('\n')) {
        // save() ends each text with a line feed, so the split leaves an empty last piece that
        // stands for no text.
        if (!line.isEmpty())
            texts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(line)));
    }
    return texts;
}

int removeEvery(QStringList& texts, const QString& text)
{
    return int(texts.removeIf(
        [&text](const QString& kept) { return kept.compare(text, Qt::CaseInsensitive) == 0; }));
}

} // namespace

KeptHandOvers::KeptHandOvers(const QString& path) : m_path(path) {}

QString KeptHandOvers::ReadLeft()
{
    const RegularFile::Contents contents = RegularFile::Read(m_path);
    if (contents.read()) {
        m_left = textsOf(contents.bytes);
        return {};
    }
    if (contents.missing())
        return {};
    const QString notice = contents.notAFile()
                               ? AppInit::DamagedFileText(m_path, AppInit::KeepDamagedFile(m_path))
                               : AppInit::UnreadableFileText(m_path, contents.why());
    AppInit::LogError(notice, ErrorNumber::PathFileAccess, QStringLiteral("KeptHandOvers.ReadLeft()"));
    return notice;
}

bool KeptHandOvers::Keep(const QString& text)
{
    m_taken.append(text);
    if (save())
        return true;
    // The refused text leaves the list again, or the next successful save would store it although
    // its sender was told it was not taken.
    m_taken.removeLast();
    return false;
}

void KeptHandOvers::Done(const QString& text)
{
    // The counts are added rather than joined with "||", so both lists are searched even when the
    // first already had the text.
    if (removeEvery(m_left, text) + removeEvery(m_taken, text) > 0)
        saveLogged();
}

void KeptHandOvers::Withdrawn(const QString& text)
{
    // Only this run's list is touched, so the same text left by an earlier run stays kept.
    if (m_taken.removeOne(text))
        saveLogged();
}

void KeptHandOvers::ForgetLeft()
{
    if (!m_left.isEmpty()) {
        m_left.clear();
        saveLogged();
    }
}

bool KeptHandOvers::save()
{
    const QStringList texts = m_left + m_taken;
    if (texts.isEmpty()) {
        const RegularFile::Removal removal = RegularFile::RemoveFileItself(m_path);
        m_error = removal.outcome == RegularFile::Removal::Outcome::Failed ? qt_error_string(removal.error)
                                                                           : QString();
        return m_error.isEmpty();
    }
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += lineOf(text) + '\n';
    AtomicSave file(m_path);
    // The chain stops at the first failure, so commit() is not reached after an incomplete write.
    if (file.open() && file.write(bytes) && file.commit()) {
        m_error.clear();
        return true;
    }
    m_error = file.errorString();
    return false;
}

void KeptHandOvers::saveLogged()
{
    if (!save())
        AppInit::LogError(m_error + QStringLiteral(" (") + m_path + ')', 0,
                          QStringLiteral("KeptHandOvers.Save()"));
}
