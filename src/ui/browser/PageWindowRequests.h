#pragma once

#include <QObject>

class AbstractWebBrowserControl;
class BrowserHost;
class frmBrowser;

// What a page may do to windows: open another one, resize its own, close its own. Pages get
// only what the main window's page-window policy allows, and a window that is closing opens
// nothing more for its page (its unload script included).
class PageWindowRequests : public QObject
{
    Q_OBJECT

public:
    PageWindowRequests(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control);

    // A command of the window has just set frmBrowser::bRefuseNextPopup and acted: every window
    // the page asks for by itself while the load the command started runs is refused, and none
    // after that load has ended. A command that left no load running (it opened another window,
    // printed, saved) ends the refusal at once.
    void RefuseWindowsWhileTheCommandLoads();

    // The window starts to close: from here on, when the policy says so, its page opens no
    // window (a page-opened window always; any window while pages may not open windows).
    void RemoveUnloadScript();

    // The new outer size for a page's request, in pixels: the frame allowance (outer minus
    // inner) stretched by the fixed factors, plus the bars' span for the height, and never
    // beyond the main window's client area (limit 0: no limit).
    static int RequestedOuterWidth(int outer, int inner, int width, int limit);
    static int RequestedOuterHeight(int barSpan, int outer, int inner, int height, int limit);

private:
    void NewWindow2(AbstractWebBrowserControl*& ppDisp, bool& cancel);
    // The window's load has ended: a refusal its command set ends with it.
    void LoadEnded();
    void WindowSetWidth(int width);
    void WindowSetHeight(int height);
    void WindowClosing();
    // The page asked for more windows than it may keep open unasked: said once for the page.
    void UnaskedWindowsRefused(const QString& url, int limit);
    // The height from the top of the highest to the bottom of the lowest of the three bars,
    // when the animation bar shows; else 0.
    int BarSpan() const;
    // Makes a minimised or maximised window normal before a page sizes it.
    QWidget* NormalFrame() const;

    frmBrowser& m_window;
    BrowserHost& m_host;
    AbstractWebBrowserControl& m_control;
    bool m_closing = false;
    // A command of this window set the refusal, which its load's end ends.
    bool m_holdsRefusal = false;
};
