#pragma once

#include <QSize>

class frmBrowser;

// A browser window's size rules on every resize: a feed window in the normal state keeps its
// fixed width and is at least half as high as the main window.
class WindowSizing
{
public:
    static constexpr int kFeedWidthTwips = 5830;

    explicit WindowSizing(frmBrowser& window) : m_window(window) {}

    void ControlResize();

    // The outer size of a feed window: the fixed width, and the height raised to half the
    // main window's height when it is lower.
    static QSize FeedWindowSize(const QSize& outer, int feedWidth, int mainHeight);

private:
    frmBrowser& m_window;
};
