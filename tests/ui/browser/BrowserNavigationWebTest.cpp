#include "../WebMainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "WorkingFolder.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "platform/ui/StatusBarPanes.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "platform/web/PageSnapshotRunner.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageWindowPolicy.h"
#include "ui/mainwindow/WindowOpenQueue.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QUrl>
#include <QVariant>

// Browser windows in a real main window on the real engine: what their navigations become and
// what each finished load leaves behind. Pages come from 127.0.0.1 and from files in the
// test's HOME.
class BrowserNavigationWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        recorder.install(wiring.services());
        server.setPage("/one", LocalPageServer::titledPage("One"));
        server.setPage("/two", LocalPageServer::titledPage("Two"));
        server.setPage("/target", LocalPageServer::titledPage("Target"));
    }

    void TearDown() override
    {
        form->bExitMDI = false;
        form.reset();
    }

    // The addresses each window's control asked about, in order.
    QStringList* recordNavigations(frmBrowser* window)
    {
        auto* log = new QStringList;
        QObject::connect(window, &QObject::destroyed, [log] { delete log; });
        QObject::connect(window->brwWebBrowser, &AbstractWebBrowserControl::BeforeNavigate2,
                         [log](const QString& url, bool, bool, bool&) { log->append(url); });
        return log;
    }

    QString fileUrl(const QString& name) const
    {
        return QUrl::fromLocalFile(home.path() + '/' + name).toString();
    }
    QString tabText(int index) const { return form->Workspace()->tabBar()->tabText(index); }
    QString statusText() const
    {
        return form->MainBars->StatusPanes->FindPane(StatusBarPanes::kMessagePane)->text();
    }
};

TEST_F(BrowserNavigationWebTest, ALinkToAShortcutFileOpensItsTarget)
{
    writeFile(home.path() + "/target.url",
              "[InternetShortcut]\r\nURL=" + server.url("/target").toLatin1() + "\r\n");
    writeFile(home.path() + "/links.html",
              LocalPageServer::titledPage("Links", "<a id='go' href='target.url'>go</a>"));
    frmBrowser* window = open(fileUrl("links.html"));
    ASSERT_TRUE(loaded(window, fileUrl("links.html")));

    window->bPageDone = false;
    runInPage(window, "document.getElementById('go').click()");
    ASSERT_TRUE(loaded(window, server.url("/target")));
    EXPECT_EQ(window->sFormCaption, "Target");
    EXPECT_TRUE(server.requests().contains("/target"));
}

TEST_F(BrowserNavigationWebTest, ALayoutLinkInAPageClosesNoWindow)
{
    writeFile(home.path() + "/w.vtlt", "<layout/>");
    writeFile(home.path() + "/layout.html",
              LocalPageServer::titledPage("Layout", "<a id='go' href='w.vtlt'>go</a>"));
    frmBrowser* other = open(server.url("/one"));
    frmBrowser* window = open(fileUrl("layout.html"));
    ASSERT_TRUE(loaded(window, fileUrl("layout.html")));
    QStringList* asked = recordNavigations(window);

    runInPage(window, "document.getElementById('go').click()");
    ASSERT_TRUE(waitFor([&] { return asked->contains(fileUrl("w.vtlt")); }));
    settle();
    EXPECT_TRUE(recorder.callsStartingWith("LoadWindowLayout").isEmpty());
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
    EXPECT_EQ(form->Registry().Browser.Item(1), other);
    EXPECT_EQ(window->LocationURL(), fileUrl("layout.html"));
}

TEST_F(BrowserNavigationWebTest, AMediaLinkReachesTheMediaPage)
{
    QStringList media;
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3", Qt::CaseInsensitive); };
    recorder.mediaPage = [&](const QString& url, qint64 handle, bool) {
        media << url;
        const QString path = AppInit::State().sTmpFolder + '/' + QString::number(handle) + ".htm";
        writeFile(path, LocalPageServer::titledPage("Player"));
        return path;
    };
    server.setPage("/music", LocalPageServer::titledPage("Music", "<a id='go' href='/song.mp3'>song</a>"));
    frmBrowser* window = open(server.url("/music"));
    ASSERT_TRUE(loaded(window, server.url("/music")));

    window->bPageDone = false;
    runInPage(window, "document.getElementById('go').click()");
    const QString mediaPage = QUrl::fromLocalFile(window->MediaPageFile()).toString();
    ASSERT_TRUE(loaded(window, mediaPage));
    EXPECT_EQ(media, QStringList({server.url("/song.mp3")}));
    EXPECT_FALSE(server.requests().contains("/song.mp3"));
    EXPECT_TRUE(window->IsPlayerWindow());
    EXPECT_EQ(window->txtAdresstext->currentText(), server.url("/song.mp3"));
    EXPECT_EQ(window->sFormCaption, server.url("/song.mp3"));
    EXPECT_TRUE(readAll(window->SessionFilePath()).contains(("URL=" + server.url("/song.mp3")).toLatin1()));
}

TEST_F(BrowserNavigationWebTest, WhileTheProgramClosesNavigationsAreCancelled)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    QStringList* asked = recordNavigations(window);
    // Heard after the window's own answer: what it decided.
    QStringList cancelled;
    QObject::connect(window->brwWebBrowser, &AbstractWebBrowserControl::BeforeNavigate2, window,
                     [&](const QString& url, bool, bool, const bool& cancel) {
                         if (cancel)
                             cancelled << url;
                     });
    form->bExitMDI = true;
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(waitFor([&] { return asked->contains(server.url("/two")); }));
    EXPECT_EQ(cancelled, QStringList({server.url("/two")})) << "the navigations the window cancelled";
    settle();
    EXPECT_EQ(window->LocationURL(), server.url("/one"));
    EXPECT_FALSE(server.requests().contains("/two"));
}

TEST_F(BrowserNavigationWebTest, EveryWindowsTitleReachesItsOwnTab)
{
    frmBrowser* first = open(server.url("/one"));
    frmBrowser* second = open(server.url("/two"));
    ASSERT_TRUE(loaded(first, server.url("/one")));
    ASSERT_TRUE(loaded(second, server.url("/two")));
    EXPECT_TRUE(waitFor([&] { return tabText(0) == "One" && tabText(1) == "Two"; }))
        << tabText(0).toStdString() << " " << tabText(1).toStdString();
}

// A server or a web page that sends a window on to a page or a built-in file of the program is
// refused, and the window says why as for any such address read from the web: the page before
// stays, and neither the window's session entry nor the history ever holds the address, nor the
// one that sent the window on.
TEST_F(BrowserNavigationWebTest, AServerOrAPageSendingTheWindowToTheProgramIsRefusedAndLeavesNoTrace)
{
    const QString own = "Not opened: a link read from the web may not open a page of the program: ";
    server.setRedirect("/to-built-in", "qrc:/vantrel/icons/100.png");
    server.setRedirect("/to-program-page", "vantrel://misc/lo.gif");
    server.setPage("/sends.html",
                   "<html><body><script>onload = () => setTimeout(() => "
                   "location = 'qrc:/vantrel/pagescripts/shared.js', 0)</script></body></html>");
    struct Case
    {
        QString path;  // what the window is sent to
        QString why;   // what the status bar says
        QString stays; // the page it shows after
    };
    const Case cases[] = {
        {"/to-built-in", own + "qrc:/vantrel/icons/100.png", "/one"},
        {"/to-program-page", own + "vantrel://misc/lo.gif", "/one"},
        {"/sends.html", own + "qrc:/vantrel/pagescripts/shared.js", "/sends.html"},
    };
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    forEachRow(cases, [&](const Case& c) {
        form->SetStatusbarText("", 0);
        window->bPageDone = false;
        window->Navigate(server.url(c.path));
        ASSERT_TRUE(waitFor([&] { return statusText() == c.why; })) << statusText().toStdString();
        ASSERT_TRUE(loaded(window, server.url(c.stays))) << c.path.toStdString();
        EXPECT_EQ(window->txtAdresstext->currentText(), server.url(c.stays));
        EXPECT_TRUE(readAll(AppInit::ErrorLogPath())
                        .contains(("[" + c.why + "] [0] [brwWebBrowser_NavigationRefused()]").toUtf8()))
            << readAll(AppInit::ErrorLogPath()).toStdString();
        window->bPageDone = false;
        window->Navigate(server.url("/one"));
        ASSERT_TRUE(loaded(window, server.url("/one")));
    });

    // A window opened on such an address (a link library's entry) shows nothing of it either.
    frmBrowser* opened = open(server.url("/to-built-in"));
    ASSERT_TRUE(waitFor([&] { return statusText() == cases[0].why; }));
    ASSERT_TRUE(waitFor([&] { return opened->bPageDone && !opened->timTimer.isActive(); }));
    EXPECT_NE(opened->LocationURL(), "qrc:/vantrel/icons/100.png");
    EXPECT_NE(opened->sFormCaption, "Opening page...");

    for (frmBrowser* each : {window, opened}) {
        const QByteArray session = readAll(each->SessionFilePath());
        EXPECT_FALSE(session.contains("qrc:") || session.contains("vantrel:")) << session.toStdString();
    }
    for (const QString& call : recorder.calls)
        EXPECT_FALSE(call.contains("qrc:") || call.contains("vantrel:") ||
                     call.startsWith("AddToHistory " + server.url("/to-")))
            << call.toStdString();
}

// A window that has shown nothing, opened by the program on an address from outside (its
// arguments, another start's text) or by a page (window.open), whose server sends it on to a
// page or file of the program or to a local file's source: its load ends on a blank page, which
// its caption, tab, address box and session entry name, and the status bar says why; the history
// keeps no entry of the address that sent it on.
TEST_F(BrowserNavigationWebTest, AWindowWhoseFirstPageIsRefusedEndsItsLoadOnABlankPage)
{
    const QString own = "Not opened: a link read from the web may not open a page of the program: ";
    const QString source = "view-source:" + fileUrl("secret.html");
    writeFile(home.path() + "/secret.html", LocalPageServer::titledPage("Secret"));
    server.setRedirect("/to-built-in", "qrc:/vantrel/icons/100.png");
    server.setRedirect("/to-program-page", "vantrel://misc/lo.gif");
    server.setRedirect("/to-source", source.toUtf8());
    struct Case
    {
        QString path; // what the window is opened on
        QString why;  // what the status bar says
    };
    const Case cases[] = {
        {"/to-built-in", own + "qrc:/vantrel/icons/100.png"},
        {"/to-program-page", own + "vantrel://misc/lo.gif"},
        {"/to-source",
         "Not opened: the server sent nothing the window may show: " + server.url("/to-source")},
    };
    form->PageWindows().current().mayOpenWindows = true;
    // As at the start: the first window takes a control whose engine already runs.
    frmBrowser::PrepareControl(form.get());
    forEachRow({false, true}, [&](const bool byPage) {
        forEachRow(cases, [&](const Case& c) {
            const std::string what =
                (byPage ? "opened by a page: " : "opened by the program: ") + c.path.toStdString();
            form->SetStatusbarText("", 0);
            const int before = form->Registry().Browser.Count();
            if (byPage) {
                server.setPage("/opens" + c.path, LocalPageServer::titledPage(
                                                      "Opens", "<script>window.open('" + c.path.toUtf8() +
                                                                   "', '_blank')</script>"));
                open(server.url("/opens" + c.path));
            } else {
                form->OpenQueue().AddWndUrl(server.url(c.path));
                form->OpenQueue().StartWndOpenTimer();
            }
            ASSERT_TRUE(waitFor([&] {
                return form->Registry().Browser.Count() == before + (byPage ? 2 : 1);
            })) << what;
            const int index = form->Registry().Browser.Count();
            frmBrowser* window = form->Registry().Browser.Item(index);

            ASSERT_TRUE(waitFor([&] { return statusText() == c.why; }))
                << what << " " << statusText().toStdString();
            ASSERT_TRUE(loaded(window, "about:blank")) << what << " " << window->LocationURL().toStdString();
            EXPECT_EQ(statusText(), c.why) << what; // the blank page in its place leaves the reason standing
            EXPECT_EQ(window->sFormCaption, "about:blank") << what;
            EXPECT_EQ(BrowserRegistry::SubWindowOf(window)->windowTitle(), "about:blank") << what;
            EXPECT_EQ(tabText(index - 1), "about:blank") << what;
            EXPECT_EQ(window->txtAdresstext->currentText(), "about:blank") << what;
            EXPECT_TRUE(
                readAll(window->SessionFilePath()).contains("URL=about:blank\r\nTitle=about:blank\r\n"))
                << what << " " << readAll(window->SessionFilePath()).toStdString();
            for (const QString& call : recorder.callsStartingWith("AddToHistory"))
                EXPECT_FALSE(call.startsWith("AddToHistory " + server.url(c.path) + "|"))
                    << what << " " << call.toStdString();
        });
    });
}

// An address that names neither a file nor a web address as a typed one is read opens nothing,
// whatever the home and working folders hold (no shell reads "~" or "./" for the program): the
// status bar says why, a new window ends its load on a blank page, one that shows a page keeps it.
TEST_F(BrowserNavigationWebTest, AnAddressThatNamesNothingIsSaidAndOpensNothing)
{
    for (const char* name : {"x.html", "home/x.html"})
        writeFile(home.path() + '/' + name, LocalPageServer::titledPage("A file"));
    const WorkingFolder started(home.path() + "/home");
    ASSERT_TRUE(started.entered());
    const auto why = [](const QString& address) -> QString {
        return "Not opened: \"" + address +
               "\" names neither a file nor a web address (a file is named by its full path, from \"/\").";
    };
    form->SetStatusbarText("", 0);
    frmBrowser* window = open("~/x.html");
    waitFor([&] { return statusText() == why("~/x.html"); });
    ASSERT_EQ(statusText(), why("~/x.html"));
    ASSERT_TRUE(loaded(window, "about:blank"))
        << window->LocationURL().toStdString() << " done " << window->bPageDone << " timer "
        << window->timTimer.isActive() << " caption " << window->sFormCaption.toStdString();
    EXPECT_EQ(statusText(), why("~/x.html"));

    window->txtAdresstext->setEditText(server.url("/one"));
    window->NavigateToAddressText();
    ASSERT_TRUE(loaded(window, server.url("/one")));
    form->SetStatusbarText("", 0);
    window->txtAdresstext->setEditText("./x.html");
    window->NavigateToAddressText();
    waitFor([&] { return statusText() == why("./x.html"); });
    ASSERT_EQ(statusText(), why("./x.html"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    EXPECT_EQ(window->sFormCaption, "One");
}

// A page that tries again and again to leave for a built-in file is told each time in the
// status bar, while the error log learns of it once per window: it does not grow for as long as
// the page is open.
TEST_F(BrowserNavigationWebTest, APageRetryingARefusedAddressIsLoggedOncePerWindow)
{
    const QString target = "qrc:/vantrel/icons/100.png";
    const QString why = "Not opened: a link read from the web may not open a page of the program: " + target;
    server.setPage("/retries.html", "<html><body><script>setInterval(() => location = '" + target.toUtf8() +
                                        "', 20)</script></body></html>");
    const QByteArray logged = ("[" + why + "] [0] [brwWebBrowser_NavigationRefused()]").toUtf8();
    const auto refusalsOf = [](frmBrowser* window) {
        auto* refusals = new int(0);
        QObject::connect(window, &QObject::destroyed, [refusals] { delete refusals; });
        QObject::connect(window->brwWebBrowser, &AbstractWebBrowserControl::NavigationRefused,
                         [refusals] { ++*refusals; });
        return refusals;
    };

    for (int windows = 1; windows <= 2; ++windows) {
        frmBrowser* window = open(server.url("/retries.html"));
        const int* refusals = refusalsOf(window);
        ASSERT_TRUE(waitFor([&] { return *refusals >= 3; }));
        form->SetStatusbarText("", 0);
        ASSERT_TRUE(waitFor([&] { return statusText() == why; })) << "said again in window " << windows;
        ASSERT_TRUE(waitFor([&] { return *refusals >= 6; }));
        EXPECT_EQ(readAll(AppInit::ErrorLogPath()).count(logged), windows)
            << readAll(AppInit::ErrorLogPath()).toStdString();
    }
}

// The status bar says why a load brought no page only until the next load starts, in that
// window or in another: after it, the reason would blame an address no window shows.
TEST_F(BrowserNavigationWebTest, WhyALoadBroughtNoPageIsSaidUntilTheNextLoadStarts)
{
    const QString why =
        "Not opened: a link read from the web may not open a page of the program: qrc:/vantrel/icons/100.png";
    server.setRedirect("/to-built-in", "qrc:/vantrel/icons/100.png");
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    // The window's page stays where it was.
    const auto refuse = [&](const QString& stays) {
        window->bPageDone = false;
        window->Navigate(server.url("/to-built-in"));
        ASSERT_TRUE(waitFor([&] { return statusText() == why; })) << statusText().toStdString();
        ASSERT_TRUE(loaded(window, server.url(stays)));
        EXPECT_EQ(statusText(), why);
    };

    refuse("/one");
    window->bPageDone = false;
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(loaded(window, server.url("/two")));
    EXPECT_NE(statusText(), why);

    refuse("/two");
    frmBrowser* other = open(server.url("/target"));
    ASSERT_TRUE(loaded(other, server.url("/target")));
    EXPECT_NE(statusText(), why);

    // A text of another kind is no load's: a new load leaves it.
    form->SetStatusbarText("Mail checked", 0);
    other->bPageDone = false;
    other->Navigate(server.url("/one"));
    ASSERT_TRUE(loaded(other, server.url("/one")));
    EXPECT_EQ(statusText(), "Mail checked");
}

// Stopped before its page came, a window's first load names the window by the address it was
// opening, as an untitled page is named, instead of "Opening page..." for good; stopped on its
// way to another page, a window keeps the name of the page it shows.
TEST_F(BrowserNavigationWebTest, AStoppedLoadNamesTheWindowByWhatItShowsOrWasOpening)
{
    server.holdAnswers("/slow");
    frmBrowser* window = open(server.url("/slow"));
    ASSERT_TRUE(waitFor(
        [&] { return server.openHeldRequests("/slow") == 1 && window->sFormCaption == "Opening page..."; }));
    window->CommandBars_Execute(BrowserCommand::Stop);
    EXPECT_TRUE(waitFor([&] { return window->sFormCaption == server.url("/slow"); }))
        << window->sFormCaption.toStdString();
    EXPECT_EQ(tabText(0), server.url("/slow"));
    EXPECT_FALSE(window->timTimer.isActive());

    window->bPageDone = false;
    window->Navigate(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    window->bPageDone = false;
    window->Navigate(server.url("/slow"));
    ASSERT_TRUE(waitFor(
        [&] { return server.openHeldRequests("/slow") >= 1 && window->sFormCaption == "Opening page..."; }));
    window->CommandBars_Execute(BrowserCommand::Stop);
    EXPECT_TRUE(waitFor([&] { return window->sFormCaption == "One"; })) << window->sFormCaption.toStdString();
    EXPECT_EQ(tabText(0), "One");
    settle();
    server.releaseAnswers("/slow");
}

TEST_F(BrowserNavigationWebTest, AFinishedLoadSetsCaptionZoomAndSession)
{
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    EXPECT_TRUE(readAll(window->SessionFilePath())
                    .contains(("URL=" + server.url("/one") + "\r\nTitle=One\r\n").toLatin1()));
    EXPECT_EQ(window->sMimeType, "HTML Document");

    // The window's zoom is put on every page it loads.
    window->nZoom = 150;
    window->bPageDone = false;
    window->Navigate(server.url("/two"));
    ASSERT_TRUE(loaded(window, server.url("/two")));
    QString zoom;
    bool answered = false;
    PageSnapshotRunner::query(window->brwWebBrowser, "document.body.style.zoom", window,
                              [&](const QVariant& value) {
                                  zoom = value.toString();
                                  answered = true;
                              });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_EQ(zoom, "150%");
    EXPECT_EQ(window->nZoom, 150);

    window->bPageDone = false;
    window->txtAdresstext->setEditText("about:blank");
    window->NavigateToAddressText();
    ASSERT_TRUE(loaded(window, "about:blank"));
    EXPECT_EQ(window->sFormCaption, "about:blank");
}

TEST_F(BrowserNavigationWebTest, ANewBlankWindowsLoadEndsWithItsCaptionInTheSession)
{
    form->MDICommandBars_Execute(MainCommand::NewBlankWindow);
    frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
    ASSERT_TRUE(loaded(window, "about:blank"));
    EXPECT_EQ(window->sFormCaption, "about:blank");
    EXPECT_TRUE(readAll(window->SessionFilePath()).contains("URL=about:blank\r\nTitle=about:blank\r\n"))
        << readAll(window->SessionFilePath()).toStdString();
}

TEST_F(BrowserNavigationWebTest, APdfKeepsItsAddressInTheSession)
{
    writeFile(home.path() + "/doc.pdf", onePagePdf());
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    window->bPageDone = false;
    window->Navigate(fileUrl("doc.pdf"));
    ASSERT_TRUE(loaded(window, fileUrl("doc.pdf")));
    EXPECT_TRUE(
        readAll(window->SessionFilePath()).contains(("URL=" + fileUrl("doc.pdf") + "\r\n").toLatin1()))
        << readAll(window->SessionFilePath()).toStdString();
    EXPECT_EQ(window->sMimeType, "Adobe Acrobat Document");
}

// A window's session entry names what it shows: a load the engine refuses (a served page's
// link or meta refresh to the program's built-in files) leaves the entry as it was.
TEST_F(BrowserNavigationWebTest, ARefusedLoadLeavesTheSessionEntryAsItWas)
{
    const QString builtIn = "qrc:/vantrel/pagescripts/zoom.js";
    server.setPage("/links", LocalPageServer::titledPage(
                                 "Links", QString("<a id='own' href='" + builtIn + "'>own</a>").toUtf8()));
    server.setPage("/refresh",
                   "<html><head><title>Refresh</title><meta http-equiv='refresh' content='0;url=" +
                       builtIn.toUtf8() + "'></head><body>x</body></html>");
    // The window has ended the load it was asked for, whatever it shows now.
    const auto finished = [](frmBrowser* window) {
        return waitFor([&] {
            return window->bPageDone && !window->timTimer.isActive() &&
                   window->sFormCaption != QLatin1String("Opening page...");
        });
    };
    const auto entryOf = [](frmBrowser* window) {
        return QString::fromLatin1(readAll(window->SessionFilePath()));
    };
    const auto shows = [&](const QString& path, const QString& title) -> QString {
        return "[InternetShortcut]\r\nURL=" + server.url(path) + "\r\nTitle=" + title +
               "\r\nIsRSS=0\r\nIsPopup=0\r\n";
    };

    // The control refuses both before the page is left.
    QStringList refused;
    const auto recordRefusals = [&](frmBrowser* w) {
        QObject::connect(w->brwWebBrowser, &AbstractWebBrowserControl::NavigationRefused,
                         [&](const QString& url) { refused << url; });
    };

    frmBrowser* window = open(server.url("/links"));
    ASSERT_TRUE(loaded(window, server.url("/links")));
    ASSERT_EQ(entryOf(window), shows("/links", "Links"));
    recordRefusals(window);
    clickInPage(window, "#own");
    ASSERT_TRUE(waitFor([&] { return refused.contains(builtIn); }));
    ASSERT_TRUE(finished(window));
    EXPECT_EQ(entryOf(window), shows("/links", "Links"));

    // The window's first address is in the session from the start (its caption may not have
    // come yet); the refresh changes nothing.
    refused.clear();
    frmBrowser* refreshed = open(server.url("/refresh"));
    recordRefusals(refreshed);
    ASSERT_TRUE(waitFor([&] { return refused.contains(builtIn); }));
    ASSERT_TRUE(finished(refreshed));
    EXPECT_EQ(refreshed->LocationURL(), server.url("/refresh"));
    EXPECT_TRUE(entryOf(refreshed).contains("URL=" + server.url("/refresh") + "\r\n"))
        << entryOf(refreshed).toStdString();
    EXPECT_FALSE(entryOf(refreshed).contains("qrc:"));
}

// A sound opened directly names itself nothing; the engine shows it in a document of its
// own, which the window must not confuse with the page before.
TEST_F(BrowserNavigationWebTest, ASoundOpenedDirectlyGetsItsOwnCaption)
{
    server.setFile("/sound.ogg", QByteArray("OggS") + QByteArray(4000, '\x01'), "audio/ogg");
    frmBrowser* window = open(server.url("/one"));
    ASSERT_TRUE(loaded(window, server.url("/one")));
    window->bPageDone = false;
    window->Navigate(server.url("/sound.ogg"));
    ASSERT_TRUE(loaded(window, server.url("/sound.ogg")));
    EXPECT_TRUE(window->sFormCaption.contains("sound.ogg")) << window->sFormCaption.toStdString();
    EXPECT_TRUE(
        readAll(window->SessionFilePath())
            .contains(("URL=" + server.url("/sound.ogg") + "\r\nTitle=" + window->sFormCaption + "\r\n")
                          .toLatin1()))
        << readAll(window->SessionFilePath()).toStdString();
}

// Windows closed the moment their page has loaded, while the page still owes the snapshot:
// the engine must not lose a page with a pending answer.
TEST_F(BrowserNavigationWebTest, WindowsClosedRightAfterTheirLoadGoCleanly)
{
    for (int round = 0; round < 3; ++round) {
        QList<QPointer<frmBrowser>> windows;
        for (int i = 0; i < 6; ++i) {
            frmBrowser* window = open(server.url(i % 2 ? "/one" : "/two"));
            QObject::connect(window->brwWebBrowser, &AbstractWebBrowserControl::DocumentComplete, window,
                             [window] {
                                 if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                                     frame->close();
                             });
            windows << window;
        }
        ASSERT_TRUE(waitFor([&] {
            for (const auto& window : windows) {
                if (window)
                    return false;
            }
            return true;
        }));
        EXPECT_EQ(form->Registry().Browser.Count(), 0);
        settle();
    }
}

// A page whose script keeps asking for an address no web page reaches is stopped: the status bar
// says why whichever window is active, the window's load and its busy indicator end on the blank
// page, and no address of the loop is left in the history or the session entry, which names the
// blank page. The other window and its page go on.
TEST_F(BrowserNavigationWebTest, AWindowWhosePageKeepsAskingForRefusedAddressesIsStoppedAndSaysWhy)
{
    server.setPage("/loop.html", LocalPageServer::titledPage(
                                     "Loop", "<script>var n = 0; setInterval(function() { "
                                             "location.href = 'vantrel://x/' + n++; }, 20);</script>"));
    const QString loop = server.url("/loop.html");
    frmBrowser* window = open(loop);
    frmBrowser* other = open(server.url("/one"));
    ASSERT_TRUE(loaded(other, server.url("/one")));

    const QString why =
        "Stopped: the page kept asking for addresses that open nothing, so the window shows it no "
        "more: " +
        loop;
    ASSERT_TRUE(waitFor([&] { return statusText() == why; })) << statusText().toStdString();
    ASSERT_TRUE(waitFor([&] {
        return window->LocationURL() == "about:blank" && !window->timTimer.isActive() &&
               !window->brwWebBrowser->Busy();
    }));
    EXPECT_TRUE(waitFor(
        [&] { return pageValue(window, "document.title + document.body.innerHTML").toString().isEmpty(); }));
    EXPECT_EQ(statusText(), why);
    EXPECT_EQ(other->LocationURL(), server.url("/one"));
    // Restored, the entry opens what the window shows, not the loop again.
    EXPECT_TRUE(waitFor([&] { return readAll(window->SessionFilePath()).contains("URL=about:blank\r\n"); }))
        << readAll(window->SessionFilePath()).toStdString();
    const QByteArray session = readAll(window->SessionFilePath());
    EXPECT_FALSE(session.contains("vantrel:")) << session.toStdString();
    EXPECT_FALSE(session.contains(loop.toLatin1())) << session.toStdString();
    for (const QString& call : recorder.calls)
        EXPECT_FALSE(call.contains("vantrel:")) << call.toStdString();
}
