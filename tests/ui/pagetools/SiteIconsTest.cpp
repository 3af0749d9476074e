/*
 * Drives a browser window's icon handling with a fake download control and checks which addresses
 * are asked for and what the user then sees. A test opens a page through the fixture, fetches the
 * window's fake with iconDownload() and reads the requests recorded in started. It then ends a
 * request by hand with fail() or complete(), so the outcome and its timing lie with the test.
 * Results are read back from the window and its frame through hasOwnIcon() and from the tab
 * through tabColour().
 */
#include "PageFeedsFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WindowProbes.h"
#include "app/settings/PreferExt.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/mainwindow/WindowCommands.h"

#include <QBuffer>
#include <QImage>
#include <QMdiSubWindow>
#include <QTabBar>

using namespace WindowProbes;

namespace {

const QString kIconsPage = "http://127.0.0.1:8080/a/page.html";
const QString kSiteIcon = "http://127.0.0.1:8080/favicon.ico";

class SiteIconsTest : public PageFeedsFixture
{
protected:
    // A picture file of one colour in TMP, as a finished icon download leaves it.
    static QString iconFile(Qt::GlobalColor colour, const char* format = "PNG")
    {
        // The name ends in .ico for each format, so a PNG also arrives under an icon file's name.
        // The counter keeps paths apart, which matters because the tests look for one exact file
        // after the window has taken it.
        const QString path =
            AppInit::State().sTmpFolder + "/favicon-test" + QString::number(++s_files) + ".ico";
        writeFile(path, pictureBytes(colour, format));
        return path;
    }

    static int s_files;
};

int SiteIconsTest::s_files = 0;

TEST_F(SiteIconsTest, TheIconLinkIsTriedFirstAndItsFailureFallsBackOnceToTheSiteIcon)
{
    frmBrowser* window = openPage(htmlPage(kIconsPage, {icon("own.ico")}));
    FakeDownloadControl* download = iconDownload(window);
    ASSERT_NE(download, nullptr);
    // A relative link is resolved against the page's folder: own.ico on /a/page.html becomes
    // /a/own.ico.
    EXPECT_EQ(download->started, QStringList({"http://127.0.0.1:8080/a/own.ico"}));
    download->fail();
    ASSERT_TRUE(holdsEntries(download->started, 1, "download started"));
    EXPECT_EQ(download->started.last(), kSiteIcon);
    // The site icon is the last resort. Its failure must start nothing more, so the list stays at
    // two entries: own.ico, then favicon.ico.
    download->fail();
    EXPECT_EQ(download->started.size(), 2);
    EXPECT_FALSE(hasOwnIcon(window));
}

TEST_F(SiteIconsTest, APageWithoutIconLinkAsksForTheSiteIconOnce)
{
    // A file: link on a web page is not fetched and so counts like no link at all: both rows must
    // go straight to favicon.ico at the root of the page's server.
    forEachRow({QString(), QString("file:///favicon.ico")}, [&](const QString& link) {
        frmBrowser* window =
            openPage(htmlPage(kIconsPage, link.isEmpty() ? QList<PageSnapshot::HeadLink>{}
                                                         : QList<PageSnapshot::HeadLink>{icon(link)}));
        FakeDownloadControl* download = iconDownload(window);
        ASSERT_NE(download, nullptr) << link.toStdString();
        EXPECT_EQ(download->started, QStringList({kSiteIcon})) << link.toStdString();
        // Here the site icon was already the first request, so its failure leaves nothing to fall
        // back to.
        download->fail();
        EXPECT_EQ(download->started.size(), 1) << link.toStdString();
    });
}

TEST_F(SiteIconsTest, AFinishedIconShowsOnTheWindowAndItsTabAndItsFileGoes)
{
    frmBrowser* window = openPage(htmlPage(kIconsPage));
    // A site's icon is as often a PNG as an icon file, whatever its name.
    for (const char* format : {"PNG", "ICO"}) {
        const QString file = iconFile(Qt::red, format);
        iconDownload(window)->complete(file);
        EXPECT_TRUE(hasOwnIcon(window)) << format;
        EXPECT_EQ(tabColour(*form, window), QColor(Qt::red)) << format;
        EXPECT_FALSE(QFile::exists(file)) << format;
    }

    // The next load starts without the icon.
    window->InitTimer();
    EXPECT_FALSE(hasOwnIcon(window));
}

TEST_F(SiteIconsTest, AFileThatIsNoPictureIsAFailedTryAndGoesToo)
{
    frmBrowser* window = openPage(htmlPage(kIconsPage, {icon("/own.ico")}));
    const QString file = AppInit::State().sTmpFolder + "/favicon-text.ico";
    writeFile(file, "<html>not an icon</html>");
    // The download itself succeeds; only the content is unusable. The window must then act as
    // after fail(), asking for the site icon, and still delete the file it was handed.
    iconDownload(window)->complete(file);
    EXPECT_FALSE(hasOwnIcon(window));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(holdsEntries(iconDownload(window)->started, 1, "download started"));
    EXPECT_EQ(iconDownload(window)->started.last(), kSiteIcon);
}

TEST_F(SiteIconsTest, OnlyHttpAndHttpsIconsAreFetched)
{
    const struct
    {
        const char* what;
        QString page;
        QString link;
        // What has been asked for right after the load, before any answer. A refused link on a web
        // page gives the site icon, while a page without a server gives an empty list.
        QStringList fetched;
        QString base = {}; // the document's base, none for its address
    } cases[] = {
        {"a local page", "file:///home/u/page.html", "icon.ico", {}},
        {"a local icon for a web page", kIconsPage, "file:///etc/passwd", {kSiteIcon}},
        {"a network share for a web page", kIconsPage, "file://server/share/x.ico", {kSiteIcon}},
        {"an ftp address", kIconsPage, "ftp://127.0.0.1/x.ico", {kSiteIcon}},
        {"a path climbing out of the site",
         kIconsPage,
         "x/../../../../x.ico",
         {"http://127.0.0.1:8080/x.ico"}},
        {"an https icon", kIconsPage, "https://cdn.example/x.ico", {"https://cdn.example/x.ico"}},
        {"a page without server", "about:blank", "", {}},
        {"a link under the document's base",
         kIconsPage,
         "i.png",
         {"http://127.0.0.1:8080/icons/i.png"},
         "http://127.0.0.1:8080/icons/"},
        {"a rooted link under another site's base",
         kIconsPage,
         "/i.png",
         {"http://other.example/i.png"},
         "http://other.example/x/"},
    };
    for (const auto& c : cases) {
        PageSnapshot page = htmlPage(c.page, c.link.isEmpty() ? QList<PageSnapshot::HeadLink>{}
                                                              : QList<PageSnapshot::HeadLink>{icon(c.link)});
        page.base = c.base;
        frmBrowser* window = openPage(page);
        const FakeDownloadControl* download = iconDownload(window);
        // A window without a download control counts as one that asked for nothing, so rows with
        // an empty list accept either case.
        EXPECT_EQ(download ? download->started : QStringList(), c.fetched) << c.what;
    }
}

TEST_F(SiteIconsTest, WithTabIconsOffNothingIsAsked)
{
    preferExt->setTabIconVisible(0);
    frmBrowser* window = openPage(htmlPage(kIconsPage, {icon("/own.ico")}));
    form->Commands().OpenXmlFeedBkm("http://127.0.0.1:8080/feed.xml");
    // Items count from 1 in the order of opening, so the feed's window is number 2. Neither window
    // may even have a download control.
    for (const frmBrowser* each : {window, form->Registry().Browser.Item(2)})
        EXPECT_FALSE(iconDownload(each));
}

TEST_F(SiteIconsTest, StopAndTheUnloadCancelTheDownload)
{
    frmBrowser* window = openPage(htmlPage(kIconsPage));
    // The QPointer turns null if the control is destroyed, which lets the test make sure it still
    // exists before reading its counter after the close.
    QPointer<FakeDownloadControl> download = iconDownload(window);
    window->StopAll();
    EXPECT_EQ(download->cancelled, 1);
    EXPECT_EQ(download->Busy(), 0);

    // A second load puts the same control to work again, so the close has a download to cancel and
    // the counter goes from 1 to 2.
    finishLoad(window, htmlPage(kIconsPage));
    window->CloseWithReason(frmBrowser::ClosedByProgram);
    ASSERT_FALSE(download.isNull());
    EXPECT_EQ(download->cancelled, 2);
}

TEST_F(SiteIconsTest, EachWindowFetchesAndShowsItsOwnIcon)
{
    frmBrowser* first = openPage(htmlPage(kIconsPage, {icon("/red.ico")}));
    frmBrowser* second = openPage(htmlPage("http://127.0.0.1:8081/b.html", {icon("/blue.ico")}));
    ASSERT_NE(iconDownload(first), iconDownload(second));
    // The downloads finish in the reverse order of opening. An icon given to the wrong window
    // would show up as swapped colours.
    iconDownload(second)->complete(iconFile(Qt::blue));
    iconDownload(first)->complete(iconFile(Qt::red));
    EXPECT_EQ(tabColour(*form, first), QColor(Qt::red));
    EXPECT_EQ(tabColour(*form, second), QColor(Qt::blue));
}

TEST_F(SiteIconsTest, AFeedWindowAsksForTheSiteIconOfItsFeed)
{
    form->Commands().OpenXmlFeedBkm("https://feeds.example:8443/news/rss.xml");
    const frmBrowser* window = form->Registry().Browser.Item(1);
    ASSERT_NE(iconDownload(window), nullptr);
    // Scheme, server and port of the feed's address are kept and its path is dropped:
    // /news/rss.xml on port 8443 leads to /favicon.ico on port 8443.
    EXPECT_EQ(iconDownload(window)->started, QStringList({"https://feeds.example:8443/favicon.ico"}));
}

} // namespace
