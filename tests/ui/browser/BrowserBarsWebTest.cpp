/*
 * Checks the bars of a browser window inside a real main window: how they share their row, and
 * that their commands act on the window. Tests pass command ids to CommandBars_Execute and then
 * wait for the address or title the control reports, because pages load asynchronously. One test
 * moves between two pages of the local server, the other shows listings of local folders,
 * recognised by their titles.
 */
#include "../WebMainWindowFixture.h"
#include "WaitFor.h"
#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/BrowserCommandBars.h"
#include "ui/browser/BrowserCommandDispatch.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/DriveMenu.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

// A browser window's bars in a real main window with the real web engine.
class BrowserBarsWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/one", LocalPageServer::titledPage("One", "One"));
        server.setPage("/two", LocalPageServer::titledPage("Two", "Two"));
    }

    // Where the Home and Search buttons lead; the main window reads them when it is made.
    void AdjustSettings() override
    {
        // The base SetUp calls this after the server has begun to listen, so its addresses can be
        // used here.
        prefer->setHomeUrl(server.url("/one"));
        prefer->setSearchEngine(server.url("/two"));
    }

    bool shows(frmBrowser* window, const QString& url) const
    {
        // The address can change before the page has loaded, so the control must also have stopped
        // being busy.
        return waitFor(
            [&] { return window->brwWebBrowser->LocationURL() == url && !window->brwWebBrowser->Busy(); });
    }

    QString title(frmBrowser* window) const { return window->brwWebBrowser->LocationName(); }
};

TEST_F(BrowserBarsWebTest, TheWindowShowsItsBarsAndItsButtonsActOnIt)
{
    form->resize(1800, 700);
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(shows(window, server.url("/one")));
    // The browser window is sized through the parent widget that holds it. The width has to leave
    // room for three bars side by side, or the one-row check below would fail.
    window->parentWidget()->resize(1700, 600);
    settle();
    for (QToolBar* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim}) {
        EXPECT_TRUE(bar->isVisible()) << bar->objectName().toStdString();
        EXPECT_EQ(bar->y(), window->CMDAdressbar->y()); // one row
    }
    // The address bar comes first and takes what the other two leave of the row.
    EXPECT_LT(window->CMDAdressbar->x(), window->CMDToolbar->x());
    EXPECT_LT(window->CMDToolbar->x(), window->CMDAnim->x());
    EXPECT_GT(window->txtAdresstext->width(), 3 * BrowserCommandBars::kAddressBoxMinWidth);
    EXPECT_GT(window->CMDAnim->geometry().right(), window->width() - 40);
    // The pictures are the main window's.
    EXPECT_FALSE(window->WindowBars()->FindControl(BrowserCommand::Back)->icon().isNull());

    // Search adds /two after /one in the window's history, which gives Back and Forward a page to
    // go to. Each step is waited for, as the next starts from where it ended.
    window->CommandBars_Execute(BrowserCommand::Search);
    ASSERT_TRUE(shows(window, server.url("/two")));
    window->CommandBars_Execute(BrowserCommand::Back);
    EXPECT_TRUE(shows(window, server.url("/one")));
    // Its load has ended, and with it the refusal of the windows the page asks for.
    EXPECT_TRUE(waitFor([] { return !frmBrowser::bRefuseNextPopup; }));
    window->CommandBars_Execute(BrowserCommand::Forward);
    EXPECT_TRUE(shows(window, server.url("/two")));
    window->CommandBars_Execute(BrowserCommand::Home);
    EXPECT_TRUE(shows(window, server.url("/one")));
    window->CommandBars_Execute(BrowserCommand::Stop);
    // Read at once, without the wait used after Back: the flag must be off when Stop returns.
    EXPECT_FALSE(frmBrowser::bRefuseNextPopup);
}

TEST_F(BrowserBarsWebTest, ADriveOrAChosenFolderShowsItsListingInTheWindow)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(shows(window, server.url("/one")));

    // Sends the signal a menu gives just before it opens, without putting the menu on the screen.
    Q_EMIT window->WindowBars()->popup(BrowserCommand::MyComputer)->aboutToShow();
    const QList<DriveMenu::Place> drives = DriveMenu::DriveEntries(DriveMenu::MountedVolumes());
    ASSERT_FALSE(drives.isEmpty());
    window->CommandBars_Execute(drives.first().id);
    const QString root = QUrl::fromLocalFile(drives.first().path).toString();
    // Only the start is compared, so an address that continues after the drive's root passes too.
    ASSERT_TRUE(waitFor([&] { return window->brwWebBrowser->LocationURL().startsWith(root); }))
        << window->brwWebBrowser->LocationURL().toStdString();
    EXPECT_TRUE(waitFor([&] { return title(window).startsWith("Index of"); })) << title(window).toStdString();

    QTemporaryDir folder;
    QFile(folder.filePath("marker.txt")).open(QIODevice::WriteOnly);
    // The answer has to be ready before the command runs, since the command asks for the folder.
    dialogs.answerFolder(folder.path());
    window->CommandBars_Execute(BrowserCommand::SelectFolder);
    EXPECT_TRUE(waitFor([&] { return title(window).contains(folder.path()); }))
        << title(window).toStdString();
}
