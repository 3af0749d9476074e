#pragma once

#include <QWebEnginePage>

class WebBrowserControl;

// The page of one WebBrowserControl: it hands the engine's questions (may this navigation
// go ahead, which page takes a new window, may a dialog box show) to its control, which
// answers them through the control's events and properties.
class WebBrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    WebBrowserPage(QWebEngineProfile* profile, WebBrowserControl* control, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;

private:
    WebBrowserControl* m_control;
};
