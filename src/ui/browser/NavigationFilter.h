#pragma once

#include <QString>

// What a navigation of a browser window's page becomes, decided before the engine loads
// anything. The window gathers the facts, this decides, the window carries the decision out.
namespace NavigationFilter {

struct Facts
{
    QString url;
    bool isMainFrame = true;
    // The program asked for the address (typed, dropped, a bookmark, the command line, a
    // shortcut's target) rather than the page (a link, a form, a script).
    bool programStarted = false;
    bool exiting = false;          // the main window is closing
    bool isXmlFeed = false;        // the window shows a rendered feed page
    bool activeRssLinks = false;   // links of a rendered feed page may be followed
    bool enableBrowsing = false;   // the next navigation was typed and passes once unfiltered
    bool roundtripRunning = false; // a link tour runs
    bool isMediaUrl = false;       // the address names a media file
};

enum class Action
{
    CancelExiting,  // cancelled: the program is closing
    BlockFeedLink,  // cancelled: a link in a rendered feed page
    PassTyped,      // goes ahead unfiltered, once; clears enableBrowsing
    FollowShortcut, // cancelled; the shortcut file's address is navigated instead
    LoadLayout,     // cancelled; the window layout file is loaded
    RefuseLayout,   // cancelled: a page may not load a window layout (it closes every window)
    ShowMedia,      // cancelled; the window's generated media page plays the address instead
    Proceed,        // goes ahead as a page navigation: poll, caption, session entry
    ProceedFrame,   // goes ahead as a frame's navigation, which changes nothing of the window
};

struct Decision
{
    Action action = Action::Proceed;
    // The navigation asked about is stopped.
    bool cancel = false;
    // The window leaves feed mode (the feed page was left for "about:blank").
    bool leaveFeed = false;
};

Decision Decide(const Facts& facts);

} // namespace NavigationFilter
