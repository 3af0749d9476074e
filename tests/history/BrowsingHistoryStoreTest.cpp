#include "history/BrowsingHistoryStore.h"
#include "AppFixture.h"
#include "HistoryTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/AppState.h"

#include <gtest/gtest.h>

#include <QFile>

class BrowsingHistoryStoreTest : public AppFixture
{
protected:
    QString file(const QString& dayName) const
    {
        return AppInit::State().sHistFolder + '/' + dayName + ".xml";
    }

    FakeWallClock clock;
    BrowsingHistoryStore history{clock};
};

TEST(BrowsingHistoryStoreUrls, ScriptsAboutPagesShellFoldersBlanksAndBareSchemesAreNotRecorded)
{
    const std::pair<QString, bool> cases[] = {
        {"about:blank", false},
        {"ABOUT:home", false},
        {"JAVASCRIPT:x", false},
        {"javascript:void(0)", false},
        {"", false},
        {"   ", false},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false},
        {"  :folder", false},
        {"http://", false},
        {"HTTPS://", false},
        {"ftp:/", false},
        {"file:///", false},
        {"http://a", true},
        {"\t", true}, // only blanks are trimmed
        {" javascript:x", true},
        {"https://127.0.0.1/page", true},
        {"/home/user/page.html", true},
    };
    for (const auto& [url, recorded] : cases)
        EXPECT_EQ(BrowsingHistoryStore::IsHistoryUrl(url), recorded) << url.toStdString();
}

TEST_F(BrowsingHistoryStoreTest, AVisitReachesTheDayFileWithinSecondsWithoutAnUnload)
{
    history.LoadHistoryAndSearchTerms();
    history.AddToHistory("http://127.0.0.1/a%20b", "A", true, false, false);
    history.AddToHistory("about:blank", "blank", true, true, false);
    history.AddToHistory("http://127.0.0.1/b", "B", false, true, false);
    clock.now = clock.now.addSecs(2);
    history.AddToHistory("http://127.0.0.1/a%20b", "A again", true, true, false);
    const QStringList expected{"B|http://127.0.0.1/b|14:05:03|0|1|",
                               "A again|http://127.0.0.1/a b|14:05:05|1|1|"};
    EXPECT_TRUE(waitFor([&] { return historyItemsOf(file("13.12.2025")) == expected; }))
        << historyItemsOf(file("13.12.2025")).join('\n').toStdString();
    EXPECT_FALSE(history.oHistoryManager()->IsEdit());
}

TEST_F(BrowsingHistoryStoreTest, VisitsStampedToTheSecondAndKeptAcrossARestart)
{
    clock.now.setTime(QTime(9, 4, 7, 999));
    history.LoadHistoryAndSearchTerms();
    history.AddToHistory("http://a/", "A", true, true, false);
    history.SaveHistoryAndSearchTerms();

    BrowsingHistoryStore later(clock);
    later.LoadHistoryAndSearchTerms();
    later.AddToHistory("http://b/", "B", true, true, true);
    later.SaveHistoryAndSearchTerms();
    EXPECT_EQ(historyItemsOf(file("13.12.2025")),
              (QStringList{"A|http://a/|09:04:07|1|1|", "B|http://b/|09:04:07|1|1|application/rss+xml"}));
}

TEST_F(BrowsingHistoryStoreTest, TodaysFileOpensAtTheFirstVisitOrHistoryPageCallAfterTheLoad)
{
    history.LoadHistoryAndSearchTerms();
    EXPECT_FALSE(QFile::exists(file("13.12.2025")));
    history.AddToHistory("about:blank", "blank", true, true, false);
    EXPECT_FALSE(QFile::exists(file("13.12.2025")));
    history.AddToHistory("http://a/", "A", true, true, false);
    EXPECT_TRUE(QFile::exists(file("13.12.2025")));

    // The history page lists the days: today's is among them at once.
    BrowsingHistoryStore later(clock);
    writeFile(file("12.12.2025"), "<?xml version='1.0'?>\n<vtx version=\"1.0\"/>");
    ASSERT_TRUE(QFile::remove(file("13.12.2025")));
    later.LoadHistoryAndSearchTerms();
    QStringList days = later.HistoryFiles();
    days.sort();
    EXPECT_EQ(days, (QStringList{"12.12.2025", "13.12.2025"}));
}

TEST_F(BrowsingHistoryStoreTest, AVisitBeforeTheLoadIsNotRecorded)
{
    history.AddToHistory("http://a/", "A", true, true, false);
    history.SaveHistoryAndSearchTerms();
    EXPECT_FALSE(QFile::exists(file("13.12.2025")));
}

TEST_F(BrowsingHistoryStoreTest, DeletingOnExitLeavesNoHistoryOfTheRun)
{
    for (const char* name : {"01.12.2025.xml", "12.12.2025.xml", "12.12.2025 (2).xml", "notes.xml"})
        writeFile(AppInit::State().sHistFolder + '/' + name, "<vtx version=\"1.0\"/>");

    // The load: the earlier days go before today's file is opened.
    history.DeleteHistoryFiles();
    history.LoadHistoryAndSearchTerms();
    EXPECT_FALSE(QFile::exists(file("01.12.2025")));
    EXPECT_FALSE(QFile::exists(file("12.12.2025")));
    EXPECT_TRUE(QFile::exists(file("12.12.2025 (2)"))); // not a day file by its own name
    EXPECT_TRUE(QFile::exists(file("notes")));

    history.AddToHistory("http://a/", "A", true, true, false);
    ASSERT_TRUE(waitFor([&] { return !history.oHistoryManager()->IsEdit(); }));
    history.AddToHistory("http://b/", "B", true, true, false); // not yet written
    // The unload: every day file goes, and neither the save nor a visit after it writes one.
    history.DeleteHistoryFiles();
    history.AddToHistory("http://c/", "C", true, true, false);
    history.SaveHistoryAndSearchTerms();
    settle();
    EXPECT_FALSE(QFile::exists(file("13.12.2025")));
}

TEST_F(BrowsingHistoryStoreTest, ADamagedTodayFileIsToldInOneMessageKeptAsideAndTheVisitRecorded)
{
    ScriptedDialogs dialogs;
    writeFile(file("13.12.2025"), "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><tit");
    history.LoadHistoryAndSearchTerms();
    history.AddToHistory("http://a/", "A", true, true, false);
    history.AddToHistory("http://b/", "B", true, true, false);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    history.SaveHistoryAndSearchTerms();
    settle();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(file("13.12.2025") + ".damaged"));
    EXPECT_EQ(readAll(file("13.12.2025") + ".damaged"),
              QByteArray("<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><tit"));
    EXPECT_EQ(historyItemsOf(file("13.12.2025")),
              (QStringList{"A|http://a/|14:05:03|1|1|", "B|http://b/|14:05:03|1|1|"}));
}

// An address whose characters all lie below U+0100 keeps the key earlier runs wrote, so their day
// files still find its entries; addresses that differ only in a character beyond are entries of
// their own (the low byte alone made "а" (U+0430) "0" and "中" (U+4E2D) "-"), and so are
// "а" and "Ð°", the Latin-1 reading of its UTF-8 bytes. An entry an earlier run keyed
// by the low byte is removed by a visit of its own address only, never by its ASCII twin's.
TEST_F(BrowsingHistoryStoreTest, OldDayFilesKeepTheirKeysAndNonLatinAddressesAreEntriesOfTheirOwn)
{
    // Today's file as an earlier run wrote it, its keys hard-coded as that run made them: the
    // low byte of each character, so the two Cyrillic addresses have the keys of 0.html and
    // 1.html.
    QByteArray old = "<?xml version='1.0'?>\n<vtx version=\"1.0\">";
    const std::pair<const char*, const char*> oldItems[] = {
        {"7902c4869e278990b4bdc6a9f3f05652", "http://127.0.0.1/a b.html"},
        {"904fa9e0daeaf0392310c8f22ea2023a", "http://127.0.0.1/caf\xc3\xa9.html"},
        {"00000000000000000000000000000000", "http://127.0.0.1/kept.html"},
        {"dec7b24244a02feca9c6daa4767e9c42", "http://127.0.0.1:18201/\xd0\xb0.html"},
        {"dd8a82b035b79745ba3b93532b232c2c", "http://127.0.0.1:18201/\xd0\xb1.html"},
    };
    for (const auto& [key, link] : oldItems) {
        old.append("<item><title>Old</title><link urlkey=\"").append(key);
        old.append("\" urltime=\"09:00:00\" toolbar=\"1\" adressbar=\"1\" type=\"\">").append(link);
        old.append("</link></item>");
    }
    writeFile(file("13.12.2025"), old.append("</vtx>"));
    history.LoadHistoryAndSearchTerms();
    const QString zero = "http://127.0.0.1:18201/0.html";
    const QString one = "http://127.0.0.1:18201/1.html";
    const QString cyrillic = QString::fromUtf16(u"http://127.0.0.1:18201/\u0430.html");
    const QString latinTwin = QString::fromUtf16(u"http://127.0.0.1:18201/\u00d0\u00b0.html");
    const QString dash = "http://127.0.0.1:18201/-.html";
    const QString chinese = QString::fromUtf16(u"http://127.0.0.1:18201/\u4e2d.html");
    history.AddToHistory("http://127.0.0.1/a%20b.html", "A", true, true, false);
    history.AddToHistory(QString::fromUtf16(u"http://127.0.0.1/caf\u00e9.html"), "Caf", true, true, false);
    for (const QString& url : {zero, one, cyrillic, latinTwin, dash, chinese, zero, latinTwin, chinese, one})
        history.AddToHistory(url, url.section('/', -1), true, true, false);
    history.SaveHistoryAndSearchTerms();

    const auto item = [](const QString& title, const QString& url) -> QString {
        return title + '|' + url + "|14:05:03|1|1|";
    };
    EXPECT_EQ(
        historyItemsOf(file("13.12.2025")),
        (QStringList{"Old|http://127.0.0.1/kept.html|09:00:00|1|1|",
                     "Old|" + QString::fromUtf16(u"http://127.0.0.1:18201/\u0431.html") + "|09:00:00|1|1|",
                     item("A", "http://127.0.0.1/a b.html"),
                     item("Caf", QString::fromUtf16(u"http://127.0.0.1/caf\u00e9.html")),
                     item(QString::fromUtf16(u"\u0430.html"), cyrillic), item("-.html", dash),
                     item("0.html", zero), item(QString::fromUtf16(u"\u00d0\u00b0.html"), latinTwin),
                     item(QString::fromUtf16(u"\u4e2d.html"), chinese), item("1.html", one)}));
}
