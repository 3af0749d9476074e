#include "history/CSearchHistItems.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// A typed term holds no control character; a tab can come with a pasted one.
bool IsStoredControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\t';
}

bool IsTerm(const QString& line)
{
    return line.size() <= CSearchHistItems::kLongestTerm &&
           std::none_of(line.cbegin(), line.cend(), IsStoredControl);
}

const QString kNotSaved = QStringLiteral(" The search terms start empty and are not saved in this session.");

// The terms of a file's bytes; none when they hold what no typed term can hold.
std::optional<QStringList> ReadTerms(const QByteArray& bytes)
{
    std::optional<QString> text = AnsiCodec::fromWholeFileBytes(bytes);
    if (!text)
        return std::nullopt;
    QStringList terms;
    if (text->isEmpty())
        return terms;
    // The last line ends with its line break like every other; a file cut short keeps its last line.
    if (text->endsWith(u'\n'))
        text->chop(1);
    for (QString line : text->split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!IsTerm(line))
            return std::nullopt;
        terms.append(line);
    }
    return terms;
}

} // namespace

CSearchHistItems::CSearchHistItems(const QString& path) : m_path(path) {}

void CSearchHistItems::LoadItems()
{
    m_damageNotice = ReadFile();
    // What the user is told of the file is logged once, in the same words, as the settings log
    // theirs; no save of the run adds to it.
    if (!m_damageNotice.isEmpty())
        AppInit::LogError(m_damageNotice, ErrorNumber::PathFileAccess,
                          QStringLiteral("CSearchHistItems.LoadItems()"));
}

QString CSearchHistItems::ReadFile()
{
    if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(m_path)) {
        m_leaveFile = true;
        return link->Text() + kNotSaved;
    }
    const RegularFile::Contents file = RegularFile::Read(m_path);
    // A link to a file not made yet is a first start through the link.
    if (file.missing())
        return {};
    // A folder, a pipe or a device in its place holds no terms: it is damaged.
    std::optional<QStringList> terms;
    if (!file.notAFile()) {
        if (!file.read()) {
            m_leaveFile = true;
            return AppInit::UnreadableFileText(m_path, file.why()) + kNotSaved;
        }
        terms = ReadTerms(file.bytes);
    }
    if (terms) {
        m_items += *terms;
        return {};
    }
    const QString keptAs = AppInit::KeepDamagedFile(m_path);
    m_leaveFile = keptAs.isEmpty();
    return AppInit::DamagedFileText(m_path, keptAs) +
           (m_leaveFile ? kNotSaved : QStringLiteral(" The search terms start empty."));
}

void CSearchHistItems::SaveItems() const
{
    if (m_leaveFile)
        return;
    QString text;
    for (QString term : m_items) {
        std::replace_if(term.begin(), term.end(), IsStoredControl, u' ');
        text += term + QStringLiteral("\r\n");
    }
    const QByteArray bytes = AnsiCodec::toFileBytes(text);
    AtomicSave file(m_path);
    if (file.open() && file.write(bytes))
        file.commit();
}

void CSearchHistItems::ClearItems()
{
    m_items.clear();
    SaveItems();
}

void CSearchHistItems::AddToSearchHistory(const QString& text)
{
    // An equal term keeps its place: taking it anew changes nothing.
    if (!m_items.contains(text))
        m_items.append(text);
}
