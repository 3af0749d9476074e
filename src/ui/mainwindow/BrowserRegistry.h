#pragma once

#include "ui/mainwindow/BrowserCollection.h"

#include <QList>
#include <QString>

class frmBrowser;
class QMdiSubWindow;
class TabWorkspace;

// The main window's browser windows: each registered under its key "[n]" and counted against
// the window limit, the front one remembered. Which one is active the workspace says; the
// registry brings a window to the front and sets its state there.
class BrowserRegistry
{
public:
    explicit BrowserRegistry(TabWorkspace& workspace) : m_workspace(workspace) {}

    BrowserCollection Browser;
    int nBrowserSeq = 0; // the ID the newest window got
    int counter = 0;     // the windows counted against MaxBrowser
    int MaxBrowser = 250;
    QString sFrontWinKey;
    int nPopupCount = 0; // open windows that a page opened
    // The state of the window closed last; a window made with none active takes it, unless
    // bNormalWinState asks for the normal state (the layout loader sets it while it opens).
    int LastWindowState = 0;
    bool bNormalWinState = false;
    // Set when a window could not be made, so that a loop opening several stops.
    bool bExitloop = false;

    bool AtLimit() const { return counter >= MaxBrowser; }
    // The state a new window starts in: maximised when asked for the next window, else the
    // active window's, else the one chosen above.
    int NewWindowState();
    // The window-open queue maximises a window it opens alone; it opens maximised at once, so
    // its page's view is not laid out and drawn at another size first.
    void OpenNextMaximized() { m_nextMaximized = true; }
    // Gives the window the next ID, registers it under its key, makes it the front window and
    // counts it.
    void Register(frmBrowser& window);
    // Takes back a registration whose window could not be finished.
    void Withdraw(frmBrowser& window);
    // The window unloaded: it is no longer counted, registered or a page's window, and its
    // state is the one new windows take.
    void Unloaded(frmBrowser& window, bool counted);
    void PageWindowOpened() { ++nPopupCount; }
    // The window the workspace activated becomes the front window.
    void Activated(const frmBrowser& window);

    frmBrowser* Active() const;
    // The active window; while the main window is still hidden its area has activated none,
    // and the window made last counts.
    frmBrowser* Front() const;
    // The registered windows in their order.
    QList<frmBrowser*> Windows() const;
    // The window made last, while it is open; none without.
    frmBrowser* Newest() const;
    // Runs the event loop until the window made last has asked for its page, or a short while
    // has passed. The web engine starts a navigation only in a turn of the loop that waits for
    // events: a batch of windows (a reload, a layout) that calls this after each window has each
    // page asked for while the next windows are made, and answers a later start meanwhile.
    void LetNewestWindowAsk() const;
    // The position after (before) the window with this ID, wrapping around; 0 for an unknown ID.
    int NextIndex(int id) const;
    int PrevIndex(int id) const;

    void BringToFront(frmBrowser* window);
    // 0 or 1: normal; 2: maximised.
    static void SetWindowState(frmBrowser* window, int nState);
    static QMdiSubWindow* SubWindowOf(const frmBrowser* window);

private:
    TabWorkspace& m_workspace;
    bool m_nextMaximized = false;
};
