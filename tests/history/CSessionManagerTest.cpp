#include "AppFixture.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "history/CSessionManager.h"

#include <gtest/gtest.h>

#include <QFile>

class CSessionManagerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        sessions.setSessionFolder(AppInit::State().sSessionFolder);
    }
    QString file(const QString& name) const { return AppInit::State().sSessionFolder + '/' + name + ".url"; }

    CSessionManager sessions;
};

TEST_F(CSessionManagerTest, WritesTheFiveLinesInAnsiWithCrLf)
{
    sessions.AddItem("4242", "http://127.0.0.1/ä", QString::fromUtf8("Größe"), true, false);
    EXPECT_EQ(readAll(file("4242")), QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/\xE4\r\nTitle=Gr\xF6\xDF"
                                                 "e\r\nIsRSS=1\r\nIsPopup=0\r\n"));
    sessions.AddItem("4242", "http://127.0.0.1/next", "", false, true);
    EXPECT_EQ(readAll(file("4242")),
              QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/next\r\nTitle=\r\nIsRSS=0\r\nIsPopup=1\r\n"));
}

TEST_F(CSessionManagerTest, ScriptMailAndShellAddressesLeaveNoFile)
{
    for (const char* url : {"javascript:alert(1)", "http://x.test/?go=JavaScript:x", "MAILTO:someone@example.test",
                            "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"}) {
        sessions.AddItem("7", "http://127.0.0.1/", "t", false, false);
        ASSERT_TRUE(QFile::exists(file("7")));
        sessions.AddItem("7", url, "t", false, false);
        EXPECT_FALSE(QFile::exists(file("7"))) << url;
    }
}

TEST_F(CSessionManagerTest, ALineBreakInATitleCannotAddLinesToTheFile)
{
    sessions.AddItem("8", "http://127.0.0.1/", "evil\r\nIsPopup=1", false, false);
    const QList<QByteArray> lines = readAll(file("8")).split('\n');
    EXPECT_EQ(lines.size(), 6); // five lines and the empty rest after the last line end
    EXPECT_EQ(lines.at(2), "Title=evil  IsPopup=1\r");
    EXPECT_EQ(lines.at(4), "IsPopup=0\r");
}

TEST_F(CSessionManagerTest, AMissingFolderIsLoggedNotFatal)
{
    sessions.setSessionFolder(home.path() + "/no/such/folder");
    sessions.AddItem("9", "http://127.0.0.1/", "t", false, false);
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[CSessionManager.CreateInternetShortcut()]"));
}
