#pragma once

#include "platform/NetworkMounts.h"
#include "ui/services/BookmarkExchange.h"
#include "ui/services/BrowsingHistory.h"
#include "ui/services/CloseChecklist.h"
#include "ui/services/Feeds.h"
#include "ui/services/InfoDialogs.h"
#include "ui/services/MainWindowLink.h"
#include "ui/services/MediaWindows.h"
#include "ui/services/PageTools.h"
#include "ui/services/SiteIcons.h"
#include "ui/services/WebSearch.h"
#include "ui/services/WindowLayouts.h"

class ToolPanelPages;

// What the windows ask of the subsystems around them. The program's wiring (ProgramWiring)
// makes one set and hands it by reference to the start-up, the main window and every browser
// window, which keep the reference: a test that needs another answer swaps one service in the
// set with Use(), before or after the windows are made. Each service outlives the set.
class Services
{
public:
    Services(MediaWindows& media, Feeds& feeds, SiteIcons& siteIcons, BrowsingHistory& history,
             WindowLayouts& layouts, WebSearch& search, PageTools& pageTools, InfoDialogs& dialogs,
             CloseChecklist& closeChecklist, BookmarkExchange& bookmarkExchange, ToolPanelPages& toolPages,
             MainWindowLink& mainWindow, NetworkMounts& networkMounts)
        : m_media(&media), m_feeds(&feeds), m_siteIcons(&siteIcons), m_history(&history), m_layouts(&layouts),
          m_search(&search), m_pageTools(&pageTools), m_dialogs(&dialogs), m_closeChecklist(&closeChecklist),
          m_bookmarkExchange(&bookmarkExchange), m_toolPages(&toolPages), m_mainWindow(&mainWindow),
          m_networkMounts(&networkMounts)
    {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    MediaWindows& media() const { return *m_media; }
    Feeds& feeds() const { return *m_feeds; }
    SiteIcons& siteIcons() const { return *m_siteIcons; }
    BrowsingHistory& history() const { return *m_history; }
    WindowLayouts& layouts() const { return *m_layouts; }
    WebSearch& search() const { return *m_search; }
    PageTools& pageTools() const { return *m_pageTools; }
    InfoDialogs& dialogs() const { return *m_dialogs; }
    CloseChecklist& closeChecklist() const { return *m_closeChecklist; }
    BookmarkExchange& bookmarkExchange() const { return *m_bookmarkExchange; }
    // The makers of the tool panel's pages, one per tab.
    ToolPanelPages& toolPages() const { return *m_toolPages; }
    // The main window as the services reach it at call time.
    MainWindowLink& mainWindow() const { return *m_mainWindow; }
    // The desktop's network locations, which the browser windows' drive menu mounts and lists.
    NetworkMounts& networkMounts() const { return *m_networkMounts; }

    void Use(MediaWindows& media) { m_media = &media; }
    void Use(Feeds& feeds) { m_feeds = &feeds; }
    void Use(SiteIcons& siteIcons) { m_siteIcons = &siteIcons; }
    void Use(BrowsingHistory& history) { m_history = &history; }
    void Use(WindowLayouts& layouts) { m_layouts = &layouts; }
    void Use(WebSearch& search) { m_search = &search; }
    void Use(PageTools& pageTools) { m_pageTools = &pageTools; }
    void Use(InfoDialogs& dialogs) { m_dialogs = &dialogs; }
    void Use(CloseChecklist& closeChecklist) { m_closeChecklist = &closeChecklist; }
    void Use(BookmarkExchange& bookmarkExchange) { m_bookmarkExchange = &bookmarkExchange; }
    void Use(NetworkMounts& networkMounts) { m_networkMounts = &networkMounts; }

private:
    MediaWindows* m_media;
    Feeds* m_feeds;
    SiteIcons* m_siteIcons;
    BrowsingHistory* m_history;
    WindowLayouts* m_layouts;
    WebSearch* m_search;
    PageTools* m_pageTools;
    InfoDialogs* m_dialogs;
    CloseChecklist* m_closeChecklist;
    BookmarkExchange* m_bookmarkExchange;
    ToolPanelPages* m_toolPages;
    MainWindowLink* m_mainWindow;
    NetworkMounts* m_networkMounts;
};
