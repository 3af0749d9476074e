#include "BrowserWindowFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "ui/browser/AutoRefresh.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/RefusalLog.h"
#include "ui/browser/StatusReports.h"
#include "ui/browser/frmBrowser.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QToolBar>
#include <QUrl>

// A browser window on a fake control: its navigation filter, its status reports and its
// page-load poll, driven report by report.
class BrowserLoadEventsTest : public BrowserWindowFixture
{
protected:
    void SetUp() override
    {
        BrowserWindowFixture::SetUp();
        // The tests tick the page-load poll themselves, one tick at a time; the poll's own timer
        // would add ticks whenever the machine is slow enough for it to come due in a wait.
        window->timTimer.blockSignals(true);
    }

    void TearDown() override
    {
        window.reset();
        AppInit::LockExternalInput(false);
    }

    // The pages added to the history: "<url>|<title>|<toolbar><address bar><feed>".
    QStringList history() const
    {
        QStringList entries = recorder.callsStartingWith("AddToHistory ");
        for (QString& entry : entries)
            entry.remove(0, QStringLiteral("AddToHistory ").size());
        return entries;
    }

    // The page at the address has loaded with what the snapshot holds; the poll's next tick
    // then finds the control idle.
    void finishLoad(const QString& url, const QString& name, const PageSnapshot& snapshot)
    {
        control().busy = false;
        control().locationUrl = url;
        control().locationName = name;
        Q_EMIT control().NavigateComplete2(url);
        Q_EMIT control().DownloadComplete();
        Q_EMIT control().DocumentComplete(url);
        // A fake control's snapshot answer is a queued call; the test's snapshot then takes its place.
        QCoreApplication::sendPostedEvents();
        window->Snapshot = snapshot;
        window->Snapshot.url = url;
        window->timTimer_Timer();
    }

    static PageSnapshot snapshotOf(const QString& contentType, const QString& title = QString())
    {
        PageSnapshot snapshot;
        snapshot.valid = true;
        snapshot.contentType = contentType;
        snapshot.title = title;
        return snapshot;
    }

    QAction* ownControl(int id) const
    {
        for (QToolBar* bar : {window->CMDToolbar, window->CMDAdressbar, window->CMDAnim}) {
            if (QAction* found = CommandBars::FindControlIn(bar, id))
                return found;
        }
        return nullptr;
    }

    QString sessionFile() const { return QString::fromLatin1(readAll(window->SessionFilePath())); }
};

// ---------------------------------------------------------------- navigation filter

TEST_F(BrowserLoadEventsTest, WhileTheProgramClosesEveryNavigationIsCancelled)
{
    host.exiting = true;
    window->bEnableBrowsing = true;
    EXPECT_TRUE(control().raiseBeforeNavigate2("http://127.0.0.1/typed", true, true));
    EXPECT_TRUE(control().raiseBeforeNavigate2("http://127.0.0.1/frame", false));
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
    EXPECT_FALSE(window->timTimer.isActive());
}

TEST_F(BrowserLoadEventsTest, AShortcutFileIsReplacedByTheAddressItHolds)
{
    const QString shortcut = home.path() + "/Target.URL";
    writeFile(shortcut, "[InternetShortcut]\r\nURL=http://127.0.0.1/target\r\n");
    const QString empty = home.path() + "/empty.url";
    writeFile(empty, "[InternetShortcut]\r\n");

    EXPECT_TRUE(control().raiseBeforeNavigate2(QUrl::fromLocalFile(shortcut).toString()));
    EXPECT_EQ(control().calls, QStringList({"Navigate http://127.0.0.1/target"}));
    EXPECT_TRUE(control().raiseBeforeNavigate2(empty));
    EXPECT_EQ(control().calls.size(), 1);
    // Nothing of a cancelled navigation reaches the session.
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));

    // A frame that loads a shortcut file gets the file itself.
    EXPECT_FALSE(control().raiseBeforeNavigate2(shortcut, false));
    EXPECT_EQ(control().calls.size(), 1);
}

TEST_F(BrowserLoadEventsTest, OnlyTheProgramLoadsALayoutAPageCannotCloseTheWindows)
{
    const QString layout = "file://" + home.path() + "/w.vtlt";

    EXPECT_TRUE(control().raiseBeforeNavigate2(layout, true, false));
    EXPECT_TRUE(recorder.callsStartingWith("LoadWindowLayout").isEmpty());
    EXPECT_TRUE(control().raiseBeforeNavigate2(layout, true, true));
    EXPECT_EQ(recorder.callsStartingWith("LoadWindowLayout"),
              QStringList({"LoadWindowLayout " + home.path() + "/w.vtlt"}));
    EXPECT_TRUE(control().calls.isEmpty());
}

TEST_F(BrowserLoadEventsTest, AMediaLinkBecomesTheWindowsMediaPage)
{
    QStringList made;
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3", Qt::CaseInsensitive); };
    recorder.mediaPage = [&](const QString& url, qint64 handle, bool noAutoStart) {
        made << QString("%1 %2 %3").arg(url).arg(handle).arg(noAutoStart);
        writeFile(window->MediaPageFile(), "<html>new</html>");
        return window->MediaPageFile();
    };
    writeFile(window->MediaPageFile(), "<html>old</html>");
    window->bIsXmlFeed = true;
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    preferExt->setActiveRSSLinks(-1);

    EXPECT_TRUE(control().raiseBeforeNavigate2("http://127.0.0.1/song.mp3"));
    EXPECT_EQ(made, QStringList({QString("http://127.0.0.1/song.mp3 %1 0").arg(window->WindowHandle())}));
    EXPECT_EQ(recorder.callsStartingWith("PauseMediaPlaying"), QStringList({"PauseMediaPlaying 0"}));
    EXPECT_EQ(control().calls, QStringList({"Navigate " + window->MediaPageFile()}));
    EXPECT_EQ(readAll(window->MediaPageFile()), "<html>new</html>");
    EXPECT_TRUE(window->bIsVideoWindow);
    EXPECT_EQ(window->sVideoUrl, "http://127.0.0.1/song.mp3");
    EXPECT_FALSE(window->bIsXmlFeed);
    EXPECT_TRUE(window->sXmlFeedUrl.isEmpty());
    EXPECT_FALSE(window->CMDToolbar->isVisibleTo(window.get()));
    EXPECT_TRUE(window->timTimer.isActive());

    // The media page's own navigation goes ahead; its address box shows the media address.
    EXPECT_FALSE(control().raiseBeforeNavigate2(QUrl::fromLocalFile(window->MediaPageFile()).toString()));
    control().locationUrl = QUrl::fromLocalFile(window->MediaPageFile()).toString();
    Q_EMIT control().NavigateComplete2(control().locationUrl);
    EXPECT_EQ(window->txtAdresstext->currentText(), "http://127.0.0.1/song.mp3");
    EXPECT_TRUE(window->IsPlayerWindow());

    // A frame's media address and a query are not media pages.
    control().calls.clear();
    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1/frame.mp3", false));
    EXPECT_TRUE(control().calls.isEmpty());
}

TEST_F(BrowserLoadEventsTest, FeedPageLinksWaitForTheSettingTypedAddressesPassOnce)
{
    window->bIsXmlFeed = true;
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    EXPECT_TRUE(control().raiseBeforeNavigate2("http://127.0.0.1/item"));

    window->bEnableBrowsing = true;
    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1/typed"));
    EXPECT_FALSE(window->bEnableBrowsing);
    EXPECT_FALSE(QFile::exists(window->SessionFilePath())); // the typed pass writes nothing here

    preferExt->setActiveRSSLinks(-1);
    window->bIsPopup = true;
    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1/item"));
    EXPECT_TRUE(window->bIsXmlFeed);
    EXPECT_FALSE(QFile::exists(window->SessionFilePath())); // the entry waits for the page
    EXPECT_EQ(window->sNavigateUrl, "http://127.0.0.1/item");
    EXPECT_EQ(window->sFormCaption, "Opening page...");
}

TEST_F(BrowserLoadEventsTest, BackAndForwardFollowTheControlHereAndOnTheMainWindow)
{
    QAction* back = ownControl(BrowserCommand::Back);
    QAction* forward = ownControl(BrowserCommand::Forward);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    Q_EMIT control().CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEBACK, false);
    Q_EMIT control().CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEFORWARD, true);
    Q_EMIT control().CommandStateChange(-1, false);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    // A background window's report reaches the main window's buttons too.
    host.active = false;
    Q_EMIT control().CommandStateChange(AbstractWebBrowserControl::CSC_NAVIGATEBACK, true);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_EQ(host.log, QStringList({"main 1650 0", "main 1651 1", "main 1650 1"}));
}

TEST_F(BrowserLoadEventsTest, AFileDownloadStopsTheControlOnlyWhileALinkTourSteps)
{
    Q_EMIT control().FileDownload();
    EXPECT_TRUE(control().calls.isEmpty()) << control().calls.join('|').toStdString();

    // The tour's timer, not a tour once run, decides; the window's own Stop would end the tour.
    window->bRoundtripRunning = true;
    window->timRoundtrip.start(60000);
    Q_EMIT control().FileDownload();
    EXPECT_EQ(control().calls, QStringList({"Stop"}));
    EXPECT_TRUE(window->timRoundtrip.isActive());

    window->timRoundtrip.stop();
    Q_EMIT control().FileDownload();
    EXPECT_EQ(control().calls, QStringList({"Stop"}));
}

TEST_F(BrowserLoadEventsTest, AFinishedNavigationLeavesADialogsInputLockAlone)
{
    AppInit::LockExternalInput(true);
    control().locationUrl = "http://127.0.0.1/a";
    Q_EMIT control().NavigateComplete2(control().locationUrl);
    EXPECT_FALSE(AppInit::State().bAcceptInput);
}

TEST_F(BrowserLoadEventsTest, DocumentsEnterTheHistoryUnderTheirTitleOrLocation)
{
    control().locationName = "Titled";
    Q_EMIT control().DocumentComplete("http://127.0.0.1/a");
    Q_EMIT control().DownloadComplete(); // a titled page is recorded once
    Q_EMIT control().DocumentComplete(QString());
    EXPECT_EQ(history(), QStringList({"http://127.0.0.1/a|Titled|110"}));

    recorder.calls.clear();
    EXPECT_FALSE(control().raiseBeforeNavigate2("about:blank"));
    control().locationName.clear();
    Q_EMIT control().DownloadComplete();
    EXPECT_EQ(history(), QStringList({"about:blank|about:blank|110"}));
}

// ---------------------------------------------------------------- status reports

TEST(StatusReports, ProgressGoesToTheBarOfTheThemeOnlyFromTheActiveWindow)
{
    using Update = StatusReports::ProgressUpdate;
    struct Case
    {
        bool reset;
        bool active;
        int progress;
        int max;
        int theme;
        Update::Pane pane;
        bool suite;
    };
    const Case cases[] = {
        {false, true, 50, 100, 0, Update::Show, false},       {false, true, 100, 100, 5, Update::Show, true},
        {false, true, 10, 100, 6, Update::Show, true},        {false, true, 10, 100, 7, Update::Show, false},
        {false, true, 101, 100, 0, Update::Hide, false},      {false, true, 0, 100, 0, Update::Hide, false},
        {false, true, -1, 100, 0, Update::Hide, false},       {false, true, 5, 0, 0, Update::Hide, false},
        {false, false, 50, 100, 0, Update::Untouched, false}, {true, false, 50, 100, 0, Update::Hide, false},
    };
    for (const Case& c : cases) {
        const Update update = StatusReports::DecideProgress(c.reset, c.active, c.progress, c.max, c.theme);
        EXPECT_EQ(update.pane, c.pane) << c.progress << "/" << c.max << " active " << c.active;
        if (update.pane == Update::Show) {
            EXPECT_EQ(update.suiteBar, c.suite) << c.theme;
            EXPECT_EQ(update.value, c.progress);
            EXPECT_EQ(update.max, c.max);
        }
    }
}

TEST_F(BrowserLoadEventsTest, StatusAndProgressComeFromTheActiveWindowTitlesFromEvery)
{
    host.active = false;
    Q_EMIT control().StatusTextChange("http://127.0.0.1/hover");
    Q_EMIT control().ProgressChange(30, 100);
    Q_EMIT control().TitleChange("Background");
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(host.titles, QStringList({"Background"}));
    EXPECT_EQ(window->sTitle, "Background");

    host.active = true;
    host.theme = 5;
    Q_EMIT control().StatusTextChange("http://127.0.0.1/hover");
    Q_EMIT control().ProgressChange(30, 100);
    Q_EMIT control().ProgressChange(-1, 100);
    Q_EMIT control().TitleChange(QString());
    EXPECT_EQ(host.log, QStringList({"status http://127.0.0.1/hover", "pane shown", "progress suite 30/100",
                                     "pane hidden"}));
    ASSERT_TRUE(holdsEntries(host.titles, 2, "title passed on"));
    EXPECT_EQ(host.titles.last(), QString());
}

// The control has refused the navigation already; the window says why as for any address read
// from the web that may not open, or as what no window a page opened reaches, also from the
// background, where the user waits for the page.
TEST_F(BrowserLoadEventsTest, ARefusedNavigationIsLoggedAndSaidInTheStatusBarAsIsAStoppedPage)
{
    host.active = false;
    const struct
    {
        QString target;
        bool fromTheWeb;
        QString reason;
    } cases[] = {
        {"qrc:/vantrel/icons/100.png", true,
         "Not opened: a link read from the web may not open a page of the program: "
         "qrc:/vantrel/icons/100.png"},
        {"file:///etc/hostname", true,
         "Not opened: a link read from the web may not open a local file: file:///etc/hostname"},
        {"vantrel://misc/lo.gif", false,
         "Not opened: a window a page opened may not open a page of the program: vantrel://misc/lo.gif"},
    };
    forEachRow(cases, [&](const auto& c) {
        Q_EMIT control().NavigationRefused(c.target, c.fromTheWeb);
        ASSERT_TRUE(holdsEntries(host.log, 1, "line of the host's log"));
        EXPECT_EQ(host.log.last(), "status " + c.reason);
        EXPECT_TRUE(readAll(AppInit::ErrorLogPath())
                        .contains(("[" + c.reason + "] [0] [brwWebBrowser_NavigationRefused()]").toUtf8()))
            << c.target.toStdString();
    });
    EXPECT_EQ(host.log.size(), 3);

    // Said again, a refusal is logged no more. A first load the engine gave up names the address
    // that was sent on, and is not logged: it may have become a download. A page the control
    // stopped for asking again and again is named as well.
    for (const auto& c : cases)
        Q_EMIT control().NavigationRefused(c.target, c.fromTheWeb);
    Q_EMIT control().LoadGivenUp("http://127.0.0.1/sends-on");
    Q_EMIT control().PageStopped("http://127.0.0.1/loop");
    EXPECT_EQ(
        host.log.mid(3),
        QStringList({"status " + cases[0].reason, "status " + cases[1].reason, "status " + cases[2].reason,
                     "status Not opened: the server sent nothing the window may "
                     "show: http://127.0.0.1/sends-on",
                     "status Stopped: the page kept asking for addresses that open nothing, "
                     "so the window shows it no more: http://127.0.0.1/loop"}));
    const QByteArray log = readAll(AppInit::ErrorLogPath());
    for (const auto& c : cases)
        EXPECT_EQ(log.count(("[" + c.reason + "] [0] [brwWebBrowser_NavigationRefused()]").toUtf8()), 1)
            << log.toStdString();
    EXPECT_FALSE(log.contains("sends-on") || log.contains("/loop")) << log.toStdString();
}

TEST_F(BrowserLoadEventsTest, ASecurePageCountsAsEncryptedAtAnUnknownLevel)
{
    for (int mode : {1, 6})
        EXPECT_EQ(StatusReports::LockModeOf(mode), 2);
    for (int mode : {0, 7, -1})
        EXPECT_EQ(StatusReports::LockModeOf(mode), 0);
    EXPECT_EQ(StatusReports::LockText(2), "Encryption level is not known");
    EXPECT_EQ(StatusReports::LockText(6), "128-bit security encryption ");
    EXPECT_EQ(StatusReports::LockText(0), QString());

    Q_EMIT control().SetSecureLockIcon(AbstractWebBrowserControl::secureLockIconSecure128Bit);
    EXPECT_TRUE(window->bSecure);
    EXPECT_EQ(window->nLockMode, 2);
    Q_EMIT control().SetSecureLockIcon(AbstractWebBrowserControl::secureLockIconUnsecure);
    EXPECT_FALSE(window->bSecure);
}

// ---------------------------------------------------------------- page-load poll

TEST_F(BrowserLoadEventsTest, BusyTicksAnimateTheAddressBoxAndWithoutItTheMainButton)
{
    window->InitTimer();
    EXPECT_TRUE(window->timTimer.isActive());
    EXPECT_EQ(window->timTimer.interval(), 150);
    EXPECT_EQ(window->AddressIcon(), 200);
    EXPECT_EQ(host.log, QStringList({"check page navigation"}));

    control().busy = true;
    QList<int> frames;
    for (int tick = 0; tick < 5; ++tick) {
        window->timTimer_Timer();
        frames << window->AddressIcon();
    }
    EXPECT_EQ(frames, QList<int>({201, 202, 203, 200, 201}));
    EXPECT_EQ(host.log.size(), 1); // the address bar shows: the main button is left alone

    window->CMDAdressbar->hide();
    window->timTimer_Timer();
    EXPECT_EQ(host.log.mid(1), QStringList({"anim shown", "anim icon 202"}));
    host.active = false;
    window->timTimer_Timer();
    EXPECT_EQ(host.log.size(), 3);
    EXPECT_TRUE(window->timTimer.isActive());
}

// A window not on screen (the workspace hides the contents of the windows a maximised one
// covers) keeps the frame its address box drew while its poll goes on, and draws the one of the
// moment once it shows again; a load that ends meanwhile leaves no frame behind.
TEST_F(BrowserLoadEventsTest, AnAddressBoxNotOnScreenKeepsItsFrameUntilItShowsAgain)
{
    window->InitTimer();
    control().busy = true;
    window->timTimer_Timer();
    EXPECT_EQ(window->DrawnAddressIcon(), 201) << "drawn while the window is on screen";

    window->hide();
    window->timTimer_Timer();
    window->timTimer_Timer();
    EXPECT_EQ(window->AddressIcon(), 203) << "the animation goes on";
    EXPECT_EQ(window->DrawnAddressIcon(), 201) << "drawn while the window is not on screen";
    window->show();
    EXPECT_EQ(window->DrawnAddressIcon(), 203) << "drawn once the window shows again";

    window->hide();
    finishLoad("http://127.0.0.1/a", "A", snapshotOf("text/html", "A"));
    EXPECT_EQ(window->AddressIcon(), 0) << "the load has ended";
    EXPECT_EQ(window->DrawnAddressIcon(), 203) << "drawn while the window is not on screen";
    window->show();
    EXPECT_EQ(window->DrawnAddressIcon(), 0) << "drawn once shown after the load's end";
}

TEST_F(BrowserLoadEventsTest, TheLoadIsOnlyOverOnceTheControlHasReportedIt)
{
    window->InitTimer();
    control().busy = false;
    window->timTimer_Timer(); // the engine has not started the load yet
    EXPECT_TRUE(window->timTimer.isActive());
    EXPECT_FALSE(window->bPageDone);
    finishLoad("http://127.0.0.1/a", "A", snapshotOf("text/html", "A"));
    EXPECT_FALSE(window->timTimer.isActive());
    EXPECT_TRUE(window->bPageDone);
    EXPECT_TRUE(window->dtCreated.isValid());
}

TEST_F(BrowserLoadEventsTest, AFinishedPageGetsItsCaptionAndRewritesTheSessionFile)
{
    window->bIsPopup = true;
    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1/a"));
    finishLoad("http://127.0.0.1/a", "Page A", snapshotOf("text/html", "Page A"));
    EXPECT_EQ(window->sFormCaption, "Page A");
    ASSERT_TRUE(holdsEntries(host.captions, 1, "caption the host was told"));
    EXPECT_EQ(host.captions.last(), "Page A");
    EXPECT_EQ(sessionFile(),
              "[InternetShortcut]\r\nURL=http://127.0.0.1/a\r\nTitle=Page A\r\nIsRSS=0\r\nIsPopup=1\r\n");
    EXPECT_EQ(window->sMimeType, "HTML Document");
    EXPECT_EQ(window->nTextSize.toInt(), 2);
    EXPECT_TRUE(window->bRoundtripStepReady) << "a link tour may step on from the finished page";
    ASSERT_NE(ownControl(BrowserCommand::FindInDocument), nullptr);
    EXPECT_TRUE(ownControl(BrowserCommand::FindInDocument)->isEnabled());
    EXPECT_EQ(window->AddressIcon(), 0);
    EXPECT_EQ(host.log, QStringList({"check page navigation", "anim icon 200", "anim tip ", "pane hidden",
                                     "check page navigation", "pane hidden", "anim hidden",
                                     "return focus to tool panel"}));
}

// The session entry names what the window shows: a navigation the engine may still refuse
// writes nothing, a load the engine refused (a served page's link to the program's files) leaves
// the entry as it was, and a window that has shown nothing keeps none, rather than an empty
// address the next start would call damaged.
TEST_F(BrowserLoadEventsTest, OnlyAShownPageReachesTheSessionEntry)
{
    EXPECT_FALSE(control().raiseBeforeNavigate2("qrc:/vantrel/pagescripts/zoom.js"));
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
    finishLoad("", "", PageSnapshot{});
    EXPECT_TRUE(window->bPageDone);
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));

    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1/a"));
    finishLoad("http://127.0.0.1/a", "Page A", snapshotOf("text/html", "Page A"));
    const QString shown =
        "[InternetShortcut]\r\nURL=http://127.0.0.1/a\r\nTitle=Page A\r\nIsRSS=0\r\nIsPopup=0\r\n";
    EXPECT_EQ(sessionFile(), shown);

    const QString refused = "qrc:/vantrel/pagescripts/zoom.js";
    EXPECT_FALSE(control().raiseBeforeNavigate2(refused));
    EXPECT_EQ(sessionFile(), shown);
    control().showsErrorPage = true;
    finishLoad(refused, refused, snapshotOf("text/html", "error"));
    EXPECT_TRUE(window->bPageDone);
    EXPECT_EQ(sessionFile(), shown);

    // A web address the window could not reach is kept, for the next start to try again.
    EXPECT_FALSE(control().raiseBeforeNavigate2("http://127.0.0.1:1/down"));
    finishLoad("http://127.0.0.1:1/down", "http://127.0.0.1:1/down", snapshotOf("text/html", "error"));
    EXPECT_TRUE(sessionFile().contains("URL=http://127.0.0.1:1/down\r\n")) << sessionFile().toStdString();
}

TEST_F(BrowserLoadEventsTest, CaptionsFallBackToTheLocation)
{
    struct Case
    {
        const char* url;
        const char* name;
        const char* caption;
    };
    // The blank page is named by its address while it has no title: a document written into it
    // may give it one.
    const Case cases[] = {
        {"about:blank", "", "about:blank"},
        {"about:blank", "Written Title", "Written Title"},
        {"http://127.0.0.1/untitled", "127.0.0.1/untitled", "127.0.0.1/untitled"},
        {"http://127.0.0.1/nameless", "", "http://127.0.0.1/nameless"},
    };
    for (const Case& c : cases) {
        window->InitTimer();
        finishLoad(c.url, c.name, snapshotOf("text/html"));
        EXPECT_EQ(window->sFormCaption, c.caption) << c.url;
        EXPECT_TRUE(sessionFile().contains(QString("Title=%1\r\n").arg(c.caption))) << c.url;
    }
}

TEST_F(BrowserLoadEventsTest, AnIdleEngineBeforeTheNewDocumentDoesNotEndTheLoadWithTheOldTitle)
{
    for (int link = 1; link <= 10; ++link) {
        SCOPED_TRACE(link);
        const QString url = "http://127.0.0.1/p" + QString::number(link);
        EXPECT_FALSE(control().raiseBeforeNavigate2(url));
        // The engine is busy, then idle again with only the previous load's end reported.
        control().busy = true;
        window->timTimer_Timer();
        control().busy = false;
        Q_EMIT control().DownloadComplete();
        window->timTimer_Timer();
        EXPECT_TRUE(window->timTimer.isActive());
        EXPECT_EQ(window->sFormCaption, "Opening page...");
        const QString title = "Page " + QString::number(link);
        finishLoad(url, title, snapshotOf("text/html", title));
        EXPECT_FALSE(window->timTimer.isActive());
        EXPECT_EQ(window->sFormCaption, title);
        EXPECT_TRUE(sessionFile().contains("URL=" + url + "\r\nTitle=" + title + "\r\n"));
    }
    // A sound names itself nothing and the control keeps the last page's name: the address
    // is the caption.
    const QString sound = "http://127.0.0.1/sound.ogg";
    EXPECT_FALSE(control().raiseBeforeNavigate2(sound));
    finishLoad(sound, "Page 10", snapshotOf("audio/ogg"));
    EXPECT_EQ(window->sFormCaption, sound);
    EXPECT_TRUE(sessionFile().contains("URL=" + sound + "\r\nTitle=" + sound + "\r\n"));
}

TEST_F(BrowserLoadEventsTest, APdfKeepsItsAddressAndItsKind)
{
    window->InitTimer();
    finishLoad("http://127.0.0.1/doc.pdf", "doc.pdf", snapshotOf("application/pdf"));
    EXPECT_TRUE(sessionFile().contains("URL=http://127.0.0.1/doc.pdf\r\nTitle=doc.pdf\r\n"));
    EXPECT_EQ(window->sMimeType, "Adobe Acrobat Document");
    EXPECT_FALSE(ownControl(BrowserCommand::FindInDocument)->isEnabled());
}

TEST_F(BrowserLoadEventsTest, ALocalFolderIsCaptionedByItsPathAndKeptInTheSessionByItsAddress)
{
    const QString folder = home.path() + "/\u041F\u0430\u043F\u043A\u0430";
    QDir().mkpath(folder);
    for (const QString& url : {QString("file:///"), QUrl::fromLocalFile(folder).toString()}) {
        window->InitTimer();
        finishLoad(url, "", snapshotOf("text/html"));
        EXPECT_EQ(window->sFormCaption, url == "file:///" ? "/" : folder);
        EXPECT_TRUE(QString::fromUtf8(readAll(window->SessionFilePath()))
                        .contains("URL=" + url + "\r\nTitle=" + window->sFormCaption + "\r\n"))
            << readAll(window->SessionFilePath()).toStdString();
    }
}

TEST_F(BrowserLoadEventsTest, ASecurePageShowsTheLockEvenInTheBackground)
{
    host.active = false;
    window->InitTimer();
    Q_EMIT control().SetSecureLockIcon(AbstractWebBrowserControl::secureLockIconSecure128Bit);
    finishLoad("https://127.0.0.1/a", "A", snapshotOf("text/html", "A"));
    EXPECT_EQ(window->AddressIcon(), 204);
    EXPECT_EQ(window->sLockText, "Encryption level is not known");
    // The background window's load sets the button's lock but neither shows it nor touches
    // the page buttons or the progress pane.
    EXPECT_EQ(host.log,
              QStringList({"check page navigation", "anim icon 204", "anim tip Encryption level is not known",
                           "anim hidden", "return focus to tool panel"}));
}

TEST_F(BrowserLoadEventsTest, AWaitingFeedIsLoadedInsteadOfTheSessionEntry)
{
    window->sXmlFeedUrl = "http://127.0.0.1/feed.xml";
    window->bIsXmlFeed = true;
    window->InitTimer();
    finishLoad("about:blank", "", snapshotOf("text/html"));
    EXPECT_EQ(window->sFormCaption, "Opening page...");
    EXPECT_EQ(recorder.callsStartingWith("CollectXmlFeed"),
              QStringList({"CollectXmlFeed http://127.0.0.1/feed.xml"}));
    EXPECT_FALSE(window->bRoundtripStepReady)
        << "a link tour waits for the feed to be written, not the blank page";
    // Entered as a feed, whichever bars show.
    EXPECT_TRUE(history()
                    .filter(QRegularExpression(
                        R"(^http://127\.0\.0\.1/feed\.xml\|http://127\.0\.0\.1/feed\.xml\|[01][01]1$)"))
                    .size() == 1);
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
}

TEST_F(BrowserLoadEventsTest, FeedsIconsAndBarsFollowEachLoad)
{
    recorder.discoveredFeeds = [](const PageSnapshot& page) {
        Feeds::DiscoveredFeeds found;
        if (page.title == "with feeds") {
            found.feeds = {{"News", "http://127.0.0.1/feed.xml"}};
            found.iconLink = "http://127.0.0.1/own.ico";
        }
        return found;
    };
    const auto calls = [this] {
        QStringList found = recorder.callsStartingWith("CreateFeedsMenu");
        found << recorder.callsStartingWith("LoadFavicon");
        return found;
    };
    preferExt->setTabIconVisible(-1);

    window->InitTimer();
    finishLoad("http://127.0.0.1:8080/a", "A", snapshotOf("text/html", "with feeds"));
    EXPECT_EQ(calls(), QStringList({"CreateFeedsMenu 1", "LoadFavicon http://127.0.0.1/own.ico"}));
    ASSERT_NE(ownControl(BrowserCommand::NewsFeeds), nullptr);
    EXPECT_TRUE(ownControl(BrowserCommand::NewsFeeds)->isEnabled());
    using FeedList = QList<QPair<QString, QString>>;
    EXPECT_EQ(window->FeedList(), FeedList({{"", ""}, {"News", "http://127.0.0.1/feed.xml"}}));

    recorder.calls.clear();
    host.count = 2;
    window->InitTimer();
    finishLoad("http://127.0.0.1:8080/b", "B", snapshotOf("text/html", "B"));
    EXPECT_EQ(calls(), QStringList({"LoadFavicon http://127.0.0.1:8080/favicon.ico"}));
    EXPECT_FALSE(ownControl(BrowserCommand::NewsFeeds)->isEnabled());
    // The next page's feeds replace the last page's: none left but the empty record.
    EXPECT_EQ(window->FeedList(), FeedList({{"", ""}}));
}

TEST_F(BrowserLoadEventsTest, AFailureInTheLoadWorkIsLoggedAndStopsTheRefresh)
{
    recorder.discoveredFeeds = [](const PageSnapshot&) {
        Feeds::DiscoveredFeeds found;
        found.feeds = {{"News", "http://127.0.0.1/feed.xml"}};
        return found;
    };
    recorder.onFeedsMenu = [] { throw AppError(QStringLiteral("Menu broke"), 91); };
    window->AutomaticRefresh().SetSeconds(30);
    window->InitTimer();
    finishLoad("http://127.0.0.1/a", "A", snapshotOf("text/html", "A"));
    EXPECT_EQ(window->AutomaticRefresh().Seconds(), 0);
    EXPECT_FALSE(window->AutomaticRefresh().Timer().isActive());
    EXPECT_TRUE(window->sTitle.isEmpty());
    const QByteArray log = readAll(AppInit::State().sTmpFolder + "/error.log");
    EXPECT_TRUE(log.contains("Menu broke - Pos: 2")) << log.toStdString();
    EXPECT_TRUE(log.contains("timTimer_Timer()"));
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
}

TEST(PageLoadPoll, DocumentKinds)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"text/html", "HTML Document"},
        {"application/pdf", "Adobe Acrobat Document"},
        {"image/gif", "GIF Image"},
        {"image/jpeg", "JPG Image"},
        {"image/png", "PNG Image"},
        {"video/quicktime", "QuickTime Movie"},
        {"application/rss+xml", "XML Document"},
        {"text/xml; charset=utf-8", "XML Document"},
        {"text/plain", "text/plain"},
    };
    for (const auto& [type, kind] : kinds)
        EXPECT_EQ(PageLoadPoll::MimeClassOf(type), kind) << type;
}

// A page that makes up a new refused address on every try is told in the status bar each time,
// while the window's lines in the error log stay a few.
TEST_F(BrowserLoadEventsTest, AWindowsRefusalsGrowTheLogOnlyAFewLines)
{
    const QByteArray before = readAll(AppInit::ErrorLogPath());
    for (int n = 0; n < 200; ++n)
        Q_EMIT control().NavigationRefused(QStringLiteral("qrc:/made-up-%1.png").arg(n), true);
    EXPECT_EQ(host.log.size(), 200);
    ASSERT_TRUE(holdsEntries(host.log, 1, "line of the host's log"));
    EXPECT_EQ(host.log.last(),
              "status Not opened: a link read from the web may not open a page of the program: "
              "qrc:/made-up-199.png");
    const QByteArray added = readAll(AppInit::ErrorLogPath()).mid(before.size());
    EXPECT_EQ(added.count("[brwWebBrowser_NavigationRefused()]"), RefusalLog::kLinesPerMinute)
        << added.toStdString();
}
