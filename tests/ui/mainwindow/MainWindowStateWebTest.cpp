#include "../WebMainWindowFixture.h"
#include "WaitFor.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QWindow>

class MainWindowStateWebTest : public WebMainWindowFixture
{
};

TEST_F(MainWindowStateWebTest, AMaximisedWindowStaysMaximisedWhenTheFirstPageShows)
{
    // The page's view makes the toolkit replace the main window's native window; the window
    // manager must still be told the window is maximised.
    form->setWindowState(Qt::WindowMaximized);
    server.setPage("/page", LocalPageServer::titledPage("Page", "<p>text</p>"));
    const QString url = server.url("/page");
    frmBrowser* window = open(url);
    ASSERT_TRUE(loaded(window, url));
    settle();
    EXPECT_TRUE(form->isMaximized());
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_TRUE(form->windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
}
