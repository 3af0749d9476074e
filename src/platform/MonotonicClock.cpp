#include "platform/MonotonicClock.h"

#include <chrono>

qint64 MonotonicClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
