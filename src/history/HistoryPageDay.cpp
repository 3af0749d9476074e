/*
 * Turns one day's history file into rows for display and decides whether the file is kept,
 * rewritten or deleted. LoadHistoryDay walks the items in the order selected, and ReadHistoryItem
 * checks and numbers each one and fills the entry the row is copied from. Numbering changes the
 * document in memory only; the file gets it when LoadHistoryDay saves.
 */
#include "history/HistoryPageDay.h"

#include "app/ErrorLog.h"
#include "history/CHistoryManager.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"
#include "platform/XmlDocument.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace HistoryPageDay {

namespace {

// A stored item number read as a 32-bit number: blanks around, rounded half to even; none for
// a text that is no number.
std::optional<int> storedItemNumber(const pugi::xml_attribute& idinfo)
{
    bool ok = false;
    const double value = XmlDocument::characters(idinfo.value()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined.
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<int>(rounded);
}

bool hasVisitTime(const pugi::xml_node& link)
{
    const pugi::xml_attribute time = link.attribute("urltime");
    // UrlTimeOf gives 0.0 for midnight and for a malformed text alike, so midnight is recognised
    // by its text.
    return time && (HistoryDate::UrlTimeOf(time.value()) > 0.0 || qstrcmp(time.value(), "00:00:00") == 0);
}

} // namespace

RowIcon IconOf(bool rss, bool media, bool picture)
{
    // The order decides when several flags are set: feed before picture, picture before media.
    if (rss)
        return RowIcon::Feed;
    if (picture)
        return RowIcon::Picture;
    return media ? RowIcon::Media : RowIcon::Page;
}

int ReadHistoryItem(pugi::xml_node item, HistoryItem& entry, int position, bool isToday)
{
    const pugi::xml_node link = item.child("link");
    if (!item.child("title") || !link || !hasVisitTime(link))
        return 0;
    int number = position;
    pugi::xml_attribute idinfo = item.attribute("idinfo");
    // For the third item with a stored "7", a past day returns 7, while today returns 3 and
    // overwrites the attribute.
    if (idinfo && !isToday) {
        const std::optional<int> stored = storedItemNumber(idinfo);
        if (!stored)
            return 0;
        number = *stored;
    } else {
        (idinfo ? idinfo : item.append_attribute("idinfo")).set_value(number);
    }
    CHistoryManager::ReadHistoryItem(item, entry);
    return number;
}

Day LoadHistoryDay(const QString& folder, const QString& fileName, const QDate& today, bool firstFill)
{
    Day result;
    result.day = CHistoryManager::DateOfDayName(fileName.left(10));
    result.today = result.day == today;
    const QString path = folder + '/' + fileName;
    XmlDocument document;
    if (!document.load(path, CHistoryManager::kDayFile)) {
        result.unreadReason = document.parseError().reason;
        return result;
    }
    const QList<pugi::xml_node> items = document.selectNodes(QStringLiteral("//item"));
    HistoryItem entry;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Rejected items count too: if today's second of three is dropped, the rows are numbered 1
        // and 3.
        const int position = static_cast<int>(i) + 1;
        const int number = ReadHistoryItem(items[i], entry, position, result.today);
        // Leaves out rejected items, which return 0, and those whose stored number is zero or
        // negative.
        if (number > 0)
            result.rows.append({number, entry.URL(), entry.Title(),
                                HistoryDate::FromUrlDate(entry.UrlDate()).time(), entry.IsRSS()});
    }
    // Stands unless a branch below replaces it, so also when the save returns a text.
    result.outcome = FileOutcome::Kept;
    if (items.isEmpty()) {
        if (!result.today) {
            AppInit::KillFile(path);
            result.outcome = FileOutcome::Deleted;
        }
    } else if ((firstFill || result.today) && document.save(path).isEmpty()) {
        result.outcome = FileOutcome::Written;
    }
    return result;
}

QString DayCaption(const QDate& day, const QLocale& locale)
{
    return locale.toString(day, QStringLiteral("dddd, d. MMMM yyyy"));
}

QString TimeCaption(const QTime& time, const QLocale& locale)
{
    // A QTime carries no zone, so "HH:mm:ss t" is cut to "HH:mm:ss"; trimming covers a zone that
    // stood first.
    static const QRegularExpression timeZone(QStringLiteral("\\s*t+"));
    return locale.toString(time, locale.timeFormat(QLocale::LongFormat).remove(timeZone).trimmed());
}

} // namespace HistoryPageDay
