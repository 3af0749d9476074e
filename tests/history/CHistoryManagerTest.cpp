#include "history/CHistoryManager.h"
#include "AppFixture.h"
#include "BoundByPermissions.h"
#include "HistoryTestSupport.h"
#include "NamedPipe.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "history/CHASHA1.h"
#include "history/HistoryDate.h"
#include "history/HistoryItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

HistoryItem visitAt(const QDateTime& when, const QString& url, const QString& title = QStringLiteral("T"),
                    bool toolbar = true, bool adressbar = true, bool rss = false)
{
    HistoryItem entry;
    entry.SetItem(url, title, HistoryDate::ToUrlDate(when), toolbar, adressbar, rss);
    return entry;
}

} // namespace

class CHistoryManagerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        folder = AppInit::State().sHistFolder;
    }
    QString file(const QString& dayName) const { return folder + '/' + dayName + ".xml"; }
    // A visit now, as the main window records it: earlier entries of the day go first.
    void visit(const QString& url, const QString& title = QStringLiteral("T"))
    {
        manager.FindAndRemove(HistoryDate::DayName(clock.now.date()), url);
        manager.AddHistoryItem(visitAt(clock.now, url, title));
    }
    QStringList linksOf(const QString& dayName) const
    {
        QStringList links;
        for (const QString& item : historyItemsOf(file(dayName)))
            links << item.section('|', 1, 1);
        return links;
    }

    QString folder;
    FakeWallClock clock;
    CHistoryManager manager{clock};
};

TEST(CHistoryManagerDayName, TakesNumbersWhereDayMonthAndYearStand)
{
    const std::pair<const char*, bool> cases[] = {
        {"13.12.2025", true},  {"31.02.2025", true},      // carries into March
        {"00.00.2025", true},                             // carries back into November 2024
        {"13-12-2025", true},                             // the separators are not looked at
        {" 1.12.2025", true},  {"13.12.2025 (2)", false}, // a listing passes the first ten characters only
        {"13.12.99", true},    {"ab.01.2025", false},     {"1x.12.2025", false},
        {"13.12.20a5", false}, {"13.12.", false},         {"", false},
        {"99.99.9999", false}, // beyond the last year a date may have
    };
    for (const auto& [name, passes] : cases)
        EXPECT_EQ(CHistoryManager::ParseHistoryFileDate(QString::fromLatin1(name)), passes) << name;
}

TEST_F(CHistoryManagerTest, ListsTheDayFilesOfTheFolderOnly)
{
    for (const char* name : {"13.12.2025.xml", "31.02.2025.xml", "13.12.2025 (2).xml", "ab.cd.efgh.xml",
                             "01.01.2025.txt", "notes.xml"})
        writeFile(folder + '/' + name, "<vtx/>");
    QDir(folder).mkdir("02.01.2025.xml");

    manager.EnumHistoryFiles(folder);
    QStringList listed = manager.HistoryFiles();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"13.12.2025", "13.12.2025", "31.02.2025"}));
    EXPECT_EQ(manager.HistoryFolder(), folder);

    manager.EnumHistoryFiles(folder + "/missing");
    EXPECT_TRUE(manager.HistoryFiles().isEmpty());
    EXPECT_EQ(manager.HistoryFolder(), folder);
}

TEST_F(CHistoryManagerTest, InitHistoryMakesTodaysFileOrReadsIt)
{
    manager.InitHistory(folder);
    EXPECT_EQ(manager.DayFile(), "13.12.2025.xml");
    EXPECT_EQ(readAll(file("13.12.2025")), QByteArray("<?xml version='1.0'?>\n<vtx version=\"1.0\"/>"));
    EXPECT_EQ(manager.HistoryFiles(), QStringList{"13.12.2025"});

    visit("http://a/");
    manager.SaveHistory();
    CHistoryManager later(clock);
    later.InitHistory(folder);
    EXPECT_EQ(later.DayDocument().selectNodes("//item").size(), 1);
}

// A day file another program wrote in Latin-1, with a line break before its declaration: its
// titles keep their accents when the day is read, and are written back in UTF-8.
TEST_F(CHistoryManagerTest, ALatinOneDayFileWithALineBreakBeforeItsDeclarationKeepsItsTitles)
{
    writeFile(file("13.12.2025"),
              "\r\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<vtx version=\"1.0\">"
              "<item><title>Caf\xe9 M\xfcller</title><link urlkey=\"" +
                  CHASHA1::MD5("http://a/").toLatin1() +
                  "\" urltime=\"09:00:00\" toolbar=\"1\" adressbar=\"1\" "
                  "type=\"\">http://a/</link></item></vtx>");
    manager.InitHistory(folder);
    visit("http://b/");
    manager.SaveHistory();
    EXPECT_EQ(historyItemsOf(file("13.12.2025")),
              (QStringList{QString::fromUtf8("Caf\xc3\xa9 M\xc3\xbcller|http://a/|09:00:00|1|1|"),
                           "T|http://b/|14:05:03|1|1|"}));
    EXPECT_TRUE(readAll(file("13.12.2025"))
                    .startsWith("<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><title>Caf\xc3\xa9 "
                                "M\xc3\xbcller</title>"));
}

TEST_F(CHistoryManagerTest, AVisitIsWrittenInTheDayFilesShape)
{
    manager.InitHistory(folder);
    manager.AddHistoryItem(visitAt(clock.now, "http://127.0.0.1/a%20b%20c", "A & <B>", true, false, true));
    EXPECT_TRUE(manager.IsEdit());
    // Only today's document changed; the file follows at the save.
    EXPECT_TRUE(historyItemsOf(file("13.12.2025")).isEmpty());
    manager.SaveHistory();
    EXPECT_FALSE(manager.IsEdit());
    EXPECT_EQ(
        readAll(file("13.12.2025")),
        "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><title>A &amp; &lt;B&gt;</title><link urlkey=\"" +
            CHASHA1::MD5("http://127.0.0.1/a%20b%20c").toLatin1() +
            "\" urltime=\"14:05:03\" toolbar=\"1\" adressbar=\"0\" type=\"application/rss+xml\">"
            "http://127.0.0.1/a b c</link></item></vtx>");
}

TEST_F(CHistoryManagerTest, ASecondVisitLeavesOneEntryTheLaterAtTheEnd)
{
    manager.InitHistory(folder);
    visit("http://a/%20x", "first");
    visit("http://b/");
    clock.now = clock.now.addSecs(60);
    EXPECT_TRUE(manager.FindAndRemove("13.12.2025", "http://a/%20x"));
    manager.AddHistoryItem(visitAt(clock.now, "http://a/%20x", "second", false, true));
    EXPECT_FALSE(manager.FindAndRemove("12.12.2025", "http://b/")); // not the day in memory
    EXPECT_FALSE(manager.FindAndRemove("13.12.2025", "http://c/"));
    manager.SaveHistory();
    EXPECT_EQ(historyItemsOf(file("13.12.2025")),
              (QStringList{"T|http://b/|14:05:03|1|1|", "second|http://a/ x|14:06:03|0|1|"}));
}

TEST_F(CHistoryManagerTest, VisitsAfterMidnightGoToTheNewDaysFile)
{
    manager.InitHistory(folder);
    visit("http://before/");
    clock.now = QDateTime(QDate(2025, 12, 14), QTime(0, 0, 5));

    // The first two visits of the new day go straight to its file; the second moves the
    // manager on, writing the old day.
    visit("http://same/");
    EXPECT_EQ(manager.DayFile(), "13.12.2025.xml");
    visit("http://same/");
    EXPECT_EQ(manager.DayFile(), "14.12.2025.xml");
    EXPECT_EQ(linksOf("14.12.2025"), (QStringList{"http://same/", "http://same/"}));
    EXPECT_EQ(linksOf("13.12.2025"), QStringList{"http://before/"});

    // From now on the day is in memory and its next visit replaces both.
    visit("http://same/");
    manager.SaveHistory();
    EXPECT_EQ(linksOf("14.12.2025"), QStringList{"http://same/"});
}

TEST_F(CHistoryManagerTest, AVisitStampedBeforeMidnightLeavesTheNewDayUsable)
{
    manager.InitHistory(folder);
    // Stamped at 23:59:59 and stored after midnight.
    const QDateTime stamped(QDate(2025, 12, 13), QTime(23, 59, 59));
    clock.now = QDateTime(QDate(2025, 12, 14), QTime(0, 0, 0));
    manager.AddHistoryItem(visitAt(stamped, "http://late/"));
    EXPECT_EQ(manager.DayFile(), "14.12.2025.xml");
    visit("http://a/");
    visit("http://b/");
    visit("http://c/");
    manager.SaveHistory();
    EXPECT_EQ(linksOf("13.12.2025"), QStringList{"http://late/"});
    EXPECT_EQ(linksOf("14.12.2025"), (QStringList{"http://a/", "http://b/", "http://c/"}));
}

TEST_F(CHistoryManagerTest, ATodayFileThatDoesNotLoadIsKeptAsideToldOnceAndTheVisitRecorded)
{
    const QByteArray whole = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><title>old</title>"
                             "<link urltime=\"10:00:00\">http://old/</link></item></vtx>";
    QByteArray random;
    for (int i = 0; i < 300; ++i)
        random.append(char((i * 73 + 11) % 256));
    const std::pair<const char*, QByteArray> damages[] = {
        {"cut", whole.left(whole.size() / 2)},
        {"random bytes", random},
        {"empty", {}},
        {"a folder", {}},
        {"a named pipe", {}},
        {"another document",
         "<?xml version='1.0'?>\n<notes>" + whole.mid(whole.indexOf("<vtx")) + "</notes>"},
        {"nested 10,000 deep", "<?xml version='1.0'?>\n<vtx version=\"1.0\">" +
                                   QByteArray("<item>").repeated(10'000) +
                                   QByteArray("</item>").repeated(10'000) + "</vtx>"},
    };
    forEachRow(damages, [&](const auto& row) {
        const auto& [damage, bytes] = row;
        SCOPED_TRACE(damage);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile::remove(AppInit::ErrorLogPath());
        const QString today = file("13.12.2025");
        const bool noFile = QByteArray(damage).startsWith("a ");
        if (QByteArray(damage) == "a folder")
            QDir().mkpath(today + "/inside");
        else if (QByteArray(damage) == "a named pipe")
            ASSERT_TRUE(makeNamedPipe(today));
        else
            writeFile(today, bytes);

        CHistoryManager run(clock);
        run.InitHistory(folder);
        ASSERT_TRUE(run.AddHistoryItem(visitAt(clock.now, "http://kept/")));
        const QStringList notices = run.TakeFileNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(today + "\"")) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].contains(today + ".damaged\"")) << notices[0].toStdString();
        // What stands there is said as it is, never as a damage of its content.
        if (noFile) {
            EXPECT_EQ(notices[0],
                      QString("\"%1\" was %2, not a file. It was kept as \"%1.damaged\". The visits "
                              "are recorded in a new file.")
                          .arg(today, damage));
        } else {
            EXPECT_EQ(
                notices[0],
                QString("The file \"%1\" is damaged. It was kept as \"%1.damaged\". The visits are recorded "
                        "in a new file.")
                    .arg(today));
        }
        const QByteArray log = readAll(AppInit::ErrorLogPath());
        EXPECT_EQ(log.count(notices[0].toUtf8()), 1)
            << "the notice logged once, in its words; the log: " << log.constData();
        if (QByteArray(damage) == "a folder")
            EXPECT_TRUE(QFileInfo(today + ".damaged/inside").isDir());
        else if (QByteArray(damage) == "a named pipe")
            EXPECT_EQ(snapshotOf(today + ".damaged"), "named pipe");
        else
            EXPECT_EQ(readAll(today + ".damaged"), bytes);

        // The next visits and the save go into the new file alone, and nothing more is told.
        ASSERT_TRUE(run.AddHistoryItem(visitAt(clock.now, "http://next/")));
        run.SaveHistory();
        EXPECT_TRUE(run.TakeFileNotices().isEmpty());
        EXPECT_EQ(linksOf("13.12.2025"), (QStringList{"http://kept/", "http://next/"}));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"13.12.2025.xml", "13.12.2025.xml.damaged"}));
    });
}

// A day file the user linked elsewhere stays a link whatever the file behind it is: one out of
// reach (its drive away, or in a folder the user may not open) or damaged is told once, naming
// where the link leads and why, takes no visit and is never written; today's visits, another
// day's, and the save leave both alone. The log says the same as the notice, once.
TEST_F(CHistoryManagerTest, ALinkedDayFileItCannotUseStaysAndIsToldOnce)
{
    const QString drive = QDir::cleanPath(home.path() + "/Drive");
    const QString away = drive + "/Away/13.12.2025.xml";
    const QString damaged = drive + "/13.12.2025.xml";
    const QString closed = drive + "/Closed/13.12.2025.xml";
    const QByteArray whole = "<?xml version='1.0'?>\n<vtx version=\"1.0\"/>";
    const QByteArray cut = "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><tit";
    struct Case
    {
        const char* what;
        QString target;
        QString notice; // what the user is told once
    };
    const Case cases[] = {
        {"out of reach", away,
         QString("The file \"%1\" cannot be reached: it is a link to \"%2\", which is not there. No visit "
                 "is recorded in it.")
             .arg(file("13.12.2025"), away)},
        {"in a folder closed to the user", closed,
         QString("The file \"%1\" cannot be reached: it is a link to \"%2\", which cannot be opened: "
                 "Permission denied. No visit is recorded in it.")
             .arg(file("13.12.2025"), closed)},
        {"damaged", damaged,
         QString("The file \"%1\" (a link to \"%2\") is damaged; the file it links to is left as it is. No "
                 "visit is recorded in it.")
             .arg(file("13.12.2025"), damaged)},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir(drive).removeRecursively();
        QDir().mkpath(folder);
        QFile::remove(AppInit::ErrorLogPath());
        writeFile(damaged, cut);
        writeFile(closed, whole);
        ASSERT_TRUE(QFile::link(c.target, file("13.12.2025")));

        {
            const ClosedFolder closedFolder(QFileInfo(closed).path());
            runBoundByPermissions(home.path(), [&] {
                CHistoryManager run(clock);
                run.InitHistory(folder);
                run.AddHistoryItem(visitAt(clock.now, "http://a/"));
                EXPECT_EQ(run.TakeFileNotices(), QStringList{c.notice});
                run.AddHistoryItem(visitAt(clock.now, "http://b/"));
                EXPECT_TRUE(run.AddHistoryItem(visitAt(clock.now.addDays(-1), "http://yesterday/")));
                // The day in memory (made anew for the file out of reach) is written nowhere.
                run.SaveHistory();
                run.AddHistoryItem(visitAt(clock.now, "http://c/"));
                run.SaveHistory();
                EXPECT_EQ(run.TakeFileNotices(), QStringList()) << "told once";
            });
        }

        const QByteArray log = readAll(AppInit::ErrorLogPath());
        EXPECT_EQ(log.count(c.notice.toUtf8()), 1)
            << "the notice logged once, in its words; the log: " << log.constData();
        EXPECT_FALSE(log.contains("whose file is not there")) << log.constData();
        EXPECT_EQ(QFileInfo(file("13.12.2025")).symLinkTarget(), c.target);
        EXPECT_EQ(readAll(damaged), cut);
        EXPECT_EQ(readAll(closed), whole);
        EXPECT_EQ(QDir(drive + "/Closed").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"13.12.2025.xml"});
        EXPECT_FALSE(QFileInfo::exists(drive + "/Away"));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"12.12.2025.xml", "13.12.2025.xml"}));
    });
}

TEST_F(CHistoryManagerTest, ADayFileThatIsAlreadySetAsideIsNeverReplaced)
{
    writeFile(file("13.12.2025") + ".damaged", "first");
    writeFile(file("13.12.2025"), "second");
    manager.InitHistory(folder);
    ASSERT_TRUE(manager.AddHistoryItem(visitAt(clock.now, "http://kept/")));
    EXPECT_EQ(readAll(file("13.12.2025") + ".damaged"), "first");
    EXPECT_EQ(readAll(file("13.12.2025") + ".damaged-2"), "second");
}

TEST_F(CHistoryManagerTest, ATodayFileClosedByItsPermissionsIsLeftTakesNoVisitAndIsToldOnce)
{
    const QByteArray bytes = "<?xml version='1.0'?>\n<vtx version=\"1.0\"/>";
    writeFile(file("13.12.2025"), bytes);
    QFile::setPermissions(file("13.12.2025"), QFileDevice::WriteOwner);
    runBoundByPermissions(home.path(), [&] {
        manager.InitHistory(folder);
        EXPECT_FALSE(manager.AddHistoryItem(visitAt(clock.now, "http://a/")));
        const QStringList notices = manager.TakeFileNotices();
        EXPECT_EQ(notices,
                  QStringList{"The file \"" + file("13.12.2025") +
                              "\" cannot be read: Permission denied; it is left as it is. No visit is "
                              "recorded in it."});
        EXPECT_FALSE(manager.AddHistoryItem(visitAt(clock.now, "http://b/")));
        manager.SaveHistory();
        EXPECT_TRUE(manager.TakeFileNotices().isEmpty());
    });
    QFile::setPermissions(file("13.12.2025"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(file("13.12.2025")), bytes);
    EXPECT_FALSE(QFileInfo::exists(file("13.12.2025") + ".damaged"));
}

TEST_F(CHistoryManagerTest, AVisitOfAnotherDayIsWrittenToItsFileAtOnce)
{
    manager.InitHistory(folder);
    writeFile(file("12.12.2025"), "<?xml version='1.0'?>\n<vtx version=\"1.0\"><item><title>old</title>"
                                  "<link>http://old/</link></item></vtx>");
    EXPECT_TRUE(manager.AddHistoryItem(visitAt(clock.now.addDays(-1), "http://yesterday/")));
    EXPECT_EQ(linksOf("12.12.2025"), (QStringList{"http://old/", "http://yesterday/"}));

    // A file that does not parse is kept aside whole, and the visit goes into a new file.
    writeFile(file("11.12.2025"), "<vtx><item>");
    EXPECT_TRUE(manager.AddHistoryItem(visitAt(clock.now.addDays(-2), "http://x/")));
    EXPECT_EQ(readAll(file("11.12.2025") + ".damaged"), QByteArray("<vtx><item>"));
    EXPECT_EQ(linksOf("11.12.2025"), QStringList{"http://x/"});
    EXPECT_EQ(manager.TakeFileNotices().size(), 1);
}

TEST_F(CHistoryManagerTest, FlagsAreFoundByNumberOrByAddressAndNeverFromAnotherEntry)
{
    manager.InitHistory(folder);
    const QString a = CHASHA1::MD5("http://a/");
    const QString b = CHASHA1::MD5("http://b/");
    writeFile(file("12.12.2025"),
              ("<vtx version=\"1.0\">"
               "<item idinfo=\"1\"><title/><link urlkey=\"" +
               a +
               "\" toolbar=\"0\" adressbar=\"1\" type=\"\">http://a/</link></item>"
               "<item idinfo=\"2\"><title/><link urlkey=\"" +
               b +
               "\" toolbar=\"1\" adressbar=\"0\" type=\"application/rss+xml\">http://b/</link></item>"
               "<item><title/><link urlkey=\"" +
               CHASHA1::MD5("http://c/") +
               "\">http://c/</link></item>"
               "</vtx>")
                  .toUtf8());
    const auto info = [&](int number, const QString& url, bool start) {
        bool toolbar = start, adressbar = start, rss = start;
        manager.GetHItemInfo("12.12.2025", number, toolbar, adressbar, rss, url);
        return QString("%1%2%3").arg(int(toolbar)).arg(int(adressbar)).arg(int(rss));
    };
    EXPECT_EQ(info(1, "", false), "010");
    EXPECT_EQ(info(2, "", false), "101");
    EXPECT_EQ(info(2, "http://b/", false), "101");
    // A number that now belongs to another address: the address decides.
    EXPECT_EQ(info(2, "http://a/", true), "010");
    EXPECT_EQ(info(9, "http://b/", false), "101");
    // No number, no address, or attributes missing: the caller's values stay.
    EXPECT_EQ(info(9, "", true), "111");
    EXPECT_EQ(info(9, "http://none/", true), "111");
    EXPECT_EQ(info(0, "http://c/", true), "111");
    EXPECT_EQ(info(1, "", true), "010");
    bool toolbar = true, adressbar = true, rss = true;
    manager.GetHItemInfo("ab.12.2025", 1, toolbar, adressbar, rss, "http://a/");
    manager.GetHItemInfo("10.12.2025", 1, toolbar, adressbar, rss, "http://a/");
    EXPECT_TRUE(toolbar && adressbar && rss);
}

TEST_F(CHistoryManagerTest, AnEntryIsNamedByItsAddressAsVisitedOrAsItsLinkShowsIt)
{
    manager.InitHistory(folder);
    writeFile(file("12.12.2025"), dayFileXml({{.url = "http://a/x%20y", .idinfo = "1", .toolbar = "0"},
                                              {.url = "http://b/", .idinfo = "2"}}));
    const auto toolbarOf = [&](int number, const QString& url) {
        bool toolbar = true, adressbar = true, rss = true;
        manager.GetHItemInfo("12.12.2025", number, toolbar, adressbar, rss, url);
        return toolbar;
    };
    // The page knows the entry by its link's text, with the blank.
    EXPECT_FALSE(toolbarOf(1, "http://a/x y"));
    EXPECT_FALSE(toolbarOf(1, "http://a/x%20y"));
    EXPECT_FALSE(toolbarOf(9, "http://a/x y")) << "found by the link's text";
    EXPECT_FALSE(toolbarOf(2, "http://a/x y")) << "number 2 is another address's: the address finds its own";

    manager.TSDelHistoryItem("12.12.2025", 2, "http://a/x y");
    manager.TSDelHistoryItem("12.12.2025", 1, "http://a/x y");
    manager.TSDelCommit();
    EXPECT_EQ(linksOf("12.12.2025"), QStringList{"http://b/"});
}

// An earlier version keyed a non-Latin address by the low byte of each character, so the entry
// of ".../\u0430.html" it wrote has the key of ".../0.html": the key alone never makes it that
// address's, while its own address still names it.
TEST_F(CHistoryManagerTest, AnEarlierVersionsNonLatinEntryIsNeverTakenForItsAsciiTwin)
{
    const QString zero = "http://127.0.0.1:18201/0.html";
    const QString cyrillic = QString::fromUtf16(u"http://127.0.0.1:18201/\u0430.html");
    const QByteArray oldEntry = "<item idinfo=\"1\"><title>Old</title><link urlkey=\"" +
                                CHASHA1::MD5(zero).toLatin1() +
                                "\" urltime=\"09:00:00\" toolbar=\"0\" adressbar=\"0\" type=\"\">" +
                                cyrillic.toUtf8() + "</link></item>";
    const QByteArray zeroEntry =
        "<item idinfo=\"2\"><title>Zero</title><link urlkey=\"" + CHASHA1::MD5(zero).toLatin1() +
        "\" urltime=\"10:00:00\" toolbar=\"1\" adressbar=\"1\" type=\"\">" + zero.toUtf8() + "</link></item>";
    writeFile(file("12.12.2025"),
              "<?xml version='1.0'?>\n<vtx version=\"1.0\">" + oldEntry + zeroEntry + "</vtx>");
    manager.InitHistory(folder);
    const auto toolbarOf = [&](int number, const QString& url) {
        bool toolbar = false, adressbar = false, rss = false;
        manager.GetHItemInfo("12.12.2025", number, toolbar, adressbar, rss, url);
        return toolbar;
    };
    EXPECT_TRUE(toolbarOf(1, zero)) << "number 1 is the Cyrillic entry: the twin finds its own";
    EXPECT_TRUE(toolbarOf(0, zero));
    EXPECT_FALSE(toolbarOf(2, cyrillic));

    manager.TSDelHistoryItem("12.12.2025", 1, zero);
    manager.TSDelCommit();
    EXPECT_EQ(linksOf("12.12.2025"), (QStringList{cyrillic, zero}));
    manager.TSDelHistoryItem("12.12.2025", 1, cyrillic);
    manager.TSDelCommit();
    EXPECT_EQ(linksOf("12.12.2025"), QStringList{zero});
}

TEST_F(CHistoryManagerTest, DeletingTodayEmptiesItsFileAndAnotherDayGoes)
{
    manager.InitHistory(folder);
    visit("http://a/");
    writeFile(file("12.12.2025"), "<vtx version=\"1.0\"/>");
    manager.DelHistoryFile("12.12.2025");
    EXPECT_FALSE(QFile::exists(file("12.12.2025")));
    manager.DelHistoryFile("13.12.2025");
    EXPECT_FALSE(manager.IsEdit());
    EXPECT_EQ(readAll(file("13.12.2025")), QByteArray("<?xml version='1.0'?>\n<vtx version=\"1.0\"/>"));
}

TEST_F(CHistoryManagerTest, ABatchWritesEachDayAsItMovesOn)
{
    manager.InitHistory(folder);
    const auto numbered = [](const QStringList& urls) -> QByteArray {
        QByteArray xml = "<?xml version='1.0'?>\n<vtx version=\"1.0\">";
        for (int i = 0; i < urls.size(); ++i)
            xml += "<item idinfo=\"" + QByteArray::number(i + 1) + "\"><title/><link urlkey=\"" +
                   CHASHA1::MD5(urls[i]).toLatin1() + "\">" + urls[i].toLatin1() + "</link></item>";
        return xml + "</vtx>";
    };
    writeFile(file("12.12.2025"), numbered({"http://a/", "http://b/", "http://c/"}));
    writeFile(file("13.12.2025"), numbered({"http://d/", "http://e/"}));
    manager.InitHistory(folder); // today's numbered file in memory

    manager.TSDelHistoryItem("12.12.2025", 1);
    manager.TSDelHistoryItem("12.12.2025", 3, "http://c/");
    manager.TSDelHistoryItem("12.12.2025", 2, "http://other/"); // a stale number: kept
    EXPECT_EQ(linksOf("12.12.2025"), (QStringList{"http://a/", "http://b/", "http://c/"}));
    manager.TSDelHistoryItem("13.12.2025", 2);
    EXPECT_EQ(linksOf("12.12.2025"), QStringList{"http://b/"});
    EXPECT_EQ(linksOf("13.12.2025"), (QStringList{"http://d/", "http://e/"}));
    EXPECT_TRUE(manager.IsEdit());
    manager.TSDelCommit();
    EXPECT_EQ(linksOf("13.12.2025"), QStringList{"http://d/"});
    // Today's document was read again from the file.
    EXPECT_EQ(manager.DayDocument().selectNodes("//item").size(), 1);
}

TEST_F(CHistoryManagerTest, ABatchOnAMalformedDayDeletesNothingAndKeepsTheFile)
{
    manager.InitHistory(folder);
    writeFile(file("12.12.2025"), "<vtx><item idinfo=\"1\">");
    manager.TSDelHistoryItem("12.12.2025", 1);
    manager.TSDelCommit();
    EXPECT_EQ(readAll(file("12.12.2025")), QByteArray("<vtx><item idinfo=\"1\">"));
}

TEST(CHistoryManagerRead, AnItemIsReadAsThePageListsIt)
{
    XmlDocument day;
    ASSERT_TRUE(
        day.loadBytes("<vtx version=\"1.0\">"
                      "<item><title>A &amp; B</title><link urlkey=\"k\" urltime=\"18:00:30\" toolbar=\"0\""
                      " adressbar=\"1\" type=\"application/rss+xml\">http://a/b c</link></item>"
                      "<item><title/><link urltime=\"7:5\">http://old/</link></item></vtx>"));
    const QList<pugi::xml_node> items = day.selectNodes("//item");
    HistoryItem entry;
    entry.setToolbar(true);
    entry.setAdressbar(false);
    ASSERT_TRUE(holdsEntries(items, 2, "item of the day"));
    CHistoryManager::ReadHistoryItem(items[0], entry);
    EXPECT_EQ(entry.URL(), "http://a/b c");
    EXPECT_EQ(entry.Title(), "A & B");
    EXPECT_EQ(HistoryDate::FromUrlDate(entry.UrlDate()).time(), QTime(18, 0, 30));
    EXPECT_FALSE(entry.Toolbar());
    EXPECT_TRUE(entry.Adressbar());
    EXPECT_TRUE(entry.IsRSS());

    // Missing flags keep the record's values; a time of another form reads as midnight.
    CHistoryManager::ReadHistoryItem(items[1], entry);
    EXPECT_EQ(entry.URL(), "http://old/");
    EXPECT_EQ(entry.UrlDate(), 0.0);
    EXPECT_FALSE(entry.Toolbar());
    EXPECT_TRUE(entry.Adressbar());
    EXPECT_FALSE(entry.IsRSS());
}
