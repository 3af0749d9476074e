#pragma once

#include <QSet>
#include <QString>

class MonotonicClock;

// What one window writes to the error log about the addresses its page was refused: each
// address once, and no more than kLinesPerMinute lines a minute, so that a page that makes up a
// new address on every try does not grow the log. The lines left out are counted in one line,
// written before the first line of a later minute and when the window goes.
class RefusalLog
{
public:
    static constexpr int kLinesPerMinute = 5;
    static constexpr qint64 kMinuteMs = 60 * 1000;

    explicit RefusalLog(const MonotonicClock& clock);
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    // The refusal of url, said as reason.
    void Record(const QString& url, const QString& reason);

private:
    void WriteLeftOut();

    const MonotonicClock& m_clock;
    QSet<QString> m_logged; // the addresses written, at most kLinesPerMinute a minute
    qint64 m_minuteStart = 0;
    int m_linesThisMinute = 0;
    int m_leftOut = 0;
};
