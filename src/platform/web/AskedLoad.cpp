#include "AskedLoad.h"

#include <utility>

void AskedLoad::Ask(const QUrl& address)
{
    m_address = address;
    m_startHeard = false;
    m_askedAgain = false;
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
    const bool amiss = !m_askedAgain && (end == End::FailedWithoutVerdict ||
                                         (end == End::Aborted && !m_startHeard && refusedLoadEnds));
    if (!amiss) {
        m_address.clear();
        return false;
    }
    m_askedAgain = true;
    m_startHeard = false;
    return true;
}
