#pragma once

#include <QObject>

class AbstractWebBrowserControl;
class BrowserHost;
class PageLoadPoll;
class QTimer;
class frmBrowser;

// A browser window's busy animation while the program loads or builds its page (a feed, the
// document structure): the timer timTimer2 at 150 ms. Each tick of the main window's active
// child shows the next of the frames 200-203 (the frame count shared with the page-load poll) on
// the window's address box and, while its address bar is hidden, on the main window's animation
// button; an inactive window's animation stands still. The tick that finds the feed load over
// (its page written into a feed window, or its document done) and the control idle ends it; a
// build that knows when it is done (the document structure) ends it itself.
class BusyAnimation : public QObject
{
    Q_OBJECT

public:
    BusyAnimation(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control, QTimer& timer,
                  PageLoadPoll& poll);

    // InitTimer2: the first frame, 150 ms; a timer not yet running starts, and the window's
    // small icon goes.
    void InitTimer2();
    // timTimer2_Timer; a failure is logged and ends the tick.
    void Tick();
    // The timer stops and the animation comes off: the address box loses its frame and, for the
    // active window, the main window's animation button is hidden and idle again.
    void End();

private:
    frmBrowser& m_window;
    BrowserHost& m_host;
    AbstractWebBrowserControl& m_control;
    QTimer& m_timer;
    PageLoadPoll& m_poll;
};
