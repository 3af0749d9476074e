// The history benchmark (scripts/bench-history), not a test. It writes a year of day files, 365
// days of 100 visits each, through the history manager into a temporary folder, then measures,
// several runs over: the reading of the same files' bytes alone (the reference), the reading of
// the year as the history page does it (list the day files, parse each, read every entry into
// a record; no widgets) and the search of one address in every day by its key. Each figure is
// printed beside the reference and as its ratio to it.
#include "history/CHistoryManager.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"
#include "platform/WallClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDays = 365;
constexpr int kVisitsPerDay = 100;

class SettableClock : public WallClock
{
public:
    QDateTime Now() const override { return now; }
    QDateTime now;
};

// The address visited first every day, the one the search looks for.
constexpr auto kEveryDayUrl = "https://start.example.org/news%20today";

QString VisitedUrl(int day, int visit)
{
    if (visit == 0)
        return QString::fromLatin1(kEveryDayUrl);
    return QStringLiteral("https://site%1.example.org/section/%2/page%20%3.html?day=%4")
        .arg(visit % 37)
        .arg(visit)
        .arg(day * kVisitsPerDay + visit)
        .arg(day);
}

// Every day of a year, oldest first, as the program writes it: visit by visit, the day saved
// when the next one begins.
void WriteYear(const QString& folder, const QDate& firstDay)
{
    SettableClock clock;
    clock.now = QDateTime(firstDay, QTime(8, 0));
    CHistoryManager manager(clock);
    manager.InitHistory(folder);
    for (int day = 0; day < kDays; ++day) {
        clock.now = QDateTime(firstDay.addDays(day), QTime(8, 0));
        manager.InitHistory({});
        for (int visit = 0; visit < kVisitsPerDay; ++visit) {
            HistoryItem entry;
            entry.SetItem(
                VisitedUrl(day, visit), QStringLiteral("Page %1 of day %2 & more").arg(visit).arg(day),
                HistoryDate::ToUrlDate(clock.now.addSecs(visit * 60)), true, visit % 3 != 0, visit % 10 == 0);
            manager.AddHistoryItem(entry);
        }
    }
    manager.SaveHistory();
}

double Ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The reference: the bytes of every day file, read whole.
qint64 ReadBytes(const QString& folder)
{
    qint64 total = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        QFile file(folder + '/' + name);
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().size();
    }
    return total;
}

// The history page's reading of the year: every entry of every day into a record.
qint64 ReadYear(const QString& folder, const WallClock& clock)
{
    CHistoryManager manager(clock);
    manager.EnumHistoryFiles(folder);
    qint64 entries = 0;
    for (const QString& dayName : manager.HistoryFiles()) {
        XmlDocument document;
        if (!manager.LoadHistoryFile(document, dayName + QStringLiteral(".xml")))
            continue;
        HistoryItem entry;
        for (pugi::xml_node item = document.documentElement().child("item"); item;
             item = item.next_sibling("item")) {
            CHistoryManager::ReadHistoryItem(item, entry);
            ++entries;
        }
    }
    return entries;
}

// One address looked up in every day by its key (the page's lookup of a window's bars).
int FindEverywhere(const QString& folder, const WallClock& clock)
{
    CHistoryManager manager(clock);
    manager.EnumHistoryFiles(folder);
    int found = 0;
    for (const QString& dayName : manager.HistoryFiles()) {
        bool toolbar = false;
        bool adressbar = false;
        bool rss = false;
        manager.GetHItemInfo(dayName, 0, toolbar, adressbar, rss, QString::fromLatin1(kEveryDayUrl));
        found += toolbar ? 1 : 0;
    }
    return found;
}

struct Figures
{
    QList<double> values;

    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

void PrintRow(const char* name, const Figures& figures, const Figures& reference)
{
    std::printf("%-28s min %8.2f  median %8.2f  max %8.2f ms", name, figures.min(), figures.median(),
                figures.max());
    if (&figures != &reference)
        std::printf("   ratio to bytes (median) %.2f", figures.median() / reference.median());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 7;
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("HIST"));
    QDir().mkpath(folder);
    const QDate firstDay(2025, 1, 1);
    WriteYear(folder, firstDay);
    SettableClock clock;
    clock.now = QDateTime(firstDay.addDays(kDays), QTime(8, 0));

    Figures bytes;
    Figures year;
    Figures search;
    qint64 size = 0;
    qint64 entries = 0;
    int found = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        size = ReadBytes(folder);
        bytes.values << Ms(timer);
        timer.restart();
        entries = ReadYear(folder, clock);
        year.values << Ms(timer);
        timer.restart();
        found = FindEverywhere(folder, clock);
        search.values << Ms(timer);
    }
    std::printf("%d day files of %d visits, %lld bytes, %lld entries read, found in %d days; %d runs\n",
                kDays, kVisitsPerDay, static_cast<long long>(size), static_cast<long long>(entries), found,
                runs);
    PrintRow("read the bytes (reference)", bytes, bytes);
    PrintRow("read the year as the page", year, bytes);
    PrintRow("find one address every day", search, bytes);
    return entries == qint64(kDays) * kVisitsPerDay ? 0 : 1;
}
