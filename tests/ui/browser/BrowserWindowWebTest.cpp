#include "../WebMainWindowFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QWebEnginePage>

class BrowserWindowWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setPage("/one", LocalPageServer::titledPage("One", "One"));
        server.setPage("/two", LocalPageServer::titledPage("Two", "Two"));
    }

    QString tabText(int index) const { return form->Workspace()->tabBar()->tabText(index); }
};

TEST_F(BrowserWindowWebTest, APageLoadsItsTitleReachesTheTabAndHistoryWorks)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(waitFor([&] { return tabText(0) == "One"; }));
    // Navigating on while the engine still finishes a load can cost the finished load's report
    // (seen with this engine under load); the steps below each start from a finished page.
    ASSERT_TRUE(waitFor([&] { return !window->brwWebBrowser->Busy(); }));
    EXPECT_TRUE(waitFor([&] { return window->txtAdresstext->currentText() == server.url("/one"); }));
    // The session entry follows once the page's load-finished work is done.
    EXPECT_TRUE(waitFor([&] {
        return readAll(window->SessionFilePath()).contains(("URL=" + server.url("/one")).toLatin1());
    }));

    // The address box follows each finished navigation, the tab each title.
    auto shows = [&](const char* path, const char* title) {
        return waitFor(
            [&] { return tabText(0) == title && window->txtAdresstext->currentText() == server.url(path); });
    };
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(shows("/two", "Two"))
        << tabText(0).toStdString() << " " << window->txtAdresstext->currentText().toStdString() << " "
        << server.requests().join(',').toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->brwWebBrowser->Busy(); }));
    window->GoBack();
    EXPECT_TRUE(shows("/one", "One"));
    ASSERT_TRUE(waitFor([&] { return !window->brwWebBrowser->Busy(); }));
    window->GoForward();
    EXPECT_TRUE(shows("/two", "Two"));
    EXPECT_EQ(window->AddressList(), QStringList({server.url("/one"), server.url("/two")}));
}

TEST_F(BrowserWindowWebTest, TheCloseBoxDeletesTheSessionFileTheProgramsEndKeepsIt)
{
    preferExt->setLastSessionReload(-1);
    frmBrowser* closed = open(server.url("/one"));
    frmBrowser* kept = open(server.url("/two"));
    ASSERT_TRUE(waitFor(
        [&] { return QFile::exists(kept->SessionFilePath()) && QFile::exists(closed->SessionFilePath()); }));
    const QString closedFile = closed->SessionFilePath();
    const QString keptFile = kept->SessionFilePath();

    qobject_cast<QMdiSubWindow*>(closed->parentWidget())->close();
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(closedFile); }));

    form->close();
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    EXPECT_TRUE(QFile::exists(keptFile));
}

// The page's own menu opens a window on its source: that window shows something, so it has its
// session entry, which gives the source back.
TEST_F(BrowserWindowWebTest, AWindowOnThePagesSourceFromItsOwnMenuHasItsSessionEntry)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    auto* page = window->brwWebBrowser->findChild<QWebEnginePage*>();
    ASSERT_NE(page, nullptr);
    page->triggerAction(QWebEnginePage::ViewSource);
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2; }));
    frmBrowser* source = form->Registry().Browser.Item(2);
    const QString address = "view-source:" + server.url("/one");
    EXPECT_TRUE(waitFor([&] { return source->LocationURL() == address; }))
        << source->LocationURL().toStdString();
    EXPECT_TRUE(waitFor([&] {
        return readAll(source->SessionFilePath()).contains(("URL=" + address + "\r\n").toLatin1());
    })) << "the source's window has its entry: "
        << readAll(source->SessionFilePath()).toStdString();
}
