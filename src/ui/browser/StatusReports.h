#pragma once

#include "platform/MonotonicClock.h"
#include "ui/browser/RefusalLog.h"

#include <QObject>
#include <QString>

class AbstractWebBrowserControl;
class BrowserHost;
class frmBrowser;

// A browser window's side of its control's status reports: the status text and the progress
// go to the main window's status bar, but only from the active window; the title becomes the
// window's text (its tab) from every window; the lock state is kept on the window for the
// page-load poll and the window's activation. A file download the window's page started
// reports its progress and its end in the status bar whichever window is active, as the user
// waits for it; its progress bar shows with the window's own. A page opened by a page that asked
// for a window without a toolbar gets the window's bars switched off. A navigation the control
// refused (a server or a web page sending the page to a page or file of the program or a local
// file) is said in the status bar as any refused address read from the web is, each time, and
// logged as RefusalLog allows, so that a page that tries again and again does not grow the log. A
// first load the engine gave up by itself (LoadGivenUp) is said too, and so is a page the control
// stopped because it kept asking for navigations that showed nothing (PageStopped), and an address
// the window was given that names neither a file nor a web address (AddressNamesNothing), logged
// as a refusal is. A file of this computer the engine does not show (LocalFileNotShown) is said
// by what it is: a playlist that cannot be read says why, a named pipe, a device or a socket
// that it is no file.
class StatusReports : public QObject
{
    Q_OBJECT

public:
    // What a progress report does to the main window's progress pane.
    struct ProgressUpdate
    {
        enum Pane
        {
            Untouched, // a background window's report
            Hide,
            Show,
        };
        Pane pane = Untouched;
        bool suiteBar = false; // themes 5 and 6 use the suite bar on white; the others the common bar
        int max = 0;
        int value = 0;
    };
    static ProgressUpdate DecideProgress(bool resetProgress, bool activeWindow, int progress, int progressMax,
                                         int theme);

    // The engine tells whether a page was loaded securely, not with which cipher strength, so
    // every secure report is the lock mode "Encryption level is not known" (2); anything else
    // is 0, not secure.
    static int LockModeOf(int secureLockIcon);
    static bool IsSecureMode(int lockMode) { return lockMode > 0 && lockMode < 7; }
    // The lock's tooltip for a mode: UI texts 1400-1405 for modes 1-6, else empty.
    static QString LockText(int lockMode);

    StatusReports(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control);

private:
    void StatusTextChange(const QString& text);
    void ProgressChange(int progress, int progressMax);
    void TitleChange(const QString& text);
    void SetSecureLockIcon(int secureLockIcon);
    void FileDownloadStatus(const QString& text, int progress, int progressMax);
    void OnToolBar(bool toolBar);
    void NavigationRefused(const QString& url, bool fromTheWeb);
    void LoadGivenUp(const QString& url);
    void LocalFileNotShown(const QString& url);
    void PageStopped(const QString& url);
    void AddressNamesNothing(const QString& url);

    frmBrowser& m_window;
    BrowserHost& m_host;
    MonotonicClock m_clock;
    RefusalLog m_refusals{m_clock};
};
