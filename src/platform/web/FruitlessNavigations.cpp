/*
 * Keeps the clock readings oldest first, so expired ones leave from the front and the newest is at
 * the back.
 */
#include "FruitlessNavigations.h"

#include "platform/MonotonicClock.h"

FruitlessNavigations::FruitlessNavigations(const MonotonicClock& clock) : m_clock(clock) {}

bool FruitlessNavigations::Count(int weight)
{
    const qint64 now = m_clock.NowMs();
    while (!m_times.empty() && now - m_times.front() >= kSpanMs)
        m_times.pop_front();
    // With a weight of 10, three calls within the span reach 30.
    m_times.insert(m_times.end(), weight, now);
    if (static_cast<int>(m_times.size()) < kLimit)
        return false;
    m_times.clear();
    return true;
}

bool FruitlessNavigations::CountedLately() const
{
    return !m_times.empty() && m_clock.NowMs() - m_times.back() < kSpanMs;
}
