#include "ui/mainwindow/WindowOpenQueue.h"

#include "app/AppState.h"
#include "app/BrowserClassifiers.h"
#include "app/ErrorLog.h"
#include "app/StartupTrace.h"
#include "ui/browser/BrowserHost.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/services/Services.h"

#include <QScopedValueRollback>

WindowOpenQueue::WindowOpenQueue(BrowserHost& host, BrowserRegistry& registry, const Services& services,
                                 QObject* parent)
    : QObject(parent), m_host(host), m_registry(registry), m_services(services)
{
    WndOpenTimer.setInterval(50);
    connect(&WndOpenTimer, &QTimer::timeout, this, &WindowOpenQueue::WndOpenTimer_Timer);
}

void WindowOpenQueue::AddWndUrl(const QString& sUrl)
{
    m_wndUrlColl.AddItem(std::make_shared<CValueItem>(CValueItem{sUrl, sUrl, QVariant()}));
}

void WindowOpenQueue::StartWndOpenTimer()
{
    // The first text opens as soon as the message loop turns, not a tick later; the rest
    // follow one per tick.
    if (!WndOpenTimer.isActive())
        QMetaObject::invokeMethod(this, &WindowOpenQueue::WndOpenTimer_Timer, Qt::QueuedConnection);
    WndOpenTimer.start();
}

void WindowOpenQueue::WndOpenTimer_Timer()
{
    AppInit::StartupTrace::Mark("window-open queue tick");
    if (m_wndUrlColl.Count() == 0) {
        WndOpenTimer.stop();
        return;
    }
    // While windows are being made the queue waits on its timer, so nothing queued is
    // stranded until another text arrives. So does a tick that comes while a text opens: opening
    // a window may turn the event loop (a box it shows).
    if (AppInit::IsAppBusy() || m_opening)
        return;
    // A program asked to end makes no window: what waits stays for the next start.
    if (AppInit::AskedToEnd()) {
        WndOpenTimer.stop();
        return;
    }
    // The text leaves the queue before it opens: whatever runs meanwhile, no other tick opens it
    // again or takes the text after it off the queue in its place.
    const QString text = m_wndUrlColl.ItemAt(1)->sId;
    m_wndUrlColl.Remove(1);
    const QScopedValueRollback opening(m_opening, true);
    AppInit::RunLogged(QStringLiteral("MDIForm.WndOpenTimer_Timer()"), [&] {
        // A script address is refused where every window is made (MainWindow::MayOpenForUser).
        if (m_services.media().IsWMPUrl(text)) {
            m_services.media().PauseMediaPlaying(true);
            m_services.media().OpenWMPWindow(text);
        } else {
            if (m_registry.Browser.Count() == 0)
                m_registry.OpenNextMaximized();
            // Only quotes that enclose the whole text go: a quote that ends an address (a
            // search for "a b") is part of it.
            m_host.NewBrowserAt(BrowserClassifiers::TrimChars(text));
        }
        if (m_registry.Browser.Count() == 1)
            BrowserRegistry::SetWindowState(m_registry.Active(), 2);
    });
    // A window made is in the session by now. One the request to end kept from being made is
    // not: the text stays for the next start.
    if (!AppInit::AskedToEnd())
        Q_EMIT textDone(text);
}
