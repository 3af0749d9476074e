#include "LocalPageServer.h"
#include "OrdinaryPage.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "platform/web/GeneratedPageScheme.h"
#include "platform/web/GeneratedPageStore.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebControlFactory.h"
#include "platform/web/WebProfileFactory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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

TEST(GeneratedPageStore, AServedFolderGivesItsOwnPlainFilesOnly)
{
    TempHome home;
    const QString folder = home.path() + "/misc";
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    for (const char* name : {"/lo.gif", "/sub/inner.gif", "/../outside.gif"})
        writeFile(folder + name, "GIF89a");
    GeneratedPageStore::ServeFolder("Misc", folder);
    const std::pair<QString, QString> cases[] = {
        {"vantrel://misc/lo.gif", folder + "/lo.gif"},
        {"vantrel://MISC/lo.gif?x#y", folder + "/lo.gif"},
        {"vantrel://misc/missing.gif", ""},
        {"vantrel://misc/sub", ""},
        {"vantrel://misc/sub/inner.gif", ""},
        {"vantrel://misc/..%2Foutside.gif", ""},
        {"vantrel://misc/..%5Coutside.gif", ""},
        {"vantrel://misc/../outside.gif", ""},
        {"vantrel://misc/", ""},
        {"vantrel://other/lo.gif", ""},
        {"file://misc/lo.gif", ""},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(GeneratedPageStore::FolderFile(QUrl(url)), path) << url.toStdString();
}

TEST(GeneratedPageStore, AWrittenPageIsFoundUnderItsOwnAddressUntilRemoved)
{
    const QUrl first = GeneratedPageStore::Put("<p>first</p>");
    const QUrl second = GeneratedPageStore::Put("<p>second</p>");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.scheme(), "vantrel");
    EXPECT_EQ(first.host(), "written");
    EXPECT_EQ(GeneratedPageStore::Find(first), QByteArray("<p>first</p>"));
    GeneratedPageStore::Remove(first);
    EXPECT_FALSE(GeneratedPageStore::Find(first));
    EXPECT_EQ(GeneratedPageStore::Find(second), QByteArray("<p>second</p>"));
    QUrl elsewhere = second;
    elsewhere.setHost("misc");
    EXPECT_FALSE(GeneratedPageStore::Find(elsewhere));
    GeneratedPageStore::Remove(second);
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

    // A script's value in the program's own script world of the control's page.
    QVariant valueOf(const QString& script)
    {
        QVariant result;
        bool answered = false;
        control->RunScript(script, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }, kWaitMs)) << script.toStdString();
        return result;
    }

    // Writes the page and waits until its document has loaded in place of the one before.
    bool write(const QString& html, const QString& worldScript = QString())
    {
        const QString before = valueOf("location.href").toString();
        control->WritePage(html, worldScript);
        return waitFor(
            [&] {
                return valueOf("location.href !== '" + QString(before).remove('\'') + "'" +
                               " && location.href.startsWith('vantrel://written/') && "
                               "document.readyState === 'complete'")
                    .toBool();
            },
            kWaitMs);
    }

    // A picture file in the test's folder.
    QString pictureFile(const QString& name)
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = home.path() + "/pictures/" + name;
        QDir().mkpath(home.path() + "/pictures");
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // A picture that notes in its data whether it loaded.
    static QString probe(const QString& id, const QString& src)
    {
        return "<img id='" + id + "' src='" + src + "' onload=\"this.dataset.state = 'loaded'\" " +
               "onerror=\"this.dataset.state = 'refused'\">";
    }

    // The state an element's data came to, once it has one.
    QString stateOf(const QString& element)
    {
        QString state;
        waitFor([&] {
            state = valueOf(element + ".dataset.state || ''").toString();
            return !state.isEmpty();
        });
        return state;
    }

    TempHome home;
    LocalPageServer server;
    std::unique_ptr<AbstractWebBrowserControl> control{
        WebControlFactory::make(home.path() + "/web", nullptr)};
};

// A write shows its page as the document of the page before, not as a navigation: nothing is
// reported, and the address stays.
TEST_F(GeneratedPagesTest, AWrittenPageOfAnySizeShowsWithoutAnyNavigationReport)
{
    server.setPage("/before.html", LocalPageServer::titledPage("Before", "Before"));
    const QString before = server.url("/before.html");
    ASSERT_TRUE(load(before));
    QStringList reports;
    using C = AbstractWebBrowserControl;
    QObject::connect(control.get(), &C::BeforeNavigate2,
                     [&](const QString& url, bool, bool, bool&) { reports << "BeforeNavigate2 " + url; });
    QObject::connect(control.get(), &C::NavigateComplete2,
                     [&](const QString& url) { reports << "Nav " + url; });
    QObject::connect(control.get(), &C::DocumentComplete,
                     [&](const QString& url) { reports << "Doc " + url; });
    QObject::connect(control.get(), &C::DownloadComplete, [&] { reports << "DownloadComplete"; });
    QObject::connect(control.get(), &C::TitleChange,
                     [&](const QString& title) { reports << "Title " + title; });
    QObject::connect(control.get(), &C::ProgressChange,
                     [&](int progress, int) { reports << "Progress " + QString::number(progress); });
    QObject::connect(control.get(), &C::SetSecureLockIcon, [&](int) { reports << "Lock"; });

    // Over the 2 MB a page set from memory by the engine may hold, and not only ASCII.
    const qsizetype overTheLimit = 2'500'000;
    const OrdinaryPage page = ordinaryPage("Written", overTheLimit, server.url("/linked"));
    ASSERT_GT(page.html.toUtf8().size(), overTheLimit);
    ASSERT_TRUE(write(page.html));
    EXPECT_EQ(valueOf("document.title").toString(), "Written");
    EXPECT_EQ(valueOf("document.querySelectorAll('p').length").toInt(), page.paragraphs);
    EXPECT_EQ(valueOf("document.querySelector('p:last-of-type').textContent").toString(), page.lastParagraph);
    settle();
    EXPECT_EQ(reports, QStringList()) << reports.join('\n').toStdString();
    EXPECT_EQ(control->LocationURL(), before);
    EXPECT_EQ(control->LocationName(), "Written");
    EXPECT_FALSE(control->Busy());

    // A second write replaces the first and still keeps the address of the page before.
    ASSERT_TRUE(write("<html><body>Second</body></html>"));
    EXPECT_EQ(valueOf("document.body.textContent").toString(), "Second");
    EXPECT_EQ(control->LocationURL(), before);
    EXPECT_EQ(control->LocationName(), "");

    // Leaving it is a navigation like any other.
    server.setPage("/after.html", LocalPageServer::titledPage("After", "After"));
    ASSERT_TRUE(load(server.url("/after.html")));
    EXPECT_EQ(control->LocationURL(), server.url("/after.html"));
    EXPECT_TRUE(reports.contains("BeforeNavigate2 " + server.url("/after.html")))
        << reports.join('\n').toStdString();
}

// The page's own policy keeps its scripts from running, inline or as attributes; the program's
// script still runs beside it, out of the page's sight.
TEST_F(GeneratedPagesTest, APageThatForbidsScriptRunsNoneOfItsOwnButTheProgramsWorldScript)
{
    const QString policy = "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
                           "object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'\">";
    ASSERT_TRUE(write("<html><head>" + policy +
                          "</head><body><p id='target' onclick=\"document.body.dataset.clicked = 1\">x</p>"
                          "<script>document.body.dataset.ran = 1; window.pageFunction = 1;</script>"
                          "<img src='vantrel://nothing/x.gif' onerror=\"document.body.dataset.ran = 1\">"
                          "</body></html>",
                      "document.body.dataset.world = typeof window.pageFunction;"
                      "window.programFunction = 1;"));
    EXPECT_TRUE(waitFor([&] { return valueOf("document.body.dataset.world").toString() == "undefined"; }));
    valueOf("document.getElementById('target').click()");
    settle();
    EXPECT_EQ(valueOf("JSON.stringify(document.body.dataset)").toString(), R"({"world":"undefined"})");
}

// Network pages cannot reach the program's pages or pictures, not even from a frame without an
// origin of its own; the program's pages reach no local file.
TEST_F(GeneratedPagesTest, NeitherDoNetworkPagesReachTheSchemeNorItsPagesLocalFiles)
{
    GeneratedPageStore::ServeFolder("misc", QFileInfo(pictureFile("dot.png")).absolutePath());
    const QString local = QUrl::fromLocalFile(pictureFile("local.png")).toString();
    const QByteArray originless =
        "<iframe sandbox='allow-scripts' srcdoc=\"<img src='vantrel://misc/dot.png' "
        "onload='parent.postMessage(&quot;loaded&quot;, &quot;*&quot;)' "
        "onerror='parent.postMessage(&quot;refused&quot;, &quot;*&quot;)'>\"></iframe>"
        "<script>addEventListener('message', e => document.body.dataset.state = e.data);</script>";
    server.setPage("/network.html", "<html><body>" + probe("misc", "vantrel://misc/dot.png").toUtf8() +
                                        originless +
                                        "<a id='open' href='vantrel://probe/page.html'>x</a>"
                                        "</body></html>");
    ASSERT_TRUE(load(server.url("/network.html")));
    EXPECT_EQ(stateOf("document.getElementById('misc')"), "refused");
    EXPECT_EQ(stateOf("document.body"), "refused");
    valueOf("document.getElementById('open').click()");
    settle();
    EXPECT_EQ(control->LocationURL(), server.url("/network.html"));

    ASSERT_TRUE(write("<html><body>" + probe("misc", "vantrel://misc/dot.png") + probe("local", local) +
                      "<a id='file' href='" + local + "'>x</a></body></html>"));
    EXPECT_EQ(stateOf("document.getElementById('misc')"), "loaded");
    EXPECT_EQ(stateOf("document.getElementById('local')"), "refused");
    valueOf("document.getElementById('file').click()");
    settle();
    EXPECT_TRUE(valueOf("location.href.startsWith('vantrel://written/')").toBool());
}

// The engine serves the program's built-in files under "qrc:"; a network page may neither show,
// run, embed nor open one, while the program itself still reaches them.
TEST_F(GeneratedPagesTest, NetworkPagesReachNoneOfTheProgramsBuiltInFiles)
{
    const QString picture = "qrc:/vantrel/pages/probe/dot.svg";
    const QString script = "qrc:/vantrel/pages/probe/page.js";
    ASSERT_TRUE(QFile::exists(":/vantrel/pages/probe/dot.svg"));
    server.setPage("/built-in.html", "<html><body>" + probe("picture", picture).toUtf8() +
                                         "<script id='script' src='" + script.toUtf8() +
                                         "' onload=\"this.dataset.state = 'loaded'\" "
                                         "onerror=\"this.dataset.state = 'refused'\"></script>"
                                         "<a id='open' href='" +
                                         picture.toUtf8() + "'>x</a></body></html>");
    ASSERT_TRUE(load(server.url("/built-in.html")));
    EXPECT_EQ(stateOf("document.getElementById('picture')"), "refused");
    EXPECT_EQ(stateOf("document.getElementById('script')"), "refused");
    valueOf("document.getElementById('open').click()");
    settle();
    EXPECT_EQ(control->LocationURL(), server.url("/built-in.html"));

    // The program's own load of a built-in file goes on.
    ASSERT_TRUE(load(picture));
    EXPECT_TRUE(valueOf("document.querySelector('rect') !== null").toBool());
}

// A written page is a page of the web like any other: its network pictures show, and its forms
// and links lead to the network.
TEST_F(GeneratedPagesTest, AWrittenPageShowsNetworkPicturesAndLeadsToNetworkPages)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    server.setFile("/picture.png", png, "image/png");
    server.setPage("/found.html", LocalPageServer::titledPage("Found"));
    server.setPage("/linked.html", LocalPageServer::titledPage("Linked"));
    const auto reached = [&](const QString& path) {
        return waitFor([&] { return control->LocationURL() == server.url(path); });
    };

    ASSERT_TRUE(write("<html><body>" + probe("net", server.url("/picture.png")) + "<form id='f' action='" +
                      server.url("/found.html") + "'><input name='q' value='x y'></form></body></html>"));
    EXPECT_EQ(stateOf("document.getElementById('net')"), "loaded");
    valueOf("document.getElementById('f').submit()");
    EXPECT_TRUE(reached("/found.html?q=x+y")) << control->LocationURL().toStdString();

    ASSERT_TRUE(write("<html><body><a id='l' href='" + server.url("/linked.html") + "'>x</a></body></html>"));
    valueOf("document.getElementById('l').click()");
    EXPECT_TRUE(reached("/linked.html")) << control->LocationURL().toStdString();
}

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
