#include "../WebMainWindowFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>

namespace {

class GeneratedPageWebTest : public WebMainWindowFixture
{
protected:
    static bool showsWrittenPage(frmBrowser* window, const QString& title)
    {
        return waitFor([&] {
            return pageValue(window,
                             "location.protocol === 'vantrel:' && document.readyState === 'complete' && "
                             "document.title")
                       .toString() == title;
        });
    }
};

// A written page replaces what the window shows as a write into its page would: the window's
// address, caption, session file and history stay, its feeds are not looked for, and no script
// of the page runs when the page forbids it.
TEST_F(GeneratedPageWebTest, AWrittenPageShowsWithoutNavigationAndRunsNoScriptItForbids)
{
    server.setPage("/one", LocalPageServer::titledPage("One", "One"));
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    const QByteArray session = readAll(window->SessionFilePath());
    int discoveries = 0;
    recorder.discoveredFeeds = [&](const PageSnapshot&) {
        ++discoveries;
        return Feeds::DiscoveredFeeds{};
    };
    recorder.install(wiring.services());

    window->WriteGeneratedPage(
        "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
        "<title>Written</title></head><body onload=\"document.body.dataset.ran = 'onload'\">Written page"
        "<script>document.body.dataset.ran = 'script';</script></body></html>");

    ASSERT_TRUE(showsWrittenPage(window, "Written"));
    settle();
    EXPECT_EQ(pageValue(window, "document.body.dataset.ran || 'none'").toString(), "none");
    EXPECT_EQ(window->LocationURL(), server.url("/one"));
    EXPECT_EQ(window->txtAdresstext->currentText(), server.url("/one"));
    EXPECT_EQ(form->Workspace()->tabBar()->tabText(0), "One");
    EXPECT_EQ(window->sFormCaption, "One");
    EXPECT_FALSE(window->timTimer.isActive());
    EXPECT_EQ(readAll(window->SessionFilePath()), session);
    EXPECT_EQ(recorder.calls, QStringList());
    EXPECT_EQ(discoveries, 0);
}

// The program's script world reaches the written page and its elements' events, which is how
// the program's own pages act without scripts of their own.
TEST_F(GeneratedPageWebTest, TheWorldScriptGivenWithThePageActsOnItOnly)
{
    server.setPage("/one", LocalPageServer::titledPage("One", "One"));
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    window->WriteGeneratedPage("<html><head><meta http-equiv=\"Content-Security-Policy\" "
                               "content=\"script-src 'none'\"><title>Acting</title></head>"
                               "<body><p id='switch'>off</p></body></html>",
                               "var p = document.getElementById('switch');"
                               "p.addEventListener('click', function () { p.textContent = 'on'; });");
    ASSERT_TRUE(showsWrittenPage(window, "Acting"));
    ASSERT_TRUE(waitFor([&] {
        PageSnapshotRunner::run(window->brwWebBrowser, "document.getElementById('switch').click()");
        return pageValue(window, "document.getElementById('switch').textContent").toString() == "on";
    }));

    // The next page, where the script has no business, runs none of it.
    window->bPageDone = false;
    server.setPage("/two", "<html><head><title>Two</title></head><body><p id='switch'>off</p></body></html>");
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(loaded(window, server.url("/two")));
    PageSnapshotRunner::run(window->brwWebBrowser, "document.getElementById('switch').click()");
    settle();
    EXPECT_EQ(pageValue(window, "document.getElementById('switch').textContent").toString(), "off");
}

} // namespace
