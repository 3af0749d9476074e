#pragma once

#include <QObject>

class MDIForm1;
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

    explicit FullScreenController(MDIForm1& form);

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

    MDIForm1& m_form;
};
