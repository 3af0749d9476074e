// The PageTools members of the link tour and of opening all links or bookmarks. A failure of
// a command the main window or the tool panel started is logged with the command's name here
// (a browser window's own commands are logged by its dispatcher).
#include "ui/pagetools/WindowPageTools.h"

#include "app/ErrorLog.h"
#include "ui/browser/frmBrowser.h"
#include "ui/pagetools/LinkTour.h"
#include "ui/services/MainWindow.h"
#include "ui/services/MainWindowLink.h"

#include <functional>

namespace {

// Runs the command on the main window's active browser window, when there is one, logging a
// failure under the command's tag.
void runOnActiveWindow(MainWindowLink& link, const QString& tag,
                       const std::function<void(frmBrowser&)>& command)
{
    link.Do(tag, [&](MainWindow& w) {
        AppInit::RunLogged(tag, [&] {
            if (frmBrowser* window = w.ActiveBrowser())
                command(*window);
        });
    });
}

} // namespace

void WindowPageTools::VisitAllLinks()
{
    runOnActiveWindow(m_mainWindow, QStringLiteral("VisitAllLinks()"),
                      [this](frmBrowser& window) { StartRoundtrip(window); });
}

void WindowPageTools::VisitAllFrameLinks()
{
    runOnActiveWindow(m_mainWindow, QStringLiteral("VisitAllFrameLinks()"),
                      [this](frmBrowser& window) { StartFrameRoundtrip(window); });
}

void WindowPageTools::OpenAllLinksOfActive()
{
    runOnActiveWindow(m_mainWindow, QStringLiteral("OpenAllLinksOfActive()"),
                      [this](frmBrowser& window) { m_openAll.OpenAllAnchors(window); });
}

void WindowPageTools::StartRoundtrip(frmBrowser& window)
{
    LinkTour::Of(window, m_mainWindow, m_clock).StartRoundtrip();
}

void WindowPageTools::StartFrameRoundtrip(frmBrowser& window)
{
    LinkTour::Of(window, m_mainWindow, m_clock).StartFrameRoundtrip();
}

void WindowPageTools::OpenAllLinks(frmBrowser& window)
{
    m_openAll.OpenAllAnchors(window);
}

void WindowPageTools::OpenAllBookmarks(CBookmarkArchiv& archive, const QString& folderTag)
{
    const QString tag = QStringLiteral("OpenAllBookmarks()");
    m_mainWindow.Do(tag, [&](MainWindow& w) {
        AppInit::RunLogged(tag, [&] { OpenAllCommands::OpenAllBookmarks(w, archive, folderTag); });
    });
}

void WindowPageTools::StartBookmarkRoundtrip(PageWindow& window, const QList<Bookmark>& tour)
{
    const QString tag = QStringLiteral("StartBookmarkRoundtrip()");
    m_mainWindow.Do(tag, [&](MainWindow& w) {
        // The tour runs on the browser window behind the page's handle, while it is open.
        for (frmBrowser* browser : w.BrowserWindows()) {
            if (static_cast<PageWindow*>(browser) == &window)
                AppInit::RunLogged(
                    tag, [&] { LinkTour::Of(*browser, m_mainWindow, m_clock).StartBookmarkRoundtrip(tour); });
        }
    });
}
