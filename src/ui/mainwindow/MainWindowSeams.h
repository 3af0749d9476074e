#pragma once

#include "ui/mainwindow/MainCommandSeams.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class frmBrowser;

// Calls of the main window into parts of the program that are not built yet. Each hook is
// empty (does nothing, answers "no") until the work that builds that part installs it.
struct MainWindowSeams
{
    // Media windows: whether an address is a media address, opening it in a media window,
    // and stopping (true) or pausing (false) every playing media page.
    std::function<bool(const QString& url)> IsWMPUrl;
    std::function<void(const QString& url)> OpenWMPWindow;
    std::function<void(bool stop)> PauseMediaPlaying;
    // A media window with its choices: bNoAutoPlay opens it without starting, bNoToolb
    // without its bars.
    std::function<void(const QString& url, bool bNoAutoPlay, bool bNoToolb)> OpenWMPWindowWithOptions;
    // Whether a window shows the generated player page, and stopping that window's player.
    std::function<bool(const frmBrowser* window)> IsPlayerWindow;
    std::function<void(frmBrowser* window)> StopPlayer;

    // A feed window shown with tab icons takes the site icon of its feed's server.
    std::function<void(frmBrowser* window, const QString& feedUrl)> SetFeedIconUrl;

    // The URL checklist dialog in a window-closing mode (4 all windows, 5 all but the active
    // one, 6 the windows pages opened), shown modally; the windows whose rows stayed ticked
    // when the user confirmed, none on Cancel.
    std::function<QList<frmBrowser*>(int mode)> ShowCloseChecklist;

    // The player of a media window playing a video: its play state (3 playing) and whether
    // it shows its own full-screen display, which the full-screen command switches.
    std::function<int(frmBrowser* window)> PlayerPlayState;
    std::function<bool(frmBrowser* window)> PlayerFullScreen;
    std::function<void(frmBrowser* window, bool fullScreen)> SetPlayerFullScreen;

    // The settings dialog with its settings command; opened when the search tool finds no
    // search-engine file.
    std::function<void()> ShowSettings;

    // Menu states of the Window menu, refreshed before the tab popup and the main-area popup
    // open. The main window installs its own when none is given.
    std::function<void()> UpdateMenuFenster;
    // Whether a window's page may be named as the target of another page's links and scripts.
    std::function<void(frmBrowser* window, bool registered)> SetRegisterAsBrowser;
    // News feeds: how many feeds a window's page announced, and filling both News Feeds popups
    // with that many entries from the active window's feed list.
    std::function<int(const frmBrowser* window)> GetFeedCount;
    std::function<void(int count)> CreateFeedsMenu;
    // Search engines: refilling the engines' popup of button 1811 from the loaded engine file.
    std::function<void()> FillSearchProviderMenu;
    // While the command bars are built: the quick bookmark folder's list of button 1801.
    std::function<void()> AddQuickUrlSplitMenu;

    // History, search terms and sessions: the load and unload steps that keep them.
    std::function<void()> LoadHistoryAndSearchTerms;
    std::function<void()> SaveHistoryAndSearchTerms;
    std::function<void()> DeleteHistoryFiles;
    std::function<void()> KillUrlSessionFiles;

    // Deferred layout loads (actions 1 and 5).
    std::function<void(const QString& file)> LoadLayoutFile;
    std::function<void(const QString& file)> LoadArchiveLayout;

    // The main window's commands that later parts carry out.
    MainCommandSeams Commands;
};
