#pragma once

#include <QDateTime>

// The local date and time that stamps a visit and names the day's history file. Tests derive
// from it to set the time themselves.
class HistoryClock
{
public:
    virtual ~HistoryClock() = default;

    virtual QDateTime Now() const;
};
