#include "history/SessionRestore.h"
#include "AppFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "history/CSessionManager.h"

#include <gtest/gtest.h>

#include <QFile>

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
    void VisitUrl(const QString& url) override
    {
        if (onVisit == OnVisit::Throw)
            throw std::runtime_error("window maker broke");
        if (open >= limit) {
            calls << "refused";
            return;
        }
        record("page " + url);
        if (onVisit == OnVisit::OpenAndAskToClose)
            closing = true; // the user asked to close while the window opened
    }
    void MaximizeActive() override { calls << "max"; }
    void SetTabVisible() override { calls << "tabs"; }
    void SetHourglass(bool) override {}
    bool IsClosing() const override { return closing; }

private:
    void record(const QString& call)
    {
        calls << call;
        ++open;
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
        CSessionManager writer;
        writer.setSessionFolder(AppInit::State().sSessionFolder);
        int n = 100;
        for (const auto& [url, title, rss] : entries)
            writer.AddItem(QString::number(++n), url, title, rss, false);
        sessions.LoadLastSession();
    }

    CSessionManager sessions;
    RecordingWindows windows;
    QStringList& calls = windows.calls;
};

TEST_F(SessionRestoreTest, TheDialogRoadClearsTheFilesFirstAndStopsMaximisingAfterAFeed)
{
    lastSession({{"http://a.test/", "A", false},
                 {"http://feed.test/rss ", "F", true},
                 {"http://b.test/", "B", false},
                 {"http://m.test/1.mp3", "M1", false},
                 {"http://m.test/2.mp3", "M2", false}});
    SessionRestore(sessions, windows).ReopenSessionItems({1, 2, 3, 4, 5});
    EXPECT_EQ(calls,
              (QStringList{"page http://a.test/", "max", "feed http://feed.test/rss", "page http://b.test/",
                           "media http://m.test/1.mp3 plays", "media http://m.test/2.mp3 silent"}));
    // The user's choice is made: the crashed run's files went, the reopened windows write theirs.
    EXPECT_TRUE(QDir(AppInit::State().sSessionFolder).entryList({"*.url"}).isEmpty());
}

TEST_F(SessionRestoreTest, TheReloadRoadClearsTheFilesFirstMaximisesAfterEachAndSetsTabsOnce)
{
    lastSession({{"http://feed.test/rss", "F", true}, {"http://a.test/", "A", false}});
    SessionRestore(sessions, windows).RestoreLastSession();
    EXPECT_EQ(calls, (QStringList{"feed http://feed.test/rss", "max", "tabs", "page http://a.test/", "max"}));
    EXPECT_TRUE(QDir(AppInit::State().sSessionFolder).entryList({"*.url"}).isEmpty());
    EXPECT_FALSE(AppInit::IsAppBusy());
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
