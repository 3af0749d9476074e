#include "ui/browser/RefusalLog.h"
#include "AppFixture.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "platform/MonotonicClock.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class SetClock : public MonotonicClock
{
public:
    qint64 NowMs() const override { return now; }
    qint64 now = 1000;
};

QString reasonFor(int n)
{
    return QStringLiteral("Not opened: refused-%1").arg(n);
}

// The refusal lines the error log holds, in order: each reason's or the count left out.
QStringList refusalLines()
{
    QStringList lines;
    for (const QByteArray& line : readAll(AppInit::ErrorLogPath()).split('\n')) {
        if (!line.contains("[brwWebBrowser_NavigationRefused()]"))
            continue;
        const int open = line.indexOf("] [");
        const QByteArray text = line.mid(0, open);
        lines << QString::fromUtf8(text.mid(text.lastIndexOf('[') + 1));
    }
    return lines;
}

class RefusalLogTest : public AppFixture
{
protected:
    // A page that makes up a new address for each try.
    void refuse(RefusalLog& log, int first, int count)
    {
        for (int n = first; n < first + count; ++n)
            log.Record(QStringLiteral("qrc:/made-up-%1").arg(n), reasonFor(n));
    }

    SetClock clock;
};

} // namespace

TEST_F(RefusalLogTest, AWindowLogsAFewRefusalsAMinuteAndCountsTheOthers)
{
    constexpr int kMax = RefusalLog::kLinesPerMinute;
    QStringList expected;
    {
        RefusalLog log(clock);
        refuse(log, 0, 100);
        for (int n = 0; n < kMax; ++n)
            expected << reasonFor(n);
        EXPECT_EQ(refusalLines(), expected);

        // Still the same minute: nothing more is written.
        clock.now += RefusalLog::kMinuteMs - 1;
        refuse(log, 100, 10);
        EXPECT_EQ(refusalLines(), expected);

        // The next minute opens with the count of those left out, then a few more.
        clock.now += 1;
        refuse(log, 110, 10);
        expected << QStringLiteral("%1 further refused addresses of this window were not logged")
                        .arg(100 - kMax + 10);
        for (int n = 110; n < 110 + kMax; ++n)
            expected << reasonFor(n);
        EXPECT_EQ(refusalLines(), expected);

        // An address logged before stays logged once, and is neither written nor counted again.
        clock.now += 10 * RefusalLog::kMinuteMs;
        log.Record(QStringLiteral("qrc:/made-up-0"), reasonFor(0));
        EXPECT_EQ(refusalLines(), expected);
    }
    // The window goes: the count of the last minute's left out is written.
    expected << QStringLiteral("%1 further refused addresses of this window were not logged").arg(10 - kMax);
    const QStringList lines = refusalLines();
    EXPECT_EQ(lines, expected);

    // Each window has a bound of its own; one that left nothing out adds no count when it goes.
    {
        RefusalLog other(clock);
        refuse(other, 0, 2);
    }
    EXPECT_EQ(refusalLines().size(), lines.size() + 2);
}
