#include "WebBrowserPage.h"

#include "WebBrowserControl.h"

WebBrowserPage::WebBrowserPage(QWebEngineProfile* profile, WebBrowserControl* control, QObject* parent)
    : QWebEnginePage(profile, parent), m_control(control)
{}

bool WebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_control->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage* WebBrowserPage::createWindow(WebWindowType)
{
    return m_control->pageForNewWindow();
}

void WebBrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    if (!m_control->Silent())
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool WebBrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    return !m_control->Silent() && QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool WebBrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                      const QString& defaultValue, QString* result)
{
    return !m_control->Silent() &&
           QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}
