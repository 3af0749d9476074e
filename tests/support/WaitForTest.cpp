#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The answer that ends a wait is the one returned: a condition that holds once and no more after
// (a page asked about a state that passes) is not asked again.
TEST(WaitForTest, ReturnsTheAnswerThatEndedTheWaitWithoutAskingAgain)
{
    int asked = 0;
    EXPECT_TRUE(waitFor([&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
}

// A wait runs what the event loop would while it waits: queued calls and deferred deletions.
TEST(WaitForTest, RunsQueuedCallsAndDeferredDeletionsUntilTheConditionHolds)
{
    bool called = false;
    QTimer::singleShot(0, [&called] { called = true; });
    EXPECT_TRUE(waitFor([&called] { return called; }));

    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    EXPECT_TRUE(waitFor([&doomed] { return doomed.isNull(); }));
}

TEST(WaitForTest, AnswersFalseOnceItsLimitHasPassed)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitFor([] { return false; }, 100));
    EXPECT_GE(clock.elapsed(), waitLimit(100));
}
