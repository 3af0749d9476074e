#pragma once

#include <QDateTime>

// The date and time of day where the user is, carrying its offset from UTC, so that one reading
// gives a moment both in local and in universal time. Tests derive from it to fix the moment.
class WallClock
{
public:
    virtual ~WallClock() = default;

    virtual QDateTime Now() const;

    // Seconds from 1970-01-01 00:00:00 to the moment's local date and time, counted as if that
    // local time were UTC (the count some file formats keep in their dates).
    static qint64 LocalSecondsSince1970(const QDateTime& moment);
};
