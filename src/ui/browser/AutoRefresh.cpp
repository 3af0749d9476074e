#include "ui/browser/AutoRefresh.h"

#include "app/ErrorLog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/frmBrowser.h"
#include "ui/browser/frmRefresh.h"
#include "ui/services/Services.h"

#include <algorithm>
#include <exception>

AutoRefresh::AutoRefresh(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control)
    : QObject(&window), m_window(window), m_host(host), m_control(control)
{
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &AutoRefresh::timRefresh_Timer);
}

void AutoRefresh::SetRefreshInterval()
{
    frmRefresh dialog(m_seconds, &m_window);
    // Centred on the window it sets, kept on the window's screen.
    dialog.move(CentredOn(m_window, dialog.size()));
    ModalDialog::RunModal(dialog);
    SetSeconds(dialog.Seconds());
}

void AutoRefresh::SetSeconds(int seconds)
{
    m_seconds = seconds;
    SetRefresh();
}

void AutoRefresh::TurnOff()
{
    m_timer.stop();
    m_seconds = 0;
}

void AutoRefresh::SetRefresh()
{
    // An interval from elsewhere than the dialog stays within its range.
    const int seconds = std::clamp(m_seconds, 0, frmRefresh::kLongestInterval);
    m_timer.setInterval(seconds * 1000);
    if (seconds != 0) {
        m_timer.start();
        m_window.InitTimer();
    } else {
        m_timer.stop();
    }
}

void AutoRefresh::timRefresh_Timer()
{
    try {
        // A window that is not the active one reloads nothing, yet its poll repeats the
        // load-finished work.
        m_window.timTimer.start();
        Reload(false, true, true);
    } catch (const std::exception& error) {
        m_timer.stop();
        ShowMessage(&m_window, QMessageBox::Critical, QStringLiteral("timRefresh_Timer()"),
                    QString::fromStdString(error.what()) + " [0]");
    }
}

void AutoRefresh::RefreshPage(bool bEnforceRefresh, bool bStrictRefresh)
{
    Reload(bEnforceRefresh, bStrictRefresh, false);
}

void AutoRefresh::Reload(bool bEnforceRefresh, bool bStrictRefresh, bool timed)
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_RefreshPage()"), [&] {
        if (m_host.BrowserCount() == 0)
            return;
        if (!bEnforceRefresh && !m_host.IsActiveBrowser(&m_window))
            return;
        // A feed still loading, or whose page says why it could not be shown, is loaded again
        // as well: the page the window holds meanwhile is one the program wrote, which a
        // reload of the control would only show again.
        const bool feedPending =
            !m_window.sXmlFeedUrl.isEmpty() && (m_window.bFeedWritten || m_window.timTimer2.isActive());
        const bool feed =
            feedPending ||
            (bEnforceRefresh ? m_window.bIsXmlFeed : m_window.bIsXmlFeed && !m_window.sXmlFeedUrl.isEmpty());
        if (m_window.bIsVideoWindow) {
            m_window.services().media().ReloadPlayer(&m_window, m_window.sVideoUrl, m_window.bWMAutoStart);
        } else if (feed) {
            m_window.services().feeds().CollectXmlFeed(m_window, m_window.sXmlFeedUrl);
        } else {
            m_window.InitTimer();
            if (timed)
                m_control.RefreshOnTimer(bStrictRefresh);
            else
                m_control.Refresh(bStrictRefresh);
        }
    });
}
