/*
 * Checks that texts survive the three stores that keep them: the search terms file, the session
 * folder and the history day files. One test sends the same list of texts through all three
 * writers and reads them back, the terms and the session with fresh objects and the day file from
 * disk. The other starts from Windows-1252 bytes and checks that they are still decoded, and that
 * the terms file is written back unchanged.
 */
#include "AppFixture.h"
#include "HistoryTestSupport.h"
#include "ScriptTexts.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "history/CHistoryManager.h"
#include "history/CSearchHistItems.h"
#include "history/CSessionManager.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"

#include <gtest/gtest.h>

class ScriptTextFilesTest : public AppFixture
{
protected:
    QString termFile() const { return AppInit::State().sSysFolder + "/SHistIt.vtp"; }
    QString sessionFolder() const { return AppInit::State().sSessionFolder; }
};

TEST_F(ScriptTextFilesTest, EveryTextComesBackWholeFromTheTermsTheSessionAndTheDayFiles)
{
    const QStringList texts = scriptTexts();

    CSearchHistItems terms(termFile());
    for (const QString& text : texts)
        terms.AddToSearchHistory(text);
    terms.SaveItems();

    CSessionManager sessions;
    sessions.setSessionFolder(sessionFolder());
    // The keys rise with the index and 200 is added last; the checks below rely on the items
    // coming back in this order.
    for (int i = 0; i < texts.size(); ++i)
        sessions.AddItem(QString::number(100 + i), "http://127.0.0.1/" + texts[i], texts[i], false, false);
    // A window on a local folder keeps its whole address.
    sessions.AddItem("200", "file:///", "/", false, false);

    FakeWallClock clock;
    CHistoryManager history(clock);
    history.InitHistory(AppInit::State().sHistFolder);
    HistoryItem visit;
    for (const QString& text : texts) {
        visit.SetItem("http://127.0.0.1/" + text, text, HistoryDate::ToUrlDate(clock.now), true, true, false);
        history.AddHistoryItem(visit);
    }
    history.SaveHistory();

    // Read back as the next start reads them.
    CSearchHistItems termsAgain(termFile());
    termsAgain.LoadItems();
    EXPECT_EQ(termsAgain.SearchHistory(), texts);

    CSessionManager sessionsAgain;
    sessionsAgain.setSessionFolder(sessionFolder());
    sessionsAgain.LoadLastSession();
    const QList<HistoryItem>& items = sessionsAgain.SessionItems();
    // One more than the texts, for the window on the local folder.
    ASSERT_EQ(items.size(), texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(items[i].Title(), texts[i]);
        EXPECT_EQ(items[i].URL(), "http://127.0.0.1/" + texts[i]);
    }
    EXPECT_EQ(items.last().URL(), "file:///");

    QStringList expectedDay;
    // The time is the fake clock's default, both flags are 1, and the type is empty, hence the bar
    // at the end.
    for (const QString& text : texts)
        expectedDay << text + "|http://127.0.0.1/" + text + "|14:05:03|1|1|";
    EXPECT_EQ(historyItemsOf(AppInit::State().sHistFolder + "/13.12.2025.xml"), expectedDay);
}

TEST_F(ScriptTextFilesTest, FilesOfTheOldFormReadAsBefore)
{
    // Windows-1252 bytes, as every earlier run wrote them.
    writeFile(termFile(), "Cr\xE8me\r\n\x80 5\r\n\r\n?? old\r\n");
    CSearchHistItems terms(termFile());
    terms.LoadItems();
    // In Windows-1252 the byte E8 is è and 80 is €. The empty line stays a term, and question
    // marks stay as they are.
    EXPECT_EQ(terms.SearchHistory(),
              (QStringList{QString::fromUtf8("Crème"), QString::fromUtf8("€ 5"), "", "?? old"}));
    // Written again, a file the code page holds keeps its old form byte for byte.
    terms.SaveItems();
    EXPECT_EQ(readAll(termFile()), QByteArray("Cr\xE8me\r\n\x80 5\r\n\r\n?? old\r\n"));

    // The title is split before its "e" because a hex escape takes every hex digit that follows,
    // so \xDFe would be a single escape.
    writeFile(sessionFolder() + "/7.url",
              "[InternetShortcut]\r\nURL=http://127.0.0.1/%D0%9F\r\nTitle=Gr\xF6\xDF"
              "e ????\r\nIsRSS=0\r\nIsPopup=0\r\n");
    CSessionManager sessions;
    sessions.setSessionFolder(sessionFolder());
    sessions.LoadLastSession();
    ASSERT_EQ(sessions.SessionItems().size(), 1);
    EXPECT_EQ(sessions.SessionItems()[0].URL(), "http://127.0.0.1/%D0%9F");
    EXPECT_EQ(sessions.SessionItems()[0].Title(), QString::fromUtf8("Größe ????"));
}
