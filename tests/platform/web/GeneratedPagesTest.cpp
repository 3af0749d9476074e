#include "LocalPageServer.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "platform/web/GeneratedPageScheme.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebControlFactory.h"
#include "platform/web/WebProfileFactory.h"

#include <QNetworkCookie>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GeneratedPageScheme, AnAddressNamesAResourceInsideItsHostsFolderOnly)
{
    const std::pair<QString, QString> cases[] = {
        {"vantrel://feed/page.html", ":/vantrel/pages/feed/page.html"},
        {"vantrel://Feed/scripts/feed.js", ":/vantrel/pages/feed/scripts/feed.js"},
        {"vantrel://feed//page.html?x=1#top", ":/vantrel/pages/feed/page.html"},
        {"vantrel://feed/a%20b.css", ":/vantrel/pages/feed/a b.css"},
        {"vantrel://feed/../media/page.html", ""},
        {"vantrel://feed/%2E%2E/media/page.html", ""},
        {"vantrel://feed/./page.html", ""},
        {"vantrel://feed/", ""},
        {"vantrel:page.html", ""},
        {"https://feed/page.html", ""},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(GeneratedPageScheme::ResourcePath(QUrl(url)), path) << url.toStdString();
}

class GeneratedPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        control->resize(800, 600);
        control->show();
    }

    bool load(const QString& url)
    {
        QSignalSpy complete(control.get(), &AbstractWebBrowserControl::DocumentComplete);
        control->Navigate(url);
        return waitFor([&] { return !complete.isEmpty(); }, kWaitMs) &&
               complete.last().at(0).toString() == url;
    }

    TempHome home;
    LocalPageServer server;
    std::unique_ptr<AbstractWebBrowserControl> control{
        WebControlFactory::make(home.path() + "/web", nullptr)};
};

TEST_F(GeneratedPagesTest, TheProgramsOwnPageComesWithItsScriptAndStyleFromItsResources)
{
    ASSERT_TRUE(load("vantrel://probe/page.html"));
    EXPECT_TRUE(waitFor([&] { return control->LocationName() == "Probe page|rgb(1, 2, 3)"; }, kWaitMs))
        << control->LocationName().toStdString();
}

// A download the program makes itself sends what the engine's pages were given, whichever
// control asks.
TEST_F(GeneratedPagesTest, TheProfilesCookiesAreThereForTheProgramsOwnDownloads)
{
    server.setPage("/cookie.html", "<html><head><script>document.cookie = 'kept=1; path=/';</script></head>"
                                   "<body></body></html>");
    ASSERT_TRUE(load(server.url("/cookie.html")));
    std::unique_ptr<AbstractWebBrowserControl> other{WebControlFactory::make(home.path() + "/web", nullptr)};
    const QUrl site(server.url("/feed.xml"));
    ASSERT_TRUE(waitFor([&] { return !other->Cookies(site).isEmpty(); }, kWaitMs));
    EXPECT_EQ(other->Cookies(site).first().name(), "kept");
    EXPECT_EQ(other->Cookies(site).first().value(), "1");
    EXPECT_TRUE(other->Cookies(QUrl("http://other.example/feed.xml")).isEmpty());
}

} // namespace
