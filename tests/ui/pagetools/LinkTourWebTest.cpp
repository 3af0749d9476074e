#include "../WebMainWindowFixture.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/Bookmark.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "platform/web/PageScript.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/services/MainWindow.h"
#include "ui/services/PageTools.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>

namespace {

// The link tour and open-all on the real engine, pages served on 127.0.0.1 and the step
// interval at its shortest (2 s).
class LinkTourWebTest : public WebMainWindowFixture
{
protected:
    void AdjustSettings() override { preferExt->setVisitIntervall(2); }

    void TearDown() override
    {
        form.reset();
        settle();
    }

    // Records what the window showed at each tick that steps on (its caption and address), seen
    // before the tour's own step: this connection is made first. An entry shows for one step
    // only, which a busy machine may not leave a poll. A tour shows its last entry for one
    // interval whether or not it has arrived, so an entry whose showing a test checks is never
    // the last: the tour waits for it before it steps on to the next.
    void recordSteps(frmBrowser* window)
    {
        QObject::connect(&window->timRoundtrip, &QTimer::timeout, window, [this, window] {
            ++ticks;
            if (window->bRoundtripStepReady)
                stepped << window->sFormCaption + ' ' + window->txtAdresstext->currentText();
        });
    }

    // The ticks of the recorded window's tour, and what it showed at those that stepped on.
    int ticks = 0;
    QStringList stepped;

    // The pages the server was asked for since the start page, without the site's icon.
    QStringList pagesAskedFor() const
    {
        QStringList pages;
        for (const QString& path : server.requests()) {
            if (!path.endsWith("favicon.ico"))
                pages << path;
        }
        return pages;
    }

    // Answers the next checklist: the rows as "title|address", the rows given unchecked, OK.
    void answerChecklist(QStringList& rows, const QList<int>& uncheck = {})
    {
        answerWhenShown<frmBookmList>(form.get(), [&rows, uncheck](frmBookmList& dialog) {
            const QStandardItemModel& model = dialog.Checklist().model();
            for (int row = 0; row < model.rowCount(); ++row)
                rows << model.item(row, 1)->text() + '|' + model.item(row, 2)->text();
            for (int row : uncheck)
                dialog.Checklist().SetChecked(row, false);
            dialog.Ok_Click();
        });
    }
};

TEST_F(LinkTourWebTest, ADocumentTourVisitsTheCheckedLinksInOrderAndReturnsToTheStart)
{
    server.setPage("/d/start.htm", "<html><head><title>Start</title></head><body>"
                                   "<a href='a.htm'>A</a> <a href='javascript:void(0)'>script</a> "
                                   "<a href='mailto:a@b.example'>mail</a> <a href='/d/b.htm'>B</a> "
                                   "<a href='c.htm#part'>C</a></body></html>");
    for (const char* page : {"/d/a.htm", "/d/b.htm", "/d/c.htm"})
        server.setPage(page, LocalPageServer::titledPage(page));
    frmBrowser* window = openLoaded("/d/start.htm");
    ASSERT_TRUE(window);
    const qsizetype before = pagesAskedFor().size();

    QStringList rows;
    answerChecklist(rows, {1});
    window->CommandBars_Execute(BrowserCommand::VisitAllLinks);
    ASSERT_TRUE(waitFor([&] { return window->timRoundtrip.isActive(); }));
    EXPECT_EQ(rows, QStringList({"A|" + server.url("/d/a.htm"), "B|" + server.url("/d/b.htm"),
                                 "C|" + server.url("/d/c.htm")}));

    ASSERT_TRUE(waitFor([&] { return !window->timRoundtrip.isActive(); }));
    EXPECT_EQ(pagesAskedFor().mid(before, 2), QStringList({"/d/a.htm", "/d/c.htm"}));
    // The start page may come from the engine's cache.
    EXPECT_TRUE(loaded(window, server.url("/d/start.htm")));
    EXPECT_FALSE(window->bRoundtripRunning);
}

TEST_F(LinkTourWebTest, StopEndsATourOnItsCurrentPage)
{
    server.setPage("/d/start.htm", "<html><body><a href='a.htm'>A</a> <a href='b.htm'>B</a></body></html>");
    server.setPage("/d/a.htm", LocalPageServer::titledPage("A"));
    server.setPage("/d/b.htm", LocalPageServer::titledPage("B"));
    frmBrowser* window = openLoaded("/d/start.htm");
    ASSERT_TRUE(window);
    QStringList rows;
    answerChecklist(rows);
    window->CommandBars_Execute(BrowserCommand::VisitAllLinks);
    ASSERT_TRUE(loaded(window, server.url("/d/a.htm")));
    int ticks = 0;
    QObject::connect(&window->timRoundtrip, &QTimer::timeout, window, [&ticks] { ++ticks; });
    window->CommandBars_Execute(BrowserCommand::Stop);
    // A tour steps only on its timer's ticks, and only showing the checklist starts the timer:
    // a stopped timer is the event that nothing follows. What is already queued runs first.
    EXPECT_FALSE(window->timRoundtrip.isActive());
    settle();
    EXPECT_FALSE(window->timRoundtrip.isActive());
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(pagesAskedFor().contains("/d/b.htm"));
    EXPECT_EQ(window->LocationURL(), server.url("/d/a.htm"));
}

TEST_F(LinkTourWebTest, AFrameTourOnAFrameOfAnotherSiteShowsTheMessageAndStartsNothing)
{
    // The frame comes from "localhost", another origin than 127.0.0.1.
    QString other = server.url("/inner.htm");
    other.replace("127.0.0.1", "localhost");
    server.setPage("/inner.htm", "<html><body><a href='x.htm'>X</a></body></html>");
    server.setPage("/frames.htm", "<html><frameset cols='50%,50%'><frame src='" + other.toUtf8() +
                                      "'><frame src='inner.htm'></frameset></html>");
    frmBrowser* window = openLoaded("/frames.htm");
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] {
        return pageValue(window, "(function(){ var f = document.querySelector('frame'); f.focus();"
                                 " return document.activeElement === f; })()")
            .toBool();
    }));
    window->CommandBars_Execute(BrowserCommand::VisitFrameLinks);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    EXPECT_EQ(dialogs.shown()[0].title, "Error message");
    EXPECT_EQ(dialogs.shown()[0].text, "Cross-Domain Reference\r\nDOM access denied !");
    settle();
    EXPECT_FALSE(window->timRoundtrip.isActive());
}

// A bookmark folder's tour as the bookmark page starts it (a new window on a blank page): a feed
// first, a page, a feed later and a last page; each shown in turn, the later feed inline, and
// the tour ends on the feed it started with.
TEST_F(LinkTourWebTest, AFolderTourStepsThroughFeedsAndAPageAndEndsWhereItStarted)
{
    const auto feed = [](const QByteArray& title) -> QByteArray {
        return "<rss version='2.0'><channel><title>" + title + "</title><item><title>Item of " + title +
               "</title></item></channel></rss>";
    };
    server.setFile("/first.xml", feed("First"), "application/rss+xml");
    server.setPage("/page.htm", LocalPageServer::titledPage("Page"));
    server.setFile("/later.xml", feed("Later"), "application/rss+xml");
    server.setPage("/last.htm", LocalPageServer::titledPage("Last"));
    const auto bookmark = [this](const char* path, bool isFeed) {
        Bookmark entry;
        entry.URL = server.url(path);
        entry.Titel = path;
        entry.IsFeed = isFeed;
        return entry;
    };
    // What the window shows: its caption and its feed page's item titles.
    const auto shows = [](frmBrowser* window, const QString& caption, const QString& items) {
        return window->sFormCaption == caption &&
               pageValue(window, "Array.from(document.querySelectorAll('.itemhdr'))"
                                 ".map(function (e) { return e.textContent.trim(); }).join('|')")
                       .toString() == items;
    };

    frmBrowser* window = static_cast<MainWindow&>(*form).CreateBrowserWindow();
    ASSERT_TRUE(window);
    recordSteps(window);
    window->Navigate("about:blank");
    wiring.services().pageTools().StartBookmarkRoundtrip(
        *window, {bookmark("/first.xml", true), bookmark("/page.htm", false), bookmark("/later.xml", true),
                  bookmark("/last.htm", false)});
    ASSERT_TRUE(waitFor([&] { return !window->bRoundtripRunning && !window->timRoundtrip.isActive(); }));
    const QStringList entries = stepped.filter(QRegularExpression("^(First|Page|Later) "));
    ASSERT_EQ(entries.size(), 3) << stepped.join('\n').toStdString();
    EXPECT_EQ(entries[0], "First " + server.url("/first.xml"));
    EXPECT_EQ(entries[1], "Page " + server.url("/page.htm"));
    EXPECT_TRUE(entries[2].startsWith("Later ")) << entries[2].toStdString();
    EXPECT_TRUE(waitFor([&] { return shows(window, "First", "Item of First"); }));
    EXPECT_TRUE(window->bIsXmlFeed);
    EXPECT_FALSE(window->bRoundtripRunning);
    EXPECT_EQ(pagesAskedFor().filter(QRegularExpression("\\.(xml|htm)$")),
              QStringList({"/first.xml", "/page.htm", "/later.xml", "/last.htm", "/first.xml"}));
}

// A first feed whose answer is slow to come holds a folder tour: the blank page it is written
// into is not yet the feed, so the page entry waits for the feed however many ticks pass, and
// the written feed is what the tour showed before it stepped on; then the page, before a last
// page.
TEST_F(LinkTourWebTest, AFolderTourWaitsForItsFirstFeedToBeWrittenBeforeItStepsOn)
{
    server.setFile("/first.xml",
                   "<rss version='2.0'><channel><title>First</title>"
                   "<item><title>Item of First</title></item></channel></rss>",
                   "application/rss+xml");
    server.holdAnswers("/first.xml");
    server.setPage("/page.htm", LocalPageServer::titledPage("Page"));
    server.setPage("/last.htm", LocalPageServer::titledPage("Last"));
    Bookmark first;
    first.URL = server.url("/first.xml");
    first.Titel = "first";
    first.IsFeed = true;
    Bookmark page;
    page.URL = server.url("/page.htm");
    page.Titel = "page";
    Bookmark last;
    last.URL = server.url("/last.htm");
    last.Titel = "last";

    frmBrowser* window = static_cast<MainWindow&>(*form).CreateBrowserWindow();
    ASSERT_TRUE(window);
    recordSteps(window);
    window->Navigate("about:blank");
    wiring.services().pageTools().StartBookmarkRoundtrip(*window, {first, page, last});
    // The feed is asked for once the blank page has finished loading.
    ASSERT_TRUE(waitFor([&] { return server.openHeldRequests("/first.xml") == 1; }));

    // Two step intervals with the feed still on its way: the tour waits on its first entry.
    const int heldAt = ticks;
    ASSERT_TRUE(waitFor([&] { return ticks >= heldAt + 2; }));
    EXPECT_FALSE(pagesAskedFor().contains("/page.htm"));
    EXPECT_TRUE(stepped.filter(QRegularExpression("^(First|Page) ")).isEmpty())
        << stepped.join('\n').toStdString();
    EXPECT_EQ(server.openHeldRequests("/first.xml"), 1) << "the feed's request was not given up";

    server.releaseAnswers("/first.xml");
    ASSERT_TRUE(waitFor([&] { return pagesAskedFor().contains("/page.htm"); }));
    ASSERT_TRUE(waitFor([&] { return !window->bRoundtripRunning && !window->timRoundtrip.isActive(); }));
    const QStringList entries = stepped.filter(QRegularExpression("^(First|Page) "));
    ASSERT_EQ(entries.size(), 2) << stepped.join('\n').toStdString();
    EXPECT_EQ(entries[0], "First " + server.url("/first.xml"));
    EXPECT_EQ(entries[1], "Page " + server.url("/page.htm"));
    EXPECT_EQ(pagesAskedFor().filter(QRegularExpression("\\.(xml|htm)$")).mid(0, 3),
              QStringList({"/first.xml", "/page.htm", "/last.htm"}));
    // The end shows the first feed again (its answer may come from the engine's cache).
    EXPECT_TRUE(waitFor([&] { return window->sFormCaption == "First" && window->bIsXmlFeed; }));
}

// While a tour steps, a file that a visited page starts and an entry that is a file ask nobody
// where to save them: nothing is saved and the tour goes on to its next entry and its end.
TEST_F(LinkTourWebTest, FilesThatATourMeetsAreStoppedAndTheTourGoesOn)
{
    server.setPage("/d/start.htm", "<html><head><title>Start</title></head><body>"
                                   "<a href='fetch.htm'>Fetch</a> <a href='a.zip'>Zip</a> "
                                   "<a href='b.htm'>B</a> <a href='c.htm'>C</a></body></html>");
    server.setPage("/d/fetch.htm",
                   LocalPageServer::titledPage("Fetch", "<script>location.href = 'a.zip';</script>"));
    server.setFile("/d/a.zip", QByteArray("PK\x03\x04", 4) + QByteArray(4096, 'z'), "application/zip");
    server.setPage("/d/b.htm", LocalPageServer::titledPage("B"));
    server.setPage("/d/c.htm", LocalPageServer::titledPage("C"));
    frmBrowser* window = openLoaded("/d/start.htm");
    ASSERT_TRUE(window);
    recordSteps(window);
    QStringList rows;
    answerChecklist(rows);
    window->CommandBars_Execute(BrowserCommand::VisitAllLinks);
    ASSERT_TRUE(waitFor([&] { return window->timRoundtrip.isActive(); }));
    ASSERT_EQ(rows.size(), 4);

    ASSERT_TRUE(waitFor([&] { return !window->timRoundtrip.isActive(); }));
    EXPECT_EQ(pagesAskedFor().filter("/d/a.zip").size(), 2) << pagesAskedFor().join(' ').toStdString();
    EXPECT_TRUE(pagesAskedFor().contains("/d/c.htm"));
    EXPECT_EQ(stepped.filter(QRegularExpression("^B ")), QStringList({"B " + server.url("/d/b.htm")}))
        << stepped.join('\n').toStdString();
    EXPECT_TRUE(dialogs.saveFileAsked().isEmpty()) << dialogs.saveFileAsked().join(' ').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_TRUE(loaded(window, server.url("/d/start.htm")));
}

// A served frameset's addresses are the program's to open, in windows that stand elsewhere (a
// media window's page lies in the data folder): every collector resolves them against the page
// as the engine does, so none climbs out of the site nor is read against another folder.
TEST_F(LinkTourWebTest, EveryCollectorResolvesAServedFramesetsAddressesAgainstIt)
{
    server.setPage("/d/frames.htm",
                   "<html><head><title>Frames</title>"
                   "<link rel='alternate' type='application/rss+xml' href='x/../../../../feed.xml'>"
                   "<link rel='icon' href='x/../../../../icon.ico'></head>"
                   "<frameset cols='50%,50%'><frame src='x/../../../../canary.mp3'>"
                   "<frame src='qrc:/vantrel/pagescripts/zoom.js'></frameset></html>");
    frmBrowser* window = openLoaded("/d/frames.htm");
    ASSERT_TRUE(window);
    const QString resolved = server.url("/canary.mp3");

    QStringList toOpen;
    answerChecklist(toOpen, {0});
    window->CommandBars_Execute(BrowserCommand::OpenAllLinks);
    ASSERT_TRUE(waitFor([&] { return !toOpen.isEmpty(); }));
    EXPECT_EQ(toOpen, QStringList({resolved + '|' + resolved}));

    QStringList toVisit;
    answerChecklist(toVisit, {0});
    window->CommandBars_Execute(BrowserCommand::VisitAllLinks);
    ASSERT_TRUE(waitFor([&] { return !toVisit.isEmpty(); }));
    EXPECT_EQ(toVisit, QStringList({resolved + '|' + resolved}));

    EXPECT_EQ(window->FeedList().value(1).second, server.url("/feed.xml"));
    EXPECT_EQ(window->LoadPoll().sIconLinkUrl, server.url("/icon.ico"));
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 1) << "nothing checked, nothing opened";
}

// A served page may move itself to a blob: address it made: that document has no web address,
// but it came from the web (its origin is the page's), so its links, feeds and icon are a web
// page's: none opens a built-in file, a page of the program or a local file, and a relative one,
// which its base cannot resolve, goes.
TEST_F(LinkTourWebTest, ABlobDocumentAServedPageMadeHandsOnOnlyWebAddresses)
{
    const QString ok = server.url("/d/ok.htm");
    const QString made =
        "<html><head><title>Made</title>"
        "<link rel='alternate' type='application/rss+xml' href='vantrel://misc/search.html'>"
        "<link rel='alternate' type='application/rss+xml' href='" +
        server.url("/feed.xml") +
        "'>"
        "<link rel='icon' href='qrc:/vantrel/bookmarks/Url.png'></head><body>"
        "<a href='qrc:/vantrel/bookmarks/Url.png'>Q</a> <a href='vantrel://misc/search.html'>V</a> "
        "<a href='view-source:file:///tmp/canary.html'>S</a> <a href='x.htm'>R</a> "
        "<a href='" +
        ok + "'>OK</a></body></html>";
    server.setPage("/d/start.htm", "<html><body><script>location.href = URL.createObjectURL(new Blob([\"" +
                                       made.toUtf8() + "\"], {type: 'text/html'}));</script></body></html>");
    server.setPage("/d/ok.htm", LocalPageServer::titledPage("OK"));
    frmBrowser* window = open(server.url("/d/start.htm"));
    ASSERT_TRUE(waitFor([&] {
        return window->LocationURL().startsWith("blob:" + server.url("/")) && window->bPageDone &&
               !window->timTimer.isActive() && window->sFormCaption == "Made";
    })) << window->LocationURL().toStdString()
        << " " << window->sFormCaption.toStdString();
    // The engine tells where the document came from: the served page's origin.
    const QString origin = server.url("/").chopped(1);
    EXPECT_EQ(window->Snapshot.origin, origin);
    const QVariantMap answer =
        pageValue(window, PageScript::text("page-links", {{"wholeDocument", true}})).toMap();
    EXPECT_EQ(answer.value("origin").toString(), origin);
    EXPECT_EQ(answer.value("topOrigin").toString(), origin);

    QStringList toVisit;
    answerChecklist(toVisit, {0});
    window->CommandBars_Execute(BrowserCommand::VisitAllLinks);
    ASSERT_TRUE(waitFor([&] { return !toVisit.isEmpty(); }));
    EXPECT_EQ(toVisit, QStringList({"OK|" + ok}));

    QStringList toOpen;
    answerChecklist(toOpen);
    window->CommandBars_Execute(BrowserCommand::OpenAllLinks);
    ASSERT_TRUE(waitFor([&] { return !toOpen.isEmpty(); }));
    EXPECT_EQ(toOpen, QStringList({"OK|" + ok}));
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2; }));
    EXPECT_TRUE(loaded(form->Registry().Browser.Item(2), ok));

    EXPECT_EQ(window->FeedList().size(), 2);
    EXPECT_EQ(window->FeedList().value(1).second, server.url("/feed.xml"));
    EXPECT_EQ(window->LoadPoll().sIconLinkUrl, "");
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 2) << "only the web link opened";
}

TEST_F(LinkTourWebTest, OpenAllOpensTheCheckedLinksBehindThePage)
{
    server.setPage("/d/p.htm", "<html><body><a href='x.htm'>X</a> <a href='y.htm'>Y</a></body></html>");
    server.setPage("/d/x.htm", LocalPageServer::titledPage("X"));
    server.setPage("/d/y.htm", LocalPageServer::titledPage("Y"));
    frmBrowser* window = openLoaded("/d/p.htm");
    ASSERT_TRUE(window);
    QStringList rows;
    answerChecklist(rows, {1});
    window->CommandBars_Execute(BrowserCommand::OpenAllLinks);
    ASSERT_TRUE(waitFor([&] { return form->Registry().Browser.Count() == 2; }));
    frmBrowser* opened = form->Registry().Browser.Item(2);
    EXPECT_TRUE(loaded(opened, server.url("/d/x.htm")));
    EXPECT_EQ(rows.size(), 2);
    settle();
    EXPECT_EQ(form->Registry().Browser.Count(), 2);
}

} // namespace
