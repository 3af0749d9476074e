#include "ui/browser/NavigationFilter.h"

#include "app/BrowserClassifiers.h"

namespace NavigationFilter {

Decision Decide(const Facts& facts)
{
    if (facts.exiting)
        return {Action::CancelExiting, true, false};
    if (facts.isXmlFeed && !facts.activeRssLinks && !facts.enableBrowsing)
        return {Action::BlockFeedLink, true, false};
    if (facts.enableBrowsing)
        return {Action::PassTyped, false, false};
    // Shortcuts, layouts, media pages and the window's own state follow the page itself; a
    // frame that loads one of them must not replace or close the window around it.
    if (!facts.isMainFrame)
        return {Action::ProceedFrame, false, false};
    if (BrowserClassifiers::IsShortcutFile(facts.url))
        return {Action::FollowShortcut, true, false};
    if (BrowserClassifiers::IsLayoutTemplateFile(facts.url))
        return {facts.programStarted ? Action::LoadLayout : Action::RefuseLayout, true, false};
    const bool leaveFeed =
        !facts.roundtripRunning && facts.isXmlFeed && facts.url == QLatin1String("about:blank");
    if (facts.isMediaUrl)
        return {Action::ShowMedia, true, leaveFeed};
    return {Action::Proceed, false, leaveFeed};
}

} // namespace NavigationFilter
