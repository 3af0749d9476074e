/*
 * Rations log lines by a minute that starts with a written line rather than on the clock's own
 * minute; no timer runs, so only a later Record or the destructor reports the left-out count.
 */
#include "ui/browser/RefusalLog.h"

#include "app/ErrorLog.h"
#include "platform/MonotonicClock.h"

namespace {

const QString kTag = QStringLiteral("brwWebBrowser_NavigationRefused()");

} // namespace

RefusalLog::RefusalLog(const MonotonicClock& clock) : m_clock(clock) {}

RefusalLog::~RefusalLog()
{
    WriteLeftOut();
}

void RefusalLog::Record(const QString& url, const QString& reason)
{
    if (m_logged.contains(url))
        return;
    const qint64 now = m_clock.NowMs();
    if (m_linesThisMinute == 0 || now - m_minuteStart >= kMinuteMs) {
        WriteLeftOut();
        m_minuteStart = now;
        m_linesThisMinute = 0;
    }
    if (m_linesThisMinute >= kLinesPerMinute) {
        // The address stays out of m_logged, so a repeat is counted again or, in a later minute,
        // written.
        ++m_leftOut;
        return;
    }
    ++m_linesThisMinute;
    m_logged.insert(url);
    AppInit::LogError(reason, 0, kTag);
}

void RefusalLog::WriteLeftOut()
{
    if (m_leftOut == 0)
        return;
    AppInit::LogError(
        QStringLiteral("%1 further refused addresses of this window were not logged").arg(m_leftOut), 0,
        kTag);
    m_leftOut = 0;
}
