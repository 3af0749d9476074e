/*
 * Checks NavigationFilter::Decide with one table of navigations. Each row builds the Facts of a
 * navigation and holds the action and the two flags expected for it, and a single loop passes the
 * facts to Decide and compares the answer. Rows start from default Facts and set only what matters
 * to them, so the expectations also rest on those defaults, such as isMainFrame starting out true.
 */
#include "ui/browser/NavigationFilter.h"

#include <gtest/gtest.h>

using NavigationFilter::Action;
using NavigationFilter::Decide;
using NavigationFilter::Facts;

namespace {

// Rows fill the members by position. The two bools at the end are cancel, then leaveFeed; swapping
// them here would still compile and quietly change what every row with differing flags expects.
struct Case
{
    const char* name;
    Facts facts;
    Action action;
    bool cancel;
    bool leaveFeed;
};

Facts page(const char* url)
{
    Facts facts;
    facts.url = url;
    return facts;
}

// Works on its own copy of the facts, so rows cannot affect each other. The change is a plain
// function pointer, which means a lambda passed here must capture nothing.
Facts with(Facts facts, void (*change)(Facts&))
{
    change(facts);
    return facts;
}

} // namespace

TEST(NavigationFilter, DecidesWhatEachNavigationBecomes)
{
    const Case cases[] = {
        {"plain link", page("http://127.0.0.1/a"), Action::Proceed, false, false},
        {"closing cancels even typed",
         with(page("http://127.0.0.1/a"),
              [](Facts& f) {
                  f.exiting = true;
                  // Typed alone would give PassTyped; with exiting set as well the answer is
                  // CancelExiting, so closing has to be judged first.
                  f.enableBrowsing = true;
              }),
         Action::CancelExiting, true, false},
        {"closing cancels frames",
         with(page("http://127.0.0.1/f"),
              [](Facts& f) {
                  f.exiting = true;
                  f.isMainFrame = false;
              }),
         Action::CancelExiting, true, false},
        {"feed link blocked", with(page("http://127.0.0.1/item"), [](Facts& f) { f.isXmlFeed = true; }),
         Action::BlockFeedLink, true, false},
        {"feed link with active links",
         with(page("http://127.0.0.1/item"),
              [](Facts& f) {
                  f.isXmlFeed = true;
                  // The row before has isXmlFeed alone and is blocked; this flag is what lets the
                  // same address proceed.
                  f.activeRssLinks = true;
              }),
         Action::Proceed, false, false},
        {"typed in feed passes once",
         with(page("http://127.0.0.1/typed"),
              [](Facts& f) {
                  f.isXmlFeed = true;
                  // Gets past the feed block although activeRssLinks is left unset.
                  f.enableBrowsing = true;
              }),
         Action::PassTyped, false, false},
        {"typed shortcut is shown as it is",
         with(page("file:///tmp/a.url"), [](Facts& f) { f.enableBrowsing = true; }), Action::PassTyped, false,
         false},
        {"typed media is shown as it is",
         with(page("http://127.0.0.1/a.mp3"),
              [](Facts& f) {
                  f.enableBrowsing = true;
                  // On its own this gives ShowMedia and a cancel, so typed must be judged before
                  // media.
                  f.isMediaUrl = true;
              }),
         Action::PassTyped, false, false},
        {"shortcut path", page("/tmp/links/a.URL"), Action::FollowShortcut, true, false},
        {"shell link", page("file:///tmp/links/a.lnk"), Action::FollowShortcut, true, false},
        {"shortcut behind a web address", page("http://127.0.0.1/a.url"), Action::Proceed, false, false},
        {"shortcut in a frame", with(page("file:///tmp/a.url"), [](Facts& f) { f.isMainFrame = false; }),
         Action::ProceedFrame, false, false},
        {"layout the program opens",
         with(page("file:///tmp/w.vtlt"), [](Facts& f) { f.programStarted = true; }), Action::LoadLayout,
         true, false},
        {"layout a page links to", page("file:///tmp/w.vtlt"), Action::RefuseLayout, true, false},
        {"layout in a frame",
         with(page("file:///tmp/w.vtlt"),
              [](Facts& f) {
                  f.isMainFrame = false;
                  // In the main frame this would give LoadLayout; being in a frame wins.
                  f.programStarted = true;
              }),
         Action::ProceedFrame, false, false},
        {"media link", with(page("http://127.0.0.1/a.mp3"), [](Facts& f) { f.isMediaUrl = true; }),
         Action::ShowMedia, true, false},
        {"media in a feed page with active links leaves it",
         with(page("http://127.0.0.1/a.mp3"),
              [](Facts& f) {
                  f.isMediaUrl = true;
                  f.isXmlFeed = true;
                  f.activeRssLinks = true;
              }),
         Action::ShowMedia, true, false},
        {"about:blank leaves the feed page",
         with(page("about:blank"),
              [](Facts& f) {
                  f.isXmlFeed = true;
                  f.activeRssLinks = true;
              }),
         Action::Proceed, false, true},
        {"about:blank during a link tour",
         with(page("about:blank"),
              [](Facts& f) {
                  f.isXmlFeed = true;
                  f.activeRssLinks = true;
                  // The one difference from the row before, and it turns the expected leaveFeed
                  // from true to false.
                  f.roundtripRunning = true;
              }),
         Action::Proceed, false, false},
        {"ABOUT:BLANK is another address",
         with(page("ABOUT:BLANK"),
              [](Facts& f) {
                  f.isXmlFeed = true;
                  // The address is compared with its case, unlike the shortcut ending, where a.URL
                  // above still counts.
                  f.activeRssLinks = true;
              }),
         Action::Proceed, false, false},
        {"frame navigation", with(page("http://127.0.0.1/frame"), [](Facts& f) { f.isMainFrame = false; }),
         Action::ProceedFrame, false, false},
    };
    for (const Case& c : cases) {
        const NavigationFilter::Decision decision = Decide(c.facts);
        // EXPECT rather than ASSERT lets the remaining checks and rows run after a mismatch, and
        // the name tells which row failed.
        EXPECT_EQ(decision.action, c.action) << c.name;
        EXPECT_EQ(decision.cancel, c.cancel) << c.name;
        EXPECT_EQ(decision.leaveFeed, c.leaveFeed) << c.name;
    }
}
