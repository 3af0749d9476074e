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

// A page asking for dozens within seconds is stopped, one that moves on now and then never.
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

// A window of a stopped page weighs each navigation it goes on asking for as many: the third within
// the span stops it, also among its own lighter ones, and one now and then never does.
TEST(FruitlessNavigationsTest, AWindowOfAStoppedPageIsStoppedAtItsThirdWithinTheSpan)
{
    constexpr qint64 span = FruitlessNavigations::kSpanMs;
    constexpr int weight = FruitlessNavigations::kWindowWeight;
    struct Case
    {
        const char* page;
        qint64 everyMs;
        int stoppedAt; // the navigation on which it is stopped; 0: never within 100
    };
    for (const Case& c : {Case{"one every 100 ms", 100, 3}, Case{"one a second", 1000, 3},
                          Case{"just within the span", span / 2 - 1, 3}, Case{"one every 3 s", 3000, 0}}) {
        SetClock clock;
        FruitlessNavigations navigations(clock);
        int stopped = 0;
        for (int n = 1; n <= 100 && stopped == 0; ++n) {
            if (navigations.Count(weight))
                stopped = n;
            clock.now += c.everyMs;
        }
        EXPECT_EQ(stopped, c.stoppedAt) << c.page;
    }
    SetClock clock;
    FruitlessNavigations navigations(clock);
    for (int n = 0; n < FruitlessNavigations::kLimit - weight; ++n)
        EXPECT_FALSE(navigations.Count());
    EXPECT_TRUE(navigations.Count(weight));
}

// What was counted within the span and has not stopped the page yet tells that the page took part
// in what its windows asked for.
TEST(FruitlessNavigationsTest, CountedLatelyHoldsForTheSpanAfterTheLastCountUntilAStop)
{
    SetClock clock;
    FruitlessNavigations navigations(clock);
    EXPECT_FALSE(navigations.CountedLately()) << "nothing counted yet";
    navigations.Count();
    clock.now += FruitlessNavigations::kSpanMs - 1;
    EXPECT_TRUE(navigations.CountedLately()) << "counted just within the span";
    clock.now += 1;
    EXPECT_FALSE(navigations.CountedLately()) << "counted a span ago";
    while (!navigations.Count()) {
    }
    EXPECT_FALSE(navigations.CountedLately()) << "the count starts again after a stop";
}
