/*
 * Exercises the cRegistry wrapper against a RegistryStore working on the same entries, so that
 * each side can check the other. Reading tests put raw typed bytes in through the store and ask
 * the wrapper for them; writing tests go the other way and compare the stored type and bytes. The
 * wrapper is a stateful cursor: root, section, value name, value type and default are set first
 * and stay in force for the calls that follow, so the order of setters within a test matters.
 * Failures arrive as AppError, whose number and full text are compared.
 */
#include "app/settings/cRegistry.h"
#include "TableRows.h"
#include "TempHome.h"
#include "app/AppError.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

constexpr auto kSection = R"(Software\Vantrel\Test)";
// Built from a length and a character because a "\0" literal would convert to an empty string.
const QString kNul(1, QChar(0));

// Adds no terminator here: the tests append kNul themselves, so a case can tell zero bytes from a
// lone NUL.
QByteArray text(const QString& s)
{
    return RegistryStore::encodeText(s);
}

class cRegistryTest : public ::testing::Test
{
protected:
    // Selects the root and section but creates no key; the section exists only after store(),
    // CreateKey() or a write through reg.
    cRegistryTest()
    {
        reg.setClassKey(cRegistry::HKEY_CURRENT_USER);
        reg.setSectionKey(kSection);
    }

    // Goes around cRegistry, so a reading test does not depend on its writing. Creating a key that
    // already exists also gives Success, which lets a test call this repeatedly. A failed ASSERT
    // leaves only this helper, not the calling test.
    void store(const QString& name, quint32 type, const QByteArray& data)
    {
        ASSERT_EQ(registry.createKey(RegistryStore::HKEY_CURRENT_USER, kSection), RegistryStore::Success);
        ASSERT_EQ(registry.setValue(RegistryStore::HKEY_CURRENT_USER, kSection, name, {type, data}),
                  RegistryStore::Success);
    }

    // Empty when the value or its key is absent, which is how the tests show that a refused write
    // left nothing behind.
    std::optional<RegistryStore::Value> stored(const QString& name) const
    {
        return registry.value(RegistryStore::HKEY_CURRENT_USER, kSection, name);
    }

    // Runs the call and gives the number and description it raised; nothing when it raised none.
    template <typename Call> static std::optional<std::pair<int, QString>> raised(Call call)
    {
        // Only AppError is caught, so another exception still fails the test. An empty result
        // equals no pair, so a call that raises nothing fails the comparison too.
        try {
            call();
        } catch (const AppError& error) {
            return std::pair(error.number(), error.description());
        }
        return std::nullopt;
    }

    // Declared first, so it is constructed before both registry objects and destroyed after them.
    TempHome home;
    RegistryStore registry;
    cRegistry reg;
};

} // namespace

TEST_F(cRegistryTest, ReadsEachStoredTypeByItsKind)
{
    // Expansion takes its values from the process environment, so the variable must be set before
    // the reads and is removed at the end for the sake of later tests.
    qputenv("VANTREL_REG_TEST", "/opt/x");
    struct Case
    {
        const char* name;
        quint32 type;
        QByteArray data;
        QVariant expected;
    };
    // Text loses one closing NUL and no more: "a", NUL, "b", NUL, NUL comes back as "a", NUL, "b",
    // NUL. An undefined variable and stray percents stay as written. The bytes 02 01 00 00 read as
    // 2 + 1 * 256 = 258, and 00 00 01 02 gives the same number when stored as big endian. Byte
    // arrays carry an explicit length because a plain literal would end at its first zero.
    const Case cases[] = {
        {"text", RegistryStore::REG_SZ, text("Vantrel" + kNul), QString("Vantrel")},
        {"zero bytes", RegistryStore::REG_SZ, {}, QString()},
        {"only a NUL", RegistryStore::REG_SZ, text(kNul), QString()},
        {"multi", RegistryStore::REG_MULTI_SZ, text("a" + kNul + "b" + kNul + kNul),
         QString("a" + kNul + "b" + kNul)},
        {"expand", RegistryStore::REG_EXPAND_SZ, text("%VANTREL_REG_TEST%\\bin" + kNul),
         QString("/opt/x\\bin")},
        {"expand undefined", RegistryStore::REG_EXPAND_SZ, text("%NO_SUCH_VAR_X%%VANTREL_REG_TEST%" + kNul),
         QString("%NO_SUCH_VAR_X%/opt/x")},
        {"expand lone percent", RegistryStore::REG_EXPAND_SZ, text("100% %%" + kNul), QString("100% %%")},
        {"dword", RegistryStore::REG_DWORD, QByteArray("\x02\x01\x00\x00", 4), 258},
        {"dword negative", RegistryStore::REG_DWORD, QByteArray("\xff\xff\xff\xff", 4), -1},
        {"big endian", RegistryStore::REG_DWORD_BIG_ENDIAN, QByteArray("\x00\x00\x01\x02", 4), 258},
        {"binary", RegistryStore::REG_BINARY, QByteArray("\x01\x00\x02", 3), QByteArray("\x01\x00\x02", 3)},
        {"none", RegistryStore::REG_NONE, QByteArray("z"), QByteArray("z")},
    };
    for (const Case& c : cases)
        store(c.name, c.type, c.data);
    for (const Case& c : cases) {
        reg.setValueKey(c.name);
        // Reset for each row, so that the type checked after the read was not left over from the
        // row before.
        reg.setValueType(cRegistry::REG_NONE);
        const QVariant value = reg.Value();
        EXPECT_EQ(value, c.expected) << c.name;
        // QVariant compares numbers of different types by value, so the type needs its own check.
        EXPECT_EQ(value.typeId(), c.expected.typeId()) << c.name;
        EXPECT_EQ(reg.ValueType(), qint32(c.type)) << c.name;
    }
    qunsetenv("VANTREL_REG_TEST");
}

TEST_F(cRegistryTest, MissingValueGivesDefaultAndKeepsValueType)
{
    reg.setValueKey("missing");
    reg.setValueType(cRegistry::REG_BINARY);
    // With no default set, a missing value gives an invalid QVariant and raises nothing.
    EXPECT_FALSE(reg.Value().isValid());
    reg.setDefault("fallback");
    EXPECT_EQ(reg.Value(), QVariant("fallback"));
    // A read that finds nothing leaves the value type alone, whereas a successful one replaces it.
    EXPECT_EQ(reg.ValueType(), cRegistry::REG_BINARY);

    // The value now exists, but only under the current user. The reads below with root 0 and with
    // the local machine must therefore miss it and fall back to the default.
    store("present", RegistryStore::REG_DWORD, QByteArray("\x01\x00\x00\x00", 4));
    reg.setValueKey("present");
    reg.setClassKey(0);
    EXPECT_EQ(reg.Value(), QVariant("fallback"));
    reg.setClassKey(cRegistry::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.Value(), QVariant("fallback"));
    EXPECT_FALSE(reg.KeyExists());
    reg.setClassKey(cRegistry::HKEY_CURRENT_USER);
    EXPECT_TRUE(reg.KeyExists());
    EXPECT_EQ(reg.Value(), QVariant(1));
}

TEST_F(cRegistryTest, WritesTextAsExpandStringOnlyForAReference)
{
    // The text itself decides the stored type, whichever of the two text types was asked for. A
    // reference needs at least one character between two percents: "%%%" has one, "a%%b" has none,
    // and "50%" has no second percent.
    const std::tuple<const char*, qint32, QString, quint32> cases[] = {
        {"plain", cRegistry::REG_SZ, "plain", RegistryStore::REG_SZ},
        {"reference", cRegistry::REG_SZ, "%x%", RegistryStore::REG_EXPAND_SZ},
        {"reference inside", cRegistry::REG_SZ, "a%PATH%b", RegistryStore::REG_EXPAND_SZ},
        {"single percent", cRegistry::REG_EXPAND_SZ, "50%", RegistryStore::REG_SZ},
        {"adjacent percents", cRegistry::REG_EXPAND_SZ, "a%%b", RegistryStore::REG_SZ},
        {"three percents", cRegistry::REG_SZ, "%%%", RegistryStore::REG_EXPAND_SZ},
        {"empty", cRegistry::REG_SZ, "", RegistryStore::REG_SZ},
    };
    forEachRow(cases, [&](const auto& row) {
        const auto& [name, valueType, value, storedType] = row;
        reg.setValueKey(name);
        reg.setValueType(valueType);
        reg.setValue(value);
        // The wrapper keeps the type it was given even where the stored type differs, so the next
        // write starts from the caller's choice.
        EXPECT_EQ(reg.ValueType(), valueType) << name;
        const auto written = stored(name);
        ASSERT_TRUE(written.has_value()) << name;
        EXPECT_EQ(written->type, storedType) << name;
        // The terminator is part of the stored data, so empty text is stored as a single NUL
        // rather than as zero bytes.
        EXPECT_EQ(written->data, text(value + kNul)) << name;
    });
}

TEST_F(cRegistryTest, WritesNumbersAndBytes)
{
    reg.setSectionKey(R"(Software\Vantrel\New\Deep)");
    reg.setValueKey("n");
    reg.setValueType(cRegistry::REG_DWORD);
    reg.setValue(258);
    EXPECT_TRUE(reg.KeyExists()) << "every missing key on the path is created";
    EXPECT_EQ(registry.value(RegistryStore::HKEY_CURRENT_USER, reg.SectionKey(), "n")->data,
              QByteArray("\x02\x01\x00\x00", 4));

    // A narrower negative number is sign-extended: -2 in 16 bits becomes fe ff ff ff. An unsigned
    // value above the signed range keeps its bits.
    const std::pair<QVariant, QByteArray> dwords[] = {
        {QVariant::fromValue<qint16>(-2), QByteArray("\xfe\xff\xff\xff", 4)},
        {QVariant::fromValue<qint32>(0x01020304), QByteArray("\x04\x03\x02\x01", 4)},
        {QVariant::fromValue<quint32>(0xFFFFFFFFu), QByteArray("\xff\xff\xff\xff", 4)},
    };
    // A big-endian type still writes a plain DWORD in the machine's order.
    for (const qint32 type : {cRegistry::REG_DWORD, cRegistry::REG_DWORD_BIG_ENDIAN}) {
        reg.setValueType(type);
        for (const auto& [value, bytes] : dwords) {
            reg.setValue(value);
            const auto written = registry.value(RegistryStore::HKEY_CURRENT_USER, reg.SectionKey(), "n");
            EXPECT_EQ(written->type, RegistryStore::REG_DWORD);
            EXPECT_EQ(written->data, bytes) << value.toString().toStdString();
        }
    }

    reg.setValueKey("b");
    reg.setValueType(cRegistry::REG_BINARY);
    // The zero in the middle shows that binary data is stored by length and not cut at a NUL.
    reg.setValue(QByteArray("\x01\x02\x00\x04\x05", 5));
    const auto written = registry.value(RegistryStore::HKEY_CURRENT_USER, reg.SectionKey(), "b");
    EXPECT_EQ(written->type, RegistryStore::REG_BINARY);
    EXPECT_EQ(written->data.size(), 5);
    EXPECT_EQ(reg.Value(), QVariant(QByteArray("\x01\x02\x00\x04\x05", 5)));
}

TEST_F(cRegistryTest, TypeReadStaysInForceForTheNextWrite)
{
    store("count", RegistryStore::REG_DWORD, QByteArray("\x05\x00\x00\x00", 4));
    reg.setValueKey("count");
    // This read is what sets the type to DWORD; no setValueType() call precedes the write below.
    EXPECT_EQ(reg.Value(), QVariant(5));
    reg.setValueKey("other");
    reg.setValue(6);
    EXPECT_EQ(stored("other")->type, RegistryStore::REG_DWORD);
}

TEST_F(cRegistryTest, WritesThatStoreNothingRaise)
{
    // The root appears as a signed 32-bit number: 0x80000001 is -2147483647. The text stops after
    // the opening quote, and each row adds its value and the closing quote.
    const QString keyText =
        "Failed to set registry value Key: '-2147483647',Section: 'Software\\Vantrel\\Test',"
        "Key: 'v' to value: '";
    reg.setValueKey("v");
    struct Case
    {
        const char* name;
        qint32 valueType;
        QVariant value;
        int number;
        QString description;
    };
    // A DWORD takes only whole numbers that fit 32 bits: numeric text, booleans and fractions are
    // refused rather than converted, and 1 << 40 is too wide. Text given as binary fails with the
    // other error number and an empty description.
    const Case cases[] = {
        {"text as DWORD", cRegistry::REG_DWORD, "12", cRegistry::ErrSetValue, keyText + "12'"},
        {"boolean as DWORD", cRegistry::REG_DWORD, true, cRegistry::ErrSetValue, keyText + "true'"},
        {"fraction as DWORD", cRegistry::REG_DWORD_BIG_ENDIAN, 1.5, cRegistry::ErrSetValue, keyText + "1.5'"},
        {"too wide for DWORD", cRegistry::REG_DWORD, QVariant::fromValue<qint64>(1LL << 40),
         cRegistry::ErrSetValue, keyText + "1099511627776'"},
        {"empty as DWORD", cRegistry::REG_DWORD, QVariant(), cRegistry::ErrSetValue, keyText + "'"},
        {"type none", cRegistry::REG_NONE, 5, cRegistry::ErrSetValue, keyText + "5'"},
        {"multi-string", cRegistry::REG_MULTI_SZ, "a", cRegistry::ErrSetValue, keyText + "a'"},
        {"text as binary", cRegistry::REG_BINARY, "ab", cRegistry::ErrKeyOperation, QString()},
    };
    for (const Case& c : cases) {
        reg.setValueType(c.valueType);
        EXPECT_EQ(raised([&] { reg.setValue(c.value); }), std::pair(c.number, c.description)) << c.name;
        EXPECT_FALSE(stored("v").has_value()) << c.name;
    }
    EXPECT_TRUE(reg.KeyExists()) << "the key is created before the value is refused";
    // Pins the number itself, so that renumbering the constant is noticed here.
    EXPECT_EQ(cRegistry::ErrSetValue, -2147194455);

    // The text value would be accepted under a real root; with root 0 the key cannot be used, so
    // the error is ErrKeyOperation instead of ErrSetValue.
    reg.setClassKey(0);
    reg.setValueType(cRegistry::REG_SZ);
    EXPECT_EQ(
        raised([&] { reg.setValue("x"); }),
        std::pair(cRegistry::ErrKeyOperation,
                  QString("Failed to set registry value Key: '0',Section: 'Software\\Vantrel\\Test',Key: 'v' "
                          "to value: 'x'")));
}

TEST_F(cRegistryTest, KeyAndValueDeletion)
{
    reg.setSectionKey(R"(Software\Vantrel\A\B)");
    EXPECT_TRUE(reg.CreateKey());
    EXPECT_TRUE(reg.CreateKey()) << "an existing key is simply opened";
    reg.setValueKey("v");
    reg.setValueType(cRegistry::REG_SZ);
    reg.setValue("x");
    EXPECT_TRUE(reg.DeleteValue());
    EXPECT_EQ(
        raised([&] { reg.DeleteValue(); }),
        std::pair(cRegistry::ErrKeyOperation,
                  QString("Failed to delete registry Key: '-2147483647',Section: 'Software\\Vantrel\\A\\B',"
                          "Key: 'v")));

    // A still holds the subkey B, and a key with subkeys is not deleted. B has to go first, as the
    // next step does.
    reg.setSectionKey(R"(Software\Vantrel\A)");
    EXPECT_EQ(
        raised([&] { reg.DeleteKey(); }),
        std::pair(cRegistry::ErrKeyOperation,
                  QString("Failed to delete registry Key: '-2147483647',Section: 'Software\\Vantrel\\A")));
    reg.setSectionKey(R"(Software\Vantrel\A\B)");
    EXPECT_TRUE(reg.DeleteKey());
    EXPECT_FALSE(reg.KeyExists());
    // With the key gone the failure comes at opening it, so the message differs from the one for a
    // missing value in an existing key.
    EXPECT_EQ(
        raised([&] { reg.DeleteValue(); }),
        std::pair(cRegistry::ErrKeyOperation,
                  QString("Failed to open key '-2147483647',Section: 'Software\\Vantrel\\A\\B' for delete "
                          "access")));

    reg.setClassKey(0);
    reg.setSectionKey("Nowhere");
    EXPECT_EQ(raised([&] { reg.CreateKey(); }),
              std::pair(cRegistry::ErrKeyOperation, QString("Failed to create registry Key: 'Nowhere")));
}

TEST_F(cRegistryTest, EnumerationsFillOneBasedLists)
{
    // Starting with stale contents shows that both outputs are overwritten even when there is
    // nothing to list.
    QStringList names{"stale"};
    int count = 7;
    EXPECT_TRUE(reg.EnumerateValues(names, count)) << "a missing key is an empty list";
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());

    store("First", RegistryStore::REG_SZ, text(kNul));
    // The value with the empty name counts and is listed like the others.
    store("", RegistryStore::REG_SZ, text(kNul));
    store("Third", RegistryStore::REG_DWORD, QByteArray(4, '\0'));
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    ASSERT_EQ(count, 3);
    // Names start at index 1, so mid(1) skips the unused first element and the list is one longer
    // than count. An empty result has no such element.
    EXPECT_EQ(names.mid(1), (QStringList{"First", "", "Third"}));

    // Values are not sections, so the key with three values lists no subkeys and the earlier
    // results are cleared.
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());

    // A 255-character name is listed like any other and does not end the list.
    const QString longName(255, 'k');
    for (const QString& sub : {QString("One"), longName, QString("Three")})
        registry.createKey(RegistryStore::HKEY_CURRENT_USER, kSection + ('\\' + sub));
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    ASSERT_EQ(count, 3);
    // The expected order is the order of creation, not the alphabetical one.
    EXPECT_EQ(names.mid(1), (QStringList{"One", longName, "Three"}));
}
