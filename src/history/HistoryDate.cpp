/*
 * Converts between a date with time and a count of days whose fraction is the time of day, and
 * handles the texts for both parts. Days and milliseconds are worked out separately, so the
 * fraction counts forward from midnight even before day zero.
 */
#include "history/HistoryDate.h"

#include <cmath>

namespace HistoryDate {

namespace {

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;

QDate dayZero()
{
    return {1899, 12, 30};
}

} // namespace

double ToUrlDate(const QDateTime& when)
{
    return static_cast<double>(dayZero().daysTo(when.date())) +
           static_cast<double>(when.time().msecsSinceStartOfDay()) / kMsPerDay;
}

QDateTime FromUrlDate(double urlDate)
{
    // Rounding down, not toward zero, matches ToUrlDate before day zero: -0.25 is day -1 plus
    // 0.75, so 18:00 on 29 December 1899.
    const double days = std::floor(urlDate);
    qint64 ms = std::llround((urlDate - days) * kMsPerDay);
    qint64 wholeDays = static_cast<qint64>(days);
    if (ms >= kMsPerDay) { // rounded up to the next midnight
        ms -= kMsPerDay;
        ++wholeDays;
    }
    return {dayZero().addDays(wholeDays), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

QString DayName(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString TimeText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

double UrlTimeOf(QByteArrayView text)
{
    // Read by hand: the history page reads this for every entry of every day.
    const auto twoDigits = [&text](qsizetype at) {
        const char high = text.at(at);
        const char low = text.at(at + 1);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        return digit(high) && digit(low) ? (high - '0') * 10 + (low - '0') : -1;
    };
    // The length is tested first, which keeps every at() here within the text.
    if (text.size() != 8 || text.at(2) != ':' || text.at(5) != ':')
        return 0.0;
    const int hours = twoDigits(0);
    const int minutes = twoDigits(3);
    const int seconds = twoDigits(6);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return 0.0;
    // "06:00:00" is 21600 seconds, so 0.25; midnight gives 0.0 just as a malformed text does.
    return static_cast<double>((hours * 60 + minutes) * 60 + seconds) * 1000 / kMsPerDay;
}

} // namespace HistoryDate
