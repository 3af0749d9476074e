#pragma once

#include <QObject>

class BarToggles;
class BrowserRegistry;
class CommandBars;
class PageNavigationMirror;
class QMainWindow;
class Services;
class TabStripPlacement;
class TabWorkspace;
class frmBrowser;

// Full screen of the main window (command 1201, its menu-bar button 1656 and F11): no caption,
// no status bar, no tab strip, the active window maximised without its bars; leaving puts back
// what entering switched off. With a video playing in the active window, the command switches
// the player's own full-screen display instead.
class FullScreenController : public QObject
{
    Q_OBJECT

public:
    enum class Action
    {
        Enter,
        Leave,
        FlipPlayer, // switch the player's own full-screen display
        Nothing,
    };

    // What the command does. playState 3 is playing; playerFullScreen is the player's own
    // display. Both player facts count only when a video plays.
    static Action Decide(bool windowsOpen, bool fullScreenOn, bool playsVideo, int playState,
                         bool playerFullScreen);

    // The window is the main window, whose caption, state and menu bar full screen changes.
    FullScreenController(QMainWindow& window, TabWorkspace& workspace, const CommandBars& bars,
                         const BrowserRegistry& registry, TabStripPlacement& tabStrip, BarToggles& toggles,
                         PageNavigationMirror& mirror, const Services& services);

    void TryFullScreen();
    void SetFullScreen(bool on);
    void ShowCaptionBar(bool show);
    // The pointer at the top edge of the area behind the windows brings the menu bar back.
    void BackgroundMouseMove(int y);

    // What entering found, for leaving.
    bool bStatusBeforeFull = false;
    bool bTabsBeforeFull = false;
    int nBarsBeforeFull = 0; // 1 toolbar, 2 address bar, 3 both
    int nStateBeforeFull = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FullScreenOn() const;
    bool PlaysVideo(frmBrowser* window);
    void Enter();
    void Leave();

    QMainWindow& m_window;
    TabWorkspace& m_workspace;
    const CommandBars& m_bars;
    const BrowserRegistry& m_registry;
    TabStripPlacement& m_tabStrip;
    BarToggles& m_toggles;
    PageNavigationMirror& m_mirror;
    const Services& m_services;
};
