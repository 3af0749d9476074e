/*
 * Takes the current local time from the system on every call.
 */
#include "history/HistoryClock.h"

QDateTime HistoryClock::Now() const
{
    return QDateTime::currentDateTime();
}
