#include "ui/pagetools/LinkTour.h"
#include "../mainwindow/MainWindowFixture.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/exchange/frmBookmList.h"
#include "pagetools/LinkCollection.h"
#include "platform/MonotonicClock.h"

#include <QStandardItemModel>
#include <QToolBar>

namespace {

class TestClock : public MonotonicClock
{
public:
    qint64 NowMs() const override { return now; }
    qint64 now = 1'000'000;
};

const QString kStartPage = "http://h/d/p.htm";

PageLinkAnswer htmlAnswer(const QList<PageLink>& links)
{
    PageLinkAnswer answer;
    answer.valid = true;
    answer.html = true;
    answer.location = kStartPage;
    answer.pathname = "/d/p.htm";
    answer.links = links;
    return answer;
}

PageLink link(const QString& href, const QString& text = QString())
{
    return {false, href, text, href.section(':', 0, 0) + ':'};
}

Bookmark bookmark(const QString& url, bool feed = false)
{
    Bookmark entry;
    entry.URL = url;
    entry.Titel = url;
    entry.IsFeed = feed;
    return entry;
}

// A window on a page over a fake control, and its tour with a clock the test sets; the test
// takes each tick itself.
class LinkTourTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
        window = open(kStartPage);
        fakeControl(window).locationUrl = kStartPage;
        tour = &LinkTour::Of(*window, wiring.services().mainWindow(), clock);
        mark = fakeControl(window).calls.size();
    }

    // The addresses the window was sent to since the last call.
    QStringList navigations()
    {
        QStringList sent;
        const QStringList& calls = fakeControl(window).calls;
        for (qsizetype i = mark; i < calls.size(); ++i) {
            if (calls[i].startsWith("Navigate "))
                sent << calls[i].mid(9);
        }
        mark = calls.size();
        return sent;
    }

    // Answers the next checklist (an answer still waiting for an earlier one is dropped): the
    // rows given unchecked, then OK or Cancel; the rows it showed as "title|address".
    void answerChecklist(const QList<int>& uncheck = {}, bool ok = true)
    {
        answers = std::make_unique<QObject>();
        answerWhenShown<frmBookmList>(answers.get(), [this, uncheck, ok](frmBookmList& dialog) {
            listed.clear();
            const QStandardItemModel& model = dialog.Checklist().model();
            for (int row = 0; row < model.rowCount(); ++row)
                listed << model.item(row, 1)->text() + '|' + model.item(row, 2)->text();
            for (int row : uncheck)
                dialog.Checklist().SetChecked(row, false);
            ok ? dialog.Ok_Click() : dialog.Cancel_Click();
        });
    }

    // The page the last step went to has finished loading.
    void pageLoaded() { window->bRoundtripStepReady = true; }

    TestClock clock;
    std::unique_ptr<QObject> answers;
    frmBrowser* window = nullptr;
    LinkTour* tour = nullptr;
    qsizetype mark = 0;
    QStringList listed;
};

TEST_F(LinkTourTest, ADocumentTourVisitsTheCheckedLinksInOrderEachAfterItsLoadThenReturns)
{
    answerChecklist({1});
    tour->PrepareDocumentTour(htmlAnswer(
        {link("http://h/a.htm", "A"), link("http://h/b.htm", "B"), link("http://h/c.htm#part", "C")}));
    EXPECT_EQ(listed, QStringList({"A|http://h/a.htm", "B|http://h/b.htm", "C|http://h/c.htm"}));
    EXPECT_EQ(window->nUrlListCmd, 3);
    ASSERT_TRUE(window->timRoundtrip.isActive());
    EXPECT_EQ(window->timRoundtrip.interval(), 10);
    EXPECT_EQ(tour->StartUrl(), kStartPage);
    EXPECT_EQ(tour->BasePath(), "http://h/d/");

    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/a.htm"});
    EXPECT_EQ(window->timRoundtrip.interval(), 2000) << "the settings' interval after the first step";
    EXPECT_TRUE(window->bRoundtripRunning);

    tour->timRoundtrip_Timer();
    EXPECT_TRUE(navigations().isEmpty()) << "the page has not finished loading";
    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/c.htm"});

    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{kStartPage});
    EXPECT_FALSE(window->timRoundtrip.isActive());
    EXPECT_FALSE(window->bRoundtripRunning);
    EXPECT_EQ(tour->Entries().Count(), 0);
}

TEST_F(LinkTourTest, NoLinksUncheckingAllOrCancelStartsNothing)
{
    struct Case
    {
        const char* name;
        QList<PageLink> links;
        QList<int> uncheck;
        bool ok;
        bool listShown;
    };
    const Case cases[] = {
        {"no link", {}, {}, true, false},
        {"only script and mail", {link("javascript:x()"), link("mailto:a@h")}, {}, true, false},
        {"every entry unchecked", {link("http://h/a"), link("http://h/b")}, {0, 1}, true, true},
        {"Cancel", {link("http://h/a")}, {}, false, true},
    };
    for (const Case& c : cases) {
        listed = {"not shown"};
        answerChecklist(c.uncheck, c.ok);
        tour->PrepareDocumentTour(htmlAnswer(c.links));
        settle();
        EXPECT_EQ(listed != QStringList{"not shown"}, c.listShown) << c.name;
        EXPECT_FALSE(window->timRoundtrip.isActive()) << c.name;
        EXPECT_TRUE(navigations().isEmpty()) << c.name;
    }
    PageLinkAnswer notHtml = htmlAnswer({link("http://h/a")});
    notHtml.html = false;
    tour->PrepareDocumentTour(notHtml);
    settle();
    EXPECT_FALSE(window->timRoundtrip.isActive());
}

TEST_F(LinkTourTest, APageThatNeverFinishesHoldsTheTourThirtySeconds)
{
    answerChecklist();
    tour->PrepareDocumentTour(htmlAnswer({link("http://h/a.htm"), link("http://h/b.htm")}));
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/a.htm"});

    clock.now += LinkTour::kStepWaitMs;
    tour->timRoundtrip_Timer();
    EXPECT_TRUE(navigations().isEmpty()) << "30 seconds are not more than 30";
    clock.now += 1;
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/b.htm"});
}

// A served page's entries are absolute (LinkCollection resolves them); a local page's may not be.
TEST_F(LinkTourTest, RelativeEntriesGoBehindTheStartFolderAndNeverBehindAnEarlierTours)
{
    fakeControl(window).locationUrl = "file:///d/p.htm";
    answerChecklist();
    PageLinkAnswer localPage = htmlAnswer({link("x.htm"), link("   ")});
    localPage.location = "file:///d/p.htm";
    tour->PrepareDocumentTour(localPage);
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"file:///d/x.htm"});
    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_TRUE(navigations().isEmpty());
    EXPECT_TRUE(window->bRoundtripStepReady) << "a blank entry lets the next tick step at once";

    // The same window on a page without a folder: the earlier tour's folder is not used (a
    // blank page is no page of this machine: its relative link, which nothing resolves, is no
    // entry at all), and the tour ends on its last entry.
    window->timRoundtrip.stop();
    fakeControl(window).locationUrl = "about:blank";
    answerChecklist();
    PageLinkAnswer blankPage = htmlAnswer({link("y.htm"), link("http://o/z.htm")});
    blankPage.location = "about:blank";
    tour->PrepareDocumentTour(blankPage);
    EXPECT_EQ(listed, QStringList{"http://o/z.htm|http://o/z.htm"});
    EXPECT_EQ(tour->BasePath(), "");
    EXPECT_EQ(tour->StartUrl(), "");
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://o/z.htm"});
    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_TRUE(navigations().isEmpty()) << "no start page to return to";
    EXPECT_FALSE(window->timRoundtrip.isActive());
}

TEST_F(LinkTourTest, TheStepIntervalIsHeldToTheSettingsRange)
{
    for (const auto& [stored, interval] : {std::pair{1, 2000}, {7, 7000}, {30, 30000}, {600, 30000}}) {
        preferExt->setVisitIntervall(stored);
        tour->StartBookmarkRoundtrip({bookmark("http://h/a.htm")});
        tour->timRoundtrip_Timer();
        EXPECT_EQ(window->timRoundtrip.interval(), interval) << stored;
        window->timRoundtrip.stop();
    }
}

TEST_F(LinkTourTest, StopEndsTheTourWhereItStands)
{
    tour->StartBookmarkRoundtrip({bookmark("http://h/a.htm"), bookmark("http://h/b.htm")});
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/a.htm"});
    window->CommandBars_Execute(102);
    EXPECT_FALSE(window->timRoundtrip.isActive());
    settle();
    EXPECT_EQ(navigations(), QStringList()) << "no return to the start";
}

TEST_F(LinkTourTest, AFolderTourShowsAFirstFeedThroughABlankPageAndLoadsALaterOneInline)
{
    wiring.services().Use(recorder.feeds);
    wiring.services().Use(recorder.history);
    tour->StartBookmarkRoundtrip({bookmark("http://h/feed.xml", true), bookmark("http://h/a.htm"),
                                  bookmark("http://h/other.xml", true)});
    EXPECT_EQ(window->sXmlFeedUrl, "http://h/feed.xml");
    EXPECT_EQ(tour->FeedUrl(), "http://h/feed.xml");

    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"about:blank"}) << "the page-load poll then loads the feed";
    EXPECT_TRUE(window->bIsXmlFeed);
    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/a.htm"});
    EXPECT_FALSE(window->bIsXmlFeed);
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());

    pageLoaded();
    recorder.calls.clear();
    tour->timRoundtrip_Timer();
    EXPECT_TRUE(navigations().isEmpty());
    EXPECT_EQ(window->sFormCaption, "Opening page...");
    const QString bars = QString(window->CMDToolbar->isVisibleTo(window) ? "1" : "0") +
                         (window->CMDAdressbar->isVisibleTo(window) ? "1" : "0");
    EXPECT_EQ(recorder.calls,
              QStringList({"CollectXmlFeed http://h/other.xml",
                           "AddToHistory http://h/other.xml|http://h/other.xml|" + bars + "1"}));
    EXPECT_FALSE(window->bRoundtripStepReady) << "the tour waits for the feed";

    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"about:blank"}) << "the tour ends on its first feed";
    EXPECT_EQ(window->sXmlFeedUrl, "http://h/feed.xml");
}

// A feed that never comes holds the tour no longer than any page; the step after it leaves its
// load behind, so a late answer cannot replace the next page.
TEST_F(LinkTourTest, AFeedThatNeverComesIsLeftBehindByTheNextStep)
{
    wiring.services().Use(recorder.feeds);
    tour->StartBookmarkRoundtrip({bookmark("http://h/feed.xml", true), bookmark("http://h/a.htm")});
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"about:blank"});
    recorder.calls.clear();

    clock.now += LinkTour::kStepWaitMs + 1;
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList{"http://h/a.htm"});
    EXPECT_EQ(recorder.callsStartingWith("AbortXMLFeedDoc"), QStringList{"AbortXMLFeedDoc"});
}

TEST_F(LinkTourTest, ADocumentTourOnAFeedPageShowsTheFeedAgainAtItsEnd)
{
    window->sXmlFeedUrl = "http://h/feed.xml";
    answerChecklist();
    tour->PrepareDocumentTour(htmlAnswer({link("http://h/a.htm")}));
    EXPECT_EQ(tour->FeedUrl(), "http://h/feed.xml");
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
    tour->timRoundtrip_Timer();
    pageLoaded();
    tour->timRoundtrip_Timer();
    EXPECT_EQ(navigations(), QStringList({"http://h/a.htm", "about:blank"}));
    EXPECT_EQ(window->sXmlFeedUrl, "http://h/feed.xml");
}

TEST_F(LinkTourTest, AFrameOfAnotherSiteGivesTheCrossDomainMessageAndNoTour)
{
    PageLinkAnswer denied;
    denied.valid = true;
    denied.frame = true;
    denied.denied = true;
    tour->PrepareFrameTour(denied);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.shown()[0].title, "Error message");
    EXPECT_EQ(dialogs.shown()[0].text, "Cross-Domain Reference\r\nDOM access denied !");

    PageLinkAnswer failed;
    failed.valid = true;
    failed.error = "boom";
    tour->PrepareFrameTour(failed);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text, "boom [0] - StartFrameRoundtrip()");
    EXPECT_FALSE(window->timRoundtrip.isActive());
}

} // namespace
