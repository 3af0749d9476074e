#include "FuzzSupport.h"

#include "history/HistoryPageDay.h"

// A history day file as the history page reads it, as today's file (numbered by place and
// written back) and as an earlier day's (numbers kept, written back on the first fill, deleted
// without entries).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QStringLiteral("14.12.2026.xml");
    const QDate day(2026, 12, 14);
    Fuzz::WriteFile(name, data, size);
    HistoryPageDay::LoadHistoryDay(Fuzz::Folder(), name, day, false);
    Fuzz::WriteFile(name, data, size);
    HistoryPageDay::LoadHistoryDay(Fuzz::Folder(), name, day.addDays(1), true);
    return 0;
}
