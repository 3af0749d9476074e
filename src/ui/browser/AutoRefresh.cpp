#include "ui/browser/AutoRefresh.h"

#include "app/ErrorLog.h"
#include "platform/ui/Dialogs.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserHost.h"
#include "ui/browser/frmBrowser.h"
#include "ui/browser/frmRefresh.h"
#include "ui/services/Services.h"

#include <algorithm>
#include <exception>

AutoRefresh::AutoRefresh(frmBrowser& window) : QObject(&window), m_window(window)
{
    connect(&window.timRefresh, &QTimer::timeout, this, &AutoRefresh::timRefresh_Timer);
}

void AutoRefresh::SetRefreshInterval()
{
    m_window.nLeft = m_window.x();
    m_window.nTop = m_window.y();
    frmRefresh dialog(m_window.iSekunden, &m_window);
    // Over the window's top left corner.
    dialog.move(m_window.mapToGlobal(QPoint(0, 0)));
    dialog.exec();
    m_window.iSekunden = dialog.Seconds();
    SetRefresh();
}

void AutoRefresh::SetRefresh()
{
    // An interval from elsewhere than the dialog stays within its range.
    const int seconds = std::clamp(m_window.iSekunden, 0, frmRefresh::kLongestInterval);
    m_window.timRefresh.setInterval(seconds * 1000);
    if (seconds != 0) {
        m_window.timRefresh.start();
        m_window.InitTimer();
    } else {
        m_window.timRefresh.stop();
    }
}

void AutoRefresh::timRefresh_Timer()
{
    try {
        // A window that is not the active one reloads nothing, yet its poll repeats the
        // load-finished work.
        m_window.timTimer.start();
        RefreshPage(false, true);
    } catch (const std::exception& error) {
        m_window.timRefresh.stop();
        ShowMessage(&m_window, QMessageBox::Critical, QStringLiteral("timRefresh_Timer()"),
                    QString::fromStdString(error.what()) + " [0]");
    }
}

void AutoRefresh::RefreshPage(bool bEnforceRefresh, bool bStrictRefresh)
{
    AppInit::RunLogged(QStringLiteral("frmBrowser_RefreshPage()"), [&] {
        BrowserHost& host = *m_window.m_host;
        if (host.BrowserCount() == 0)
            return;
        if (!bEnforceRefresh && !host.IsActiveBrowser(&m_window))
            return;
        const bool feed =
            bEnforceRefresh ? m_window.bIsXmlFeed : m_window.bIsXmlFeed && !m_window.sXmlFeedUrl.isEmpty();
        if (m_window.bIsVideoWindow) {
            m_window.services().media().ReloadPlayer(&m_window, m_window.sVideoUrl, m_window.bWMAutoStart);
        } else if (feed) {
            m_window.services().feeds().CollectXmlFeed(m_window, m_window.sXmlFeedUrl);
        } else {
            m_window.InitTimer();
            m_window.brwWebBrowser->Refresh(bStrictRefresh);
        }
    });
}
