#pragma once

#include <QList>

class CSessionManager;
class HistoryItem;
class QString;

// What reopening the last session asks of the main window.
class SessionRestoreHost
{
public:
    virtual ~SessionRestoreHost() = default;
    virtual int Count() const = 0;      // open browser windows
    virtual int MaxBrowser() const = 0; // the window maker refuses the window after this many
    virtual void OpenXmlFeedBkm(const QString& url) = 0;
    virtual bool IsWMPUrl(const QString& url) const = 0; // video and sound, not pictures
    // A media window, its toolbar hidden; bNoAutoPlay for every media entry after the first.
    virtual void OpenWMPWindow(const QString& url, bool bNoAutoPlay) = 0;
    // A page window with its address bar and toolbar shown.
    virtual void VisitUrl(const QString& url) = 0;
    // The same, its address gone to as a typed one goes: past the navigation filter once, so a
    // layout file shows as the page it is and is never loaded as a layout.
    virtual void VisitTypedUrl(const QString& url) = 0;
    virtual void MaximizeActive() = 0; // the active child window, when there is one
    virtual void SetTabVisible() = 0;  // as the settings say
    virtual void SetHourglass(bool busy) = 0;
    virtual bool IsClosing() const = 0; // a close of the program was asked
    // The name the window opened last gives its session entry (CSessionManager::AddItem).
    virtual QString NewestWindowName() const = 0;
    // Runs the event loop until the window opened last has asked for its page, or a short while
    // has passed. The web engine starts a navigation only in a turn of the loop that waits for
    // events: without this no page of a reload would be asked for before every window is made.
    virtual void LetNewestWindowAsk() = 0;
};

// Reopens windows of the last session: the entries the user checked after an abnormal end
// (the dialog road), or every entry when the last session is to be reloaded at each start
// (the reload road). It knows the main window only through SessionRestoreHost, so the rules run
// without a window in tests.
class SessionRestore
{
public:
    SessionRestore(CSessionManager& sessions, SessionRestoreHost& windows);

    // On both roads each entry's file stays until its window takes it over, so a kill during
    // the reopening loses no entry; the files of entries that got no window go once every entry
    // has been tried, unless the program is ending (then they are the next start's to reopen).

    // The dialog road: deletes the old session files but the chosen ones, then opens the entries
    // numbered (1-based) in SessionItems, in the given order; stops at the window limit; lets
    // each window ask for its page before the next is made; after a feed entry no later window is maximised.
    // The caller holds the busy state.
    void ReopenSessionItems(const QList<int>& entries);

    // The reload road: busy for its whole run; opens every entry, maximising after each and
    // letting it ask for its page before the next is made, stopping at the window limit. An error is logged
    // and ends it (the entries not yet tried keep their files); the busy state and the pointer are released
    // on every way out.
    void RestoreLastSession();

private:
    // Opens one entry as a feed, media or page window (a layout file's entry as the typed page it
    // was); the window made takes the entry's file over. False when no window was made.
    bool OpenEntry(const HistoryItem& entry);
    // The entries that got no window lose their files, unless the program is ending.
    void DropUnopened(const QList<HistoryItem>& unopened);

    CSessionManager& m_sessions;
    SessionRestoreHost& m_windows;
    bool m_mediaOpened = false;
};
