#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

#include <pugixml.hpp>

class HistoryItem;

// The history page's reading of the day files, without a window: one day file into the rows
// the page lists, the item numbers the rows go by, and what becomes of the file. Today's
// entries are numbered by their place in the file at every reading; another day keeps the
// numbers it holds, and an entry without one gets its place. The file then holds the numbers
// the rows show, which the deletions and lookups by number rely on.
namespace HistoryPageDay {

// The picture beside a row's address.
enum class RowIcon
{
    Page = 1,
    Media = 2,
    Feed = 3,
    Picture = 4,
};
// A feed wins over media, a picture over other media.
RowIcon IconOf(bool rss, bool media, bool picture);

// One entry as the page lists it.
struct Row
{
    int number = 0;
    QString url;
    QString title;
    QTime time;
    bool rss = false;
};

// What the reading did with the file.
enum class FileOutcome
{
    Unreadable, // not read, nothing listed, the file left alone
    Kept,       // read, not written
    Written,    // written back with the entries' numbers
    Deleted,    // an earlier day without entries
};

struct Day
{
    QDate day;
    bool today = false;
    FileOutcome outcome = FileOutcome::Unreadable;
    // Why the file was not read, for an unreadable one.
    QString unreadReason;
    QList<Row> rows;
};

// An item into the record (the address as the file holds it, title, time of day, feed flag)
// and its number, written into the item where it had none (and for today always its place).
// 0 for an item the page does not list: without title, link or a time, or of another day
// with a number that is none.
int ReadHistoryItem(pugi::xml_node item, HistoryItem& entry, int position, bool isToday);

// Reads "<folder>/<fileName>" (a day name followed by ".xml"); a file that does not load is
// left byte for byte as it is. Today's file is written back
// with its numbers, and on the first fill of the run every file with entries; an earlier
// day's file without entries is deleted, today's empty file stays.
Day LoadHistoryDay(const QString& folder, const QString& fileName, const QDate& today, bool firstFill);

// A day's group caption, "DDDD, D. MMMM YYYY" in the language of the locale.
QString DayCaption(const QDate& day, const QLocale& locale = QLocale::system());
// The time of a visit in the locale's long time format, without a time zone.
QString TimeCaption(const QTime& time, const QLocale& locale = QLocale::system());

} // namespace HistoryPageDay
