/*
 * Checks the registry helpers by calling them and then reading the stored bytes back through a
 * RegistryStore of the test's own. The helpers write into existing keys and do not create missing
 * ones, so a test creates the keys it needs first. Most refusals are quiet, showing as an empty
 * text, a zero handle or an unchanged hive; a number that cannot be converted raises an AppError.
 * The last test damages the hive file itself and follows the write, the log entry and the notice
 * to the user.
 */
#include "app/RegistryHelpers.h"
#include "AppFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ShellHelpers.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace AppInit;

namespace {

constexpr quint32 HKCU = RegistryStore::HKEY_CURRENT_USER;
// SetUp creates this key under HKCU alone; the same path under HKEY_LOCAL_MACHINE stays missing,
// which the first test relies on.
constexpr auto kKey = R"(Software\Vantrel\Helpers)";
constexpr auto kSecurityBand =
    R"(SOFTWARE\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_SECURITYBAND)";
constexpr auto kPopupManagement =
    R"(SOFTWARE\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_WEBOC_POPUPMANAGEMENT)";
constexpr auto kMuiCache = R"(SOFTWARE\Microsoft\Windows\ShellNoRoam\MUICache)";

// Callers append the closing NUL themselves, so the expected bytes show it: an empty text is
// stored as text(nul).
QByteArray text(const QString& s)
{
    return RegistryStore::encodeText(s);
}

// The cast wraps negative numbers modulo 2^32: -7 is expected as 4294967289, the same 32 bits.
QByteArray dword(qint32 number)
{
    return RegistryStore::encodeDword(quint32(number));
}

class RegistryHelpersTest : public AppFixture
{
protected:
    // Platform() is reset because SetIEPopupFeatures depends on it. The key is asserted since a
    // fatal failure here keeps the test body from running against a missing key.
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform() = PlatformValues();
        ASSERT_EQ(registry.createKey(HKCU, kKey), RegistryStore::Success);
    }

    // Reads past the helpers under test, so a mistake shared by their writing and reading cannot
    // hide. A missing value comes back as an empty optional.
    std::optional<RegistryStore::Value> stored(const QString& key, const QString& name) const
    {
        return registry.value(HKCU, key, name);
    }

    // Works on the same hives as the helpers: what either side writes, the other one reads.
    RegistryStore registry;
};

} // namespace

TEST_F(RegistryHelpersTest, WriteRegValueWritesTextAndNumbersIntoExistingKeys)
{
    WriteRegValue(HKCU, kKey, "name", "Vantrel", RegistryStore::REG_SZ);
    WriteRegValue(HKCU, kKey, "empty", "", RegistryStore::REG_SZ);
    // Digits given as text are converted to a number for REG_DWORD, not stored as characters.
    WriteRegValue(HKCU, kKey, "digits", "258", RegistryStore::REG_DWORD);
    WriteRegValue(HKCU, kKey, "number", -7, RegistryStore::REG_DWORD);
    const QString nul(1, QChar(0));
    EXPECT_EQ(stored(kKey, "name")->data, text("Vantrel" + nul));
    EXPECT_EQ(stored(kKey, "name")->type, RegistryStore::REG_SZ);
    EXPECT_EQ(stored(kKey, "empty")->data, text(nul)) << "the empty text is a single NUL";
    EXPECT_EQ(stored(kKey, "digits")->data, dword(258));
    EXPECT_EQ(stored(kKey, "digits")->type, RegistryStore::REG_DWORD);
    EXPECT_EQ(stored(kKey, "number")->data, dword(-7));

    // A write to a missing key is dropped without an error and leaves no key behind; under the
    // other root it does not even create the hive file.
    WriteRegValue(HKCU, R"(Software\Vantrel\Missing)", "name", "x", RegistryStore::REG_SZ);
    EXPECT_FALSE(registry.keyExists(HKCU, R"(Software\Vantrel\Missing)"));
    WriteRegValue(RegistryStore::HKEY_LOCAL_MACHINE, kKey, "name", "x", RegistryStore::REG_SZ);
    EXPECT_FALSE(QFile::exists(registry.hiveFilePath(RegistryStore::HKEY_LOCAL_MACHINE)));
}

TEST_F(RegistryHelpersTest, SetRegValueWritesOnlyTextAndDwords)
{
    const quint32 key = RegOpenKeyRead(HKCU, kKey);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(SetRegValue(key, "v", RegistryStore::REG_SZ, "x"), RegistryStore::AccessDenied)
        << "a key opened for reading takes no values";
    RegCloseKey(key);
    // A handle that was closed and the handle 0 both give 6, unlike the open handle without write
    // access above.
    EXPECT_EQ(SetRegValue(key, "v", RegistryStore::REG_SZ, "x"), 6) << "a closed handle";
    EXPECT_EQ(SetRegValue(0, "v", RegistryStore::REG_DWORD, 1), 6);
    // These types return 0 although nothing is written. The type is judged before the handle, for
    // a zero handle would otherwise give 6 as it does for REG_DWORD. A caller cannot take 0 as
    // proof that a value was stored.
    for (const quint32 type :
         {RegistryStore::REG_BINARY, RegistryStore::REG_EXPAND_SZ, RegistryStore::REG_MULTI_SZ})
        EXPECT_EQ(SetRegValue(0, "v", type, "x"), 0);
    EXPECT_FALSE(stored(kKey, "v").has_value());
}

TEST_F(RegistryHelpersTest, DwordThatIsNoNumberRaisesAndWritesNothing)
{
    // Fractions are refused rather than rounded, as text and as a number, and 99999999999 does not
    // fit into 32 bits.
    for (const QVariant& value : {QVariant("abc"), QVariant("1.5"), QVariant("99999999999"), QVariant(2.5)}) {
        try {
            WriteRegValue(HKCU, kKey, "v", value, RegistryStore::REG_DWORD);
            ADD_FAILURE() << value.toString().toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.number(), 13);
        }
    }
    // The conversion has to fail before the store is touched, so not even an empty value is left.
    EXPECT_FALSE(stored(kKey, "v").has_value());
}

TEST_F(RegistryHelpersTest, RegQueryStringReadsUpTo259Characters)
{
    const QString nul(1, QChar(0));
    // 259 characters and the closing NUL make 260, the longest text that is read. One character
    // more gives an empty result, not a shortened one.
    const QString fits(259, 'x');
    registry.setValue(HKCU, kKey, "fits", {RegistryStore::REG_SZ, text(fits + nul)});
    registry.setValue(HKCU, kKey, "long", {RegistryStore::REG_SZ, text(fits + "y" + nul)});
    registry.setValue(HKCU, kKey, "inner", {RegistryStore::REG_SZ, text("ab" + nul + "cd" + nul)});
    registry.setValue(HKCU, kKey, "expand", {RegistryStore::REG_EXPAND_SZ, text("%HOME%" + nul)});

    const quint32 key = RegOpenKeyRead(HKCU, kKey);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(RegQueryString(key, "fits"), fits);
    EXPECT_EQ(RegQueryString(key, "long"), QString());
    // Reading stops at the first NUL, so "cd" is lost; the variable in the next value is returned
    // as written, not expanded.
    EXPECT_EQ(RegQueryString(key, "inner"), "ab");
    EXPECT_EQ(RegQueryString(key, "expand"), "%HOME%");
    EXPECT_EQ(RegQueryString(key, "missing"), QString());
    RegCloseKey(key);
    // A closed or zero handle reads as empty, just like a missing value or one that is too long;
    // the result does not tell these cases apart.
    EXPECT_EQ(RegQueryString(key, "fits"), QString());
    EXPECT_EQ(RegQueryString(0, "fits"), QString());
    // 0 stands for a key that could not be opened, and the functions taking a handle accept it.
    EXPECT_EQ(RegOpenKeyRead(HKCU, R"(Software\Nowhere)"), 0u);
    EXPECT_EQ(RegOpenKeyRead(0, kKey), 0u);
}

TEST_F(RegistryHelpersTest, DeleteRegKeyRemovesOnlyLeafKeys)
{
    registry.createKey(HKCU, QString(kKey) + R"(\Child)");
    // The key still has a child and must survive. Once the child is gone, the same call removes
    // it, so a tree has to be deleted from the bottom up.
    DeleteRegKey(HKCU, kKey);
    EXPECT_TRUE(registry.keyExists(HKCU, kKey));
    DeleteRegKey(HKCU, QString(kKey) + R"(\Child)");
    DeleteRegKey(HKCU, kKey);
    EXPECT_FALSE(registry.keyExists(HKCU, kKey));
    // Deleting a key that is already gone must pass quietly.
    DeleteRegKey(HKCU, kKey);
}

TEST(RegistryHelpers, TrimNulls)
{
    const QString nul(1, QChar(0));
    // The text is cut at the first NUL, not just stripped at its end: "ab", NUL, "cd" gives "ab",
    // and a leading NUL gives an empty text.
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"abc", "abc"}, {"ab" + nul + "cd", "ab"}, {nul + "x", ""}, {"abc" + nul + nul, "abc"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimNulls(in), out);
}

TEST_F(RegistryHelpersTest, PopupFeaturesFollowTheSettingOnNewerSystems)
{
    registry.createKey(HKCU, kSecurityBand);
    registry.createKey(HKCU, kPopupManagement);

    // Set by hand to stand for an older system. Both keys exist by now, so a missing value can
    // only come from the system check.
    Platform().bWin2000 = true;
    SetIEPopupFeatures(true);
    EXPECT_FALSE(stored(kSecurityBand, "vantrel.exe").has_value()) << "older systems get nothing";

    // Detection marks this system as the newest one, and from here on the function writes.
    DetectWindowsVersion();
    SetIEPopupFeatures(false);
    EXPECT_EQ(stored(kSecurityBand, "vantrel.exe")->data, dword(0));
    EXPECT_EQ(stored(kPopupManagement, "vantrel.exe")->data, dword(0));
    SetIEPopupFeatures(true);
    EXPECT_EQ(stored(kSecurityBand, "vantrel.exe")->data, dword(1));
    EXPECT_EQ(stored(kPopupManagement, "vantrel.exe")->type, RegistryStore::REG_DWORD);
    EXPECT_EQ(stored(kPopupManagement, "vantrel.exe")->data, dword(1));

    // With one of the two keys gone, the other must still follow the setting: its value goes from
    // 1 to 0.
    registry.deleteKey(HKCU, kPopupManagement);
    SetIEPopupFeatures(false);
    EXPECT_FALSE(registry.keyExists(HKCU, kPopupManagement)) << "a missing key is not created";
    EXPECT_EQ(stored(kSecurityBand, "vantrel.exe")->data, dword(0));
}

TEST_F(RegistryHelpersTest, MuiCacheNameOnlyIntoAnExistingKey)
{
    RegisterMuiCacheName();
    EXPECT_FALSE(registry.keyExists(HKCU, kMuiCache));

    registry.createKey(HKCU, kMuiCache);
    RegisterMuiCacheName();
    // The value is named after the program's full path, and its data is the name to display.
    const auto value = stored(kMuiCache, State().sAppFolder + "/vantrel");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, RegistryStore::REG_SZ);
    EXPECT_EQ(value->data, text(QString("Vantrel") + QChar(0)));
}

// A hive file that holds no hive is kept aside and told, so that the program's writes reach the
// registry again; one that cannot be read is left and told; an empty one is an empty hive. While
// the hive refuses them, the writes are logged.
TEST_F(RegistryHelpersTest, ADamagedHiveIsKeptAsideAndToldOnceAndARefusedWriteIsLogged)
{
    const QString hive = registry.hiveFilePath(HKCU);
    // Taken before the first row runs, while the hive still holds kKey; each row makes its damage
    // from this copy.
    const QByteArray intact = readAll(hive);
    const QString kept = hive + ".damaged";
    const QString notSaved = " The program's registry entries are not saved in it.";
    // The notice also steers the checks: an empty one means the hive accepts changes, and one
    // naming the kept path means the file was moved aside.
    struct Row
    {
        const char* name;
        std::function<void()> damage;
        QString notice; // what the user is told
    };
    const Row rows[] = {
        {"cut", [&] { damageFile(hive, FileDamage::Cut, intact); },
         DamagedFileText(hive, kept) + " The registry starts empty."},
        {"random bytes", [&] { damageFile(hive, FileDamage::RandomBytes, intact); },
         DamagedFileText(hive, kept) + " The registry starts empty."},
        {"filled with NUL", [&] { writeFile(hive, QByteArray(intact.size(), '\0')); },
         DamagedFileText(hive, kept) + " The registry starts empty."},
        {"a folder", [&] { damageFile(hive, FileDamage::Folder, intact); },
         "\"" + hive + "\" was a folder, not a file. It was kept as \"" + kept +
             "\". The registry starts empty."},
        {"unreadable", [&] { damageFile(hive, FileDamage::Unreadable, intact); },
         // The damage is a link to a file no read gets through: the notice names where it leads.
         "The file \"" + hive +
             "\" (a link to \"/proc/self/mem\") cannot be read: Input/output error; it is "
             "left as it is." +
             notSaved},
        {"empty", [&] { writeFile(hive, QByteArray()); }, QString()},
    };
    forEachRow(rows, [&](const Row& row) {
        SCOPED_TRACE(row.name);
        // Removes the hive and any file kept aside by the row before; with the log gone too, the
        // counts below belong to this row alone.
        ASSERT_TRUE(QDir(registry.folder()).removeRecursively());
        QFile::remove(ErrorLogPath());
        State().sHiveFailuresLogged.clear(); // a run of its own
        row.damage();
        // Snapshot of the damage before any helper runs. Comparing with it later shows that
        // refused writes left the file's content alone.
        const QByteArray before = snapshotOf(hive);

        // Three changes in a row: the log may name just the first, so the limit holds across
        // different helpers and not for each one separately. In the empty hive kKey is missing, so
        // these calls change nothing and log nothing.
        WriteRegValue(HKCU, kKey, "name", "Vantrel", RegistryStore::REG_SZ);
        DeleteRegKey(HKCU, kKey);
        WriteRegValue(HKCU, kKey, "other", "Vantrel", RegistryStore::REG_SZ);
        const bool refused = !row.notice.isEmpty();
        // The first refused change is logged, naming the hive; the run's later ones fail alike
        // and are not logged again.
        const QByteArray logged = readAll(ErrorLogPath());
        EXPECT_EQ(logged.count("[AppInit.WriteRegValue()]"), refused ? 1 : 0) << logged.constData();
        EXPECT_FALSE(logged.contains("[AppInit.DeleteRegKey()]")) << logged.constData();
        if (refused) {
            EXPECT_TRUE(logged.startsWith(("[The file \"" + hive + "\"").toUtf8())) << logged.constData();
        }
        const bool keptAside = row.notice.contains(kept);
        // This call does the moving aside; until then the damaged file stands in its place and
        // refuses the writes.
        EXPECT_EQ(KeepDamagedRegistryHives(), row.notice);
        // Told once: the kept file is out of the way; one that cannot be read stays in it.
        EXPECT_EQ(KeepDamagedRegistryHives(), keptAside ? QString() : row.notice);
        if (keptAside) {
            EXPECT_EQ(snapshotOf(kept), before);
            // The new hive starts empty, so kKey has to be created again before WriteRegValue can
            // store anything.
            ASSERT_EQ(registry.createKey(HKCU, kKey), RegistryStore::Success);
            WriteRegValue(HKCU, kKey, "name", "Vantrel", RegistryStore::REG_SZ);
            EXPECT_EQ(stored(kKey, "name")->data, text(QString("Vantrel") + QChar(0)));
        } else {
            EXPECT_EQ(snapshotOf(hive), before);
            EXPECT_FALSE(QFileInfo::exists(kept));
        }
    });
}
