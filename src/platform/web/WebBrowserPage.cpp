#include "WebBrowserPage.h"

#include "WebBrowserControl.h"

WebBrowserPage::WebBrowserPage(QWebEngineProfile* profile, WebBrowserControl* control, QObject* parent)
    : QWebEnginePage(profile, parent), m_control(control)
{}

WebBrowserControl* WebBrowserPage::controlOf(QWebEnginePage* page)
{
    auto* ours = qobject_cast<WebBrowserPage*>(page);
    return ours ? ours->m_control : nullptr;
}

bool WebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_control->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage* WebBrowserPage::createWindow(WebWindowType)
{
    return m_control->pageForNewWindow();
}

bool WebBrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    const bool yes = QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    if (!yes)
        m_control->pageRefusedToLeave();
    return yes;
}
