#pragma once

#include <QtGlobal>

class BrowserRegistry;
class Prefer;
class QWidget;
class Services;

// Closes browser windows on the user's request: the active one, all of them, all but the
// active one, or the ones pages opened. Except for the active window, and for all windows
// when one is open or no list is wanted, the user picks them in the URL checklist dialog.
// A media window chosen there has its player stopped before it unloads.
class WindowCloser
{
public:
    // The checklist's window-closing modes.
    enum Mode : int
    {
        AllWindows = 4,
        AllButActive = 5,
        PopupWindows = 6
    };

    // window owns the checklist dialog.
    WindowCloser(QWidget& window, const BrowserRegistry& registry, const Services& services, Prefer* prefer);

    // The URL checklist's last mode and the window that started it: 0 the main window, 1 a
    // browser window, 2 the tool panel (which sets it when it opens the list itself).
    int nUrlListCommand = 0;
    int nStarterWindow = 0;

    void CloseActiveBrowser();
    // Close all windows with the checklist, under the wait cursor.
    void CloseAllWindowsCommand();
    void CloseAllBrowser(bool bShowlist);
    // wHandle names the asking window; the list leaves out the active one.
    void CloseOtherBrowsers(qint64 wHandle);
    void ClosePopups();
    void CloseBrowsersByList(int mode);

private:
    QWidget& m_window;
    const BrowserRegistry& m_registry;
    const Services& m_services;
    Prefer* m_prefer;
};
