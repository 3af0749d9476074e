#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// The forms of a date the history uses: a visit's UrlDate (days since 30 December 1899, the
// fraction the time of day, as HistoryItem keeps it), the day name "DD.MM.YYYY" of a day file
// and the "HH:MM:SS" of a visit's urltime.
namespace HistoryDate {

double ToUrlDate(const QDateTime& when);
// Local date and time, to the millisecond.
QDateTime FromUrlDate(double urlDate);

QString DayName(const QDate& day);
QString TimeText(const QTime& time);
// The time of day of a "HH:MM:SS" text as a UrlDate of day zero (the fraction alone); 0 for a
// text of another form.
double UrlTimeOf(QByteArrayView text);

} // namespace HistoryDate
