#include "FruitlessNavigations.h"

#include "platform/MonotonicClock.h"

FruitlessNavigations::FruitlessNavigations(const MonotonicClock& clock, int limit, qint64 spanMs)
    : m_clock(clock), m_limit(limit), m_spanMs(spanMs)
{}

bool FruitlessNavigations::Count(int weight)
{
    const qint64 now = m_clock.NowMs();
    while (!m_times.empty() && now - m_times.front() >= m_spanMs)
        m_times.pop_front();
    m_times.insert(m_times.end(), weight, now);
    if (static_cast<int>(m_times.size()) < m_limit)
        return false;
    m_times.clear();
    return true;
}

bool FruitlessNavigations::CountedLately() const
{
    return !m_times.empty() && m_clock.NowMs() - m_times.back() < m_spanMs;
}
