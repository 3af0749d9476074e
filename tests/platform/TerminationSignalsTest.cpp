#include "platform/TerminationSignals.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

void (*currentHandler(int signalNumber))(int)
{
    struct sigaction action = {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

TEST(TerminationSignalsTest, TermAndHangUpBecomeRequestsOnTheEventLoopUntilTheWatcherEnds)
{
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        {
            TerminationSignals watcher;
            ASSERT_TRUE(watcher.isWatching());
            // A second watcher would share the one handler: it declines.
            TerminationSignals second;
            EXPECT_FALSE(second.isWatching());

            QList<int> requests;
            QObject::connect(&watcher, &TerminationSignals::terminationRequested,
                             [&](int number) { requests << number; });
            ASSERT_EQ(raise(signalNumber), 0);
            ASSERT_TRUE(waitFor([&] { return !requests.isEmpty(); })) << signalNumber;
            EXPECT_EQ(requests, QList<int>{signalNumber});
        }
        EXPECT_EQ(currentHandler(signalNumber), SIG_DFL) << signalNumber;
    }
    // The first watcher's end leaves the way free for a new one.
    TerminationSignals again;
    EXPECT_TRUE(again.isWatching());
}

} // namespace
