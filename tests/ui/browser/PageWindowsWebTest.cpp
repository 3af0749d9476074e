#include "../WebMainWindowFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WindowFamily.h"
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
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>
#include <functional>

namespace {

const QString kStoppedText = QStringLiteral("Stopped: the page kept asking for addresses that open nothing, "
                                            "so the window shows it no more: ");

QByteArray pageWithScript(const QByteArray& script)
{
    return LocalPageServer::titledPage("t", "page<script>" + script + "</script>");
}

// The windows whose control said it refused a window for the windows its page keeps open
// (UnaskedWindowsRefused), by the page's address, and what the status bar said then. Each
// window of the main window is heard from once a wait calls listen(): a window asks for none
// before its page has loaded.
class RefusalsHeard
{
public:
    RefusalsHeard(MDIForm1& form, std::function<QString()> statusText)
        : m_form(form), m_statusText(std::move(statusText))
    {}

    void listen()
    {
        for (frmBrowser* window : m_form.Registry().Windows()) {
            AbstractWebBrowserControl* control = window->brwWebBrowser;
            if (control->property(kHeard).toBool())
                continue;
            control->setProperty(kHeard, true);
            QObject::connect(control, &AbstractWebBrowserControl::UnaskedWindowsRefused, &m_context,
                             [this](const QString& url) {
                                 pages << url;
                                 texts << m_statusText();
                             });
        }
    }

    QStringList pages;
    QStringList texts;

private:
    static constexpr const char* kHeard = "refusalsHeard";
    MDIForm1& m_form;
    std::function<QString()> m_statusText;
    QObject m_context; // the connections go with the listener
};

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

    // Closes the windows after the first kept ones and waits until each is gone, also one their
    // pages opened as they closed (a window's page may ask for a window until its window is
    // gone), so that the next row starts with the kept windows alone.
    ::testing::AssertionResult closeWindowsAfter(int kept)
    {
        QList<QPointer<frmBrowser>> closed;
        const bool gone = waitFor([&] {
            for (frmBrowser* window : form->Registry().Windows().mid(kept)) {
                closed << window;
                window->CloseWithReason(frmBrowser::CloseCommand);
            }
            return form->Registry().Browser.Count() == kept &&
                   std::all_of(closed.cbegin(), closed.cend(),
                               [](const QPointer<frmBrowser>& window) { return window.isNull(); });
        });
        if (gone)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "windows still open after closing: "
               << windowsInWords(form->Registry().Windows().mid(kept)).join(", ").toStdString();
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
    frmBrowser* refused = open(server.url("/opener"));
    // The page's script asks for its window once the page has come: the refusal is said then.
    const QString refusal = "HTML Documents open Windows disabled";
    ASSERT_TRUE(waitFor([&] { return statusText() == refusal; }))
        << "the status bar says \"" << statusText().toStdString() << "\", not that the window was refused; "
        << form->Registry().Browser.Count() << " windows open";
    ASSERT_TRUE(loaded(refused, server.url("/opener")));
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
    forEachRow({false, true}, [&](bool mayResize) {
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
    });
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
    forEachRow({true, false}, [&](bool answerTargets) {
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
    });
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
    forEachRow({Case{"/opener", true}, Case{"/openbare", false}}, [&](const Case& c) {
        SCOPED_TRACE(c.opener);
        const int before = form->Registry().Browser.Count();
        open(server.url(c.opener));
        ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
        frmBrowser* opened = form->Registry().Browser.Item(before + 2);
        ASSERT_TRUE(loaded(opened, server.url("/child")));
        for (const QToolBar* bar : {opened->CMDToolbar, opened->CMDAdressbar, opened->CMDAnim})
            EXPECT_EQ(bar->isVisibleTo(opened), c.barsShown) << bar->windowTitle().toStdString();
    });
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
    forEachRow(
        {Case{"", "''"}, Case{"about:blank", "''"}, Case{"", "'<p hidden>' + 'a <b>b</b> '.repeat(120000)"},
         Case{"about:blank", "'<p hidden>' + 'a <b>b</b> '.repeat(120000)"}},
        [&](const Case& c) {
            SCOPED_TRACE(std::string(c.address) + " " + c.padding);
            server.setPage("/writer", writerPage(c.address, c.padding));
            const int before = form->Registry().Browser.Count();
            frmBrowser* opener = open(server.url("/writer"));
            ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 2; }));
            frmBrowser* written = form->Registry().Browser.Item(before + 2);
            ASSERT_TRUE(
                waitFor([&] { return written->brwWebBrowser->LocationName() == QLatin1String("W"); }));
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
            forEachRow({QSize(420, 330), QSize(760, 540)}, [&](const QSize size) {
                frame->resize(size);
                ASSERT_TRUE(pageHasTheWindowsWidth()) << size.width();
            });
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
        });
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
    forEachRow({Case{"qrc:/vantrel/icons/100.png", true}, Case{"vantrel://misc/lo.gif", true},
                Case{QUrl::fromLocalFile(home.path() + "/local.html").toString(), false}},
               [&](const Case& c) {
                   SCOPED_TRACE(c.target.toStdString());
                   refused.clear();
                   runInPage(written,
                             "location.href = '" + c.target + "'; document.body.dataset.tried = 'yes';");
                   if (c.refusedByTheProgram)
                       ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }));
                   else
                       ASSERT_TRUE(waitFor([&] {
                           return pageValue(written, "document.body.dataset.tried").toString() == "yes";
                       }));
                   EXPECT_EQ(refused, c.refusedByTheProgram ? QStringList{c.target} : QStringList{});
                   settle();
                   EXPECT_TRUE(keepsItsDocument());
                   EXPECT_EQ(written->LocationURL(), "about:blank");
                   runInPage(written, "delete document.body.dataset.tried");
               });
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
    forEachRow({Case{"script", "<script>window.open('opened.html');</script>", nullptr, false},
                Case{"link", "<a id=go target=_blank href='opened.html'>go</a>", "#go", false},
                Case{"written window's link", writesALink, "#go", true}},
               [&](const Case& c) {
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
               });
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
    forEachRow(
        {
            Case{"a local page's script to a built-in file", true,
                 "<script>window.open('qrc:/vantrel/icons/100.png');</script>", nullptr,
                 programsPage + "qrc:/vantrel/icons/100.png"},
            Case{"a local page's link to a page of the program", true,
                 "<a id=go target=_blank href='vantrel://misc/lo.gif'>go</a>", "#go",
                 programsPage + "vantrel://misc/lo.gif"},
            Case{"a web page's link to a built-in file", false,
                 "<a id=go target=_blank href='qrc:/vantrel/icons/100.png'>go</a>", "#go",
                 webToProgram + "qrc:/vantrel/icons/100.png"},
        },
        [&](const Case& c) {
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
        });
}

// A page may keep open WindowFamily::kUnaskedLimit windows it opened without the user's asking,
// counted with those its windows opened: each window holds a page's memory until it is closed.
// Beyond that its requests open nothing, whatever their pace and whatever the windows show, and
// the user is told once; the page and every window it opened stay, and a window closed makes room
// for one more. The window the user asked for with a click opens whatever the count: of twenty
// windows one click asks for, the first is the user's.
TEST_F(PageWindowsWebTest, APageOpeningWindowsUnaskedKeepsThemAndIsRefusedPastItsLimitOnce)
{
    constexpr int limit = WindowFamily::kUnaskedLimit;
    // A script asking for a window every so often, counting its requests on the page.
    const auto every = [](int ms, const QByteArray& open) -> QByteArray {
        return "var n = 0; setInterval(function() { document.body.dataset.asked = ++n; " + open + "; }, " +
               QByteArray::number(ms) + ");";
    };
    // The windows the click of the row that clicks asks for.
    constexpr int kOneClickAsks = 20;
    struct Case
    {
        const char* name;
        QByteArray script; // of the page
        const char* click; // what the user clicks once the page has loaded; nothing when null
        int windows;       // the windows that open and stay
        QStringList shows; // what each of them shows (the start of its address)
        bool asksOn;       // the page goes on asking once refused
        int waitMs;        // how long opening them may take
    };
    server.setStatus("/nothing", "204 No Content");
    server.setPage("/chain",
                   pageWithScript("setTimeout(function() {"
                                  " window.open('/chain?' + (Number(location.search.slice(1)) + 1));"
                                  " }, 100);"));
    // The pace the program opens them at on a busy machine.
    server.setPage("/slowchain",
                   pageWithScript("setTimeout(function() {"
                                  " window.open('/slowchain?' + (Number(location.search.slice(1)) + 1));"
                                  " }, 4000);"));
    const Case cases[] = {
        {"blank windows, one every 100 ms",
         every(100, "window.open('about:blank')"),
         nullptr,
         limit,
         {"about:blank"},
         true,
         kWaitMs},
        {"windows on an address no web page opens",
         every(50, "window.open('qrc:/vantrel/icons/100.png')"),
         nullptr,
         limit,
         {"about:blank"},
         true,
         kWaitMs},
        {"windows of a good page, one every 100 ms",
         every(100, "window.open('/plain?' + n)"),
         nullptr,
         limit,
         {server.url("/plain?")},
         true,
         kWaitMs},
        {"windows their opener writes into, at the pace the program opens them",
         every(900, "window.open('').document.write('written ' + n)"),
         nullptr,
         limit,
         {"about:blank"},
         true,
         kWaitMs},
        {"windows on an address that sends no content, at the pace the program opens them",
         every(900, "window.open('/nothing?' + n)"),
         nullptr,
         limit,
         {"about:blank", server.url("/nothing?")},
         true,
         kWaitMs},
        {"windows that each open the next",
         "window.open('/chain?1');",
         nullptr,
         limit,
         {server.url("/chain?")},
         false,
         kWaitMs},
        {"windows that each open the next, one every four seconds",
         "window.open('/slowchain?1');",
         nullptr,
         limit,
         {server.url("/slowchain?")},
         false,
         3 * kWaitMs},
        {"twenty windows one click asks for",
         "document.write(\"<button id=go onclick='for (var i = 0; i < " + QByteArray::number(kOneClickAsks) +
             "; ++i) window.open(\\\"/plain?\\\" + i)'>go</button>\");",
         "#go",
         limit + 1,
         {server.url("/plain?")},
         false,
         kWaitMs},
    };
    form->PageWindows().current().mayOpenWindows = true;
    frmBrowser* other = open(server.url("/plain"));
    ASSERT_TRUE(loaded(other, server.url("/plain")));
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        server.setPage("/flood", pageWithScript(c.script));
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(server.url("/flood"));
        RecordedSignals stopped(opener->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
        RefusalsHeard refusals(*form, [&] { return statusText(); });
        // Every window the page asks for, refused or not, as the engine hands the request over.
        int requestsHeard = 0;
        QObject::connect(qobject_cast<WebBrowserControl*>(opener->brwWebBrowser)->page(),
                         &QWebEnginePage::newWindowRequested, opener, [&] { ++requestsHeard; });
        if (c.click) {
            ASSERT_TRUE(loaded(opener, server.url("/flood")));
            clickInPage(opener, c.click);
        }
        const auto windowsOpened = [&] { return form->Registry().Browser.Count() - before - 1; };
        ASSERT_TRUE(waitFor(
            [&] {
                refusals.listen();
                return windowsOpened() >= c.windows && !refusals.pages.isEmpty();
            },
            c.waitMs))
            << "expected " << c.windows << " windows opened and the next refused; " << windowsOpened()
            << " opened, " << refusals.pages.size() << " refusals told";
        if (c.click) {
            ASSERT_TRUE(waitFor([&] { return requestsHeard == kOneClickAsks; }))
                << "the click asked for " << requestsHeard << " of its " << kOneClickAsks << " windows";
        }
        if (c.asksOn) {
            // The page asks for a few more, each refused.
            const int asked = pageValue(opener, "Number(document.body.dataset.asked)").toInt();
            EXPECT_TRUE(waitFor([&] {
                refusals.listen();
                return pageValue(opener, "Number(document.body.dataset.asked)").toInt() >= asked + 3;
            })) << "the page asked for no more windows once refused";
        }
        settle();
        refusals.listen();
        EXPECT_EQ(windowsOpened(), c.windows) << "windows the page and its windows opened";
        EXPECT_EQ(refusals.pages.size(), 1) << "refusals told: " << refusals.pages.join(", ").toStdString();
        EXPECT_TRUE(refusals.texts.isEmpty() ||
                    refusals.texts.first().startsWith(
                        QString("Not opened: windows the page asked for by itself beyond the %1 of its own "
                                "still open; closing some of them lets it open more: ")
                            .arg(limit)))
            << "the status bar said: " << refusals.texts.join(" | ").toStdString();
        EXPECT_EQ(stopped.count(), 0) << "the page was stopped";
        EXPECT_EQ(opener->LocationURL(), server.url("/flood")) << "the page the window shows";
        QStringList shown;
        const QList<frmBrowser*> opened = form->Registry().Windows().mid(before + 1);
        for (frmBrowser* window : opened)
            shown << window->LocationURL();
        EXPECT_TRUE(std::all_of(shown.cbegin(), shown.cend(),
                                [&](const QString& url) {
                                    return std::any_of(
                                        c.shows.cbegin(), c.shows.cend(),
                                        [&](const QString& start) { return url.startsWith(start); });
                                }))
            << "the windows it opened show " << shown.join(", ").toStdString();

        // A window closed makes room for the next the page asks for.
        if (c.asksOn && !opened.isEmpty()) {
            opened.last()->CloseWithReason(frmBrowser::CloseCommand);
            EXPECT_TRUE(waitFor([&] { return windowsOpened() == c.windows - 1; })) << "the window closed";
            EXPECT_TRUE(waitFor([&] { return windowsOpened() == c.windows; }))
                << "no window opened in the room the closed one left";
            EXPECT_EQ(refusals.pages.size(), 1) << "refusals told once room was made";
        }
        EXPECT_TRUE(loaded(other, server.url("/plain"))) << "the user's other window";
        ASSERT_TRUE(closeWindowsAfter(before));
    });
}

// A page opens its windows blank as it loads and writes its report into each once its data has
// come, seconds later: the page and its windows stay, each showing what was written, and nothing
// is refused.
TEST_F(PageWindowsWebTest, APageWritingIntoItsBlankWindowsSecondsLaterKeepsThemAndItself)
{
    form->PageWindows().current().mayOpenWindows = true;
    forEachRow({1500, 3000}, [&](int delayMs) {
        SCOPED_TRACE(std::to_string(delayMs) + " ms later");
        server.setPage(
            "/report",
            pageWithScript("var ws = []; for (var i = 0; i < 3; ++i) ws.push(window.open(''));"
                           " setTimeout(function() { ws.forEach(function(w, i) {"
                           " w.document.write('<p id=r>report ' + i + '</p>'); w.document.close(); });"
                           " document.body.dataset.written = 1; }, " +
                           QByteArray::number(delayMs) + ");"));
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(server.url("/report"));
        RecordedSignals stopped(opener->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
        RefusalsHeard refusals(*form, [&] { return statusText(); });
        ASSERT_TRUE(waitFor([&] {
            refusals.listen();
            return form->Registry().Browser.Count() == before + 4 &&
                   pageValue(opener, "document.body.dataset.written === '1'").toBool();
        })) << "expected three windows written into; "
            << form->Registry().Browser.Count() - before - 1 << " opened";
        QStringList reports;
        const QList<frmBrowser*> opened = form->Registry().Windows().mid(before + 1);
        EXPECT_TRUE(waitFor([&] {
            reports.clear();
            for (frmBrowser* window : opened)
                reports << pageValue(window, "document.getElementById('r') ? "
                                             "document.getElementById('r').textContent : ''")
                               .toString();
            reports.sort();
            return reports == QStringList({"report 0", "report 1", "report 2"});
        })) << "the windows show "
            << reports.join(", ").toStdString();
        settle();
        EXPECT_EQ(stopped.count(), 0) << "the page was stopped";
        EXPECT_TRUE(refusals.pages.isEmpty()) << "a window was refused";
        EXPECT_EQ(opener->LocationURL(), server.url("/report"));
        EXPECT_EQ(form->Registry().Browser.Count(), before + 4) << "windows open";
        ASSERT_TRUE(closeWindowsAfter(before));
    });
}

// A page that keeps asking for navigations that open nothing is stopped. Windows a page opened
// that each ask seldom but together as often are counted with their page and stopped, each that
// took part, also one that starts asking only once the others were; the page, which asked for
// none, stays. A page that asks for a file to download again and again is stopped as well; while
// the user leaves the "Save As" box of its first file up, no second box opens over it, and its
// downloads after that box are cancelled unasked. The windows a stopped page left showing nothing
// go with it; a window it opened that shows a page, and the user's other window, stay.
TEST_F(PageWindowsWebTest, APageOrItsWindowsAskingForAddressesThatOpenNothingAreStopped)
{
    struct Case
    {
        const char* name;
        QByteArray flood;           // the script of the page, after it opened /child
        bool pageStopped;           // the page itself is stopped, not only its windows
        QStringList floodWindows;   // what each flood window that stays shows after the stop (the start of
                                    // its address); none stays when empty
        QStringList windowsStopped; // the windows it opened that are stopped, by the address they showed
        int mostWindows;            // the windows it may open before it is stopped
    };
    server.setStatus("/nothing", "204 No Content");
    // Alone, such a window asks too seldom to be stopped.
    server.setPage("/asker", pageWithScript("var n = 0; setInterval(function() {"
                                            " location.href = '/nothing?' + ++n; }, 400);"));
    // So does this one, once the first window its opener opened was stopped: two asking so
    // together are too few for their opener's count.
    server.setPage(
        "/lateasker",
        pageWithScript("var n = 0; setInterval(function() {"
                       " var stopped = false;"
                       " try { stopped = window.opener.askers[0].location.href === 'about:blank'; }"
                       // A window whose page was replaced may show a document this page may not
                       // read: it no longer shows the asker.
                       " catch (e) { stopped = true; }"
                       " if (stopped) location.href = '/nothing?' + ++n; }, 400);"));
    const Case cases[] = {
        {"seven windows asking for no content",
         "for (var i = 0; i < 7; ++i) window.open('/asker?' + i);",
         false,
         {"about:blank"},
         {"/asker?0", "/asker?1", "/asker?2", "/asker?3", "/asker?4", "/asker?5", "/asker?6"},
         8},
        {"windows asking for no content, two of them only once the others were stopped",
         "window.askers = []; for (var i = 0; i < 5; ++i) askers.push(window.open('/asker?' + i));"
         " window.open('/lateasker?1'); window.open('/lateasker?2');",
         false,
         {"about:blank"},
         {"/asker?0", "/asker?1", "/asker?2", "/asker?3", "/asker?4", "/lateasker?1", "/lateasker?2"},
         8},
        {"its own navigations to a file to download",
         "var n = 0; setInterval(function() { location.href = '/download?' + ++n; }, 100);",
         true,
         {},
         {},
         1},
    };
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
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        server.setPage("/flood", pageWithScript("window.open('/child'); " + c.flood));
        const int before = form->Registry().Browser.Count();
        frmBrowser* opener = open(server.url("/flood"));
        int windowsAsked = 0;
        QStringList windowsStopped;
        QObject heard; // the row's listeners go before what they fill
        // Heard after the program has made the window: its control is handed back.
        QObject::connect(opener->brwWebBrowser, &AbstractWebBrowserControl::NewWindow2, &heard,
                         [&](AbstractWebBrowserControl*& granted, bool& cancel) {
                             ++windowsAsked;
                             if (granted && !cancel) {
                                 QObject::connect(granted, &AbstractWebBrowserControl::PageStopped, &heard,
                                                  [&](const QString& url) { windowsStopped << url; });
                             }
                         });
        RecordedSignals stopped(opener->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
        stoppedNow = &stopped;
        mostBoxesUp = 0;
        const int boxesBefore = dialogs.saveFileDialogs().size();
        if (c.pageStopped) {
            ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }))
                << "the page stopped; it goes on with " << form->Registry().Browser.Count() - before
                << " windows and " << dialogs.saveFileDialogs().size() - boxesBefore << " \"Save As\" boxes";
            EXPECT_TRUE(loaded(opener, "about:blank"));
        }
        EXPECT_LE(windowsAsked, c.mostWindows)
            << "windows the page and its windows opened before it was stopped";

        // What stays of its windows, once each that took part was stopped (until then, a window
        // not yet at its own page shows the blank page it opened on): the one on /child, and the
        // flood windows that show a page of their own or the blank page their stop left.
        QStringList shown;
        const auto eachStopped = [&] {
            return std::all_of(c.windowsStopped.cbegin(), c.windowsStopped.cend(), [&](const QString& path) {
                return windowsStopped.contains(server.url(path));
            });
        };
        const bool settled = waitFor([&] {
            shown.clear();
            for (frmBrowser* window : form->Registry().Windows().mid(before + 1))
                shown << window->LocationURL();
            const bool eachAsExpected = std::all_of(shown.cbegin(), shown.cend(), [&](const QString& url) {
                return url == server.url("/child") ||
                       std::any_of(c.floodWindows.cbegin(), c.floodWindows.cend(),
                                   [&](const QString& start) { return url.startsWith(start); });
            });
            return eachStopped() && eachAsExpected && shown.count(server.url("/child")) == 1 &&
                   (c.floodWindows.isEmpty() ? shown.size() == 1 : shown.size() >= 2);
        });
        EXPECT_TRUE(settled) << "the windows it opened show " << shown.join(", ").toStdString()
                             << "; of them, these were stopped: " << windowsStopped.join(", ").toStdString();
        settle();
        // Why is said of each page stopped, not of the windows that went with it.
        EXPECT_FALSE(statusText().endsWith(kStoppedText + "about:blank")) << statusText().toStdString();
        EXPECT_TRUE(loaded(other, server.url("/plain"))) << "the user's other window";
        EXPECT_EQ(stopped.count(), c.pageStopped ? 1 : 0) << "the page stopped";
        if (!c.pageStopped) {
            EXPECT_EQ(opener->LocationURL(), server.url("/flood")) << "the page the window shows";
        }
        EXPECT_LE(mostBoxesUp, 1) << "\"Save As\" boxes up at once";
        EXPECT_LE(dialogs.saveFileDialogs().size() - boxesBefore, 1) << "\"Save As\" boxes shown in all";
        stoppedNow = nullptr;
        ASSERT_TRUE(closeWindowsAfter(before)) << "the next row starts with the user's window alone";
    });
}

// A page stopped for its navigations that show nothing may still have some on their way: the
// engine hands a file one of them turns out to be over late, with no page, once the stopped page
// is gone. Such a file is cancelled unasked; a file of no page that no stopped page asked for is
// asked about as any download. The engine's late hand-over is made here with a page of the
// program's profile that is gone before its download comes, as the stopped page's is.
TEST_F(PageWindowsWebTest, AStoppedPagesFileThatComesLateWithNoPageIsCancelledUnasked)
{
    // Each navigation of the page is on its way, its answer held, when the next one replaces it.
    server.holdAnswers("/late");
    server.setFile("/late", "data", "application/octet-stream",
                   "Content-Disposition: attachment; filename=late.bin\r\n");
    server.setFile("/other", "data", "application/octet-stream",
                   "Content-Disposition: attachment; filename=other.bin\r\n");
    server.setPage(
        "/asker",
        pageWithScript("var n = 0; setInterval(function() { location.href = '/late?' + ++n; }, 50);"));
    frmBrowser* window = open(server.url("/asker"));
    RecordedSignals stopped(window->brwWebBrowser, &AbstractWebBrowserControl::PageStopped);
    ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }))
        << "the page asking for navigations that show nothing was not stopped";
    ASSERT_TRUE(loaded(window, "about:blank"));
    server.releaseAnswers("/late");
    QWebEngineProfile* profile = qobject_cast<WebBrowserControl*>(window->brwWebBrowser)->page()->profile();

    struct Case
    {
        const char* what;
        const char* path;
        const char* file;
        bool asked; // the "Save As" box asks the user about it
    };
    const Case cases[] = {
        {"a file a navigation of the stopped page was on its way to", "/late?3", "late.bin", false},
        {"a file no stopped page asked for", "/other", "other.bin", true},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        QPointer<QWebEngineDownloadRequest> download;
        bool handedOver = false;
        const QMetaObject::Connection heard =
            QObject::connect(profile, &QWebEngineProfile::downloadRequested, form.get(),
                             [&](QWebEngineDownloadRequest* request) {
                                 handedOver = true;
                                 download = request;
                             });
        const int boxesBefore = dialogs.saveFileDialogs().size();
        {
            QWebEnginePage gone(profile);
            gone.download(QUrl(server.url(c.path)));
        }
        // Asked or not, the download ends: the scripted box answers Cancel.
        const bool ended = waitFor([&] {
            return handedOver &&
                   (!download || download->state() == QWebEngineDownloadRequest::DownloadCancelled ||
                    download->state() == QWebEngineDownloadRequest::DownloadCompleted);
        });
        QObject::disconnect(heard);
        ASSERT_TRUE(ended) << "the engine did not hand " << c.file << " over, or it did not end";
        const QStringList boxes = dialogs.saveFileAsked().mid(boxesBefore);
        EXPECT_EQ(boxes.size(), c.asked ? 1 : 0)
            << (c.asked ? "the user was not asked about " : "the user was asked about ") << c.file
            << (boxes.isEmpty() ? QString() : ": \"Save As\" proposed " + boxes.join(", ")).toStdString();
    });
}

// The windows the user asks for are the user's: a page whose link the user clicks again and again,
// each window opening quickly after the last, is never stopped for them nor refused one, whatever
// they show: more windows than the page may open unasked, or windows that show nothing but the
// file they were opened for.
TEST_F(PageWindowsWebTest, WindowsTheUserOpensFromAPageOneAfterAnotherAreNeverRefused)
{
    struct Case
    {
        const char* name;
        const char* address; // of the link the user clicks
        int clicks;
        bool isAFile; // each window asks for a file to download: the "Save As" box shows
    };
    const Case cases[] = {
        {"a link to a good page", "/plain", WindowFamily::kUnaskedLimit + 2, false},
        {"a link to a file to download", "/download", WindowFamily::kUnaskedLimit + 2, true},
    };
    server.setFile("/download", "data", "application/octet-stream",
                   "Content-Disposition: attachment; filename=asked.bin\r\n");
    // The user's page stays in front, where the user goes on clicking.
    form->PageWindows().current().mayOpenWindows = true;
    form->PageWindows().current().openBehind = true;
    forEachRow(cases, [&](const Case& c) {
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
        RecordedSignals refused(page->brwWebBrowser, &AbstractWebBrowserControl::UnaskedWindowsRefused);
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
        EXPECT_EQ(refused.count(), 0) << "a window the user asked for was refused";
        EXPECT_EQ(page->LocationURL(), server.url("/links"));
        ASSERT_TRUE(closeWindowsAfter(before));
    });
}

// A page that keeps asking for navigations that open nothing is stopped; a window it asked for
// while it was being stopped (a request on its way) opens nothing. The test assumes the page is
// told stopped (PageStopped) before its stop has ended.
TEST_F(PageWindowsWebTest, AStoppedPagesRequestForAWindowOnItsWayOpensNothing)
{
    form->PageWindows().current().mayOpenWindows = true;
    server.setStatus("/nothing", "204 No Content");
    server.setPage("/loop", pageWithScript("var n = 0; setInterval(function() {"
                                           " location.href = '/nothing?' + ++n; }, 20);"));
    const int before = form->Registry().Browser.Count();
    frmBrowser* opener = open(server.url("/loop"));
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
        << "expected the page stopped; it asked for " << server.requests().filter("/nothing").size()
        << " addresses and goes on";
    EXPECT_FALSE(openedWhileStopping)
        << "expected no window for a request on its way while the page was stopped, saw one open";
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), before + 1) << "windows open";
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
    forEachRow({sandboxed(opens), sandboxed(writes), dataFrame(opens), dataFrame(writes)},
               [&](const QByteArray& frame) {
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
                       return;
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
                   EXPECT_NE(pageValue(opened, "document.body ? document.body.textContent : ''").toString(),
                             "secret");
               });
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
    forEachRow({Case{BrowserCommand::Refresh, "/links", false}, Case{BrowserCommand::Refresh, "/pops", true},
                Case{BrowserCommand::Home, "/links", false}, Case{BrowserCommand::Home, "/pops", true},
                Case{BrowserCommand::Back, "/links", false}, Case{BrowserCommand::Back, "/pops", true}},
               [&](const Case& c) {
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
                   // The windows the page asks for from here on, and how many were refused, heard
                   // after the window's own answer.
                   int windowsAsked = 0;
                   int windowsRefused = 0;
                   QObject heard;
                   QObject::connect(window->brwWebBrowser, &AbstractWebBrowserControl::NewWindow2, &heard,
                                    [&](AbstractWebBrowserControl*&, const bool& cancel) {
                                        ++windowsAsked;
                                        windowsRefused += cancel ? 1 : 0;
                                    });

                   window->bPageDone = false;
                   window->CommandBars_Execute(c.command);
                   ASSERT_TRUE(loaded(window, server.url(c.shown)));
                   if (c.popsByItself) {
                       ASSERT_TRUE(waitFor([&] { return windowsAsked == 2; }))
                           << "the page asked for " << windowsAsked << " of its two windows";
                       EXPECT_EQ(windowsRefused, 2) << "windows of the command's load refused";
                       EXPECT_EQ(statusText(), refusal);
                   }
                   EXPECT_EQ(form->Registry().Browser.Count(), before);
                   EXPECT_FALSE(frmBrowser::bRefuseNextPopup);

                   clickInPage(window, "#pop");
                   ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == before + 1; }));
               });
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
    forEachRow({Case{"written title",
                     "var w = window.open(''); w.document.write('<title>Written Title</title><p>x</p>');"
                     "w.document.close();",
                     false, "Written Title"},
                Case{"title set later", writeUntitled, true, "Later Title"},
                Case{"untitled", writeUntitled, false, "about:blank"}},
               [&](const Case& c) {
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
               });
}
