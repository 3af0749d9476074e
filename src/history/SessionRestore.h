#pragma once

#include <QList>
#include <functional>

class CSessionManager;
class HistoryItem;
class QString;

// Reopens windows of the last session: the entries the user checked after an abnormal end
// (the dialog road), or every entry when the last session is to be reloaded at each start
// (the reload road). It knows the main window only through Windows, so the rules run without
// a window in tests.
class SessionRestore
{
public:
    // What reopening asks of the main window.
    struct Windows
    {
        std::function<int()> Count; // open browser windows
        int MaxBrowser = 250;       // the window maker refuses the window after this many
        std::function<void(const QString& url)> OpenXmlFeedBkm;
        std::function<bool(const QString& url)> IsWMPUrl; // video and sound, not pictures
        // A media window, its toolbar hidden; bNoAutoPlay for every media entry after the first.
        std::function<void(const QString& url, bool bNoAutoPlay)> OpenWMPWindow;
        // A page window with its address bar and toolbar shown.
        std::function<void(const QString& url)> VisitUrl;
        std::function<void()> MaximizeActive; // the active child window, when there is one
        std::function<void()> SetTabVisible;  // as the settings say
        std::function<void(bool busy)> SetHourglass;
        std::function<bool()> IsClosing; // a close of the program was asked
    };

    SessionRestore(CSessionManager& sessions, Windows windows);

    // The dialog road: opens the entries numbered (1-based) in SessionItems, in the given
    // order; stops at the window limit; yields after every entry; after a feed entry no later
    // window is maximised. The caller holds the busy state.
    void ReopenSessionItems(const QList<int>& entries);

    // The reload road: busy for its whole run; deletes the old session files first, then
    // opens every entry, maximising after each, stopping at the window limit. An error is
    // logged and ends it; the busy state and the pointer are released on every way out.
    void RestoreLastSession();

private:
    // Opens one entry as a feed, media or page window.
    void OpenEntry(const HistoryItem& entry);

    CSessionManager& m_sessions;
    Windows m_windows;
    bool m_mediaOpened = false;
};
