#pragma once

#include <QtGlobal>

// Milliseconds of a clock that never goes back, for limits and intervals that a change of the
// system time must not shorten or stretch. Tests derive from it to set the time themselves.
class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;

    virtual qint64 NowMs() const;
};
