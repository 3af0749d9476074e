/*
 * Pins down how system records, version texts and the environment become the facts the start-up
 * works with. The plain tests feed tables of samples to functions that take their input as
 * arguments and return the result. The fixture tests call functions that look at the running
 * system: the detecting ones store what they find in the shared Platform() record, which the tests
 * read back. PATH and the registry are prepared inside the test that depends on them.
 */
#include "app/Probes.h"
#include "AppFixture.h"
#include "app/RegistryHelpers.h"
#include "platform/PlatformProbe.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <array>
#include <unistd.h>

using namespace AppInit;

namespace {

// The engine's versions as the start-up reads them from the web engine (WebEngineProbe).
constexpr auto kEngineVersion = "102.0.5005.177";
// Differs from kEngineVersion, so the media player test can tell which of the two arguments was
// stored.
constexpr auto kPlayerVersion = "Qt WebEngine 6.4.2 HTML5";

// One row: the record goes in, and the fields after it are what ClassifyWindowsVersion must make
// of it. The system field merely labels a failure.
struct VersionCase
{
    const char* system;
    OsVersionRecord record;
    const char* name;
    // NT4 or later, ME, 2000, XP, 2003, Vista, 7
    std::array<bool, 7> flags;
    qint16 servicePack;
    const char* servicePackText;
};

// The order must match the one given at VersionCase::flags, because the arrays are compared by
// position.
std::array<bool, 7> flagsOf(const WindowsVersion& v)
{
    return {v.bWinNT4OrLater, v.bWinME, v.bWin2000, v.bWinXP, v.bWin2003, v.bWinVista, v.bWin7};
}

class ProbesTest : public AppFixture
{
protected:
    // The base set-up runs first; then a default record replaces whatever flags were detected
    // before, so that they cannot satisfy this test's checks.
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform() = PlatformValues();
    }
};

} // namespace

TEST(Probes, ClassifiesEachWindowsVersion)
{
    // The first number of a record picks the family: 2 is NT, 1 is the 95 line, and 3 gets neither
    // name nor flag even with version 6.1. NT 3.51 is named but stays below bWinNT4OrLater.
    // Version 6.3 still counts as Windows 7, while 10.0 keeps just the NT flag and has no name.
    const VersionCase cases[] = {
        {"XP SP3", {2, 5, 1, 2600, "Service Pack 3"}, "Windows XP", {1, 0, 0, 1, 0, 0, 0}, 3, "SP3"},
        {"2000", {2, 5, 0, 2195, ""}, "Windows 2000", {1, 0, 1, 0, 0, 0, 0}, 0, ""},
        {"Millennium", {1, 4, 90, 3000, ""}, "Windows Millennium", {0, 1, 0, 0, 0, 0, 0}, 0, ""},
        {"95", {1, 4, 0, 950, ""}, "Windows 95", {0, 0, 0, 0, 0, 0, 0}, 0, ""},
        {"98", {1, 4, 10, 1998, ""}, "Windows 98", {0, 0, 0, 0, 0, 0, 0}, 0, ""},
        {"NT 4", {2, 4, 0, 1381, "Service Pack 6"}, "Windows NT", {1, 0, 0, 0, 0, 0, 0}, 6, "SP6"},
        {"NT 3.51", {2, 3, 51, 1057, ""}, "Windows NT", {0, 0, 0, 0, 0, 0, 0}, 0, ""},
        {"2003", {2, 5, 2, 3790, "Service Pack 2"}, "Windows 2003", {1, 0, 0, 0, 1, 0, 0}, 2, "SP2"},
        {"Vista", {2, 6, 0, 6002, "Service Pack 2"}, "Windows Vista", {1, 0, 0, 0, 0, 1, 0}, 2, "SP2"},
        {"2008 R2", {2, 6, 1, 7601, "Service Pack 1"}, "Windows 7", {1, 0, 0, 0, 0, 0, 1}, 1, "SP1"},
        {"8.1", {2, 6, 3, 9600, ""}, "Windows 7", {1, 0, 0, 0, 0, 0, 1}, 0, ""},
        {"10", {2, 10, 0, 19045, ""}, "", {1, 0, 0, 0, 0, 0, 0}, 0, ""},
        {"unknown platform", {3, 6, 1, 0, ""}, "", {0, 0, 0, 0, 0, 0, 0}, 0, ""},
    };
    for (const VersionCase& c : cases) {
        const WindowsVersion v = ClassifyWindowsVersion(c.record);
        EXPECT_EQ(v.sOSName, QString(c.name)) << c.system;
        EXPECT_EQ(flagsOf(v), c.flags) << c.system;
        EXPECT_EQ(v.nServicePack, c.servicePack) << c.system;
        EXPECT_EQ(v.sServicePack, QString(c.servicePackText)) << c.system;
    }
}

TEST(Probes, ReadsTheServicePackNumber)
{
    // Built from a QChar because a NUL inside a plain literal would end the text there. Closing
    // NULs are ignored by the parser, but other trailing characters are not: "Service Pack 1a"
    // gives 0, not 1.
    const QString nul(1, QChar(0));
    const std::pair<QString, qint16> cases[] = {
        {"Service Pack 3", 3},
        {"service pack 12", 12},
        {"Service Pack 1a", 0},
        {"Service Pack 2" + nul + nul, 2},
        {"", 0},
        {"SP2", 0},
        {"Service Pack", 0},
        {"Update 3", 0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ParseServicePack(text), number) << text.toStdString();
}

TEST(Probes, MediaPlayerVersionRules)
{
    // Commas become dots, and the player counts as present from major version 9 on. The major
    // number is compared as a number: as text, "12" would sort below "9". An absent player leaves
    // the version text empty, even where "8,0,0,4477" could be read.
    const std::tuple<QString, bool, QString> cases[] = {
        {"9,0,0,4503", true, "9.0.0.4503"},
        {"8,0,0,4477", false, ""},
        {"12.0.7601.17514", true, "12.0.7601.17514"},
        {"102.0.5005.177", true, "102.0.5005.177"},
        {"", false, ""},
        {"x9", false, ""},
    };
    for (const auto& [version, present, text] : cases) {
        const MediaPlayerVersion player = ParseMediaPlayerVersion(version);
        EXPECT_EQ(player.bWMP9, present) << version.toStdString();
        EXPECT_EQ(player.sWMPVersion, text) << version.toStdString();
    }
}

TEST(Probes, BrowserVersionRules)
{
    // The registry's text is chosen when it starts with a high enough major number: 8 is taken, 5
    // is passed over for the engine's 6. An empty text or one like "v8.0", which starts with no
    // number, falls back to the engine's as well.
    const std::tuple<QString, QString, QString, qint16> cases[] = {
        {"8.0.6001.18702", "6.0.2900", "8.0.6001.18702", 8},
        {"5.00.3700.1000", "6.0.2800", "6.0.2800", 6},
        {"", "6.0.2900", "6.0.2900", 6},
        {"v8.0", "6.0.2900", "6.0.2900", 6},
        {"", "102.0.5005.177", "102.0.5005.177", 102},
    };
    for (const auto& [registryText, engineText, chosen, major] : cases) {
        EXPECT_EQ(ChooseIEVersion(registryText, engineText), chosen) << registryText.toStdString();
        EXPECT_EQ(MajorVersionOf(chosen), major) << chosen.toStdString();
    }
    // Without a leading number the major version is 6; a text without a dot is read whole.
    EXPECT_EQ(MajorVersionOf("beta.1"), 6);
    EXPECT_EQ(MajorVersionOf(""), 6);
    EXPECT_EQ(MajorVersionOf("11"), 11);
}

TEST_F(ProbesTest, ThisSystemTakesTheNewestBranch)
{
    // Both questions are answered from Platform(), so they say no until DetectWindowsVersion has
    // filled the record.
    EXPECT_FALSE(IsWinXPOrLater());
    EXPECT_FALSE(IsWinVistaOrLater());
    DetectWindowsVersion();
    const PlatformValues& p = Platform();
    EXPECT_TRUE(p.bWinNT4OrLater);
    EXPECT_TRUE(p.bWin7);
    EXPECT_FALSE(p.bWinME || p.bWin2000 || p.bWinXP || p.bWin2003 || p.bWinVista);
    // True although bWinXP and bWinVista are both false: the later systems' flags count too.
    EXPECT_TRUE(IsWinXPOrLater());
    EXPECT_TRUE(IsWinVistaOrLater());
    EXPECT_EQ(p.sOSName, PlatformProbe::osDisplayName());
    EXPECT_EQ(p.nServicePack, 0);
    EXPECT_EQ(p.sServicePack, QString());

    // Compared with the effective user id, so the test holds whether or not it runs as root.
    EXPECT_EQ(IsUserAdmin(), geteuid() == 0);
    EXPECT_FALSE(GetLogonUserName().isEmpty());
}

TEST_F(ProbesTest, MediaPlayerIsTheWebEngineAndTheDesktopsHandlerWithoutALibraryCommand)
{
    // A folder with an xdg-open of its own, and one without any.
    const QString withHandler = home.path() + "/with-handler";
    const QString withoutHandler = home.path() + "/without-handler";
    ASSERT_TRUE(QDir().mkpath(withHandler) && QDir().mkpath(withoutHandler));
    QFile handler(withHandler + "/xdg-open");
    ASSERT_TRUE(handler.open(QIODevice::WriteOnly));
    handler.write("#!/bin/sh\n");
    handler.close();
    // The file is made executable because a search of PATH for a program passes over files that
    // cannot be run.
    handler.setPermissions(handler.permissions() | QFileDevice::ExeOwner);

    const QByteArray savedPath = qgetenv("PATH");
    // PATH belongs to the whole process; the guard puts it back on leaving the test, so later
    // tests find their programs.
    const auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });
    for (const auto& [path, exe] :
         {std::pair{withHandler, handler.fileName()}, std::pair{withoutHandler, QString()}}) {
        // PATH holds this one folder, so an xdg-open installed on the machine cannot be found in
        // the second pass.
        qputenv("PATH", path.toLocal8Bit());
        // Cleared for each pass; otherwise the path found in the first could remain where the
        // second expects an empty one.
        Platform() = PlatformValues();
        DetectMediaPlayer(kEngineVersion, kPlayerVersion);
        const PlatformValues& p = Platform();
        EXPECT_TRUE(p.bWMP9);
        // Not the engine's version, which the about box shows as the browser's.
        EXPECT_EQ(p.sWMPVersion, kPlayerVersion);
        EXPECT_NE(p.sWMPVersion, GetIEVersion(kEngineVersion));
        EXPECT_EQ(p.sWMPExe, exe) << path.toStdString();
        EXPECT_EQ(p.sWMPLibraryCmd, QString());
    }
}

TEST_F(ProbesTest, BrowserVersionIsTheEngineUnlessTheRegistryNamesANewerOne)
{
    EXPECT_EQ(GetIEVersion(kEngineVersion), kEngineVersion);
    EXPECT_EQ(GetIEMajorVersion(kEngineVersion), 102);

    // The key has to exist before the write, since WriteRegValue does not create it.
    RegistryStore().createKey(RegistryStore::HKEY_LOCAL_MACHINE, R"(SOFTWARE\Microsoft\Internet Explorer)");
    WriteRegValue(RegistryStore::HKEY_LOCAL_MACHINE, R"(SOFTWARE\Microsoft\Internet Explorer)", "Version",
                  "9.0.8112.16421", RegistryStore::REG_SZ);
    // The registry's 9 is chosen over the engine's 102, so the larger number does not decide.
    EXPECT_EQ(GetIEVersion(kEngineVersion), "9.0.8112.16421");
    EXPECT_EQ(GetIEMajorVersion(kEngineVersion), 9);
}
