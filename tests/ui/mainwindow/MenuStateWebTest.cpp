/*
 * Checks text size and zoom against real pages from a local test server, measuring the effect by
 * the height of the document. Each of the first two tests waits until the page has been polled,
 * takes a first height, changes the setting, waits for the page to grow, then navigates and
 * expects the setting to hold. The last test closes windows while such changes may still be under
 * way.
 */
#include "../WebMainWindowFixture.h"
#include "WaitFor.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/TextSizeZoom.h"

#include <QAction>
#include <QMdiSubWindow>
#include <memory>
#include <optional>

namespace {

// Text that the page does not size itself, tall enough that its height shows the text size.
QByteArray textPage(const char* title)
{
    QByteArray body;
    for (int i = 0; i < 40; ++i)
        body += "<p>Line of plain text</p>";
    return LocalPageServer::titledPage(title, body);
}

} // namespace

class MenuStateWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        // Both pages have the same body and differ in title alone, so a height measured on one can
        // be compared with the other after navigation.
        server.setPage("/one", textPage("One"));
        server.setPage("/two", textPage("Two"));
    }

    void TearDown() override
    {
        form.reset();
        settle();
    }

    // The page-load poll has finished the page at this address.
    static ::testing::AssertionResult polled(const frmBrowser* window, const QString& url)
    {
        // The address is compared because a snapshot of the page before may still be valid after
        // Navigate. A valid nTextSize shows that the page has been given its level.
        return loadedWhen(window, url, [window, &url] {
            return window->Snapshot.valid && window->Snapshot.url == url && window->nTextSize.isValid();
        });
    }

    // The document's height now, in CSS pixels; 0 when no answer came. An answer that comes
    // after the wait gave up lands in the shared slot, not in this call's ended frame.
    static int heightOf(frmBrowser* window)
    {
        auto height = std::make_shared<std::optional<int>>();
        PageSnapshotRunner::take(window->brwWebBrowser, window,
                                 [height](const PageSnapshot& page) { *height = page.scrollHeight; });
        waitFor([&] { return height->has_value(); });
        // A missing answer counts as 0, which fails each of the height comparisons in the tests
        // and so cannot pass for growth.
        return height->value_or(0);
    }

    bool checked(int id) const { return form->MDICommandBars()->FindControl(id)->isChecked(); }
};

TEST_F(MenuStateWebTest, LargestTextMakesThePageTallerAndIsMarked)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(polled(window, server.url("/one")));
    EXPECT_EQ(window->nTextSize.toInt(), 2);
    const int medium = heightOf(window);
    // Without this check a height of 0 would make the later limit 0 too, and any page would pass
    // as taller.
    ASSERT_GT(medium, 0);

    form->TextSizes().SetTextSize(4);
    form->mn_Textsize_Click();
    EXPECT_EQ(window->nTextSize.toInt(), 4);
    EXPECT_TRUE(checked(MainCommand::TextLargest));
    // Asks again until the page has been laid out anew. The limit is a quarter more than before:
    // from 1000 pixels the page must exceed 1250.
    EXPECT_TRUE(waitFor([&] { return heightOf(window) > medium * 5 / 4; })) << medium;

    // The level stays with the window's page across navigation.
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(polled(window, server.url("/two")));
    EXPECT_GT(heightOf(window), medium * 5 / 4);
    form->mn_Textsize_Click();
    EXPECT_TRUE(checked(MainCommand::TextLargest));
}

TEST_F(MenuStateWebTest, ZoomEnlargesThePageAndOutlivesNavigation)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(polled(window, server.url("/one")));
    const int plain = heightOf(window);
    ASSERT_GT(plain, 0);

    // Zoom 150 should enlarge by half, and the limit of 4/3 leaves room below that: from 900
    // pixels the page must exceed 1200.
    form->TextSizes().SetZoom(150);
    form->mn_Zoom_Click();
    EXPECT_EQ(window->nZoom, 150);
    EXPECT_TRUE(checked(MainCommand::Zoom100 + 2));
    EXPECT_TRUE(waitFor([&] { return heightOf(window) > plain * 4 / 3; })) << plain;

    window->Navigate(server.url("/two"));
    ASSERT_TRUE(polled(window, server.url("/two")));
    // Measured repeatedly, so the zoom may reach the new page a little after the poll has finished
    // it.
    EXPECT_TRUE(waitFor([&] { return heightOf(window) > plain * 4 / 3; }));
    form->mn_Zoom_Click();
    EXPECT_TRUE(checked(MainCommand::Zoom100 + 2));
}

TEST_F(MenuStateWebTest, WindowsClosedRightAfterZoomAndTextSizeLeaveNoScriptBehind)
{
    for (int i = 0; i < 6; ++i) {
        const QString url = server.url(i % 2 ? "/one" : "/two");
        frmBrowser* window = open(url);
        ASSERT_TRUE(polled(window, url)) << i;
        // Both changes are followed at once by the close, with no wait between, so that work they
        // started in the page can still be pending when the window goes.
        form->TextSizes().SetZoom(200);
        form->TextSizes().SetTextSize(4);
        qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
        EXPECT_EQ(form->Registry().Browser.Count(), 0) << i;
    }
    // Gives late answers the chance to arrive after their windows are gone.
    settle();
}
