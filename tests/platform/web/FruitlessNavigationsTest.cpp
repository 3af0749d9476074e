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
    int limit; // within span, of the count
    qint64 span;
    qint64 everyMs; // between two navigations that show nothing (or windows opened unasked)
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

// A page asking for dozens within seconds is stopped, one that moves on now and then never. The
// windows a page opens unasked are counted over a longer span of their own: a window a second, the
// pace the program opens them at, stops the page at the tenth; a few at its start, or one every few
// seconds for hours, never do.
TEST(FruitlessNavigationsTest, APageAskingForDozensWithinSecondsIsStoppedAndOneThatMovesOnNowAndThenNever)
{
    constexpr int limit = FruitlessNavigations::kLimit;
    constexpr qint64 span = FruitlessNavigations::kSpanMs;
    constexpr int windows = FruitlessNavigations::kUnaskedWindowLimit;
    constexpr qint64 windowSpan = FruitlessNavigations::kUnaskedWindowSpanMs;
    const std::vector<Pace> paces = {
        {"a script asking every 20 ms", limit, span, 20, 1000, limit},
        {"every 100 ms", limit, span, 100, 1000, limit},
        {"just within the span", limit, span, span / limit - 1, 1000, limit},
        {"just slower than the span allows", limit, span, span / (limit - 1) + 1, 10000, 0},
        {"one refused address every few seconds, for hours", limit, span, 3000, 5000, 0},
        {"one every second", limit, span, 1000, 5000, 0},
        {"a window opened unasked each second", windows, windowSpan, 1000, 1000, windows},
        {"a window opened unasked every 100 ms", windows, windowSpan, 100, 1000, windows},
        {"windows just within the span", windows, windowSpan, windowSpan / (windows - 1) - 1, 1000, windows},
        {"windows just slower than the span allows", windows, windowSpan, windowSpan / (windows - 1) + 1,
         5000, 0},
        {"a window opened unasked every five seconds", windows, windowSpan, 5000, 5000, 0},
        {"a few windows opened unasked at its start", windows, windowSpan, 10, windows - 1, 0},
    };
    for (const Pace& pace : paces) {
        SetClock clock;
        FruitlessNavigations navigations(clock, pace.limit, pace.span);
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
