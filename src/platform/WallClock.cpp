/*
 * Reads the system clock; adding a moment's UTC offset gives local seconds.
 */
#include "platform/WallClock.h"

QDateTime WallClock::Now() const
{
    return QDateTime::currentDateTime();
}

qint64 WallClock::LocalSecondsSince1970(const QDateTime& moment)
{
    return moment.toSecsSinceEpoch() + moment.offsetFromUtc();
}
