#include "AppFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ShellHelpers.h"
#include "app/TextHelpers.h"
#include "app/UrlRedaction.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

using namespace AppInit;

TEST(TextHelpers, HtmlEscapeEscapesEachCharacterOnce)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"a&b\"c\"", "a&amp;b&quot;c&quot;"},
        {"&lt;", "&amp;lt;"},
        {"<a href='x'>", "&lt;a href='x'&gt;"},
        {QString::fromUtf8("ä ö"), QString::fromUtf8("ä ö")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HtmlEscape(in), out) << in.toStdString();
    EXPECT_EQ(HtmlEscape("a&b\"c\"").size(), 6 + 14); // one ampersand, two quotes
    const QString big(40000, '<');
    EXPECT_EQ(HtmlEscape(big).size(), 40000 * 4);
}

TEST(TextHelpers, NumberAndKeyForms)
{
    EXPECT_EQ(MakeChildKey(0), "[0]");
    EXPECT_EQ(MakeChildKey(-1), "[-1]");
    EXPECT_EQ(MakeChildKey(27), "[27]");
    EXPECT_EQ(LongToBinaryString(1031), QString(21, '0') + "10000000111");
    EXPECT_EQ(LongToBinaryString(0), QString(32, '0'));
    EXPECT_EQ(MakeLong(1, 0x8000), static_cast<qint32>(0x80000001u));
    EXPECT_LT(MakeLong(1, 0x8000), 0);
    EXPECT_EQ(MakeLong(0xFFFF, 0), 65535);
    EXPECT_EQ(MakeLong(0x12345, 0x10002), 0x00022345);
    EXPECT_EQ(LoWordUnsigned(-1), 65535);
    EXPECT_EQ(LoWordUnsigned(0x12345), 0x2345);
    EXPECT_EQ(IconResRef(101), "#101");
    EXPECT_EQ(IconResRef(0x10065), "#101");
    EXPECT_EQ(ProductDisplayName(), "Vantrel");
}

TEST(TextHelpers, ShellNamespacePaths)
{
    EXPECT_TRUE(IsShellNamespacePath("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
    EXPECT_FALSE(IsShellNamespacePath("C::{20D04FE0}"));
    EXPECT_FALSE(IsShellNamespacePath(":"));
    EXPECT_FALSE(IsShellNamespacePath(""));
}

TEST(TextHelpers, LocalTimeStampHasEighteenDigits)
{
    const std::pair<QDateTime, QString> cases[] = {
        {QDateTime(QDate(2010, 5, 7), QTime(9, 3, 4, 42)), "201005070903040042"},
        {QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59, 999)), "201012312359590999"},
        {QDateTime(QDate(2011, 1, 1), QTime(0, 0, 0, 0)), "201101010000000000"},
    };
    for (const auto& [when, stamp] : cases)
        EXPECT_EQ(LocalTimeStamp(when), stamp);
    EXPECT_EQ(LocalTimeStamp().size(), 18);
}

TEST(UrlRedaction, StripsUserInfoOnly)
{
    const std::pair<QString, QString> cases[] = {
        {"http://user:pw@host/p?q=a@b", "http://host/p?q=a@b"},
        {"see ftp://anon@ftp.test and https://x.test/a@b", "see ftp://ftp.test and https://x.test/a@b"},
        {"mailto:someone@example.test", "mailto:someone@example.test"},
        {"no url here", "no url here"},
        {"pop3://u%40x:p@mail.test:110", "pop3://mail.test:110"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripUrlCredentials(in), out) << in.toStdString();
}

class ShellHelpersTest : public AppFixture
{
};

TEST_F(ShellHelpersTest, FileExistsAndFileDates)
{
    const QString file = home.path() + "/dated.txt";
    writeFile(file, "x");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2009, 3, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
    f.close();

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(home.path()));
    EXPECT_FALSE(FileExists(home.path() + "/missing"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_EQ(GetFileDateString(file), "04.03.2009");
    EXPECT_EQ(GetFileDateString(home.path() + "/missing"), "");
}

TEST_F(ShellHelpersTest, RenameFolderMovesButNeverReplaces)
{
    const QString docs = State().sDocumentsFolder;
    QDir().mkpath(docs + "/old/sub");
    RenameFolder(docs + "/old", docs + "/new");
    EXPECT_TRUE(QFileInfo(docs + "/new/sub").isDir());
    EXPECT_FALSE(FileExists(docs + "/old"));

    QDir().mkpath(docs + "/other");
    QDir().mkpath(docs + "/target"); // empty, which rename(2) alone would replace
    RenameFolder(docs + "/other", docs + "/target");
    EXPECT_TRUE(FileExists(docs + "/other"));
}

// A damaged store file goes aside under a name of its own, byte for byte, and a name already
// kept is never taken again; a folder in the file's place goes aside the same way.
TEST_F(ShellHelpersTest, KeepDamagedFileMovesAsideAndNeverReplaces)
{
    const QString file = home.path() + "/Store.vtp";
    writeFile(file, "first damage");
    EXPECT_EQ(KeepDamagedFile(file), file + ".damaged");
    EXPECT_FALSE(QFileInfo::exists(file));
    writeFile(file, "second damage");
    EXPECT_EQ(KeepDamagedFile(file), file + ".damaged-2");
    ASSERT_TRUE(QDir().mkpath(file + "/inside"));
    EXPECT_EQ(KeepDamagedFile(file), file + ".damaged-3");
    EXPECT_EQ(readAll(file + ".damaged"), "first damage");
    EXPECT_EQ(readAll(file + ".damaged-2"), "second damage");
    EXPECT_TRUE(QFileInfo(file + ".damaged-3/inside").isDir());
    EXPECT_EQ(KeepDamagedFile(file), QString()); // nothing left to keep
    EXPECT_FALSE(IsReadDenied(file + ".damaged"));
    EXPECT_FALSE(IsReadDenied(home.path() + "/missing"));
}

TEST_F(ShellHelpersTest, CreateShortcutWritesADesktopLauncherOrRaises)
{
    const QString link = home.path() + "/Vantrel.desktop";
    CreateShortcut("/opt/my apps/van\"trel$1%", link);
    const QString content = QString::fromUtf8(readAll(link));
    EXPECT_TRUE(content.startsWith("[Desktop Entry]\nType=Application\nName=Vantrel\n"));
    EXPECT_TRUE(content.contains(R"(Exec="/opt/my apps/van\\"trel\\$1%%")")) << content.toStdString();
    EXPECT_THROW(CreateShortcut("/bin/true", home.path() + "/no/such/folder/x.desktop"), AppError);
}

TEST_F(ShellHelpersTest, ReadIniStringFollowsPrivateProfileRules)
{
    const QString ini = home.path() + "/test.ini";
    writeFile(ini, "[Other]\r\nKey=wrong\r\n[InternetShortcut]\r\n URL = \"http://a.test/\" \r\nEmpty=\r\n" +
                       QByteArray("Long=") + QByteArray(3000, 'x') + "\r\n");
    EXPECT_EQ(ReadIniString("internetshortcut", "url", "", ini), "http://a.test/");
    EXPECT_EQ(ReadIniString("InternetShortcut", "Missing", "fallback", ini), "fallback");
    EXPECT_EQ(ReadIniString("InternetShortcut", "Missing", "", ini), "");
    EXPECT_EQ(ReadIniString("InternetShortcut", "Empty", "fallback", ini), "");
    EXPECT_EQ(ReadIniString("InternetShortcut", "Long", "", ini).size(), 2047);
    EXPECT_EQ(ReadIniString("InternetShortcut", "URL", "d", home.path() + "/missing.ini"), "d");
}

TEST_F(ShellHelpersTest, NeutralValuesWhereLinuxHasNoSuchThing)
{
    EXPECT_TRUE(GetSpecialFolderPidl(0x11).isEmpty());
    EXPECT_EQ(GetSpecialFolderPath(0x24, 0), "");
    const qint16 format = RegisterClipFormat("UniformResourceLocator");
    EXPECT_LT(format, 0);
    EXPECT_EQ(RegisterClipFormat("UniformResourceLocator"), format);
    EXPECT_NE(RegisterClipFormat("Another Format"), format);
    EXPECT_EQ(RegisterClipFormat(""), 0);
}

TEST_F(ShellHelpersTest, SmallIconLoadsOrIsCleared)
{
    QWidget window;
    const QString png = home.path() + "/icon.png";
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    EXPECT_TRUE(SetSmallIconFromFile(&window, png));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(SetSmallIconFromFile(&window, home.path() + "/missing.ico"));
    EXPECT_TRUE(window.windowIcon().isNull());

    // Clearing with a blank name reads nothing of the working folder, even pictures named so.
    const auto restoreWorkingFolder =
        qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    forEachRow({" ", " .png", ".png"},
               [&](const char* name) { ASSERT_TRUE(image.save(name, "PNG")) << name; });
    forEachRow({" ", "", "  "}, [&](const char* blank) {
        ASSERT_TRUE(SetSmallIconFromFile(&window, png));
        EXPECT_FALSE(SetSmallIconFromFile(&window, blank)) << '"' << blank << '"';
        EXPECT_TRUE(window.windowIcon().isNull()) << '"' << blank << '"';
    });
}

TEST_F(ShellHelpersTest, DataFolderLayoutUnderDocuments)
{
    const auto& s = State();
    const QString data = home.path() + "/Documents/Vantrel";
    EXPECT_EQ(s.sDataFolder, data);
    EXPECT_EQ(s.sBookmarkFile, data + "/ARCHIV/bookmarks.xml");
    EXPECT_EQ(s.sSessionFolder, data + "/TMP/Session");
    for (const char* sub : {"SYS", "ARCHIV", "WLT", "TMP", "TMP/Session", "HIST"})
        EXPECT_TRUE(QFileInfo(data + '/' + sub).isDir()) << sub;
    EXPECT_EQ(QFileInfo(s.sSysFolder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(s.sMonthNames.size(), 12);
    ASSERT_TRUE(holdsEntries(s.sMonthNames, 1, "month name"));
    EXPECT_EQ(s.sMonthNames.first(), "Jan");
    FillFolderPaths();
    EXPECT_EQ(s.sMiscFolder, s.sAppFolder + "/misc");
}
