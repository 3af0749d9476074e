#include "wiring/ProgramWiring.h"
#include "../ui/RecordingServices.h"
#include "ui/toolpanel/ToolPanelPages.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The stand-ins the program may still wire, each with the work that replaces it. When that
// work lands it wires its own implementation and removes its entry here; a stand-in not on
// this list means a subsystem was built but never wired.
const QMap<QString, QString> kAwaitedSubsystems = {
    {"MediaWindows", "Media library and media windows"},
    {"Feeds", "Page tools and news feeds"},
    {"SiteIcons", "Page tools and news feeds: window icons from site icons"},
    {"PageTools", "Page tools and news feeds"},
    {"BrowsingHistory", "History, sessions and web search: the history"},
    {"WebSearch", "History, sessions and web search: the search engines"},
    {"WindowLayouts", "Window layouts and link library"},
    {"InfoDialogs", "Settings dialog, security report and information dialogs"},
    {"BookmarkExchange", "Bookmark import, export and URL lists"},
};

// The tool panel's tabs whose page the program may still leave empty, each with the work that
// installs its page maker.
const QMap<int, QString> kAwaitedToolPages = {
    {0, "Bookmark archive: the bookmark page"},
    {1, "Window layouts and link library: the layout page"},
    {2, "History, sessions and web search: the history page"},
    {3, "History, sessions and web search: the web search page"},
    {4, "Window layouts and link library: the link library page"},
    {5, "Media library and media windows: the media library page"},
};

TEST(ProgramWiring, EveryStandInIsOneThatAwaitsItsSubsystem)
{
    ProgramWiring wiring;
    for (const QString& name : wiring.services().NullNames())
        EXPECT_TRUE(kAwaitedSubsystems.contains(name))
            << name.toStdString() << " is wired as a Null stand-in";
}

TEST(ProgramWiring, EveryEmptyToolPageAwaitsItsSubsystem)
{
    ProgramWiring wiring;
    for (int tab : wiring.services().toolPages().TabsWithoutMaker())
        EXPECT_TRUE(kAwaitedToolPages.contains(tab)) << "tool panel tab " << tab << " has no page maker";
}

TEST(ProgramWiring, ASwappedServiceIsNoLongerAStandIn)
{
    ProgramWiring wiring;
    ASSERT_TRUE(wiring.services().NullNames().contains("MediaWindows"));
    RecordingServices recorder;
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    wiring.services().Use(recorder.media);
    EXPECT_FALSE(wiring.services().NullNames().contains("MediaWindows"));
    EXPECT_TRUE(wiring.services().media().IsWMPUrl("a.mp3"));
}

} // namespace
