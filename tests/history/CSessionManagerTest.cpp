#include "history/CSessionManager.h"
#include "AppFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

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

TEST_F(CSessionManagerTest, WritesTheFiveLinesInAnsiWithCrLfOrInUtf8WhenTheCodePageCannotHoldThem)
{
    sessions.AddItem("4242", "http://127.0.0.1/ä", QString::fromUtf8("Größe"), true, false);
    EXPECT_EQ(readAll(file("4242")),
              QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/\xE4\r\nTitle=Gr\xF6\xDF"
                         "e\r\nIsRSS=1\r\nIsPopup=0\r\n"));
    sessions.AddItem("4242", "http://127.0.0.1/next", "", false, true);
    EXPECT_EQ(
        readAll(file("4242")),
        QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/next\r\nTitle=\r\nIsRSS=0\r\nIsPopup=1\r\n"));
    sessions.AddItem("4242", "http://127.0.0.1/\u041F", "\u041F", false, false);
    EXPECT_EQ(readAll(file("4242")),
              QByteArray("\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://127.0.0.1/\xD0\x9F\r\n"
                         "Title=\xD0\x9F\r\nIsRSS=0\r\nIsPopup=0\r\n"));
}

// A script, a mail address or a shell item is no page: the window's entry goes. A page whose
// address only names one of those schemes (in its query) is a page, and keeps its entry; so is a
// layout file a typed address showed as a page.
TEST_F(CSessionManagerTest, ScriptMailAndShellAddressesLeaveNoFileAPageNamingOneKeepsItsEntry)
{
    struct Case
    {
        const char* url;
        bool kept;
    };
    forEachRow({Case{"javascript:alert(1)", false}, Case{" JavaScript:alert(1)", false},
                Case{"view-source:javascript:x", false}, Case{"MAILTO:someone@example.test", false},
                Case{"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false},
                Case{"http://x.test/q.html?next=javascript:x", true},
                Case{"http://x.test/m.html?to=mailto:a@b.c", true}, Case{"http://x.test/#MAILTO:a@b.c", true},
                Case{"view-source:http://x.test/", true}, Case{"/home/u/start.vtlt", true},
                Case{"file:///home/u/Start.VTLT", true}},
               [&](const Case& c) {
                   SCOPED_TRACE(c.url);
                   sessions.AddItem("7", "http://127.0.0.1/", "t", false, false);
                   ASSERT_TRUE(QFile::exists(file("7")));
                   sessions.AddItem("7", c.url, "t", false, false);
                   const QByteArray line = QByteArray("URL=") + c.url + "\r\n";
                   if (c.kept)
                       EXPECT_TRUE(readAll(file("7")).contains(line)) << "the page's entry holds its address";
                   else
                       EXPECT_FALSE(QFile::exists(file("7"))) << "no entry for an address that is no page";
               });
}

TEST_F(CSessionManagerTest, AWriteThatFailsKeepsTheWindowsOldEntry)
{
    // The longest name the folder takes: the new entry, written beside it under a longer name
    // first, cannot be made, while the old entry could be deleted.
    const QString name(251, 'w');
    const QByteArray old =
        "[InternetShortcut]\r\nURL=http://old.test/\r\nTitle=Old\r\nIsRSS=0\r\nIsPopup=0\r\n";
    writeFile(file(name), old);
    ASSERT_TRUE(QFile::exists(file(name)));
    sessions.AddItem(name, "http://new.test/", "New", false, false);
    EXPECT_EQ(readAll(file(name)), old);
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[CSessionManager.CreateInternetShortcut()]"));
}

TEST_F(CSessionManagerTest, ALineBreakInATitleCannotAddLinesToTheFile)
{
    sessions.AddItem("8", "http://127.0.0.1/", "evil\r\nIsPopup=1", false, false);
    const QList<QByteArray> lines = readAll(file("8")).split('\n');
    EXPECT_EQ(lines.size(), 6); // five lines and the empty rest after the last line end
    ASSERT_TRUE(holdsEntries(lines, 5, "line of the session file"));
    EXPECT_EQ(lines.at(2), "Title=evil  IsPopup=1\r");
    EXPECT_EQ(lines.at(4), "IsPopup=0\r");
}

TEST_F(CSessionManagerTest, AMissingFolderIsLoggedNotFatal)
{
    sessions.setSessionFolder(home.path() + "/no/such/folder");
    sessions.AddItem("9", "http://127.0.0.1/", "t", false, false);
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[CSessionManager.CreateInternetShortcut()]"));
}

TEST_F(CSessionManagerTest, ANulInATitleIsWrittenAsABlank)
{
    sessions.AddItem("10", "http://127.0.0.1/", QString("a") + QChar(0) + "b", false, false);
    EXPECT_TRUE(readAll(file("10")).contains("Title=a b\r\n"));
}

TEST_F(CSessionManagerTest, ReadsEntriesAsPrivateProfileValues)
{
    const QString folder = AppInit::State().sSessionFolder;
    writeFile(folder + "/1.url", "[internetshortcut]\r\nurl=\"http://q.test/\"\r\nIsRSS=-1\r\nIsPopup=1\r\n");
    writeFile(folder + "/2.url", "[InternetShortcut]\r\nURL=\r\nTitle=empty\r\n");
    writeFile(folder + "/3.url", "[Other]\r\nURL=http://other.test/\r\n");
    writeFile(folder + "/session.log", "[Session running...] [] [now]\r\n");
    sessions.LoadLastSession();
    const QList<HistoryItem>& items = sessions.SessionItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).URL(), "http://q.test/");
    EXPECT_EQ(items.at(0).Title(), "");
    EXPECT_FALSE(items.at(0).IsRSS());
    EXPECT_TRUE(items.at(0).IsPopup());
    EXPECT_EQ(items.at(0).Filename(), "1.url");
}

// Search results and web applications carry addresses of thousands of characters: a window's
// entry gives back its address and title whole, up to the longest address the engine takes, and
// an interrupted reload writes them back whole; so does the entry of a window that shows a layout
// file as a page. One beyond that no window showed: it is no window's entry, nor is a file larger
// than any entry.
TEST_F(CSessionManagerTest, LongAddressesAndTitlesComeBackWhole)
{
    const QString base = QStringLiteral("http://127.0.0.1/search?q=");
    const auto address = [&base](qsizetype length, QChar filler) -> QString {
        return base + QString(length - base.size(), filler);
    };
    struct Case
    {
        const char* name;
        QString url;
        QString title;
    };
    const Case cases[] = {
        {"a few thousand characters", address(5000, u'x'), QString(3000, u'T')},
        {"a megabyte", address(1024 * 1024, u'y'), "Megabyte"},
        {"the longest address, in UTF-8", address(CSessionManager::kLongestAddress, QChar(0x4E00)),
         QString(5000, QChar(0x4E01))},
        {"a layout file's path", "/home/u/start.vtlt", "start.vtlt"},
        {"a layout file's file: address", "file:///home/u/Start.VTLT", "Start.VTLT"},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        sessions.AddItem("12", c.url, c.title, false, false);
        CSessionManager next;
        next.setSessionFolder(AppInit::State().sSessionFolder);
        next.LoadLastSession();
        ASSERT_EQ(next.SessionItems().size(), 1);
        EXPECT_TRUE(sameText(next.SessionItems().at(0).URL(), c.url)) << "the address";
        EXPECT_TRUE(sameText(next.SessionItems().at(0).Title(), c.title)) << "the title";
        EXPECT_EQ(next.DamageNotice(), "");

        // An interrupted reload writes the entry back as it was read.
        const QByteArray written = readAll(file("12"));
        next.RestoreUrlSessionFiles();
        EXPECT_TRUE(sameText(readAll(file("12")), written)) << "the session file";
        sessions.KillUrlSessionFiles();
    });

    const QByteArray tooLong =
        "[InternetShortcut]\r\nURL=" + address(CSessionManager::kLongestAddress + 1, u'z').toLatin1() +
        "\r\n";
    const QByteArray tooLarge = "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\nTitle=" +
                                QByteArray(CSessionManager::kLargestFile, 'L') + "\r\n";
    // Whole but too long, or too large to read: each told as it is, not as damage.
    const std::pair<QByteArray, QString> entries[] = {
        {tooLong, "holds an address longer than 2097152 characters, which no window opens. It was kept as"},
        {tooLarge, "cannot be read: it is larger than "},
    };
    for (const auto& [content, told] : entries) {
        writeFile(file("13"), content);
        CSessionManager next;
        next.setSessionFolder(AppInit::State().sSessionFolder);
        next.LoadLastSession();
        EXPECT_TRUE(next.SessionItems().isEmpty()) << content.size();
        EXPECT_TRUE(QFileInfo::exists(file("13") + ".damaged")) << content.size();
        EXPECT_TRUE(next.DamageNotice().startsWith("The file \"" + file("13") + "\" " + told))
            << next.DamageNotice().toStdString();
        EXPECT_FALSE(next.DamageNotice().contains("damaged.")) << next.DamageNotice().toStdString();
        QFile::remove(file("13") + ".damaged");
    }
}

TEST_F(CSessionManagerTest, KillDeletesTheSessionFilesButNotTheMarker)
{
    const QString folder = AppInit::State().sSessionFolder;
    sessions.AddItem("1", "http://a.test/", "A", false, false);
    writeFile(folder + "/session.log", "x");
    writeFile(folder + "/notes.txt", "x");
    sessions.KillUrlSessionFiles();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"notes.txt", "session.log"}));
}

// The files of the session folder as the next start reads them: name and address.
QStringList entriesOnDisk()
{
    CSessionManager reader;
    reader.setSessionFolder(AppInit::State().sSessionFolder);
    reader.LoadLastSession();
    QStringList entries;
    for (const HistoryItem& item : reader.SessionItems())
        entries << item.Filename() + " " + item.URL();
    return entries;
}

// A window takes its entry over under its own name, replacing only what it wrote there itself
// (its first address); under the name of another entry still waiting for its window, both stay.
TEST_F(CSessionManagerTest, AWindowTakesItsEntryOverWithoutReplacingAnotherEntry)
{
    struct Case
    {
        const char* name;
        QString windowName;
        bool windowWroteItsFile;
        QStringList after;
    };
    const Case cases[] = {
        {"a window that wrote its first address",
         "900",
         true,
         {"102.url http://b.test/", "900.url http://a.test/"}},
        {"a window that wrote nothing yet",
         "900",
         false,
         {"102.url http://b.test/", "900.url http://a.test/"}},
        {"a window named as the other entry",
         "102",
         false,
         {"101.url http://a.test/", "102.url http://b.test/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(AppInit::State().sSessionFolder).removeRecursively();
        QDir().mkpath(AppInit::State().sSessionFolder);
        CSessionManager writer;
        writer.setSessionFolder(AppInit::State().sSessionFolder);
        writer.AddItem("101", "http://a.test/", "A", false, false);
        writer.AddItem("102", "http://b.test/", "B", false, false);
        CSessionManager manager;
        manager.setSessionFolder(AppInit::State().sSessionFolder);
        manager.LoadLastSession();
        if (!holdsEntries(manager.SessionItems(), 2, "entry of the last session"))
            continue;
        if (c.windowWroteItsFile)
            manager.AddItem(c.windowName, "http://a.test/", "A", false, false);
        manager.HandOver(manager.SessionItems().at(0), c.windowName);
        EXPECT_EQ(entriesOnDisk(), c.after);
    }
}

// A new window's name is free when no entry of the last session bears it, its file taken over or
// not, and nothing stands at its file's place.
TEST_F(CSessionManagerTest, ANewWindowTakesNoNameAnEntryOrAFileHolds)
{
    const QString folder = AppInit::State().sSessionFolder;
    CSessionManager writer;
    writer.setSessionFolder(folder);
    writer.AddItem("101", "http://a.test/", "A", false, false);
    writer.AddItem("102", "http://b.test/", "B", false, false);
    sessions.LoadLastSession();
    ASSERT_TRUE(holdsEntries(sessions.SessionItems(), 2, "entry of the last session"));
    sessions.HandOver(sessions.SessionItems().at(1), "900");
    ASSERT_TRUE(QDir().mkpath(folder + "/103.url"));
    ASSERT_TRUE(QFile::link(folder + "/nowhere", folder + "/104.url"));
    struct Case
    {
        const char* name;
        bool free;
    };
    const Case cases[] = {{"101", false}, {"102", false}, {"103", false}, {"104", false}, {"105", true}};
    for (const Case& c : cases)
        EXPECT_EQ(sessions.IsFreeWindowName(c.name), c.free) << "the name " << c.name;
}

struct InitCase
{
    const char* name;
    bool lastSessionReload;
    bool runningMark;
    // What the settings file holds instead of the two flags above, when not null.
    const char* damagedSettings;
    bool marker;
    bool forceReload;
    int loaded;
    bool filesStay;
};

void PrintTo(const InitCase& c, std::ostream* os)
{
    *os << c.name;
}

class InitSessionTest : public CSessionManagerTest, public ::testing::WithParamInterface<InitCase>
{
};

TEST_P(InitSessionTest, DecidesForceReloadLoadsAndClearsAsTheSettingsSay)
{
    const InitCase& c = GetParam();
    Prefer prefer;
    {
        // The settings as the last run left them.
        PreferExt stored(prefer);
        stored.LoadPrefExt();
        stored.setLastSessionReload(c.lastSessionReload ? kTrue : 0);
        stored.setSessionReload(c.runningMark ? kTrue : 0);
        stored.SavePrefExt();
    }
    if (c.damagedSettings)
        writeFile(AppInit::State().sSysFolder + "/PrefExt.xml", c.damagedSettings);
    PreferExt preferExt(prefer);
    preferExt.LoadPrefExt();
    sessions.AddItem("1", "http://a.test/", "A", false, false);
    sessions.AddItem("2", "http://b.test/", "B", true, true);
    if (c.marker)
        AppInit::WriteSessionLog("Session running...", "");

    sessions.InitSession(preferExt);
    EXPECT_EQ(sessions.ForceReload(), c.forceReload);
    EXPECT_EQ(sessions.SessionItems().size(), c.loaded);
    EXPECT_EQ(QFile::exists(file("1")), c.filesStay);
    // After an abnormal end the files wait for the user's answer to the restore question.
    EXPECT_EQ(sessions.AwaitsRestoreAnswer(), c.forceReload);
    EXPECT_NE(preferExt.SessionReload(), 0);
    Prefer reread;
    PreferExt stored(reread);
    stored.LoadPrefExt();
    EXPECT_NE(stored.SessionReload(), 0);
}

// A damaged settings file says nothing of the last run: its files wait for the question, or
// for this run's clean exit. The files of a run that ended abnormally wait for the answer, also
// when the last session is not reloaded at each start.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitSessionTest,
    ::testing::Values(
        InitCase{"CleanExitWithReload", true, false, nullptr, false, false, 2, true},
        InitCase{"AbnormalEndWithoutReload", false, true, nullptr, true, true, 2, true},
        InitCase{"AbnormalEndWithReload", true, true, nullptr, true, true, 2, true},
        InitCase{"NeitherSettingOn", false, false, nullptr, true, false, 0, false},
        InitCase{"TruncatedSettingsAfterAbnormalEnd", false, false, "<prefext><sessionrel", true, true, 2,
                 true},
        InitCase{"TruncatedSettingsAfterCleanExit", false, false, "<prefext><sessionrel", false, false, 2,
                 true},
        InitCase{"UnreadableValueAfterAbnormalEnd", false, false,
                 "<prefext><lastsessionreload>0</lastsessionreload><fadedicons>x</fadedicons></prefext>",
                 true, true, 2, true}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

// Only the files named as a window names its own are windows of the last session: what else lies
// in the folder, a whole entry as it may hold, is neither read, counted, kept aside nor cleared.
TEST_F(CSessionManagerTest, OnlyTheFilesNamedAfterAWindowAreReadCountedOrCleared)
{
    const QString folder = AppInit::State().sSessionFolder;
    const QByteArray entry = "[InternetShortcut]\r\nURL=http://not-a-window.test/\r\nTitle=No\r\n";
    const QStringList others = {"odd.txt",       "notes.url", "x1.url", "1.URL",
                                "1.url.damaged", "1.url.bak", "-1.url", "1 .url"};
    for (const QString& name : others)
        writeFile(folder + '/' + name, entry);
    // What a killed save of a window's entry left, kept for the second name the user gave it.
    const QString leftover = folder + "/4325376001.url.vtsave-Hard01";
    writeFile(leftover, entry);
    ASSERT_EQ(
        ::link(QFile::encodeName(leftover).constData(), QFile::encodeName(home.path() + "/hard").constData()),
        0);
    const auto untouched = [&] {
        for (const QString& name : others + QStringList{QFileInfo(leftover).fileName()})
            EXPECT_EQ(readAll(folder + '/' + name), entry) << name.toStdString();
    };

    Prefer prefer;
    PreferExt preferExt(prefer);
    preferExt.LoadPrefExt();
    preferExt.setLastSessionReload(0);
    preferExt.setSessionReload(kTrue);
    AppInit::WriteSessionLog("Session running...", "");
    sessions.InitSession(preferExt);
    EXPECT_FALSE(sessions.ForceReload()) << "no window's file was there";
    EXPECT_TRUE(sessions.SessionItems().isEmpty());
    untouched();

    // Beside one window's file, that one alone is read, and cleared once the user has answered.
    sessions.AddItem("7", "http://window.test/", "Window", false, false);
    CSessionManager next;
    next.setSessionFolder(folder);
    next.InitSession(preferExt);
    EXPECT_TRUE(next.ForceReload());
    ASSERT_EQ(next.SessionItems().size(), 1);
    EXPECT_EQ(next.SessionItems().at(0).URL(), "http://window.test/");
    EXPECT_EQ(next.DamageNotice(), "");
    EXPECT_TRUE(next.AwaitsRestoreAnswer());
    next.ClearAnsweredSession();
    EXPECT_FALSE(QFileInfo::exists(file("7")));
    untouched();
}

// A session file that gives no window back, beside a good one.
struct DamagedSessionCase
{
    const char* name;
    std::function<void(const QString& path)> damage;
};

void PrintTo(const DamagedSessionCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kIntactSessionFile =
    "[InternetShortcut]\r\nURL=http://127.0.0.1/lost-window.html\r\nTitle=Lost\r\nIsRSS=0\r\nIsPopup=0\r\n";

std::vector<DamagedSessionCase> damagedSessionCases()
{
    std::vector<DamagedSessionCase> cases = {
        {"NulFilled", [](const QString& path) { writeFile(path, QByteArray(512, '\0')); }},
        {"NoUrlLine",
         [](const QString& path) {
             writeFile(path, "[InternetShortcut]\r\nTitle=Lost\r\nIsRSS=0\r\nIsPopup=0\r\n");
         }},
        {"NulInsideTheAddress",
         [](const QString& path) {
             writeFile(path, "[InternetShortcut]\r\nURL=http://127.0.0.1/" + QByteArray(4, '\0') + "\r\n");
         }},
    };
    // The shared cut keeps the first half: the address line without its end.
    for (FileDamage damage : kFileDamages)
        cases.push_back({nameOf(damage),
                         [damage](const QString& path) { damageFile(path, damage, kIntactSessionFile); }});
    return cases;
}

class DamagedSessionFileTest : public CSessionManagerTest,
                               public ::testing::WithParamInterface<DamagedSessionCase>
{
};

TEST_P(DamagedSessionFileTest, IsKeptAsideAndToldWhileTheGoodWindowReopens)
{
    sessions.AddItem("1", "http://127.0.0.1/good.html", "Good", false, false);
    const QString damaged = file("2");
    GetParam().damage(damaged);
    const QByteArray before = snapshotOf(damaged);

    sessions.LoadLastSession();
    ASSERT_EQ(sessions.SessionItems().size(), 1);
    EXPECT_EQ(sessions.SessionItems().at(0).URL(), "http://127.0.0.1/good.html");
    if (QFileInfo(damaged).isSymLink()) {
        // The unreadable file is a link to a file no read gets through, or to a device, which is
        // never read: a link is never moved, and the notice says where it leads. What the notice
        // says is what happens: the clearing after the restore leaves the link as well.
        EXPECT_EQ(snapshotOf(damaged), before);
        const QString target = QFileInfo(damaged).symLinkTarget();
        EXPECT_EQ(sessions.DamageNotice(),
                  (target == "/dev/zero"
                       ? QString("\"" + damaged +
                                 "\" (a link to \"/dev/zero\") is a device, not a file; it is left as it is.")
                       : QString("The file \"" + damaged + "\" (a link to \"" + target +
                                 "\") is damaged; the file it links to is left as it is.")) +
                      "\nIts window of the last session cannot be reopened.");
        sessions.KillUrlSessionFiles();
        EXPECT_EQ(snapshotOf(damaged), before);
        return;
    }
    EXPECT_FALSE(QFileInfo::exists(damaged) || QFileInfo(damaged).isSymLink());
    EXPECT_EQ(snapshotOf(damaged + ".damaged"), before);
    EXPECT_EQ(sessions.DamageNotice(), AppInit::DamagedFileText(damaged, damaged + ".damaged") +
                                           "\nIts window of the last session cannot be reopened.");

    // The clearing after the restore leaves it, and the next start reads it no more.
    sessions.KillUrlSessionFiles();
    EXPECT_EQ(snapshotOf(damaged + ".damaged"), before);
    CSessionManager next;
    next.setSessionFolder(AppInit::State().sSessionFolder);
    next.LoadLastSession();
    EXPECT_TRUE(next.SessionItems().isEmpty());
    EXPECT_EQ(next.DamageNotice(), "");
    EXPECT_EQ(snapshotOf(damaged + ".damaged"), before);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSessionFileTest, ::testing::ValuesIn(damagedSessionCases()),
                         [](const ::testing::TestParamInfo<DamagedSessionCase>& info) {
                             // "random bytes" becomes RandomBytes
                             QStringList words = QString::fromLatin1(info.param.name).split(' ');
                             for (QString& word : words)
                                 word[0] = word[0].toUpper();
                             return words.join(QString()).toStdString();
                         });

TEST_F(CSessionManagerTest, ACutTitleLeavesTheWholeAddressToReopen)
{
    writeFile(file("3"), "[InternetShortcut]\r\nURL=http://127.0.0.1/whole.html\r\nTitle=Hal");
    sessions.LoadLastSession();
    ASSERT_EQ(sessions.SessionItems().size(), 1);
    EXPECT_EQ(sessions.SessionItems().at(0).URL(), "http://127.0.0.1/whole.html");
    EXPECT_EQ(sessions.SessionItems().at(0).Title(), "");
    EXPECT_EQ(sessions.DamageNotice(), "");
}

TEST_F(CSessionManagerTest, SeveralDamagedFilesAfterAnAbnormalEndMakeOneNoticeAndOutliveTheClearing)
{
    Prefer prefer;
    PreferExt preferExt(prefer);
    preferExt.LoadPrefExt();
    preferExt.setLastSessionReload(0);
    preferExt.setSessionReload(kTrue);
    AppInit::WriteSessionLog("Session running...", "");
    sessions.AddItem("1", "http://127.0.0.1/good.html", "Good", false, false);
    writeFile(file("2"), QByteArray(64, '\0'));
    damageFile(file("3"), FileDamage::Folder, kIntactSessionFile);

    sessions.InitSession(preferExt);
    EXPECT_TRUE(sessions.ForceReload());
    ASSERT_EQ(sessions.SessionItems().size(), 1);
    EXPECT_EQ(sessions.DamageNotice(), AppInit::DamagedFileText(file("2"), file("2") + ".damaged") + '\n' +
                                           AppInit::DamagedFileText(file("3"), file("3") + ".damaged") +
                                           "\nTheir windows of the last session cannot be reopened.");
    // The user's answer clears the session files; the damaged ones, kept aside, outlive it.
    sessions.ClearAnsweredSession();
    EXPECT_EQ(
        QDir(AppInit::State().sSessionFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{"2.url.damaged", "3.url.damaged", "session.log"}));
}
