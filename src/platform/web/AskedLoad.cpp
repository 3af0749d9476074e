#include "AskedLoad.h"

#include <utility>

void AskedLoad::Ask(const QUrl& address, qint64 askedAtMs)
{
    m_address = address;
    m_askedAtMs = askedAtMs;
    m_startHeard = false;
    m_judgedAmiss = false;
}

void AskedLoad::Forget()
{
    m_address.clear();
}

void AskedLoad::Started(const QUrl& url)
{
    if (url == m_address)
        m_startHeard = true;
    else
        m_address.clear();
}

bool AskedLoad::EndsAmiss(const QUrl& url, End end)
{
    const bool refusedLoadEnds = std::exchange(m_refusedLoadUnended, false);
    if (m_address.isEmpty() || url != m_address)
        return false;
    const bool amiss = !m_judgedAmiss && (end == End::FailedWithoutVerdict ||
                                          (end == End::Aborted && !m_startHeard && refusedLoadEnds));
    if (!amiss) {
        m_address.clear();
        return false;
    }
    m_judgedAmiss = true;
    m_startHeard = false;
    return true;
}
