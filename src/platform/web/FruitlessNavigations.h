#pragma once

#include <QtGlobal>

#include <deque>

class MonotonicClock;

// The navigations a page asks for that leave its document where it is: refused, or ended
// without a new document (an answer with no content, a load its next navigation replaced). The
// engine keeps memory for each one it sees and frees none of it while the page lives, so a page
// that asks again and again fills the program's memory. A page may ask for one now and then;
// one that asks for kLimit within kSpanMs, on the clock given, is to be stopped.
class FruitlessNavigations
{
public:
    static constexpr int kLimit = 30;
    static constexpr qint64 kSpanMs = 5000;

    explicit FruitlessNavigations(const MonotonicClock& clock);

    // A window whose opener was stopped for such navigations and that goes on asking for them
    // took part in what stopped its opener: each of its own weighs as this many, so that the
    // third within kSpanMs stops it too.
    static constexpr int kWindowWeight = kLimit / 3;

    // Counts one more; true when the page has now asked for kLimit within kSpanMs, which it is
    // told once: the count starts again.
    bool Count() { return Count(1); }
    // Counts as this many navigations (kWindowWeight).
    bool Count(int weight);
    // Something was counted within the last kSpanMs and has not yet stopped the page.
    bool CountedLately() const;

private:
    const MonotonicClock& m_clock;
    std::deque<qint64> m_times; // of the navigations counted within the last kSpanMs
};
