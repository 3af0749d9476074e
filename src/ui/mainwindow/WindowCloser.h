#pragma once

#include <QtGlobal>

class MDIForm1;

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

    explicit WindowCloser(MDIForm1& form) : m_form(form) {}

    void CloseActiveBrowser();
    // Close all windows with the checklist, under the wait cursor.
    void CloseAllWindowsCommand();
    void CloseAllBrowser(bool bShowlist);
    // wHandle names the asking window; the list leaves out the active one.
    void CloseOtherBrowsers(qint64 wHandle);
    void ClosePopups();
    void CloseBrowsersByList(int mode);

private:
    MDIForm1& m_form;
};
