#include "history/SessionRestore.h"
#include "AppFixture.h"
#include "HistoryTestSupport.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <stdexcept>

// A recording stand-in for the main window: it counts the windows it opens and refuses a page
// window at its limit, as the window maker does.
class RecordingWindows : public SessionRestoreHost
{
public:
    QStringList calls;
    int open = 0;
    int limit = 250;
    bool closing = false;
    // Runs as each window opens, before the restore goes on: what a kill at that moment finds.
    std::function<void()> onOpen;
    // What a page window does besides being recorded: the close asked meanwhile, a failure.
    enum class OnVisit
    {
        Open,
        OpenAndAskToClose,
        Throw
    } onVisit = OnVisit::Open;

    int Count() const override { return open; }
    int MaxBrowser() const override { return limit; }
    void OpenXmlFeedBkm(const QString& url) override { record("feed " + url); }
    bool IsWMPUrl(const QString& url) const override { return url.endsWith(".mp3"); }
    void OpenWMPWindow(const QString& url, bool noAutoPlay) override
    {
        record(QString("media %1 %2").arg(url, noAutoPlay ? "silent" : "plays"));
    }
    void VisitUrl(const QString& url) override { openPage("page " + url); }
    void VisitTypedUrl(const QString& url) override { openPage("typed page " + url); }
    void MaximizeActive() override { calls << "max"; }
    void SetTabVisible() override { calls << "tabs"; }
    void SetHourglass(bool) override {}
    bool IsClosing() const override { return closing; }
    // Numbers no entry of the tests has, so that each take-over shows.
    QString NewestWindowName() const override { return QString::number(900 + open); }
    void LetNewestWindowAsk() override { calls << "ask"; }

private:
    void openPage(const QString& call)
    {
        if (onVisit == OnVisit::Throw)
            throw std::runtime_error("window maker broke");
        if (open >= limit) {
            calls << "refused";
            return;
        }
        record(call);
        if (onVisit == OnVisit::OpenAndAskToClose)
            closing = true; // the user asked to close while the window opened
    }

    void record(const QString& call)
    {
        calls << call;
        ++open;
        if (onOpen)
            onOpen();
    }
};

// The restore roads against the recording stand-in.
class SessionRestoreTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
    }

    // Session files as a crashed run leaves them, then read as the next start does.
    void lastSession(const QList<std::tuple<QString, QString, bool>>& entries)
    {
        lastSession(entries, sessions);
    }

    static void lastSession(const QList<std::tuple<QString, QString, bool>>& entries, CSessionManager& reader)
    {
        CSessionManager writer;
        writer.setSessionFolder(AppInit::State().sSessionFolder);
        int n = 100;
        for (const auto& [url, title, rss] : entries)
            writer.AddItem(QString::number(++n), url, title, rss, false);
        reader.LoadLastSession();
    }

    // The session files as the next start would read them: their names and addresses.
    static QStringList filesOnDisk()
    {
        QStringList files;
        for (const HistoryItem& item : lastSessionOnDisk())
            files << item.Filename() + " " + item.URL().trimmed();
        return files;
    }

    static QStringList addressesOnDisk()
    {
        QStringList addresses;
        for (const QString& file : filesOnDisk())
            addresses << file.section(' ', 1);
        addresses.sort();
        return addresses;
    }

    CSessionManager sessions;
    RecordingWindows windows;
    QStringList& calls = windows.calls;
};

// Each window is let ask for its page before the next is made, on both roads. A layout file is in
// the session only as the page a typed address showed: it comes back as that typed page, never
// through the door that loads a layout file as a layout; a web address ending like one is a page.
TEST_F(SessionRestoreTest, TheDialogRoadStopsMaximisingAfterAFeed)
{
    lastSession({{"http://a.test/", "A", false},
                 {"/home/u/start.vtlt", "L", false},
                 {"http://feed.test/rss ", "F", true},
                 {"http://b.test/", "B", false},
                 {"http://m.test/1.mp3", "M1", false},
                 {"http://m.test/2.mp3", "M2", false}});
    SessionRestore(sessions, windows).ReopenSessionItems({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(calls, (QStringList{"page http://a.test/", "max", "ask", "typed page /home/u/start.vtlt", "max",
                                  "ask", "feed http://feed.test/rss", "ask", "page http://b.test/", "ask",
                                  "media http://m.test/1.mp3 plays", "ask",
                                  "media http://m.test/2.mp3 silent", "ask"}));
}

TEST_F(SessionRestoreTest, TheReloadRoadMaximisesAfterEachAndSetsTabsOnce)
{
    lastSession({{"http://feed.test/rss", "F", true},
                 {"http://a.test/", "A", false},
                 {"file:///home/u/Start.VTLT", "L", false},
                 // Read as a profile value: one pair of quotes goes, the other stays.
                 {"\"\"/home/u/quoted.vtlt\"\"", "Q", false},
                 {"http://a.test/start.vtlt", "W", false}});
    SessionRestore(sessions, windows).RestoreLastSession();
    EXPECT_EQ(calls, (QStringList{"feed http://feed.test/rss", "max", "tabs", "ask", "page http://a.test/",
                                  "max", "ask", "typed page file:///home/u/Start.VTLT", "max", "ask",
                                  "typed page \"/home/u/quoted.vtlt\"", "max", "ask",
                                  "page http://a.test/start.vtlt", "max", "ask"}));
    EXPECT_FALSE(AppInit::IsAppBusy());
}

// A kill at any moment of a reopening (here: as each window opens) finds every entry still to
// reopen once, under its old name or its window's; at the end each reopened window holds its
// entry (also the window showing a layout file as a page), and the entries the user did not
// choose are gone.
TEST_F(SessionRestoreTest, EachEntryKeepsItsFileUntilItsWindowTakesItOver)
{
    struct Case
    {
        const char* name;
        bool reloadRoad;
        QList<int> chosen; // the dialog road's choice
        QStringList kept;  // the addresses that stay throughout
        QStringList after; // the files at the end
    };
    const QStringList all{"/home/u/start.vtlt", "http://a.test/", "http://b.test/", "http://c.test/",
                          "http://feed.test/rss"};
    const Case cases[] = {
        {"the reload road",
         true,
         {},
         all,
         {"901.url http://a.test/", "902.url http://b.test/", "903.url http://c.test/",
          "904.url http://feed.test/rss", "905.url /home/u/start.vtlt"}},
        {"the dialog road, every entry",
         false,
         {1, 2, 3, 4, 5},
         all,
         {"901.url http://a.test/", "902.url http://b.test/", "903.url http://c.test/",
          "904.url http://feed.test/rss", "905.url /home/u/start.vtlt"}},
        {"the dialog road, two entries",
         false,
         {5, 1},
         {"/home/u/start.vtlt", "http://a.test/"},
         {"901.url /home/u/start.vtlt", "902.url http://a.test/"}},
    };
    // Each case also with windows that write their first address as they open, as a browser
    // window does, before the restore hands their entries over.
    for (const bool windowsWrite : {false, true})
        forEachRow(cases, [&](const Case& c) {
            SCOPED_TRACE(std::string(c.name) +
                         (windowsWrite ? ", each window writing its first address" : ""));
            QDir(AppInit::State().sSessionFolder).removeRecursively();
            QDir().mkpath(AppInit::State().sSessionFolder);
            CSessionManager manager;
            manager.setSessionFolder(AppInit::State().sSessionFolder);
            windows.open = 0;
            lastSession({{"http://a.test/", "A", false},
                         {"http://b.test/", "B", false},
                         {"http://c.test/", "C", false},
                         {"http://feed.test/rss", "F", true},
                         {"/home/u/start.vtlt", "L", false}},
                        manager);
            QList<QStringList> seen;
            windows.onOpen = [&] {
                if (windowsWrite)
                    manager.AddItem(windows.NewestWindowName(), calls.last().section(' ', -1), "", false,
                                    false);
                seen << addressesOnDisk();
            };
            if (c.reloadRoad)
                SessionRestore(manager, windows).RestoreLastSession();
            else
                SessionRestore(manager, windows).ReopenSessionItems(c.chosen);
            ASSERT_EQ(seen.size(), c.kept.size());
            for (const QStringList& addresses : seen)
                EXPECT_EQ(addresses, c.kept) << "every entry to reopen, once, as each window opened";
            EXPECT_EQ(filesOnDisk(), c.after);
        });
}

TEST_F(SessionRestoreTest, BothRoadsStopAtTheWindowLimitAfterOneRefusal)
{
    QList<std::tuple<QString, QString, bool>> many;
    for (int i = 1; i <= 6; ++i)
        many.append({"http://p.test/" + QString::number(i), "P", false});
    lastSession(many);
    windows.limit = 3;
    SessionRestore(sessions, windows).RestoreLastSession();
    EXPECT_EQ(calls.count("refused"), 1);
    EXPECT_EQ(calls.filter("page").size(), 3);
    // The window limit's message told of the rest: only the reopened windows' entries stay.
    EXPECT_EQ(addressesOnDisk(), (QStringList{"http://p.test/1", "http://p.test/2", "http://p.test/3"}));

    calls.clear();
    windows.open = 0;
    SessionRestore(sessions, windows).ReopenSessionItems({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(calls.count("refused"), 1);
}

TEST_F(SessionRestoreTest, AnErrorIsLoggedAndReleasesTheBusyState)
{
    lastSession({{"http://a.test/", "A", false}});
    windows.onVisit = RecordingWindows::OnVisit::Throw;
    SessionRestore(sessions, windows).RestoreLastSession();
    EXPECT_FALSE(AppInit::IsAppBusy());
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[AppInit.RestoreLastSession()]"));
}

TEST_F(SessionRestoreTest, ACloseAskedDuringTheReloadWritesTheSessionBackAtTermination)
{
    lastSession({{"http://a.test/", "A", false}, {"http://b.test/", "B", false}});
    {
        auto manager = std::make_unique<CSessionManager>();
        manager->setSessionFolder(AppInit::State().sSessionFolder);
        manager->LoadLastSession();
        windows.onVisit = RecordingWindows::OnVisit::OpenAndAskToClose;
        SessionRestore(*manager, windows).RestoreLastSession();
        EXPECT_TRUE(manager->RestoreFlag());
    }
    const QStringList files =
        QDir(AppInit::State().sSessionFolder).entryList({"*.url"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"101.url", "102.url"}));
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath())
                    .contains("[LoadLastSession() was canceled] [0] [CSessionManager.Terminate()]"));
}
