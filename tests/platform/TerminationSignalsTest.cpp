#include "platform/TerminationSignals.h"

#include "TableRows.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>

namespace {

void (*currentHandler(int signalNumber))(int)
{
    struct sigaction action = {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

// The cases set the handling of the three signals as a starter would. Whatever they set, and
// whatever a failed assertion skipped, the handling the program started with comes back after
// each case: a signal left ignored would change every later test of the program.
class TerminationSignalsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &m_started[i], nullptr);
    }

private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

    static std::array<struct sigaction, 3> startedHandling()
    {
        std::array<struct sigaction, 3> started = {};
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], nullptr, &started[i]);
        return started;
    }

    const std::array<struct sigaction, 3> m_started = startedHandling();
};

TEST_F(TerminationSignalsTest, TermHangUpAndInterruptBecomeRequestsOnTheEventLoopUntilTheWatcherEnds)
{
    forEachRow({SIGTERM, SIGHUP, SIGINT}, [&](int signalNumber) {
        // However the test was started, the system's own handling is the one to come back.
        ASSERT_NE(signal(signalNumber, SIG_DFL), SIG_ERR);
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
    });
    // The first watcher's end leaves the way free for a new one.
    TerminationSignals again;
    EXPECT_TRUE(again.isWatching());
}

extern "C" void starterHandler(int) {}

// The handling a starter chose: SIGHUP ignored as nohup does, SIGINT ignored as a shell without
// job control leaves it to a background job, SIGTERM a handler of its own or ignored. SIGTERM is the
// system's request to end: it is taken either way.
TEST_F(TerminationSignalsTest,
       AnIgnoredHangUpOrInterruptStaysIgnoredTermIsTakenAndTheStartersHandlingComesBack)
{
    forEachRow({starterHandler, SIG_IGN}, [&](void (*const starterTerm)(int)) {
        SCOPED_TRACE(starterTerm == SIG_IGN ? "SIGTERM ignored by the starter"
                                            : "SIGTERM handled by the starter");
        ASSERT_NE(signal(SIGHUP, SIG_IGN), SIG_ERR);
        ASSERT_NE(signal(SIGINT, SIG_IGN), SIG_ERR);
        ASSERT_NE(signal(SIGTERM, starterTerm), SIG_ERR);
        {
            TerminationSignals watcher;
            ASSERT_TRUE(watcher.isWatching());
            EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
            EXPECT_EQ(currentHandler(SIGINT), SIG_IGN);
            EXPECT_NE(currentHandler(SIGTERM), starterTerm) << "SIGTERM is not watched";

            QList<int> requests;
            QObject::connect(&watcher, &TerminationSignals::terminationRequested,
                             [&](int number) { requests << number; });
            // The ignored hang-up and interrupt neither end the process nor ask for an end; the
            // request that follows them is the only one.
            ASSERT_EQ(raise(SIGHUP), 0);
            ASSERT_EQ(raise(SIGINT), 0);
            ASSERT_EQ(raise(SIGTERM), 0);
            ASSERT_TRUE(waitFor([&] { return !requests.isEmpty(); })) << "SIGTERM asked for no end";
            EXPECT_EQ(requests, QList<int>{SIGTERM});
        }
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        EXPECT_EQ(currentHandler(SIGINT), SIG_IGN);
        EXPECT_EQ(currentHandler(SIGTERM), starterTerm);
    });
}

} // namespace
