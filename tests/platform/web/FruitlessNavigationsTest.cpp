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

// A window weighs as many navigations: a window the page opened that shows nothing so much that
// three within the span stop the page, also among its own navigations, and one now and then never
// does; any window the page opens so much that fifteen within the span do, a handful never.
TEST(FruitlessNavigationsTest, WindowsWeighAsManyNavigations)
{
    constexpr qint64 span = FruitlessNavigations::kSpanMs;
    constexpr int showingNothing = FruitlessNavigations::kWindowWeight;
    constexpr int opened = FruitlessNavigations::kOpenedWindowWeight;
    struct Case
    {
        const char* page;
        int weight;
        qint64 everyMs;
        int stoppedAt; // the window on which the page is stopped; 0: never within 100
    };
    for (const Case& c : {Case{"showing nothing, a window every 100 ms", showingNothing, 100, 3},
                          Case{"showing nothing, a window a second", showingNothing, 1000, 3},
                          Case{"showing nothing, just within the span", showingNothing, span / 2 - 1, 3},
                          Case{"showing nothing, a window every 3 s", showingNothing, 3000, 0},
                          Case{"opened, a window every 100 ms", opened, 100, 15},
                          Case{"opened, just within the span", opened, span / 14 - 1, 15},
                          Case{"opened, a window a second", opened, 1000, 0}}) {
        SetClock clock;
        FruitlessNavigations navigations(clock);
        int stopped = 0;
        for (int n = 1; n <= 100 && stopped == 0; ++n) {
            if (navigations.Count(c.weight))
                stopped = n;
            clock.now += c.everyMs;
        }
        EXPECT_EQ(stopped, c.stoppedAt) << c.page;
    }
    SetClock clock;
    FruitlessNavigations navigations(clock);
    for (int n = 0; n < FruitlessNavigations::kLimit - showingNothing; ++n)
        EXPECT_FALSE(navigations.Count());
    EXPECT_TRUE(navigations.Count(showingNothing));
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

// The windows a page opens unasked are counted over a longer span of their own: a window a second,
// the pace the program opens them at, stops the page at the tenth; a few at its start, or one every
// few seconds for hours, never do.
TEST(FruitlessNavigationsTest, WindowsOpenedUnaskedAreCountedOverALongerSpan)
{
    constexpr int limit = FruitlessNavigations::kUnaskedWindowLimit;
    constexpr qint64 span = FruitlessNavigations::kUnaskedWindowSpanMs;
    const std::vector<Pace> paces = {
        {"a window a second", 1000, 1000, limit},
        {"a window every 100 ms", 100, 1000, limit},
        {"just within the span", span / (limit - 1) - 1, 1000, limit},
        {"just slower than the span allows", span / (limit - 1) + 1, 5000, 0},
        {"a window every five seconds", 5000, 5000, 0},
        {"a few at its start", 10, limit - 1, 0},
    };
    for (const Pace& pace : paces) {
        SetClock clock;
        FruitlessNavigations windows(clock, limit, span);
        EXPECT_EQ(stoppedAt(windows, clock, pace.everyMs, pace.tries), pace.stoppedAt) << pace.page;
    }
}
