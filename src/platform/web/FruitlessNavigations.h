#pragma once

#include <QtGlobal>

#include <deque>

class MonotonicClock;

// The navigations a page asks for that leave its document where it is: refused, or ended
// without a new document (an answer with no content, a load its next navigation replaced). The
// engine keeps memory for each one it sees and frees none of it while the page lives, so a page
// that asks again and again fills the program's memory. A page may ask for one now and then;
// one that asks for kLimit within kSpanMs, on the clock given, is to be stopped. The windows a
// page opens are counted so as well: each holds a whole page's memory, however it ends.
class FruitlessNavigations
{
public:
    static constexpr int kLimit = 30;
    static constexpr qint64 kSpanMs = 5000;

    explicit FruitlessNavigations(const MonotonicClock& clock, int limit = kLimit, qint64 spanMs = kSpanMs);

    // A window the page opened that shows nothing weighs as this many navigations: the engine
    // keeps the whole window for it (about 24 MB, where a navigation's memory is a fraction of
    // one), and opens barely one a second, so that a page opening window after window is stopped
    // after the third within kSpanMs.
    static constexpr int kWindowWeight = kLimit / 3;
    // A window the page opens weighs as this many navigations, whatever it shows: a page may open
    // a handful at once, as links opened together; one opening fifteen within kSpanMs (a window
    // every 100 ms, blank or not) is stopped after a second and a half.
    static constexpr int kOpenedWindowWeight = kLimit / 15;

    // A page may open a window of its own accord now and then (a help window, a form's answer).
    // The program opens a window barely once a second, the opener's timers slowed behind it, so a
    // flood at that pace never reaches kLimit within kSpanMs; windows the user did not ask for
    // are counted once more, over a longer span: kUnaskedWindowLimit within kUnaskedWindowSpanMs
    // stop the page, a window a second after ten seconds. A page opening a few windows at its
    // start is never stopped for them.
    static constexpr int kUnaskedWindowLimit = 10;
    static constexpr qint64 kUnaskedWindowSpanMs = 20000;

    // Counts one more; true when the page has now asked for the limit within the span (kLimit
    // within kSpanMs unless given others), which it is told once: the count starts again.
    bool Count() { return Count(1); }
    // Counts as this many navigations (a window: kWindowWeight, kOpenedWindowWeight).
    bool Count(int weight);
    // Something was counted within the last span and has not yet stopped the page.
    bool CountedLately() const;

private:
    const MonotonicClock& m_clock;
    const int m_limit;
    const qint64 m_spanMs;
    std::deque<qint64> m_times; // of the navigations counted within the last span
};
