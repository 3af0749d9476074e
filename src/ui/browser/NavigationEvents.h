#pragma once

#include <QObject>
#include <QString>

class AbstractWebBrowserControl;
class BrowserHost;
class frmBrowser;

// A browser window's side of its control's navigation reports: the navigation filter before
// every navigation (what NavigationFilter decides, carried out), the address box when a
// navigation completes, the history entries when a document or a download completes (none of a
// navigation the control refused or the engine gave up), the Back and Forward buttons of the
// window and of the main window, and the files a link tour's pages would download.
class NavigationEvents : public QObject
{
    Q_OBJECT

public:
    NavigationEvents(frmBrowser& window, BrowserHost& host, AbstractWebBrowserControl& control);

private:
    void BeforeNavigate2(const QString& url, bool isMainFrame, bool isUserTyped, bool& cancel);
    void NavigateComplete2(const QString& url);
    void DocumentComplete(const QString& url);
    void DownloadComplete();
    void CommandStateChange(int command, bool enable);
    void FileDownload();

    void ProceedToPage(const QString& url, bool isMediaUrl);
    void ShowMediaPage(const QString& url);
    // A page without a title is recorded under the address of an about: page or the
    // control's location name.
    QString UntitledHistoryTitle() const;
    void AddToHistory(const QString& url, const QString& title) const;

    frmBrowser& m_window;
    BrowserHost& m_host;
    AbstractWebBrowserControl& m_control;
};
