#pragma once

#include <QString>
#include <functional>

// Calls of the main window into parts of the program that are not built yet. Each hook is
// empty (does nothing, answers "no") until the work that builds that part installs it.
struct MainWindowSeams
{
    // Media windows: whether an address is a media address, opening it in a media window,
    // and stopping (true) or pausing (false) every playing media page.
    std::function<bool(const QString& url)> IsWMPUrl;
    std::function<void(const QString& url)> OpenWMPWindow;
    std::function<void(bool stop)> PauseMediaPlaying;

    // Window navigation buttons and status bar: show or hide the first/previous/next/last
    // buttons after the count of windows changed; clear or set the main status text; hide
    // the page-navigation buttons when the last window closed.
    std::function<void()> SetMenuPrevNext;
    std::function<void(const QString& text)> SetStatusbarText;
    std::function<void()> HidePageNavigationOnly;

    // The window-list popup: closed before a window is made or closed.
    std::function<void()> CloseWindowList;
    // Menu states of the Window menu, refreshed before the tab popup opens.
    std::function<void()> UpdateMenuFenster;
    // While the command bars are built: the quick bookmark folder's list of button 1801, and
    // whether the default-browser command 1807 of the Tools menu is shown.
    std::function<void()> AddQuickUrlSplitMenu;
    std::function<void()> SetMenuStdBrowser;

    // History, search terms and sessions: the load and unload steps that keep them.
    std::function<void()> LoadHistoryAndSearchTerms;
    std::function<void()> SaveHistoryAndSearchTerms;
    std::function<void()> DeleteHistoryFiles;
    std::function<void()> KillUrlSessionFiles;

    // The tool panel, unloaded with the main window.
    std::function<void()> UnloadToolPanel;

    // Deferred layout loads (actions 1 and 5) and closing the other windows (action 2).
    std::function<void(const QString& file)> LoadLayoutFile;
    std::function<void(const QString& file)> LoadArchiveLayout;
    std::function<void()> CloseOtherBrowsers;
};
