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

// The restore roads against a recording stand-in for the main window.
class SessionRestoreTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
        windows.Count = [this] { return open; };
        windows.MaxBrowser = 250;
        windows.OpenXmlFeedBkm = [this](const QString& url) { record("feed " + url); };
        windows.IsWMPUrl = [](const QString& url) { return url.endsWith(".mp3"); };
        windows.OpenWMPWindow = [this](const QString& url, bool noAutoPlay) {
            record(QString("media %1 %2").arg(url, noAutoPlay ? "silent" : "plays"));
        };
        windows.VisitUrl = [this](const QString& url) {
            if (open >= windows.MaxBrowser) {
                calls << "refused";
                return;
            }
            record("page " + url);
        };
        windows.MaximizeActive = [this] { calls << "max"; };
        windows.SetTabVisible = [this] { calls << "tabs"; };
        windows.IsClosing = [this] { return closing; };
    }

    void record(const QString& call)
    {
        calls << call;
        ++open;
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
    SessionRestore::Windows windows;
    QStringList calls;
    int open = 0;
    bool closing = false;
};

TEST_F(SessionRestoreTest, TheDialogRoadOpensTheChosenEntriesAndStopsMaximisingAfterAFeed)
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
    windows.MaxBrowser = 3;
    SessionRestore(sessions, windows).RestoreLastSession();
    EXPECT_EQ(calls.count("refused"), 1);
    EXPECT_EQ(calls.filter("page").size(), 3);

    calls.clear();
    open = 0;
    SessionRestore(sessions, windows).ReopenSessionItems({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(calls.count("refused"), 1);
}

TEST_F(SessionRestoreTest, AnErrorIsLoggedAndReleasesTheBusyState)
{
    lastSession({{"http://a.test/", "A", false}});
    windows.VisitUrl = [](const QString&) { throw std::runtime_error("window maker broke"); };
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
        windows.VisitUrl = [this](const QString& url) {
            record("page " + url);
            closing = true; // the user asked to close while the first window opened
        };
        SessionRestore(*manager, windows).RestoreLastSession();
        EXPECT_TRUE(manager->RestoreFlag());
    }
    const QStringList files =
        QDir(AppInit::State().sSessionFolder).entryList({"*.url"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"101.url", "102.url"}));
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath())
                    .contains("[LoadLastSession() was canceled] [0] [CSessionManager.Terminate()]"));
}
