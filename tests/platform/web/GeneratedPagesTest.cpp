#include "LocalPageServer.h"
#include "OrdinaryPage.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "platform/web/BuiltInFilesGuard.h"
#include "platform/web/GeneratedPageScheme.h"
#include "platform/web/GeneratedPageStore.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebControlFactory.h"
#include "platform/web/WebProfileFactory.h"
#include "platform/web/WebReach.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkCookie>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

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

// Whom a load is for decides whether it reaches a built-in file: the top-level page it loads into
// and the document that asks, or the program itself; an empty initiator alone lets nothing in,
// as the engine gives one also for a frame without an origin of its own.
TEST(BuiltInFilesGuard, ABuiltInFileLoadsOnlyForTheProgramOrItsOwnFiles)
{
    const QUrl file("qrc:/vantrel/icons/100.png");
    const QUrl web("http://127.0.0.1/page.html");
    const QUrl webOrigin("http://127.0.0.1/");
    const QUrl builtIn("qrc:/vantrel/pages/probe/page.html");
    struct Case
    {
        const char* what;
        BuiltInFilesGuard::Request request;
        bool mayLoad;
    };
    const Case cases[] = {
        {"the user's own address", {file, file, {}, true, true}, true},
        {"a part of a built-in page", {file, builtIn, QUrl("qrc:"), false, false}, true},
        {"a frame without an origin in a built-in page", {file, builtIn, {}, false, false}, true},
        {"a web page's picture or script", {file, web, webOrigin, false, false}, false},
        {"a web page's link or form", {file, file, webOrigin, true, false}, false},
        {"a sandboxed or data: frame's picture or script", {file, web, {}, false, false}, false},
        {"a redirect of the user's web address", {file, web, {}, true, true}, false},
        {"a sandboxed frame sending the page there", {file, web, {}, true, false}, false},
        {"a sandboxed frame's new window", {file, file, {}, true, false}, false},
        {"a web page's frame asking a built-in page", {file, builtIn, webOrigin, false, false}, false},
        {"anything else", {web, web, {}, false, false}, true},
        {"anything else from a sandboxed frame",
         {QUrl("vantrel://misc/lo.gif"), web, {}, false, false},
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuiltInFilesGuard::MayLoad(c.request), c.mayLoad) << c.what;
}

namespace {

// Whether a page judged at from may be led to to.
struct ReachCase
{
    const char* from;
    const char* to;
    bool may;
};

void expectReach(bool (*mayLead)(const QUrl&, const QUrl&), std::initializer_list<ReachCase> cases)
{
    for (const ReachCase& c : cases)
        EXPECT_EQ(mayLead(QUrl(c.from), QUrl(c.to)), c.may) << c.from << " -> " << c.to;
}

} // namespace

// A server or a page decides a redirect or a link, not the user: from the web it never lands on a
// page or file of the program, nor on a local file.
TEST(WebReach, WhatAWebPageIsSentToStaysOnTheWeb)
{
    expectReach(WebReach::MayLeadTo,
                {
                    {"http://127.0.0.1/redir", "qrc:/vantrel/icons/100.png", false},
                    {"https://127.0.0.1/redir", "QRC:/vantrel/pagescripts/shared.js", false},
                    {"http://127.0.0.1/redir", "vantrel://misc/lo.gif", false},
                    {"http://127.0.0.1/redir", "VANTREL://written/x", false},
                    {"http://127.0.0.1/redir", "file:///etc/passwd", false},
                    {"http://127.0.0.1/redir", "file://127.0.0.1/share/x", false},
                    {"http://127.0.0.1/redir", "https://127.0.0.1/next", true},
                    {"http://127.0.0.1/redir", "http://other.example/", true},
                    // The program's own pages go where they go.
                    {"file:///tmp/Vantrel/TMP/1.htm", "file:///tmp/Vantrel/TMP/1.htm", true},
                    {"vantrel://written/x", "vantrel://written/y", true},
                    {"qrc:/x.html", "qrc:/y.html", true},
                    {"", "http://127.0.0.1/", true},
                    // A document is judged by where it came from: a blob: one by the origin its address
                    // holds; a blank, written, data: or opaque one, which names no writer, as the web.
                    {"blob:http://127.0.0.1/0c4e", "vantrel://misc/lo.gif", false},
                    {"blob:https://127.0.0.1/0c4e", "qrc:/vantrel/icons/100.png", false},
                    {"blob:null/0c4e", "file:///etc/passwd", false},
                    {"blob:http://127.0.0.1/0c4e", "http://127.0.0.1/next", true},
                    {"blob:file:///tmp/0c4e", "file:///tmp/Vantrel/TMP/1.htm", true},
                    {"about:blank", "qrc:/vantrel/icons/100.png", false},
                    {"", "vantrel://written/x", false},
                    {"data:text/html,x", "file:///etc/passwd", false},
                    {"about:blank", "http://127.0.0.1/", true},
                });
}

// A window a page opened is judged by its opener's page until a navigation of its own was let
// through: a local page's window opens the local files a local page may open, a web page's (also
// one it wrote) stays on the web; none reaches a page or a built-in file of the program.
TEST(WebReach, AWindowAPageOpenedReachesWhatItsOpenerMayButNothingOfTheProgram)
{
    expectReach(WebReach::MayLeadPageWindowTo,
                {
                    {"file:///home/u/site/a.html", "file:///home/u/site/opened.html", true},
                    {"file:///home/u/site/a.html", "http://127.0.0.1/next", true},
                    {"file:///home/u/site/a.html", "qrc:/vantrel/icons/100.png", false},
                    {"file:///home/u/site/a.html", "VANTREL://misc/lo.gif", false},
                    {"blob:file:///0c4e", "file:///home/u/site/opened.html", true},
                    {"http://127.0.0.1/a.html", "file:///home/u/site/opened.html", false},
                    {"http://127.0.0.1/a.html", "qrc:/vantrel/icons/100.png", false},
                    {"http://127.0.0.1/a.html", "http://127.0.0.1/next", true},
                    {"blob:http://127.0.0.1/0c4e", "file:///etc/passwd", false},
                    {"vantrel://written/x", "vantrel://written/y", false},
                    {"qrc:/x.html", "qrc:/y.html", false},
                    {"", "file:///etc/passwd", false},
                    {"", "http://127.0.0.1/", true},
                });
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

    // Waits for this address's own end: on a busy machine the end of a load the page before
    // started (one it sent itself on to, refused) may still come after the new one began.
    // A failure names the ends that were reported instead, and where the control stands.
    ::testing::AssertionResult load(const QString& url)
    {
        QStringList reports;
        const QObject listening; // its connections go with it
        QObject::connect(control.get(), &AbstractWebBrowserControl::NavigateComplete2, &listening,
                         [&](const QString& reported) { reports << "shown " + reported; });
        QObject::connect(control.get(), &AbstractWebBrowserControl::DocumentComplete, &listening,
                         [&](const QString& reported) { reports << "complete " + reported; });
        control->Navigate(url);
        const bool ended = waitFor([&] { return reports.contains("complete " + url); });
        if (ended)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the load of " << url.toStdString() << " never ended; reported: ["
               << reports.join(", ").toStdString() << "]; the control shows "
               << control->LocationURL().toStdString() << (control->Busy() ? ", busy" : ", not busy")
               << "; the server was last asked for ["
               << server.requests().mid(server.requests().size() - 4).join(", ").toStdString() << "]";
    }

    // A script's value in the program's own script world of the control's page (or another's).
    QVariant valueOf(const QString& script) { return valueOf(script, *control); }
    static QVariant valueOf(const QString& script, AbstractWebBrowserControl& in)
    {
        QVariant result;
        bool answered = false;
        in.RunScript(script, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }, kWaitMs)) << script.toStdString();
        return result;
    }

    // Writes the page and waits until its document has loaded in place of the one before; a
    // failure says where the page stood when the wait gave up.
    ::testing::AssertionResult write(const QString& html, const QString& worldScript = QString())
    {
        const QString before = valueOf("location.href").toString();
        control->WritePage(html, worldScript);
        if (waitFor(
                [&] {
                    return valueOf("location.href !== '" + QString(before).remove('\'') + "'" +
                                   " && location.href.startsWith('vantrel://written/') && "
                                   "document.readyState === 'complete'")
                        .toBool();
                },
                kWaitMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the written page of " << html.size() << " characters had not loaded in place of "
               << before.toStdString() << ": the page is at "
               << valueOf("location.href").toString().toStdString() << ", its document "
               << valueOf("document.readyState").toString().toStdString() << ", titled \""
               << valueOf("document.title").toString().toStdString() << '"';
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
// run, embed nor open one, not from a frame without an origin of its own either, while the
// program itself still reaches them.
TEST_F(GeneratedPagesTest, NetworkPagesReachNoneOfTheProgramsBuiltInFiles)
{
    const QString picture = "qrc:/vantrel/pages/probe/dot.svg";
    const QString script = "qrc:/vantrel/pagescripts/shared.js";
    ASSERT_TRUE(QFile::exists(":/vantrel/pages/probe/dot.svg"));
    ASSERT_TRUE(QFile::exists(":/vantrel/pagescripts/shared.js"));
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

    // A sandboxed frame and a data: frame have no origin of their own: they tell their parent,
    // which notes it as the probes above do.
    const QByteArray told =
        "<p id='picture'></p><p id='script'></p><script>addEventListener('message', e => {"
        "const [name, state] = e.data.split(':');"
        "document.getElementById(name).dataset.state = state; });</script>";
    const auto framed = [](const QString& name, const QString& element, const QString& src) -> QString {
        return "<" + element + " src='" + src + "' onload=\"parent.postMessage('" + name +
               ":loaded', '*')\" onerror=\"parent.postMessage('" + name + ":refused', '*')\"></" + element +
               ">";
    };
    server.setPage("/inner.html",
                   (framed("picture", "img", picture) + framed("script", "script", script)).toUtf8());
    server.setPage("/sandboxed.html",
                   "<html><body>" + told +
                       "<iframe sandbox='allow-scripts' src='inner.html'></iframe></body></html>");
    server.setPage("/data.html", "<html><body>" + told + "<iframe src=\"data:text/html," +
                                     QUrl::toPercentEncoding(framed("picture", "img", picture) +
                                                             framed("script", "script", script)) +
                                     "\"></iframe></body></html>");
    forEachRow({"/sandboxed.html", "/data.html"}, [&](const char* page) {
        ASSERT_TRUE(load(server.url(page)));
        for (const char* name : {"picture", "script"})
            EXPECT_EQ(stateOf(QString("document.getElementById('") + name + "')"), "refused")
                << page << " " << name;
    });

    // Nor does a window such a frame opens show one.
    std::unique_ptr<AbstractWebBrowserControl> opened{WebControlFactory::make(home.path() + "/web", nullptr)};
    QObject::connect(control.get(), &AbstractWebBrowserControl::NewWindow2,
                     [&](AbstractWebBrowserControl*& granted, bool&) { granted = opened.get(); });
    server.setPage("/opens.html", "<html><body><iframe sandbox='allow-scripts allow-popups' srcdoc=\"<script>"
                                  "window.open('" +
                                      picture.toUtf8() + "')</script>\"></iframe></body></html>");
    RecordedSignals openedRefused(opened.get(), &AbstractWebBrowserControl::NavigationRefused);
    QStringList openedReports;
    for (const auto report :
         {&AbstractWebBrowserControl::NavigateComplete2, &AbstractWebBrowserControl::DocumentComplete})
        QObject::connect(opened.get(), report, [&](const QString& url) { openedReports << url; });
    ASSERT_TRUE(load(server.url("/opens.html")));
    ASSERT_TRUE(waitFor([&] { return !openedRefused.isEmpty(); }));
    EXPECT_EQ(openedRefused.first().at(0).toString(), picture);
    EXPECT_TRUE(waitFor([&] { return opened->LocationURL() == "about:blank"; }))
        << opened->LocationURL().toStdString();
    EXPECT_FALSE(openedReports.contains(picture)) << openedReports.join(' ').toStdString();
    EXPECT_FALSE(valueOf("document.querySelector('rect') !== null", *opened).toBool());

    // The program's own load of a built-in file goes on.
    ASSERT_TRUE(load(picture));
    EXPECT_TRUE(valueOf("document.querySelector('rect') !== null").toBool());
}

// A server or a page decides a redirect, a link or a script, not the user: a page at a web address
// is never taken to a page or a built-in file of the program, nor to a local file, whether the
// program asked for its address or not; the page before stays.
TEST_F(GeneratedPagesTest, NeitherAServerNorAWebPageTakesThePageToTheProgramsPagesOrFilesNorALocalFile)
{
    GeneratedPageStore::ServeFolder("misc", QFileInfo(pictureFile("lo.png")).absolutePath());
    const QString builtIn = "qrc:/vantrel/pages/probe/dot.svg";
    const QString programPage = "vantrel://misc/lo.png";
    const QString local = QUrl::fromLocalFile(pictureFile("local.png")).toString();
    server.setPage("/before.html", LocalPageServer::titledPage("Before"));
    server.setRedirect("/to-built-in", builtIn.toUtf8());
    server.setRedirect("/to-program-page", programPage.toUtf8());
    server.setRedirect("/to-local", local.toUtf8());
    // Pages that send themselves on: while they load, or later.
    const auto sandboxedFrameSends = [](const QString& when, const QString& target) -> QByteArray {
        return "<html><body><iframe sandbox='allow-scripts allow-top-navigation' srcdoc=\"<script>" +
               when.arg("top.location = '" + target + "'").toUtf8() + "</script>\"></iframe></body></html>";
    };
    const QString later = "onload = () => setTimeout(() => { %1 }, 0)";
    const std::pair<QString, QByteArray> sendingPages[] = {
        {builtIn, sandboxedFrameSends("%1", builtIn)},
        {programPage, sandboxedFrameSends(later, programPage)},
        {builtIn, "<html><body><script>" + later.arg("location = '" + builtIn + "'").toUtf8() +
                      "</script></body></html>"},
        {programPage, "<html><body><a id='go' href='" + programPage.toUtf8() + "'>x</a><script>" +
                          later.arg("document.getElementById('go').click()").toUtf8() +
                          "</script></body></html>"},
    };
    server.setPage("/redirected-parts.html", "<html><body>" + probe("picture", "/to-built-in").toUtf8() +
                                                 probe("page", "/to-program-page").toUtf8() +
                                                 probe("local", "/to-local").toUtf8() + "</body></html>");
    QStringList refused;
    QObject::connect(control.get(), &AbstractWebBrowserControl::NavigationRefused,
                     [&](const QString& url) { refused << url; });
    const QString before = server.url("/before.html");
    ASSERT_TRUE(load(before));

    forEachRow({builtIn, programPage}, [&](const QString& target) {
        refused.clear();
        RecordedSignals stays(control.get(), &AbstractWebBrowserControl::NavigateComplete2);
        control->Navigate(server.url(target == builtIn ? "/to-built-in" : "/to-program-page"));
        ASSERT_TRUE(waitFor([&] { return !stays.isEmpty(); })) << target.toStdString();
        EXPECT_EQ(refused.join(' ').toStdString(), target.toStdString());
        EXPECT_EQ(stays.last().at(0).toString().toStdString(), before.toStdString());
        EXPECT_EQ(control->LocationURL().toStdString(), before.toStdString());
        EXPECT_FALSE(control->Busy());
    });

    // The engine refuses a local file itself, and says so on its error page.
    ASSERT_TRUE(load(server.url("/to-local")));
    EXPECT_EQ(control->LocationURL(), server.url("/to-local"));
    EXPECT_EQ(valueOf("document.contentType").toString(), "text/html");

    forEachRow(sendingPages, [&](const auto& row) {
        const auto& [target, page] = row;
        server.setPage("/sends-itself.html", page);
        refused.clear();
        control->Navigate(server.url("/sends-itself.html"));
        ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); })) << page.toStdString();
        EXPECT_EQ(refused.join(' ').toStdString(), target.toStdString());
        settle();
        EXPECT_EQ(control->LocationURL(), server.url("/sends-itself.html")) << page.toStdString();
    });

    ASSERT_TRUE(load(server.url("/redirected-parts.html")));
    for (const char* part : {"picture", "page", "local"})
        EXPECT_EQ(stateOf(QString("document.getElementById('") + part + "')"), "refused") << part;
}

// The engine ends a navigation of the page's that the program refused after the program has asked
// for another address, when the page's process is late (busy, or on a loaded machine): the address
// asked for still loads, and the window hears its load end at that address, so that it names the
// page it shows. Whether it is asked for as the refusal is told or once the window has heard that
// the page stays. The page here keeps its process busy for a while after its link was refused.
TEST_F(GeneratedPagesTest, AnAddressAskedForRightAfterAPagesNavigationWasRefusedLoadsAndIsHeardToEnd)
{
    int round = 0;
    forEachRow({false, true}, [&](const bool asksOnceThePageStays) {
        forEachRow({0, 50, 200, 500}, [&](const int busyMs) {
            const QString sends = "/sends-" + QString::number(++round) + ".html";
            const QString next = "/next-" + QString::number(round) + ".html";
            const std::string when = (asksOnceThePageStays ? "asked once the page stays, busy for "
                                                           : "asked as the refusal is told, busy for ") +
                                     std::to_string(busyMs) + " ms";
            server.setPage(sends, "<html><body><a id='go' href='vantrel://misc/x.png'>x</a><script>"
                                  "onload = () => setTimeout(() => { document.getElementById('go').click();"
                                  "const end = performance.now() + " +
                                      QByteArray::number(busyMs) +
                                      "; while (performance.now() < end); }, 0)</script></body></html>");
            server.setPage(next, LocalPageServer::titledPage("Next"));
            // Asked for once, from the event loop, as a window would.
            QObject asking; // its connections and calls go with it
            bool refused = false;
            bool asked = false;
            const auto askNext = [&] {
                if (!std::exchange(asked, true))
                    control->Navigate(server.url(next));
            };
            QObject::connect(control.get(), &AbstractWebBrowserControl::NavigationRefused, &asking, [&] {
                refused = true;
                if (!asksOnceThePageStays)
                    QMetaObject::invokeMethod(&asking, askNext, Qt::QueuedConnection);
            });
            QObject::connect(control.get(), &AbstractWebBrowserControl::NavigateComplete2, &asking,
                             [&](const QString& url) {
                                 if (asksOnceThePageStays && refused && url == server.url(sends))
                                     QMetaObject::invokeMethod(&asking, askNext, Qt::QueuedConnection);
                             });
            QStringList ends;
            QObject::connect(control.get(), &AbstractWebBrowserControl::DocumentComplete, &asking,
                             [&](const QString& url) { ends << url; });
            control->Navigate(server.url(sends));
            ASSERT_TRUE(waitFor([&] { return ends.contains(server.url(next)); }))
                << when << ": ends heard [" << ends.join(", ").toStdString() << "], the control shows "
                << control->LocationURL().toStdString();
            EXPECT_EQ(control->LocationURL(), server.url(next)) << when;
        });
    });
}

// A web page's blob: page is of the web: its own navigation to the program's pages is refused by
// the program, never reported as a navigation, so no history records it.
TEST_F(GeneratedPagesTest, ABlobPageOfTheWebIsLedByItsOriginNotByItsAddresssScheme)
{
    const QString programPage = "vantrel://misc/lo.png";
    server.setPage("/makes-blob.html",
                   "<html><body><script>onload = () => { location = URL.createObjectURL(new Blob("
                   "[\"<title>Blob</title><a id=go href='" +
                       programPage.toUtf8() +
                       "'>go</a>\"], {type: 'text/html'})); };</script></body></html>");
    QStringList refused;
    QStringList reported;
    QObject::connect(control.get(), &AbstractWebBrowserControl::NavigationRefused,
                     [&](const QString& url) { refused << url; });
    QObject::connect(control.get(), &AbstractWebBrowserControl::BeforeNavigate2,
                     [&](const QString& url, bool, bool, bool&) { reported << url; });
    QObject::connect(control.get(), &AbstractWebBrowserControl::DocumentComplete,
                     [&](const QString& url) { reported << url; });
    control->Navigate(server.url("/makes-blob.html"));
    ASSERT_TRUE(waitFor([&] {
        return control->LocationURL().startsWith("blob:http://127.0.0.1:") &&
               valueOf("!!document.getElementById('go')").toBool();
    }));
    const QString blobPage = control->LocationURL();

    valueOf("document.getElementById('go').click()");
    ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }));
    EXPECT_EQ(refused, QStringList{programPage});
    settle();
    EXPECT_FALSE(reported.contains(programPage)) << reported.join(' ').toStdString();
    EXPECT_EQ(control->LocationURL(), blobPage);
    EXPECT_EQ(valueOf("document.title").toString(), "Blob");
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
