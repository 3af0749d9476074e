#pragma once

#include <QObject>
#include <QPointer>

class AbstractDownloadControl;
class DesktopPrograms;
class MainWindow;
class QVariant;
class QWidget;
class frmBrowser;

// The source command: the page of the active window, or of its focused frame, is fetched once
// more into a file of its own in TMP, listed in downld.log for the next start to delete, and
// opened in the desktop's program for plain text, or in a window of the program's own when the
// desktop has none that runs without a terminal. One download at a time: a new command cancels
// the one running.
class PageSourceViewer : public QObject
{
public:
    explicit PageSourceViewer(const DesktopPrograms& desktop) : m_desktop(desktop) {}

    // Nothing without an active browser window or for a document that is not HTML.
    void ShowHtmlCode(MainWindow& mainWindow);

private:
    // The page query's answer for the window: which address to fetch.
    void FetchSource(frmBrowser& window, const QVariant& answer);
    void SourceLoaded();
    void ShowFailure(const QString& text) const;

    const DesktopPrograms& m_desktop;
    // The main window's download control for sources (its child), made with the first command.
    QPointer<AbstractDownloadControl> m_download;
    QPointer<QWidget> m_owner;
    // The window whose page's source is being fetched: its source window stands over it.
    QPointer<frmBrowser> m_window;
    // The address of the source being fetched.
    QString m_address;
};
