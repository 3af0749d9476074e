#pragma once

#include <QObject>

class frmBrowser;

// A window's automatic refresh and its reload: the interval chosen in the refresh dialog runs
// the window's timRefresh, whose tick reloads the page when the window is the active one.
class AutoRefresh : public QObject
{
    Q_OBJECT

public:
    explicit AutoRefresh(frmBrowser& window);

    // Opens the refresh dialog for the window, keeps the interval it shows, then SetRefresh.
    void SetRefreshInterval();
    // Runs or stops timRefresh after iSekunden.
    void SetRefresh();
    void timRefresh_Timer();
    // Reloads the window: a media window its player, a feed window its feed, any other its
    // page (completely when strict). Unless enforced, only the active window reloads.
    void RefreshPage(bool bEnforceRefresh, bool bStrictRefresh);

private:
    frmBrowser& m_window;
};
