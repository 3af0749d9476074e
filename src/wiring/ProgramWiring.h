#pragma once

#include "bookmarks/exchange/BookmarkFileExchange.h"
#include "bookmarks/page/BookmarkPageMaker.h"
#include "history/BrowsingHistoryStore.h"
#include "history/page/HistoryPage.h"
#include "history/page/SearchPage.h"
#include "history/search/WebSearchBar.h"
#include "layouts/page/LayoutPage.h"
#include "layouts/page/LinkLibraryPage.h"
#include "media/page/MediaLibraryPage.h"
#include "ui/dialogs/SettingsAndInfoDialogs.h"
#include "ui/mainwindow/LayoutCommands.h"
#include "ui/mainwindow/MediaWindowOpener.h"
#include "ui/pagetools/PageFeeds.h"
#include "ui/pagetools/WindowPageTools.h"
#include "ui/pagetools/WindowSiteIcons.h"
#include "ui/services/Services.h"
#include "ui/toolpanel/ToolPanelPages.h"

// The program's wiring: every service the windows call, made once. main() makes one before
// the start-up, and so do the window and web test harnesses, so that tests run the windows
// as the program wires them; a test that needs another answer swaps one service afterwards
// (services().Use(...)). A new service is made here once (docs/ARCHITECTURE.md, "Add a
// service"); a service that acts on the main window takes m_mainWindow by constructor.
class ProgramWiring
{
public:
    ProgramWiring();
    ProgramWiring(const ProgramWiring&) = delete;
    ProgramWiring& operator=(const ProgramWiring&) = delete;

    Services& services() { return m_services; }

private:
    // The URL checklist dialog in its window-closing modes; a media window's row shows the
    // address its player plays.
    class WindowChecklist : public CloseChecklist
    {
    public:
        QList<PageWindow*> ChooseWindowsToClose(QWidget* owner, int mode, const QList<PageWindow*>& windows,
                                                const PageWindow* active, int style) override;
    };

    // The one link to the main window, which attaches itself once it is made.
    MainWindowLink m_mainWindow;
    MediaWindowOpener m_media{m_mainWindow};
    PageFeeds m_feeds{m_mainWindow};
    WindowSiteIcons m_siteIcons;
    WebSearchBar m_search{m_mainWindow};
    BrowsingHistoryStore m_history{m_mainWindow, m_search};
    LayoutCommands m_layouts{m_mainWindow};
    WindowPageTools m_pageTools{m_mainWindow};
    SettingsAndInfoDialogs m_dialogs{m_mainWindow};
    WindowChecklist m_closeChecklist;
    // Reads the set below only when called, after it is made.
    BookmarkFileExchange m_bookmarkExchange{m_mainWindow, m_services};
    // The tool panel's pages: each subsystem's page maker, installed for its tab.
    ToolPanelPages m_toolPages;
    BookmarkPageMaker m_bookmarkPage;
    LayoutPageMaker m_layoutPage;
    HistoryPageMaker m_historyPage;
    SearchPageMaker m_searchPage;
    LinkLibraryPageMaker m_linkLibraryPage;
    MediaLibraryPageMaker m_mediaLibraryPage;
    NetworkMounts m_networkMounts;
    Services m_services;
};
