#pragma once

#include <QSize>
#include <QString>

class AbstractWebBrowserControl;
class BrowserHost;
class frmBrowser;
struct PageSnapshot;

// A browser window's size rules. On every resize a feed window in the normal state keeps its
// fixed width and at least half the main window's height (but for the main window's tiling,
// which gives it its share of the area), and a media page that reports a sizing state gets
// its window refitted. After an HTML page has loaded, a normal window whose page view did not
// fill the room the bars leave takes the page's own size.
class WindowSizing
{
public:
    static constexpr int kFeedWidthTwips = 5830;

    // What is compared before and after the page view is fitted to the bars' room: the page
    // body's laid-out size and the view's size, in pixels.
    struct DocSize
    {
        int bodyWidth = 0;
        int bodyHeight = 0;
        int controlWidth = 0;
        int controlHeight = 0;
    };

    WindowSizing(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control)
        : m_window(window), m_host(host), m_control(control)
    {}

    void ControlResize();
    // A window in the normal state takes the feed width and at least half the main window's
    // height.
    void FitFeedWindow();
    // Fits the window to the page of the finished load (its snapshot).
    void ResizeHtmlDocument();

    // The outer size of a feed window: the fixed width, and the height raised to half the
    // main window's height when it is lower.
    static QSize FeedWindowSize(const QSize& outer, int feedWidth, int mainHeight);
    // The page's natural size, from its root element, in pixels: 0 in a dimension in which the
    // root element is smaller than the body, and 0 by 0 when the body sits in no root element.
    static QSize GetNewSize(const PageSnapshot& page);
    static bool SizesDiffer(const DocSize& a, const DocSize& b);
    // A size that a page asks for, capped by the main window's client area (limit 0: none).
    static int WithinLimit(int size, int limit);
    // The media page's sizing states that ask for its window to be refitted.
    static bool AsksForRefit(const QString& status);

private:
    void KeepFeedWindowSize();
    void RefitMediaPage();
    DocSize CurrentDocSize() const;
    void FitBrowserToClient();
    void DoExtraResize(const QSize& pageSize);

    frmBrowser& m_window;
    BrowserHost& m_host;
    AbstractWebBrowserControl& m_control;
};
