#pragma once

#include <QObject>
#include <QTimer>

class AbstractWebBrowserControl;
class BrowserHost;
class frmBrowser;

// A window's automatic refresh and its reload: the interval chosen in the refresh dialog runs
// the refresh timer, whose tick reloads the page when the window is the active one. The
// interval and the timer are this part's alone; the window only switches them off.
class AutoRefresh : public QObject
{
    Q_OBJECT

public:
    AutoRefresh(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control);

    // Opens the refresh dialog for the window and applies the interval it shows.
    void SetRefreshInterval();
    // The interval in seconds (0: off). Setting it starts or stops the timer; the timer keeps
    // within the dialog's range whatever the number.
    int Seconds() const { return m_seconds; }
    void SetSeconds(int seconds);
    const QTimer& Timer() const { return m_timer; }
    // The window unloads: no more ticks, the interval stays.
    void StopTimer() { m_timer.stop(); }
    // The window's Stop: the refresh is off until it is chosen again.
    void TurnOff();
    // The timer's tick.
    void timRefresh_Timer();
    // Reloads the window: a media window its player, a feed window its feed, any other its
    // page (completely when strict). Unless enforced, only the active window reloads.
    void RefreshPage(bool bEnforceRefresh, bool bStrictRefresh);

private:
    // RefreshPage for the user, or for the timer, whose reload of a page asks no question the
    // user has answered No for that page.
    void Reload(bool bEnforceRefresh, bool bStrictRefresh, bool timed);
    // Runs or stops the timer after the interval.
    void SetRefresh();

    frmBrowser& m_window;
    BrowserHost& m_host;
    AbstractWebBrowserControl& m_control;
    int m_seconds = 0;
    QTimer m_timer;
};
