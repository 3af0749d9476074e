#pragma once

#include <QWebEnginePage>

class QWebEngineDownloadRequest;
class WebBrowserControl;

// The page of one WebBrowserControl: it hands the engine's questions (may this navigation
// go ahead, which page takes a new window) to its control, which answers them through the
// control's events and properties. A new window is asked for through newWindowRequested, not
// createWindow: only the request tells whether the user asked for the window and for which
// address.
class WebBrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    WebBrowserPage(QWebEngineProfile* profile, WebBrowserControl* control, QObject* parent);

    // The control showing the page; nullptr for a page of no control (or none).
    static WebBrowserControl* controlOf(QWebEnginePage* page);
    // The page a download came from; nullptr when it came from none or its page has gone.
    static QWebEnginePage* pageOf(QWebEngineDownloadRequest* download);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // The page's own dialogs, titled by the site that shows them. The engine asks its own
    // question before the page is left through javaScriptConfirm too.
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    // The program's own reports go to the control; the rest as the engine logs them.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    WebBrowserControl* m_control;
};
