#include "platform/web/FruitlessNavigations.h"
#include "platform/MonotonicClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SetClock : public MonotonicClock
{
public:
    qint64 NowMs() const override { return now; }
    qint64 now = 1000;
};

struct Pace
{
    const char* page;
    qint64 everyMs; // between two navigations that show nothing
    int tries;
    int stoppedAt; // the try on which the page is to be stopped; 0: never
};

// The try (counted from 1) on which the page is stopped, or 0 when it never is.
int stoppedAt(FruitlessNavigations& navigations, SetClock& clock, qint64 everyMs, int tries)
{
    for (int n = 1; n <= tries; ++n) {
        if (navigations.Count())
            return n;
        clock.now += everyMs;
    }
    return 0;
}

} // namespace

TEST(FruitlessNavigationsTest, APageAskingForDozensWithinSecondsIsStoppedAndOneThatMovesOnNowAndThenNever)
{
    constexpr int limit = FruitlessNavigations::kLimit;
    constexpr qint64 span = FruitlessNavigations::kSpanMs;
    const std::vector<Pace> paces = {
        {"a script asking every 20 ms", 20, 1000, limit},
        {"every 100 ms", 100, 1000, limit},
        {"just within the span", span / limit - 1, 1000, limit},
        {"just slower than the span allows", span / (limit - 1) + 1, 10000, 0},
        {"one refused address every few seconds, for hours", 3000, 5000, 0},
        {"one every second", 1000, 5000, 0},
    };
    for (const Pace& pace : paces) {
        SetClock clock;
        FruitlessNavigations navigations(clock);
        EXPECT_EQ(stoppedAt(navigations, clock, pace.everyMs, pace.tries), pace.stoppedAt) << pace.page;
    }
}

TEST(FruitlessNavigationsTest, OnlyTheLastSecondsCountAndAStoppedPageStartsAgainFromNothing)
{
    constexpr int limit = FruitlessNavigations::kLimit;
    SetClock clock;
    FruitlessNavigations navigations(clock);
    // Bursts a little below the limit, the span apart, never add up.
    for (int burst = 0; burst < 20; ++burst) {
        EXPECT_EQ(stoppedAt(navigations, clock, 1, limit - 1), 0) << "burst " << burst;
        clock.now += FruitlessNavigations::kSpanMs;
    }
    // Told once when the limit is reached; the count then starts again.
    EXPECT_EQ(stoppedAt(navigations, clock, 1, limit), limit);
    EXPECT_EQ(stoppedAt(navigations, clock, 1, limit), limit);
}
