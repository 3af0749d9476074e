#include "history/CHistoryManager.h"

#include "app/AppError.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "history/CHASHA1.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"
#include "platform/RegularFile.h"
#include "platform/WallClock.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr auto kHistoryFeedType = "application/rss+xml";
// The error of an object that is not there, as a document without its root.
constexpr int kHistoryObjectMissing = 91;
// What a day file left as it is comes to, after what stands there.
const QString kNoVisitRecorded = QStringLiteral(" No visit is recorded in it.");

// A part of a day name as a 16-bit number: blanks around, an optional sign, digits with an
// optional fraction, rounded half to even. None when it is no number or out of range. Read by
// hand: every listing of the history tests every file's name.
std::optional<int> dayNamePart(QStringView text)
{
    text = text.trimmed();
    const QStringView unsignedPart =
        !text.isEmpty() && (text.front() == '+' || text.front() == '-') ? text.mid(1) : text;
    int digits = 0;
    bool point = false;
    for (const QChar c : unsignedPart) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    bool ok = false;
    const double value = digits > 0 ? std::nearbyint(text.toString().toDouble(&ok)) : 0.0;
    if (!ok || value < -32768.0 || value > 32767.0)
        return std::nullopt;
    return static_cast<int>(value);
}

QString itemNumberQuery(int itemNumber)
{
    return QStringLiteral("//item[@idinfo='%1']").arg(itemNumber);
}

QString urlKeyQuery(const QString& key)
{
    return QStringLiteral("//item/link[@urlkey = '%1']").arg(key);
}

// The link's text is the address with "%20" written as a blank, so the history page, which
// knows an entry by that text, names it as well as the address as visited.
QString shownAddress(QString url)
{
    return url.replace(QStringLiteral("%20"), QStringLiteral(" "));
}

// The address an entry must have to be taken for it. Its link must show the address: a key
// alone may name another one, since an earlier version keyed "а" (U+0430) as "0". Where the
// address is named as its link shows it (no "%20"; the history page knows the text alone), the
// text decides, which also finds an earlier version's entry of a non-Latin address under its
// old key; otherwise the key must be the address's too, which tells "a%20b" from "a b".
class EntryAddress
{
public:
    explicit EntryAddress(const QString& url)
        : m_shown(shownAddress(url)), m_namedAsShown(url == m_shown), m_key(CHistoryManager::UrlKey(url))
    {}

    bool isLink(const pugi::xml_node& link) const
    {
        return XmlDocument::text(link) == m_shown &&
               (m_namedAsShown || XmlDocument::attribute(link, "urlkey") == m_key);
    }
    bool isItem(const pugi::xml_node& item) const { return isLink(item.child("link")); }
    // The first entry of the address in the document; by its key first, so that of two entries
    // that show alike the one of the address as visited is taken. A null node when none.
    pugi::xml_node firstItemIn(const XmlDocument& document) const
    {
        for (const QString& query : {urlKeyQuery(m_key), QStringLiteral("//item/link")}) {
            for (const pugi::xml_node& link : document.selectNodes(query)) {
                if (isLink(link))
                    return link.parent();
            }
        }
        return {};
    }

private:
    QString m_shown;
    bool m_namedAsShown;
    QString m_key;
};

} // namespace

CHistoryManager::CHistoryManager(const WallClock& clock) : m_clock(clock) {}

CHistoryManager::~CHistoryManager() = default;

bool CHistoryManager::ParseHistoryFileDate(const QString& name)
{
    return DateOfDayName(name).isValid();
}

QDate CHistoryManager::DateOfDayName(const QString& name)
{
    if (name.size() < 7)
        return {};
    const std::optional<int> day = dayNamePart(QStringView(name).mid(0, 2));
    const std::optional<int> month = dayNamePart(QStringView(name).mid(3, 2));
    std::optional<int> year = dayNamePart(QStringView(name).mid(6));
    if (!day || !month || !year || *year < 0)
        return {};
    // Two-digit years as the system reads them: up to 29 this century, from 30 the last.
    if (*year < 30)
        *year += 2000;
    else if (*year < 100)
        *year += 1900;
    const QDate date = QDate(*year, 1, 1).addMonths(*month - 1).addDays(*day - 1);
    return date.isValid() && date.year() >= 100 && date.year() <= 9999 ? date : QDate();
}

QString CHistoryManager::UrlKey(const QString& url)
{
    return CHASHA1::MD5(url);
}

void CHistoryManager::ReadHistoryItem(const pugi::xml_node& item, HistoryItem& entry)
{
    const pugi::xml_node link = item.child("link");
    // The flags are compared as the file holds them: the page reads this for every entry.
    const auto flag = [&link](const char* name, bool present) {
        const pugi::xml_attribute attribute = link.attribute(name);
        return attribute ? qstrcmp(attribute.value(), "1") == 0 : present;
    };
    entry.SetItem(XmlDocument::text(link), XmlDocument::text(item.child("title")),
                  HistoryDate::UrlTimeOf(link.attribute("urltime").value()), flag("toolbar", entry.Toolbar()),
                  flag("adressbar", entry.Adressbar()),
                  qstrcmp(link.attribute("type").value(), kHistoryFeedType) == 0);
}

QString CHistoryManager::FilePath(const QString& fileName) const
{
    return m_historyFolder + '/' + fileName;
}

QString CHistoryManager::TodaysFile() const
{
    return HistoryDate::DayName(m_clock.Now().date()) + QStringLiteral(".xml");
}

void CHistoryManager::TellFileNotice(const QString& notice, const QString& reason)
{
    // Logged once, in the words the user is told (the reader's reason beyond them), as every
    // store logs what stands at its file's place.
    AppInit::LogError(reason.isEmpty() ? notice : notice + QStringLiteral(" Reason: %1.").arg(reason),
                      ErrorNumber::PathFileAccess, QStringLiteral("CHistoryManager.TellFileNotice()"));
    m_fileNotices.append(notice);
}

void CHistoryManager::TellOnce(const QString& path, const QString& notice, const QString& reason)
{
    if (m_toldFiles.contains(path))
        return;
    m_toldFiles.append(path);
    TellFileNotice(notice, reason);
}

bool CHistoryManager::LeaveLinkOutOfReach(const QString& path)
{
    const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(path);
    if (!link)
        return false;
    TellOnce(path, link->Text() + kNoVisitRecorded);
    return true;
}

void CHistoryManager::SaveDocument(const XmlDocument& document, const QString& fileName)
{
    // A link whose file is out of reach holds the user's history elsewhere: nothing is written,
    // and the user learns once, as the log does, that the day's visits are not kept.
    if (LeaveLinkOutOfReach(FilePath(fileName)))
        return;
    const QString failure = document.save(FilePath(fileName));
    if (!failure.isEmpty())
        throw AppError(failure, ErrorNumber::PathFileAccess);
}

void CHistoryManager::EnumHistoryFiles(const QString& folder)
{
    m_historyFiles.clear();
    AppInit::RunLogged(QStringLiteral("CHistoryManager.LoadHistory()"), [&] {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            return;
        const QFileInfoList entries = dir.entryInfoList(
            {QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QFileInfo& entry : entries) {
            // A copy named "13.12.2025 (2).xml" lists as its day.
            const QString dayName = entry.fileName().left(10);
            if (ParseHistoryFileDate(dayName))
                m_historyFiles.append(dayName);
        }
        m_historyFolder = folder;
    });
}

void CHistoryManager::InitHistory(const QString& folder)
{
    try {
        if (!folder.isEmpty())
            m_historyFolder = folder;
        if (!m_dayFile.isEmpty())
            SaveHistory();
        m_dayFile = TodaysFile();
        if (QFileInfo::exists(FilePath(m_dayFile)))
            LoadHistoryFile(m_dayDoc, m_dayFile);
        else
            NewHistoryFile(m_dayDoc, m_dayFile);
        EnumHistoryFiles(m_historyFolder);
    } catch (const std::exception&) {
        // Without a file of today the first visit makes one.
    }
}

bool CHistoryManager::LoadHistoryFile(XmlDocument& document, const QString& fileName) const
{
    if (!ParseHistoryFileDate(fileName.left(10)))
        return false;
    return document.load(FilePath(fileName), kDayFile);
}

void CHistoryManager::NewHistoryFile(XmlDocument& document, const QString& fileName)
{
    document.clear();
    document.document().append_child("vtx").append_attribute("version") = "1.0";
    document.prependDeclaration();
    SaveDocument(document, fileName);
}

bool CHistoryManager::ValidateHistoryFile(XmlDocument& document, const QString& fileName)
{
    const QString path = FilePath(fileName);
    if (document.load(path, kDayFile))
        return true;
    if (LeaveLinkOutOfReach(path))
        return false;
    if (AppInit::IsReadDenied(path)) {
        TellOnce(path,
                 AppInit::UnreadableFileText(path, RegularFile::ReadStart(path, 0).why()) + kNoVisitRecorded);
        return false;
    }
    // Where no file stands (a folder, a pipe, a device) that is what is wrong, and the reader's
    // reason would only name the path again; it is logged for a file that does not parse.
    const RegularFile::Kind kind = RegularFile::KindAt(path);
    const QString reason = kind == RegularFile::Kind::File || kind == RegularFile::Kind::Nothing
                               ? document.parseError().reason
                               : QString();
    const QString aside = AppInit::KeepDamagedFile(path);
    if (aside.isEmpty()) {
        // A link stays where the user made it; its file is theirs to mend.
        TellOnce(path, AppInit::DamagedFileText(path, {}) + kNoVisitRecorded, reason);
        return false;
    }
    TellFileNotice(AppInit::DamagedFileText(path, aside) +
                       QStringLiteral(" The visits are recorded in a new file."),
                   reason);
    NewHistoryFile(document, fileName);
    return true;
}

QStringList CHistoryManager::TakeFileNotices()
{
    return std::exchange(m_fileNotices, {});
}

pugi::xml_node CHistoryManager::AddXItem(XmlDocument& document, const HistoryItem& entry, int itemNumber)
{
    pugi::xml_node item;
    AppInit::RunLogged(QStringLiteral("CHistoryManager.AddXItem()"), [&] {
        pugi::xml_node root = document.documentElement();
        if (!root)
            throw AppError(QStringLiteral("The history document has no root element."),
                           kHistoryObjectMissing);
        item = root.append_child("item");
        if (itemNumber > 0)
            item.append_attribute("idinfo") = itemNumber;
        XmlDocument::setText(item.append_child("title"), entry.Title());
        pugi::xml_node link = item.append_child("link");
        XmlDocument::setText(link, shownAddress(entry.URL()));
        XmlDocument::setAttribute(link, "urlkey", UrlKey(entry.URL()));
        XmlDocument::setAttribute(link, "urltime",
                                  HistoryDate::TimeText(HistoryDate::FromUrlDate(entry.UrlDate()).time()));
        link.append_attribute("toolbar") = entry.Toolbar() ? "1" : "0";
        link.append_attribute("adressbar") = entry.Adressbar() ? "1" : "0";
        link.append_attribute("type") = entry.IsRSS() ? kHistoryFeedType : "";
        m_isEdit = true;
    });
    return item;
}

bool CHistoryManager::AddHistoryItem(const HistoryItem& entry)
{
    bool result = true;
    AppInit::RunLogged(
        QStringLiteral("CHistoryManager.AddHistoryItem()"),
        [&] {
            const QString fileName = HistoryDate::DayName(HistoryDate::FromUrlDate(entry.UrlDate()).date()) +
                                     QStringLiteral(".xml");
            const bool inMemory = fileName == m_dayFile && m_dayDoc.documentElement();
            const QFileInfo file(FilePath(fileName));
            if (!inMemory && !file.exists() && !file.isSymLink()) {
                // The first visit of a new day writes its file; the manager stays on its day.
                XmlDocument document;
                NewHistoryFile(document, fileName);
                EnumHistoryFiles(m_historyFolder);
                if (AddXItem(document, entry, 0))
                    SaveDocument(document, fileName);
                return;
            }
            if (inMemory) {
                result = static_cast<bool>(AddXItem(m_dayDoc, entry, 0));
            } else {
                // Another day's file is read and written at once; today's is read again when it
                // is not in memory (it did not load, or a new day began).
                XmlDocument otherDay;
                XmlDocument& document = fileName == m_dayFile ? m_dayDoc : otherDay;
                result = ValidateHistoryFile(document, fileName) && AddXItem(document, entry, 0);
                if (result && &document == &otherDay)
                    SaveDocument(otherDay, fileName);
            }
            const QString today = TodaysFile();
            if (today != m_dayFile) {
                SaveHistory();
                m_dayFile = today;
                // Today's file may not exist yet when the visit was stamped before midnight.
                if (QFileInfo::exists(FilePath(m_dayFile)))
                    LoadHistoryFile(m_dayDoc, m_dayFile);
                else
                    NewHistoryFile(m_dayDoc, m_dayFile);
            }
        },
        {}, [&] { result = false; });
    return result;
}

bool CHistoryManager::FindAndRemove(const QString& dayName, const QString& url)
{
    if (dayName + QStringLiteral(".xml") != m_dayFile || !ParseHistoryFileDate(dayName))
        return false;
    bool removed = false;
    AppInit::RunLogged(QStringLiteral("CHistoryManager.FindAndRemove()"), [&] {
        const EntryAddress address(url);
        QList<pugi::xml_node> items;
        // Every link is looked at: an earlier version's entry of a non-Latin address has another
        // key, and is the address's when it is named as its link shows it.
        for (const pugi::xml_node& link : m_dayDoc.selectNodes(QStringLiteral("//item/link"))) {
            if (address.isLink(link) && !items.contains(link.parent()))
                items.append(link.parent());
        }
        // Last first, so an entry inside another is gone before its outer one.
        std::reverse(items.begin(), items.end());
        for (const pugi::xml_node& item : items)
            removed = item.parent().remove_child(item) || removed;
        if (removed)
            m_isEdit = true;
    });
    return removed;
}

void CHistoryManager::GetHItemInfo(const QString& dayName, int itemNumber, bool& toolbar, bool& adressbar,
                                   bool& rss, const QString& url) const
{
    if (!ParseHistoryFileDate(dayName))
        return;
    XmlDocument document;
    if (!document.load(FilePath(dayName + QStringLiteral(".xml")), kDayFile))
        return;
    pugi::xml_node item = document.selectSingleNode(itemNumberQuery(itemNumber));
    if (!url.isEmpty()) {
        const EntryAddress address(url);
        if (item && !address.isItem(item))
            item = {}; // the number went to another entry since the page read the file
        if (!item)
            item = address.firstItemIn(document);
    }
    if (!item)
        return;
    const pugi::xml_node link = item.child("link");
    if (const pugi::xml_attribute type = link.attribute("type"))
        rss = qstrcmp(type.value(), kHistoryFeedType) == 0;
    if (const pugi::xml_attribute bar = link.attribute("toolbar"))
        toolbar = qstrcmp(bar.value(), "1") == 0;
    if (const pugi::xml_attribute bar = link.attribute("adressbar"))
        adressbar = qstrcmp(bar.value(), "1") == 0;
}

void CHistoryManager::SaveHistory()
{
    if (!m_isEdit)
        return;
    // A day that never loaded is not written over with nothing.
    if (m_dayDoc.documentElement())
        SaveDocument(m_dayDoc, m_dayFile);
    m_isEdit = false;
}

void CHistoryManager::DelHistoryFile(const QString& dayName)
{
    const QString fileName = dayName + QStringLiteral(".xml");
    if (fileName != m_dayFile) {
        AppInit::KillFile(FilePath(fileName));
        return;
    }
    pugi::xml_node root = m_dayDoc.documentElement();
    while (root.first_child()) {
        root.remove_child(root.first_child());
        m_isEdit = true;
    }
    SaveHistory();
}

void CHistoryManager::ReloadDayDocument(const QString& dayName)
{
    if (m_isEdit || dayName + QStringLiteral(".xml") != m_dayFile)
        return;
    // A file that no longer reads leaves the day in memory as it was.
    XmlDocument check;
    if (LoadHistoryFile(check, m_dayFile) && check.documentElement())
        LoadHistoryFile(m_dayDoc, m_dayFile);
}

void CHistoryManager::TSDelStart(const QString& dayName)
{
    m_batchDay = dayName;
    if (!m_batchDoc)
        m_batchDoc = std::make_unique<XmlDocument>();
    m_batchDoc->load(FilePath(dayName + QStringLiteral(".xml")));
}

void CHistoryManager::TSDelHistoryItem(const QString& dayName, int itemNumber, const QString& url)
{
    if (m_batchDay.isEmpty())
        TSDelStart(dayName);
    if (dayName != m_batchDay) {
        TSDelCommit();
        TSDelStart(dayName);
    }
    const pugi::xml_node item = m_batchDoc->selectSingleNode(itemNumberQuery(itemNumber));
    if (!item || (!url.isEmpty() && !EntryAddress(url).isItem(item)))
        return;
    item.parent().remove_child(item);
    if (dayName + QStringLiteral(".xml") == m_dayFile)
        m_isEdit = true;
}

void CHistoryManager::TSDelCommit()
{
    if (!m_batchDoc)
        return;
    // A day file that did not load had nothing deleted and is not written over.
    if (m_batchDoc->documentElement())
        SaveDocument(*m_batchDoc, m_batchDay + QStringLiteral(".xml"));
    if (m_batchDay + QStringLiteral(".xml") == m_dayFile)
        LoadHistoryFile(m_dayDoc, m_dayFile);
    m_batchDay.clear();
    m_batchDoc.reset();
}
