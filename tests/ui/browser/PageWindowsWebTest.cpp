#include "../WebMainWindowFixture.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/FruitlessNavigations.h"
#include "platform/web/WebBrowserControl.h"
#include "ui/browser/AutoRefresh.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/browser/frmRefresh.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageWindowPolicy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

#include <algorithm>

namespace {

const QString kStoppedText = QStringLiteral("Stopped: the page kept opening windows or asking for addresses "
                                            "that open nothing, so the window shows it no more: ");

QByteArray pageWithScript(const QByteArray& script)
{
    return LocalPageServer::titledPage("t", "page<script>" + script + "</script>");
}

} // namespace

class PageWindowsWebTest : public WebMainWindowFixture
{
protected:
    PageWindowsWebTest() : WebMainWindowFixture(QSize(900, 700)) {}

    void SetUp() override
    {
        frmBrowser::bRefuseNextPopup = false;
        WebMainWindowFixture::SetUp();
        server.setPage("/plain", pageWithScript(""));
        server.setPage("/opener", pageWithScript("window.open('/child', '_blank');"));
        server.setPage("/child", pageWithScript(""));
        server.setPage("/opensizer", pageWithScript("window.open('/sizer', '_blank');"));
        server.setPage("/sizer",
                       pageWithScript("setTimeout(function() { window.resizeTo(420, 330); }, 500);"));
        server.setPage("/opencloser", pageWithScript("window.open('/closer', '_blank');"));
        server.setPage("/closer", pageWithScript("setTimeout(function() { window.close(); }, 100);"));
    }

    bool requested(const QString& path) const { return server.requests().contains(path); }

    QString statusText() const
    {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    }

    // Opens the page at path in a first window, where it may open windows, and answers the one
    // window it opens; none when it opens none in time.
    frmBrowser* windowOpenedBy(const QString& path)
    {
        form->PageWindows().current().mayOpenWindows = true;
        open(server.url(path));
        if (!waitFor([&] { return form->Registry().Browser.Count() == 2; }))
            return nullptr;
        return form->Registry().Browser.Item(2);
    }
};

TEST_F(PageWindowsWebTest, APageOpensACountedWindowOnlyWhileThePolicyAllows)
{
    form->PageWindows().current().mayOpenWindows = true;
    open(server.url("/opener"));
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2 && requested("/child"); }));
    EXPECT_EQ(form->Registry().nPopupCount, 1);
    EXPECT_TRUE(form->Registry().Browser.Item(2)->bIsPopup);
    EXPECT_FALSE(form->Registry().Browser.Item(1)->bIsPopup);

    form->PageWindows().current().mayOpenWindows = false;
    open(server.url("/opener"));
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/opener") == 2; }));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 3);
    EXPECT_EQ(form->Registry().nPopupCount, 1);
    EXPECT_EQ(server.requests().count("/child"), 1);
}

TEST_F(PageWindowsWebTest, AtTheWindowLimitThePageGetsTheLimitMessageAndNoWindow)
{
    form->PageWindows().current().mayOpenWindows = true;
    form->Registry().MaxBrowser = 2;
    open(server.url("/plain"));
    open(server.url("/opener"));
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_EQ(form->Registry().nPopupCount, 0);
    EXPECT_FALSE(requested("/child"));
    EXPECT_TRUE(dialogs.shown().first().text.contains("250"));
}

TEST_F(PageWindowsWebTest, APageResizesItsWindowOnlyWhenAllowedAndNeverBeyondTheClientArea)
{
    const QSize area = form->Workspace()->mdiArea()->viewport()->size();
    for (bool mayResize : {false, true}) {
        form->PageWindows().current().mayResize = mayResize;
        open(server.url("/opensizer"));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == (mayResize ? 4 : 2); }));
        frmBrowser* sized = form->Registry().Browser.Item(form->Registry().Browser.Count());
        QWidget* frame = sized->parentWidget();
        const QSize before = frame->size();
        ASSERT_TRUE(waitFor([&] { return sized->bResizePending; })) << mayResize;
        EXPECT_EQ(frame->size() != before, mayResize) << frame->width() << "x" << frame->height();
        EXPECT_LE(frame->width(), area.width());
        EXPECT_LE(frame->height(), area.height());
    }
}

TEST_F(PageWindowsWebTest, APageOpenedWindowThatClosesItselfClosesItsTab)
{
    open(server.url("/opencloser"));
    ASSERT_TRUE(waitFor([&] { return requested("/closer"); }));
    EXPECT_TRUE(
        waitFor([&] { return form->Registry().Browser.Count() == 1 && form->Registry().nPopupCount == 0; }));
    EXPECT_EQ(form->Workspace()->count(), 1);
}

TEST_F(PageWindowsWebTest, AOneSecondRefreshChosenInTheDialogReloadsTheActivePageUntilStopped)
{
    frmBrowser* window = open(server.url("/plain"));
    ASSERT_TRUE(waitFor([&] { return requested("/plain"); }));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmRefresh*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Check1->setChecked(true);
        dialog->Combo2->setCurrentIndex(0);
        dialog->close();
    });
    form->MDICommandBars_Execute(MainCommand::RefreshInterval);
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 1);
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/plain") >= 3; }));
    window->StopAll();
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
}

TEST_F(PageWindowsWebTest, ALinkToANamedWindowReachesItOnlyWhileWindowsAnswerToTheirNames)
{
    form->PageWindows().current().mayOpenWindows = true;
    for (bool answerTargets : {true, false}) {
        SCOPED_TRACE(answerTargets);
        form->PageWindows().current().answerTargets = answerTargets;
        const QString name = answerTargets ? "w9" : "w10";
        const QString target = "/target-" + name;
        const QString links = "/links-" + name;
        server.setPage(target, pageWithScript(""));
        server.setPage(
            links,
            LocalPageServer::titledPage(
                "links", ("<a id='named' href='" + target + "' target='" + name + "'>go</a>").toUtf8()));
        frmBrowser* linking = open(server.url(links));
        ASSERT_TRUE(loaded(linking, server.url(links)));
        const int before = form->Registry().Browser.Count();

        clickInPage(linking, "#named");
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }));
        ASSERT_TRUE(loaded(form->Registry().Browser.Item(before + 1), server.url(target)));

        clickInPage(linking, "#named");
        if (answerTargets) {
            ASSERT_TRUE(waitFor([&] { return server.requests().count(target) == 2; }));
            settle();
            EXPECT_EQ(form->Registry().Browser.Count(), before + 1);
        } else {
            ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
            EXPECT_TRUE(loaded(form->Registry().Browser.Item(before + 2), server.url(target)));
        }
    }
}

// A window named while windows answered to no name (a link's target opened it) has its name
// back at its next activation once they answer again, so that the link reaches it.
TEST_F(PageWindowsWebTest, AWindowNamedWhileNamesWereOffAnswersToItOnceActivatedWithThemOn)
{
    form->PageWindows().current().mayOpenWindows = true;
    form->PageWindows().current().answerTargets = false;
    const QString target = "/target-w11";
    server.setPage(target, pageWithScript(""));
    server.setPage("/links-w11", LocalPageServer::titledPage(
                                     "links", "<a id='named' href='/target-w11' target='w11'>go</a>"));
    frmBrowser* linking = open(server.url("/links-w11"));
    ASSERT_TRUE(loaded(linking, server.url("/links-w11")));
    const int before = form->Registry().Browser.Count();
    clickInPage(linking, "#named");
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }));
    frmBrowser* named = form->Registry().Browser.Item(before + 1);
    ASSERT_TRUE(loaded(named, server.url(target)));
    EXPECT_EQ(pageValue(named, "window.name").toString(), "");

    form->PageWindows().current().answerTargets = true;
    form->Registry().BringToFront(linking);
    form->Registry().BringToFront(named);
    ASSERT_TRUE(waitFor([&] { return pageValue(named, "window.name").toString() == "w11"; }));

    clickInPage(linking, "#named");
    ASSERT_TRUE(waitFor([&] { return server.requests().count(target) == 2; }));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), before + 1);
}

TEST_F(PageWindowsWebTest, AWindowAPageOpensWithoutAToolbarShowsNoBars)
{
    form->PageWindows().current().mayOpenWindows = true;
    server.setPage(
        "/openbare",
        pageWithScript("window.open('/child', 'bare', 'toolbar=no,location=no,width=300,height=200');"));
    struct Case
    {
        const char* opener;
        bool barsShown;
    };
    for (const Case& c : {Case{"/opener", true}, Case{"/openbare", false}}) {
        SCOPED_TRACE(c.opener);
        const int before = form->Registry().Browser.Count();
        open(server.url(c.opener));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* opened = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(loaded(opened, server.url("/child")));
        for (const QToolBar* bar : {opened->CMDToolbar, opened->CMDAdressbar, opened->CMDAnim})
            EXPECT_EQ(bar->isVisibleTo(opened), c.barsShown) << bar->windowTitle().toStdString();
    }
}

namespace {

// A page that opens a window at the address (none, or about:blank) and writes a document into
// it: a title, a paragraph it keeps a reference to, a script that notes each run, and the
// padding given. The "late" event on the opener's document changes the kept paragraph.
QByteArray writerPage(const char* address, const char* padding)
{
    return pageWithScript("var w = window.open('" + QByteArray(address) +
                          "');"
                          "w.document.write('<title>W</title><p id=p>hello</p>"
                          "<script>document.body.appendChild(document.createElement(\"i\"));<\\/script>' + " +
                          padding +
                          ");"
                          "w.document.close();"
                          "var kept = w.document.getElementById('p');"
                          "document.addEventListener('late', function() { kept.textContent = 'late'; });");
}

} // namespace

// The engine made the web contents of a page's new window without the preferences a page
// computes, and ended the program once the view of a document written there was painted or
// resized. The window keeps the live document its opener wrote, whatever its size and whether
// the page asked for no address or for about:blank, and names it about:blank.
TEST_F(PageWindowsWebTest, AWindowHoldsWhatItsOpenerWroteAndStaysWhenItIsResized)
{
    form->PageWindows().current().mayOpenWindows = true;
    struct Case
    {
        const char* address;
        // Blanks and markup, whose percent-encoded form passes the 2 MB of a data: address. They
        // are hidden: a page laying out 240000 elements anew for each width takes minutes on a
        // busy machine, and the size of the document, not of its view, is what a data: address
        // could not hold.
        const char* padding;
    };
    for (const Case& c :
         {Case{"", "''"}, Case{"about:blank", "''"}, Case{"", "'<p hidden>' + 'a <b>b</b> '.repeat(120000)"},
          Case{"about:blank", "'<p hidden>' + 'a <b>b</b> '.repeat(120000)"}}) {
        SCOPED_TRACE(std::string(c.address) + " " + c.padding);
        server.setPage("/writer", writerPage(c.address, c.padding));
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(server.url("/writer"));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* written = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(waitFor([&] { return written->brwWebBrowser->LocationName() == QLatin1String("W"); }));
        ASSERT_TRUE(loaded(written, "about:blank"));
        EXPECT_EQ(pageValue(written, "document.getElementById('p').textContent").toString(), "hello");
        // The written script ran once: the document is the one written, not shown anew.
        EXPECT_EQ(pageValue(written, "document.querySelectorAll('i').length").toInt(), 1);
        // The window is the blank page written into, at that address wherever its address is
        // named (no restore runs the opener again), and captioned with the written title.
        EXPECT_EQ(written->txtAdresstext->currentText(), "about:blank");
        EXPECT_TRUE(waitFor([&] { return written->sFormCaption == QLatin1String("W"); }))
            << written->sFormCaption.toStdString();
        EXPECT_FALSE(readAll(written->SessionFilePath()).contains("/writer"))
            << readAll(written->SessionFilePath()).toStdString();

        // The page lays out its document anew for each width and answers a script only after
        // that: each width is waited for before the next is given (showing the window normal is
        // one), so that no wait holds two.
        const auto pageHasTheWindowsWidth = [&] {
            return waitFor([&] {
                return pageValue(written, "window.innerWidth").toInt() == written->brwWebBrowser->width();
            });
        };
        QWidget* frame = written->parentWidget();
        frame->showNormal();
        ASSERT_TRUE(pageHasTheWindowsWidth()) << "normal";
        for (const QSize size : {QSize(420, 330), QSize(760, 540)}) {
            frame->resize(size);
            ASSERT_TRUE(pageHasTheWindowsWidth()) << size.width();
        }
        frame->showMaximized();
        ASSERT_TRUE(pageHasTheWindowsWidth()) << "maximized";

        // What the opener does later through the reference it kept shows in the window.
        runInPage(opener, "document.dispatchEvent(new Event('late'))");
        EXPECT_TRUE(waitFor([&] {
            return pageValue(written, "document.getElementById('p').textContent").toString() == "late";
        }));
        EXPECT_EQ(pageValue(written, "document.querySelectorAll('i').length").toInt(), 1);
        EXPECT_EQ(form->Registry().Browser.Count(), before + 2);
        EXPECT_TRUE(loaded(opener, server.url("/writer")));
    }
}

// A reload would put the blank page in place of what the opener wrote, and a page's navigation
// out of the web is refused: either way the written document stays shown, and the window is not
// left busy.
TEST_F(PageWindowsWebTest, AWrittenWindowKeepsItsDocumentThroughAReloadAndARefusedNavigation)
{
    server.setPage("/writer", writerPage("", "''"));
    frmBrowser* written = windowOpenedBy("/writer");
    ASSERT_NE(written, nullptr);
    ASSERT_TRUE(loaded(written, "about:blank"));
    ASSERT_TRUE(waitFor([&] { return written->brwWebBrowser->LocationName() == QLatin1String("W"); }));
    runInPage(written, "document.body.dataset.kept = 'yes'");
    const auto keepsItsDocument = [&] {
        return pageValue(written, "document.body && document.body.dataset.kept").toString() == "yes" &&
               pageValue(written, "document.getElementById('p').textContent").toString() == "hello";
    };

    written->bPageDone = false;
    written->RefreshPage(true, false);
    ASSERT_TRUE(loaded(written, "about:blank"));
    EXPECT_FALSE(written->brwWebBrowser->Busy());
    EXPECT_TRUE(keepsItsDocument());

    QStringList refused;
    QObject::connect(written->brwWebBrowser, &AbstractWebBrowserControl::NavigationRefused, written,
                     [&refused](const QString& url) { refused << url; });
    writeFile(home.path() + "/local.html", "<title>Local</title>");
    struct Case
    {
        QString target;
        // The engine itself refuses a document of the web a local file, before the program is
        // asked.
        bool refusedByTheProgram;
    };
    for (const Case& c : {Case{"qrc:/vantrel/icons/100.png", true}, Case{"vantrel://misc/lo.gif", true},
                          Case{QUrl::fromLocalFile(home.path() + "/local.html").toString(), false}}) {
        SCOPED_TRACE(c.target.toStdString());
        refused.clear();
        runInPage(written, "location.href = '" + c.target + "'; document.body.dataset.tried = 'yes';");
        if (c.refusedByTheProgram)
            ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }));
        else
            ASSERT_TRUE(waitFor(
                [&] { return pageValue(written, "document.body.dataset.tried").toString() == "yes"; }));
        EXPECT_EQ(refused, c.refusedByTheProgram ? QStringList{c.target} : QStringList{});
        settle();
        EXPECT_TRUE(keepsItsDocument());
        EXPECT_EQ(written->LocationURL(), "about:blank");
        runInPage(written, "delete document.body.dataset.tried");
    }
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
}

// A link followed in the written window and Back: the entry is the blank page the opener wrote
// into, named so in the address box, the caption and the session, also after Forward, Back and
// a reload; the opener's page is never named.
TEST_F(PageWindowsWebTest, TheWrittenEntryIsNamedAboutBlankAfterBackForwardAndReload)
{
    server.setPage("/writer",
                   pageWithScript("var w = window.open('about:blank');"
                                  "w.document.write('<a id=go href=\"" +
                                  server.url("/child").toUtf8() + "\">go</a>'); w.document.close();"));
    frmBrowser* written = windowOpenedBy("/writer");
    ASSERT_NE(written, nullptr);
    ASSERT_TRUE(loaded(written, "about:blank"));
    ASSERT_TRUE(waitFor([&] { return pageValue(written, "!!document.getElementById('go')").toBool(); }));
    const auto namedAboutBlank = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(written->LocationURL(), "about:blank");
        EXPECT_EQ(written->txtAdresstext->currentText(), "about:blank");
        EXPECT_EQ(written->sFormCaption, "about:blank");
        const QByteArray session = readAll(written->SessionFilePath());
        EXPECT_TRUE(session.contains("URL=about:blank\r\n")) << session.toStdString();
        EXPECT_FALSE(session.contains("/writer")) << session.toStdString();
    };
    namedAboutBlank("written");

    written->bPageDone = false;
    // The user's own click: the engine's Back skips an entry left without one.
    clickInPage(written, "#go");
    ASSERT_TRUE(loaded(written, server.url("/child")));
    written->bPageDone = false;
    written->brwWebBrowser->GoBack();
    ASSERT_TRUE(loaded(written, "about:blank"));
    namedAboutBlank("back");
    written->bPageDone = false;
    written->brwWebBrowser->GoForward();
    ASSERT_TRUE(loaded(written, server.url("/child")));
    written->bPageDone = false;
    written->brwWebBrowser->GoBack();
    ASSERT_TRUE(loaded(written, "about:blank"));
    written->bPageDone = false;
    written->RefreshPage(true, false);
    ASSERT_TRUE(loaded(written, "about:blank"));
    namedAboutBlank("reload");
    EXPECT_EQ(std::count(server.requests().cbegin(), server.requests().cend(), "/writer"), 1);
}

// A frame of another site that writes into the window it opens: the written document is the
// frame's, as the engine made it, never the embedding page's.
TEST_F(PageWindowsWebTest, AWindowAFrameOfAnotherSiteWroteIsThatFramesAndReachesNothingOfTheTopPage)
{
    QUrl frameAddress(server.url("/framewriter"));
    frameAddress.setHost("localhost");
    server.setPage(
        "/framewriter",
        pageWithScript(
            "var w = window.open('');"
            "w.document.write('<title>F</title><p id=r></p><script>"
            "var r = {origin: window.origin};"
            "try { r.storage = localStorage.getItem(\"secret\"); } catch (e) { r.storage = \"denied\"; }"
            "try { r.top = opener.top.document.title; } catch (e) { r.top = \"denied\"; }"
            "document.getElementById(\"r\").textContent = JSON.stringify(r);<\\/script>');"
            "w.document.close();"));
    server.setPage("/embedder",
                   pageWithScript(("localStorage.setItem('secret', 'top');"
                                   "document.body.appendChild(document.createElement('iframe')).src = '" +
                                   frameAddress.toString() + "';")
                                      .toUtf8()));
    frmBrowser* written = windowOpenedBy("/embedder");
    ASSERT_NE(written, nullptr);
    ASSERT_TRUE(waitFor([&] { return written->brwWebBrowser->LocationName() == QLatin1String("F"); }));
    const QJsonObject reached =
        QJsonDocument::fromJson(pageValue(written, "document.getElementById('r').textContent").toByteArray())
            .object();
    EXPECT_EQ(reached.value("origin").toString(), frameAddress.adjusted(QUrl::RemovePath).toString());
    EXPECT_NE(reached.value("storage").toString(), "top");
    EXPECT_EQ(reached.value("top").toString(), "denied");
    EXPECT_EQ(written->LocationURL(), "about:blank");
}

// A form the opener writes and submits at once is posted from its window, once.
TEST_F(PageWindowsWebTest, AFormTheOpenerWroteAndSubmittedAtOnceIsPosted)
{
    server.setPage("/posted", pageWithScript(""));
    server.setPage("/writer", pageWithScript("var w = window.open('');"
                                             "w.document.write('<form method=post action=\"" +
                                             server.url("/posted").toUtf8() +
                                             "\"><input name=a value=1></form>"
                                             "<script>document.forms[0].submit();<\\/script>');"
                                             "w.document.close();"));
    frmBrowser* written = windowOpenedBy("/writer");
    ASSERT_NE(written, nullptr);
    ASSERT_TRUE(loaded(written, server.url("/posted")));
    EXPECT_EQ(server.requestHeader("/posted", "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.requests().count("/posted"), 1);
}

// A page's window is the page's: the program loads nothing of its own into it, its home page
// least of all.
TEST_F(PageWindowsWebTest, AWindowAPageOpensGetsNoAddressOfTheProgram)
{
    prefer->setHomeUrl(server.url("/home"));
    server.setPage("/home", pageWithScript(""));
    server.setPage("/writer", writerPage("", "''"));
    frmBrowser* written = windowOpenedBy("/writer");
    ASSERT_NE(written, nullptr);
    ASSERT_TRUE(loaded(written, "about:blank"));
    EXPECT_TRUE(written->StartingAddress.isEmpty());
    EXPECT_EQ(written->txtAdresstext->currentText(), "about:blank");
    EXPECT_EQ(pageValue(written, "document.getElementById('p').textContent").toString(), "hello");
    EXPECT_FALSE(requested("/home"));
}

namespace {

// A page read from a file, in a folder of its own under the test's home, with the pages beside
// it that it opens.
struct LocalSite
{
    explicit LocalSite(const QString& folder) : folder(folder) {}
    QString url(const QString& name) const { return QUrl::fromLocalFile(folder + '/' + name).toString(); }
    void put(const QString& name, const QByteArray& body) const
    {
        writeFile(folder + '/' + name, LocalPageServer::titledPage(name.toUtf8(), body));
    }
    QString folder;
};

} // namespace

// A local page's window opens the local files beside it, however the page opens it: by a
// script, by the user's click on a link with a target, or through a window the page wrote. The
// window is named by the file it shows, in its caption and its session entry.
TEST_F(PageWindowsWebTest, ALocalPagesWindowOpensTheLocalFilesBesideIt)
{
    form->PageWindows().current().mayOpenWindows = true;
    const LocalSite site(home.path() + "/site");
    site.put("opened.html", "opened");
    struct Case
    {
        const char* what;
        QByteArray opener;
        // The element the user clicks, in the opener's page or in the window it wrote; none when
        // the page opens the window by itself.
        const char* click;
        bool clickInWrittenWindow;
    };
    const QByteArray writesALink = "<script>var w = window.open('');"
                                   "w.document.write('<a id=go href=\"" +
                                   site.url("opened.html").toUtf8() +
                                   "\">go</a>'); w.document.close();</script>";
    for (const Case& c : {Case{"script", "<script>window.open('opened.html');</script>", nullptr, false},
                          Case{"link", "<a id=go target=_blank href='opened.html'>go</a>", "#go", false},
                          Case{"written window's link", writesALink, "#go", true}}) {
        SCOPED_TRACE(c.what);
        site.put("a.html", c.opener);
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(site.url("a.html"));
        ASSERT_TRUE(loaded(opener, site.url("a.html")));
        if (c.click && !c.clickInWrittenWindow)
            clickInPage(opener, c.click);
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* opened = form->Registry().Browser.Item(before + 2);
        if (c.clickInWrittenWindow) {
            ASSERT_TRUE(loaded(opened, "about:blank"));
            opened->bPageDone = false;
            clickInPage(opened, c.click);
        }
        ASSERT_TRUE(loaded(opened, site.url("opened.html")));
        EXPECT_EQ(pageValue(opened, "document.body.textContent").toString(), "opened");
        EXPECT_EQ(opened->sFormCaption, "opened.html");
        EXPECT_TRUE(readAll(opened->SessionFilePath()).contains(site.url("opened.html").toUtf8()));
        EXPECT_FALSE(statusText().startsWith("Not opened")) << statusText().toStdString();
    }
}

// No page's window reaches the program's own pages and files, a local page's neither. A window
// whose first load was refused keeps its first document and is named about:blank at once, in its
// caption and its session entry; the status bar says why, as the window was judged.
TEST_F(PageWindowsWebTest, APagesWindowWhoseFirstLoadIsRefusedIsNamedAboutBlankAndSaysWhy)
{
    form->PageWindows().current().mayOpenWindows = true;
    const LocalSite site(home.path() + "/site");
    struct Case
    {
        const char* what;
        bool localOpener;
        QByteArray body;
        const char* click;
        QString reason;
    };
    const QString programsPage = "Not opened: a window a page opened may not open a page of the program: ";
    const QString webToProgram = "Not opened: a link read from the web may not open a page of the program: ";
    for (const Case& c : {
             Case{"a local page's script to a built-in file", true,
                  "<script>window.open('qrc:/vantrel/icons/100.png');</script>", nullptr,
                  programsPage + "qrc:/vantrel/icons/100.png"},
             Case{"a local page's link to a page of the program", true,
                  "<a id=go target=_blank href='vantrel://misc/lo.gif'>go</a>", "#go",
                  programsPage + "vantrel://misc/lo.gif"},
             Case{"a web page's link to a built-in file", false,
                  "<a id=go target=_blank href='qrc:/vantrel/icons/100.png'>go</a>", "#go",
                  webToProgram + "qrc:/vantrel/icons/100.png"},
         }) {
        SCOPED_TRACE(c.what);
        form->SetStatusbarText(QString());
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = nullptr;
        if (c.localOpener) {
            site.put("a.html", c.body);
            opener = open(site.url("a.html"));
            ASSERT_TRUE(loaded(opener, site.url("a.html")));
        } else {
            server.setPage("/refused", LocalPageServer::titledPage("t", c.body));
            opener = open(server.url("/refused"));
            ASSERT_TRUE(loaded(opener, server.url("/refused")));
        }
        if (c.click)
            clickInPage(opener, c.click);
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* opened = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(waitFor([&] { return statusText() == c.reason; })) << statusText().toStdString();
        ASSERT_TRUE(loaded(opened, "about:blank"));
        EXPECT_EQ(opened->sFormCaption, "about:blank");
        EXPECT_EQ(opened->txtAdresstext->currentText(), "about:blank");
        EXPECT_TRUE(readAll(opened->SessionFilePath()).contains("URL=about:blank\r\n"))
            << readAll(opened->SessionFilePath()).toStdString();
    }
}

// A page that floods the program with windows is stopped, whatever its windows show: windows on
// an address no page of the web opens (each counts as one that keeps asking for such addresses),
// blank windows, windows of a good page, and windows that each ask seldom for an address that
// sends no content but together as often as a stopped page (they are counted with their page).
// A page that asks for a file to download again and again, in its own window or in a new window for each
// file, is stopped as well; while the user leaves the "Save As" box of its first file up, no second box opens
// over it, and its downloads after that box are cancelled unasked. The windows it left showing nothing (the
// blank page, or nothing but the file they were opened for) go with it, and each window of it that took part
// is stopped; a window it opened that shows a page, and the user's other window, stay. A window opened only
// for a file, on an address that sends no content, or left blank, weighs as one showing nothing, so a page
// opening one a second is stopped after a few; one opening a window a second that shows something is
// stopped after ten, none of them asked for by the user.
TEST_F(PageWindowsWebTest, APageThatFloodsTheProgramWithWindowsIsStoppedWithItsWindows)
{
    // How many windows a page opens before it is stopped, /child among them, with one or two
    // more on their way while the last one counted is judged.
    constexpr int fast = FruitlessNavigations::kLimit / FruitlessNavigations::kOpenedWindowWeight + 2;
    constexpr int showingNothing = FruitlessNavigations::kLimit / FruitlessNavigations::kWindowWeight + 3;
    constexpr int unasked = FruitlessNavigations::kUnaskedWindowLimit + 2;
    struct Case
    {
        const char* name;
        QByteArray flood;         // the script of the page, after it opened /child
        QStringList floodWindows; // what each flood window that stays shows after the stop (the start of
                                  // its address); none stays when empty
        int mostWindows;          // the windows it may open before it is stopped
    };
    server.setStatus("/nothing", "204 No Content");
    // Alone, such a window asks too seldom to be stopped.
    server.setPage("/asker", pageWithScript("var n = 0; setInterval(function() {"
                                            " location.href = '/nothing?' + ++n; }, 400);"));
    // So does this one, once its opener no longer shows the flood page: two asking so together are
    // too few for their stopped opener's count.
    server.setPage("/lateasker", pageWithScript("var n = 0; setInterval(function() {"
                                                " var stopped = true;"
                                                " try { stopped = window.opener.document.title !== 't'; }"
                                                " catch (e) {}"
                                                " if (stopped) location.href = '/nothing?' + ++n; }, 400);"));
    const Case cases[] = {
        {"windows on an address no web page opens",
         "setInterval(function() { window.open('qrc:/vantrel/icons/100.png'); }, 50);",
         {},
         fast},
        {"blank windows", "setInterval(function() { window.open('about:blank'); }, 100);", {}, fast},
        {"windows of a good page",
         "var n = 0; setInterval(function() { window.open('/plain?' + ++n); }, 100);",
         {server.url("/plain?")},
         fast},
        {"seven windows asking for no content",
         "for (var i = 0; i < 7; ++i) window.open('/asker?' + i);",
         {"about:blank"},
         8},
        {"windows asking for no content, two of them only once their opener is stopped",
         "for (var i = 0; i < 5; ++i) window.open('/asker?' + i);"
         " window.open('/lateasker?1'); window.open('/lateasker?2');",
         {"about:blank"},
         8},
        {"its own navigations to a file to download",
         "var n = 0; setInterval(function() { location.href = '/download?' + ++n; }, 100);",
         {},
         1},
        {"windows each opened for a file to download",
         "var n = 0; setInterval(function() { window.open('/download?' + ++n); }, 100);",
         {},
         fast},
        // The program opens a window barely once a second, the opener's timers slowed behind it:
        // each window weighs too little as a window alone, but a window showing nothing does.
        {"windows each opened for a file to download, at the pace the program opens them",
         "var n = 0; setInterval(function() { window.open('/download?' + ++n); }, 900);",
         {},
         showingNothing},
        {"windows each on an address that sends no content, at the pace the program opens them",
         "var n = 0; setInterval(function() { window.open('/nothing?' + ++n); }, 900);",
         {},
         showingNothing},
        {"blank windows, at the pace the program opens them",
         "setInterval(function() { window.open('about:blank'); }, 900);",
         {},
         showingNothing},
        {"windows on no address, at the pace the program opens them",
         "setInterval(function() { window.open(''); }, 900);",
         {},
         showingNothing},
        // A window its opener wrote into shows that, but the windows the user did not ask for
        // are counted over a longer span as well.
        {"windows their opener writes into, at the pace the program opens them",
         "var n = 0; setInterval(function() { window.open('').document.write('written ' + ++n); }, 900);",
         {},
         unasked},
        {"windows of a good page, at the pace the program opens them",
         "var n = 0; setInterval(function() { window.open('/plain?' + ++n); }, 900);",
         {server.url("/plain?")},
         unasked},
        // Each opens the next: each window opens one alone, too few for any window to be stopped
        // on its own count.
        {"windows that each open the next",
         "window.open('/chain?1');",
         {"about:blank", server.url("/chain?")},
         unasked},
    };
    server.setPage("/chain",
                   pageWithScript("setTimeout(function() {"
                                  " window.open('/chain?' + (Number(location.search.slice(1)) + 1));"
                                  " }, 100);"));
    server.setFile("/download", "data", "application/octet-stream",
                   "Content-Disposition: attachment; filename=flood.bin\r\n");
    // The user leaves each box up until the page is stopped, as a box runs its own event loop.
    const QSignalSpy* stoppedNow = nullptr;
    int boxesUp = 0;
    int mostBoxesUp = 0;
    dialogs.whileSaveFileShown([&] {
        mostBoxesUp = std::max(mostBoxesUp, ++boxesUp);
        waitFor([&] { return stoppedNow && stoppedNow->count() > 0; });
        --boxesUp;
    });
    form->PageWindows().current().mayOpenWindows = true;
    frmBrowser* other = open(server.url("/plain"));
    ASSERT_TRUE(loaded(other, server.url("/plain")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setPage("/flood", pageWithScript("window.open('/child'); " + c.flood));
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(server.url("/flood"));
        int windowsAsked = 0;
        QObject::connect(opener->brwWebBrowser, &AbstractWebBrowserControl::NewWindow2, opener,
                         [&] { ++windowsAsked; });
        RecordedSignals stopped(opener->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
        stoppedNow = &stopped;
        mostBoxesUp = 0;
        const int boxesBefore = dialogs.saveFileDialogs().size();
        ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }))
            << "the page stopped; it goes on with " << form->Registry().Browser.Count() - before
            << " windows and " << dialogs.saveFileDialogs().size() - boxesBefore << " \"Save As\" boxes";
        EXPECT_TRUE(loaded(opener, "about:blank"));
        // The windows of the chain, which its other windows opened, each asked for /chain.
        EXPECT_LE(windowsAsked + server.requests().count("/chain"), c.mostWindows)
            << "windows the page and its windows opened before it was stopped";

        // What stays of its windows: the one on /child, and the flood windows that show a page of
        // their own or the blank page their stop left.
        QStringList shown;
        const bool settled = waitFor([&] {
            shown.clear();
            for (frmBrowser* window : form->Registry().Windows().mid(before + 1))
                shown << window->LocationURL();
            const bool eachAsExpected = std::all_of(shown.cbegin(), shown.cend(), [&](const QString& url) {
                return url == server.url("/child") ||
                       std::any_of(c.floodWindows.cbegin(), c.floodWindows.cend(),
                                   [&](const QString& start) { return url.startsWith(start); });
            });
            return eachAsExpected && shown.count(server.url("/child")) == 1 &&
                   (c.floodWindows.isEmpty() ? shown.size() == 1 : shown.size() >= 2);
        });
        EXPECT_TRUE(settled) << "the windows it opened show " << shown.join(", ").toStdString();
        settle();
        // Why is said of each page stopped, not of the windows that went with it.
        EXPECT_FALSE(statusText().endsWith(kStoppedText + "about:blank")) << statusText().toStdString();
        EXPECT_TRUE(loaded(other, server.url("/plain"))) << "the user's other window";
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_LE(mostBoxesUp, 1) << "\"Save As\" boxes up at once";
        EXPECT_LE(dialogs.saveFileDialogs().size() - boxesBefore, 1) << "\"Save As\" boxes shown in all";
        stoppedNow = nullptr;
        // The next row starts with the user's window alone.
        for (frmBrowser* window : form->Registry().Windows().mid(before))
            window->CloseWithReason(frmBrowser::CloseCommand);
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before; }));
    }
}

// The windows the user asks for are the user's: a page whose link the user clicks again and again,
// each window opening quickly after the last, is never stopped for them, whatever they show: more
// windows than the page may open unasked, or windows that show nothing but the file they were
// opened for, more than a page may open within seconds.
TEST_F(PageWindowsWebTest, WindowsTheUserOpensFromAPageOneAfterAnotherNeverStopIt)
{
    struct Case
    {
        const char* name;
        const char* address; // of the link the user clicks
        int clicks;
        bool isAFile; // each window asks for a file to download: the "Save As" box shows
    };
    const Case cases[] = {
        {"a link to a good page", "/plain", FruitlessNavigations::kUnaskedWindowLimit + 2, false},
        {"a link to a file to download", "/download",
         FruitlessNavigations::kLimit / FruitlessNavigations::kWindowWeight + 2, true},
    };
    server.setFile("/download", "data", "application/octet-stream",
                   "Content-Disposition: attachment; filename=asked.bin\r\n");
    // The user's page stays in front, where the user goes on clicking.
    form->PageWindows().current().mayOpenWindows = true;
    form->PageWindows().current().openBehind = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setPage("/links",
                       LocalPageServer::titledPage("links", QByteArray("<a id='go' target='_blank' href='") +
                                                                c.address + "'>go</a>"));
        const int before = form->Registry().Browser.Count();
        const int boxesBefore = dialogs.saveFileDialogs().size();
        frmBrowser* page = open(server.url("/links"));
        ASSERT_TRUE(loaded(page, server.url("/links")));
        int windowsAsked = 0;
        QObject::connect(page->brwWebBrowser, &AbstractWebBrowserControl::NewWindow2, page,
                         [&] { ++windowsAsked; });
        RecordedSignals stopped(page->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
        for (int click = 1; click <= c.clicks && stopped.count() == 0; ++click) {
            clickInPage(page, "#go");
            ASSERT_TRUE(waitFor([&] {
                const bool answered = !c.isAFile || dialogs.saveFileDialogs().size() - boxesBefore == click;
                return (windowsAsked == click && answered) || stopped.count() > 0;
            })) << "after click "
                << click << ": " << windowsAsked << " windows and "
                << dialogs.saveFileDialogs().size() - boxesBefore << " \"Save As\" boxes in all";
        }
        settle();
        EXPECT_EQ(stopped.count(), 0) << "the page was stopped";
        EXPECT_EQ(page->LocationURL(), server.url("/links"));
        for (frmBrowser* window : form->Registry().Windows().mid(before))
            window->CloseWithReason(frmBrowser::CloseCommand);
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before; }));
    }
}

// A window that shows nothing weighs as many navigations: a page opening one only every half
// second, far too few navigations to be stopped for, is stopped after a few windows. A window
// the stopped page asked for while it was being stopped (a request on its way) opens nothing.
// The test assumes a window opened on the program's own address (qrc:) shows nothing and that
// the page is told stopped (PageStopped) before its stop has ended.
TEST_F(PageWindowsWebTest, APageOpeningAWindowShowingNothingNowAndThenIsStoppedAndItsLastRequestOpensNothing)
{
    form->PageWindows().current().mayOpenWindows = true;
    server.setPage("/slowflood", pageWithScript("var n = 0; setInterval(function() {"
                                                " new Image().src = '/opened-' + (++n);"
                                                " window.open('qrc:/vantrel/icons/100.png'); }, 500);"));
    const int before = form->Registry().Browser.Count();
    frmBrowser* opener = open(server.url("/slowflood"));
    const auto opened = [&] { return server.requests().filter("/opened-").size(); };
    // The engine's way into the control for a new window, as a request still on its way takes it.
    struct RequestOnItsWay : QWebEngineNewWindowRequest
    {
        explicit RequestOnItsWay(const QUrl& url)
            : QWebEngineNewWindowRequest(InNewTab, QRect(), url, false, nullptr)
        {}
    };
    auto* page = qobject_cast<WebBrowserControl*>(opener->brwWebBrowser)->page();
    bool openedWhileStopping = false;
    RecordedSignals stopped(opener->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
    QObject::connect(opener->brwWebBrowser, &AbstractWebBrowserControl::PageStopped, opener, [&] {
        const int windowsBefore = form->Registry().Browser.Count();
        RequestOnItsWay request(QUrl(server.url("/child")));
        Q_EMIT page->newWindowRequested(request);
        openedWhileStopping = form->Registry().Browser.Count() != windowsBefore;
    });
    ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }))
        << "expected the page stopped after a few windows, saw it open " << opened() << " windows and go on";
    constexpr int windowsToStop = FruitlessNavigations::kLimit / FruitlessNavigations::kWindowWeight;
    // One or two more may be on their way while the last counted window reports it showed nothing.
    EXPECT_LE(opened(), windowsToStop + 2) << "windows the page opened before it was stopped";
    EXPECT_FALSE(openedWhileStopping)
        << "expected no window for a request on its way while the page was stopped, saw one open";
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }))
        << "expected the opener's window alone, saw " << form->Registry().Browser.Count() - before
        << " windows";
    EXPECT_TRUE(loaded(opener, "about:blank"));
}

// A local page loads no frame from the network; a frame inside it without an origin of its own
// (sandboxed, or a data: one) gets no further than a web page: the engine refuses its window a
// local file, and the window it wrote follows no link to one.
TEST_F(PageWindowsWebTest, AFrameWithoutAnOriginInALocalPageOpensNoLocalFile)
{
    form->PageWindows().current().mayOpenWindows = true;
    const LocalSite site(home.path() + "/site");
    site.put("secret.html", "secret");
    const QByteArray secret = site.url("secret.html").toUtf8();
    // The frame tells its page what window.open answered it: a window the engine refused there
    // never comes, and one it gave comes to the program however long that takes.
    const QByteArray tells = "parent.postMessage(w ? 'opened' : 'refused', '*');";
    const QByteArray opens = "<script>var w = window.open('" + secret + "'); " + tells + "</script>";
    const QByteArray writes = "<script>var w = window.open(''); " + tells +
                              " if (w) { w.document.write('<a id=go href=" + secret +
                              ">go</a>'); w.document.close(); }</script>";
    const QByteArray hears =
        "<script>addEventListener('message', function(e) { document.title = 'frame: ' + e.data; });</script>";
    const auto sandboxed = [](const QByteArray& frame) -> QByteArray {
        return "<iframe sandbox='allow-scripts allow-popups' srcdoc=\"" + frame + "\"></iframe>";
    };
    const auto dataFrame = [](const QByteArray& frame) -> QByteArray {
        return "<iframe src='data:text/html," + QUrl::toPercentEncoding(frame) + "'></iframe>";
    };
    for (const QByteArray& frame :
         {sandboxed(opens), sandboxed(writes), dataFrame(opens), dataFrame(writes)}) {
        SCOPED_TRACE(frame.toStdString());
        site.put("a.html", hears + frame);
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(site.url("a.html"));
        ASSERT_TRUE(loaded(opener, site.url("a.html")));
        QString answered;
        ASSERT_TRUE(waitFor([&] {
            answered = pageValue(opener, "document.title").toString();
            return answered.startsWith("frame: ");
        })) << "the frame never said what window.open answered it";
        if (answered == "frame: refused") {
            EXPECT_EQ(form->Registry().Browser.Count(), before + 1)
                << "a window came that window.open refused";
            continue;
        }
        ASSERT_EQ(answered, "frame: opened");
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }))
            << "the window the engine gave the frame never reached the program";
        frmBrowser* opened = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(waitFor([&] { return opened->bPageDone; }));
        if (pageValue(opened, "!!document.getElementById('go')").toBool()) {
            opened->bPageDone = false;
            clickInPage(opened, "#go");
            settle();
        }
        EXPECT_EQ(opened->LocationURL(), "about:blank");
        EXPECT_NE(pageValue(opened, "document.body ? document.body.textContent : ''").toString(), "secret");
    }
}

// Back, Refresh and Home refuse every window their own load's page asks for by itself (two as it
// shows), and say so; once that load has ended, the user's own popup opens at the first click,
// after a load whose page asked for none as well.
TEST_F(PageWindowsWebTest, AWindowCommandRefusesOnlyTheWindowsOfItsOwnLoadAndSaysSo)
{
    form->PageWindows().current().mayOpenWindows = true;
    const QByteArray link = "<a id=pop target=_blank href='/child'>pop</a>";
    server.setPage("/links", LocalPageServer::titledPage("links", link));
    server.setPage("/pops", LocalPageServer::titledPage(
                                "pops", link + "<script>window.addEventListener('pageshow', function() {"
                                               " window.open('/child'); window.open('/child');"
                                               " });</script>"));
    const QString refusal =
        "Not opened: a window the page asked for while a command of its window was under way";
    struct Case
    {
        int command;
        const char* shown; // the page the command's load shows
        bool popsByItself;
    };
    for (const Case& c :
         {Case{BrowserCommand::Refresh, "/links", false}, Case{BrowserCommand::Refresh, "/pops", true},
          Case{BrowserCommand::Home, "/links", false}, Case{BrowserCommand::Home, "/pops", true},
          Case{BrowserCommand::Back, "/links", false}, Case{BrowserCommand::Back, "/pops", true}}) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.shown);
        prefer->setHomeUrl(server.url(c.shown));
        int before = form->Registry().Browser.Count();
        const QString first = server.url(c.command == BrowserCommand::Home ? "/plain" : c.shown);
        frmBrowser* window = open(first);
        if (c.command != BrowserCommand::Home && c.popsByItself) {
            ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        }
        ASSERT_TRUE(loaded(window, first));
        if (c.command == BrowserCommand::Back) {
            window->bPageDone = false;
            window->Navigate(server.url("/plain"));
            ASSERT_TRUE(loaded(window, server.url("/plain")));
        }
        form->Registry().BringToFront(window);
        before = form->Registry().Browser.Count();
        form->SetStatusbarText(QString());

        window->bPageDone = false;
        window->CommandBars_Execute(c.command);
        ASSERT_TRUE(loaded(window, server.url(c.shown)));
        if (c.popsByItself) {
            ASSERT_TRUE(waitFor([&] { return statusText() == refusal; })) << statusText().toStdString();
        }
        EXPECT_EQ(form->Registry().Browser.Count(), before);
        EXPECT_FALSE(frmBrowser::bRefuseNextPopup);

        clickInPage(window, "#pop");
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }));
    }
}

// A written document's title names its window wherever a page's title does: caption, tab, the
// Window menu's entry (the sub-window's title) and the session entry, also when a script sets it
// after the load; the window's address stays about:blank, and so does its name while the
// document has no title.
TEST_F(PageWindowsWebTest, AWrittenDocumentsTitleNamesItsWindowItsAddressStaysAboutBlank)
{
    struct Case
    {
        const char* what;
        QByteArray writer;
        // The opener changes the title when told, once the window has loaded.
        bool later;
        const char* name;
    };
    const QByteArray writeUntitled =
        "var w = window.open(''); w.document.write('<p>x</p>'); w.document.close();"
        "document.addEventListener('late', function() {"
        " w.document.title = 'Later Title'; });";
    for (const Case& c :
         {Case{"written title",
               "var w = window.open(''); w.document.write('<title>Written Title</title><p>x</p>');"
               "w.document.close();",
               false, "Written Title"},
          Case{"title set later", writeUntitled, true, "Later Title"},
          Case{"untitled", writeUntitled, false, "about:blank"}}) {
        SCOPED_TRACE(c.what);
        server.setPage("/writer", pageWithScript(c.writer));
        const int before = form->Registry().Browser.Count();
        form->PageWindows().current().mayOpenWindows = true;
        frmBrowser* opener = open(server.url("/writer"));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* written = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(loaded(written, "about:blank"));
        if (c.later)
            runInPage(opener, "document.dispatchEvent(new Event('late'))");
        const QString name = c.name;
        EXPECT_TRUE(waitFor([&] {
            return written->sFormCaption == name &&
                   readAll(written->SessionFilePath())
                       .contains(QByteArray("Title=" + name.toUtf8() + "\r\n"));
        })) << written->sFormCaption.toStdString()
            << "\n"
            << readAll(written->SessionFilePath()).toStdString();
        EXPECT_EQ(written->windowTitle(), name);
        EXPECT_EQ(written->parentWidget()->windowTitle(), name);
        EXPECT_EQ(form->Workspace()->tabBar()->tabText(before + 1), name);
        EXPECT_EQ(written->txtAdresstext->currentText(), "about:blank");
        EXPECT_EQ(written->LocationURL(), "about:blank");
        EXPECT_TRUE(readAll(written->SessionFilePath()).contains("URL=about:blank\r\n"));
    }
}
