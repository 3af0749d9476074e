/*
 * Exercises a registry store that keeps each hive as an XML file in one folder. The tests change
 * keys and values through the store and then check the result through its own queries, in the text
 * of the hive file, or through a second store opened on the same folder, which shows that the data
 * reached the disk. Later tests damage the file, make a save fail or kill a writing process, and
 * require that earlier content survives. A key has to be created before values can be set in it.
 */
#include "platform/RegistryStore.h"
#include "TableRows.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Value = RegistryStore::Value;
constexpr quint32 HKCU = RegistryStore::HKEY_CURRENT_USER;
constexpr quint32 HKLM = RegistryStore::HKEY_LOCAL_MACHINE;
constexpr quint32 HKCR = RegistryStore::HKEY_CLASSES_ROOT;

// Adds no terminator: callers append the NUL themselves, so that values with none, one or several
// can be built.
QByteArray text(const QString& s)
{
    return RegistryStore::encodeText(s);
}

QByteArray dword(quint32 number)
{
    return RegistryStore::encodeDword(number);
}

// The store's folder lies below the temporary home, so the home has to be declared first.
class RegistryStoreTest : public ::testing::Test
{
protected:
    TempHome home;
    RegistryStore store{home.path() + "/registry"};
};

} // namespace

TEST_F(RegistryStoreTest, DefaultFolderIsTheUsersConfigFolder)
{
    EXPECT_EQ(RegistryStore().folder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vantrel/registry");
    EXPECT_EQ(store.hiveFilePath(HKCU), store.folder() + "/HKEY_CURRENT_USER.xml");
    // A root the store does not keep has no file, and the empty path says so.
    EXPECT_EQ(store.hiveFilePath(0x80000003u), QString());
}

TEST_F(RegistryStoreTest, EveryKindOfValueComesBackByteForByte)
{
    // Built from a character, because a string literal holding a NUL would end right there.
    const QString nul(1, QChar(0));
    // The first member serves both as the value's name and as the label of a failure. Many rows
    // hold data that does not fit the plain form of its type: three bytes are no whole number of
    // 16-bit characters, a three-byte dword is too short, and type 11 has no constant here. Byte
    // arrays with zeros in them give their length, since they would otherwise stop at the first
    // zero.
    const std::pair<const char*, Value> cases[] = {
        {"text", {RegistryStore::REG_SZ, text("plain text" + nul)}},
        {"just a terminator", {RegistryStore::REG_SZ, text(nul)}},
        {"zero bytes", {RegistryStore::REG_SZ, {}}},
        {"blanks only", {RegistryStore::REG_SZ, text("  " + nul)}},
        {"markup and lines", {RegistryStore::REG_SZ, text("<a href=\"x\">&amp;</a>\n\tnext" + nul)}},
        {"beyond Latin-1", {RegistryStore::REG_SZ, text(QString::fromUtf8("Grüße 日本 😀") + nul)}},
        {"NUL inside", {RegistryStore::REG_SZ, text("a" + nul + "b" + nul)}},
        {"no terminator", {RegistryStore::REG_SZ, text("abc")}},
        {"carriage return", {RegistryStore::REG_SZ, text("a\r\nb" + nul)}},
        {"lone surrogate", {RegistryStore::REG_SZ, text(QString(QChar(0xD800)) + nul)}},
        {"odd byte count", {RegistryStore::REG_SZ, QByteArray("abc")}},
        {"expand", {RegistryStore::REG_EXPAND_SZ, text("%HOME%/x" + nul)}},
        {"multi", {RegistryStore::REG_MULTI_SZ, text("a" + nul + "b" + nul + nul)}},
        {"multi empty", {RegistryStore::REG_MULTI_SZ, text(nul)}},
        {"multi with empty string", {RegistryStore::REG_MULTI_SZ, text("a" + nul + nul + "b" + nul + nul)}},
        {"multi unterminated", {RegistryStore::REG_MULTI_SZ, text("a" + nul + "b")}},
        {"dword", {RegistryStore::REG_DWORD, dword(258)}},
        {"dword all bits", {RegistryStore::REG_DWORD, dword(0xFFFFFFFFu)}},
        {"dword short", {RegistryStore::REG_DWORD, QByteArray("\x01\x02\x03", 3)}},
        {"big endian", {RegistryStore::REG_DWORD_BIG_ENDIAN, QByteArray("\x00\x00\x01\x02", 4)}},
        {"binary", {RegistryStore::REG_BINARY, QByteArray("\x00\x01\xfe\xff\x7f", 5)}},
        {"binary empty", {RegistryStore::REG_BINARY, {}}},
        {"none", {RegistryStore::REG_NONE, QByteArray("xy")}},
        {"unnamed type", {11, QByteArray("\x05", 1)}},
    };
    // Setting a value does not create its key, so this has to come first.
    ASSERT_EQ(store.createKey(HKCU, R"(Software\Kinds)"), RegistryStore::Success);
    forEachRow(cases, [&](const auto& row) {
        const auto& [name, value] = row;
        ASSERT_EQ(store.setValue(HKCU, R"(Software\Kinds)", name, value), RegistryStore::Success) << name;
    });
    // A new store on the same folder has to take the values from the file, so nothing the first
    // one may hold in memory can hide a loss.
    const RegistryStore fresh(store.folder());
    forEachRow(cases, [&](const auto& row) {
        const auto& [name, value] = row;
        const auto read = fresh.value(HKCU, R"(Software\Kinds)", name);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(read->type, value.type) << name;
        // Compared as hex so that a failure prints terminators and other unprintable bytes.
        EXPECT_EQ(read->data.toHex(), value.data.toHex()) << name;
    });
}

TEST_F(RegistryStoreTest, FileHoldsReadableValues)
{
    const QString nul(1, QChar(0));
    ASSERT_EQ(store.createKey(HKCU, "Software"), RegistryStore::Success);
    store.setValue(HKCU, "Software", "", {RegistryStore::REG_SZ, text("Vantrel & co" + nul)});
    store.setValue(HKCU, "Software", "Count", {RegistryStore::REG_DWORD, dword(258)});
    store.setValue(HKCU, "Software", "List",
                   {RegistryStore::REG_MULTI_SZ, text("a" + nul + "b" + nul + nul)});
    store.setValue(HKCU, "Software", "Raw", {RegistryStore::REG_BINARY, QByteArray("\x0a\x0b", 2)});
    // With a NUL in the middle this cannot be written as plain text and has to fall back to hex.
    store.setValue(HKCU, "Software", "Odd", {RegistryStore::REG_SZ, text("a" + nul + "b" + nul)});

    const QByteArray xml = readAll(store.hiveFilePath(HKCU));
    EXPECT_TRUE(xml.contains(R"(<registry hive="HKEY_CURRENT_USER">)")) << xml.constData();
    EXPECT_TRUE(xml.contains(R"(<key name="Software">)"));
    // The single closing NUL is not written. Reading has to put it back, or the value would not
    // return byte for byte.
    EXPECT_TRUE(xml.contains(R"(<value name="" type="REG_SZ">Vantrel &amp; co</value>)"));
    EXPECT_TRUE(xml.contains(R"(<value name="Count" type="REG_DWORD">258</value>)"));
    EXPECT_TRUE(xml.contains(R"(<string>a</string>)"));
    EXPECT_TRUE(xml.contains(R"(<value name="Raw" type="REG_BINARY">0a0b</value>)"));
    // Each character takes two bytes, low byte first: "a" is 6100, NUL is 0000, "b" is 6200 and
    // the closing NUL is 0000.
    EXPECT_TRUE(xml.contains(R"(<value name="Odd" type="REG_SZ" format="hex">6100000062000000</value>)"));
}

TEST_F(RegistryStoreTest, KeysAndValueNamesIgnoreCaseAndKeepTheirOwn)
{
    ASSERT_EQ(store.createKey(HKCU, R"(Software\Vantrel\Sub)"), RegistryStore::Success);
    EXPECT_TRUE(store.keyExists(HKCU, "SOFTWARE"));
    EXPECT_TRUE(store.keyExists(HKCU, R"(software\VANTREL\sub)"));
    // The empty path means the root of the hive, which exists without being created.
    EXPECT_TRUE(store.keyExists(HKCU, ""));
    EXPECT_FALSE(store.keyExists(HKCU, R"(Software\Other)"));

    // The first two parts match existing keys despite their case, so only "Second" is new, and the
    // keys keep the spelling they were created with.
    EXPECT_EQ(store.createKey(HKCU, R"(SOFTWARE\VANTREL\Second)"), RegistryStore::Success);
    EXPECT_EQ(store.subkeyNames(HKCU, "software"), QStringList{"Vantrel"});
    // Names come in the order of creation; sorted, "Second" would stand before "Sub".
    EXPECT_EQ(store.subkeyNames(HKCU, R"(Software\Vantrel)"), (QStringList{"Sub", "Second"}));

    store.setValue(HKCU, R"(Software\Vantrel)", "Mode", {RegistryStore::REG_DWORD, dword(1)});
    store.setValue(HKCU, R"(Software\Vantrel)", "Name", {RegistryStore::REG_SZ, text(QStringLiteral("x"))});
    // Matches "Mode" and replaces its data in place: the list below still has two names, in the
    // old order and spelling, and the number read back is 2.
    store.setValue(HKCU, R"(Software\Vantrel)", "MODE", {RegistryStore::REG_DWORD, dword(2)});
    EXPECT_EQ(store.valueNames(HKCU, R"(Software\Vantrel)"), (QStringList{"Mode", "Name"}));
    EXPECT_EQ(store.value(HKCU, R"(software\vantrel)", "mode")->data, dword(2));
    // A key without values gives an empty list, while a missing key gives no list at all. Callers
    // can tell the two apart.
    EXPECT_EQ(store.valueNames(HKCU, R"(Software\Vantrel\Sub)"), QStringList());
    EXPECT_EQ(store.valueNames(HKCU, "Missing"), std::nullopt);
    EXPECT_EQ(store.subkeyNames(HKCU, "Missing"), std::nullopt);
}

TEST_F(RegistryStoreTest, KeyOperationsReportTheirOutcome)
{
    const Value one{RegistryStore::REG_DWORD, dword(1)};
    EXPECT_EQ(store.setValue(HKCU, R"(No\Such\Key)", "v", one), RegistryStore::NotFound);
    EXPECT_FALSE(QFile::exists(store.hiveFilePath(HKCU))) << "a failed change writes nothing";

    EXPECT_EQ(store.createKey(HKCU, R"(A\B)"), RegistryStore::Success);
    // A key that still has a subkey cannot be deleted, so a tree has to be removed from the bottom
    // up, as the lines below do.
    EXPECT_EQ(store.deleteKey(HKCU, "A"), RegistryStore::AccessDenied);
    EXPECT_EQ(store.deleteKey(HKCU, R"(A\Missing)"), RegistryStore::NotFound);
    // The root of a hive cannot be deleted either.
    EXPECT_EQ(store.deleteKey(HKCU, ""), RegistryStore::AccessDenied);
    EXPECT_EQ(store.setValue(HKCU, R"(A\B)", "v", one), RegistryStore::Success);
    // Deleting ignores case too: "V" removes "v", so the next attempt finds nothing.
    EXPECT_EQ(store.deleteValue(HKCU, R"(A\B)", "V"), RegistryStore::Success);
    EXPECT_EQ(store.deleteValue(HKCU, R"(A\B)", "v"), RegistryStore::NotFound);
    EXPECT_EQ(store.deleteKey(HKCU, R"(a\b)"), RegistryStore::Success);
    EXPECT_EQ(store.deleteKey(HKCU, "A"), RegistryStore::Success);
    EXPECT_FALSE(store.keyExists(HKCU, "A"));

    // A backslash at the start, doubled or at the end leaves an empty key name in the path. These
    // are raw strings, so the second one really holds two backslashes.
    for (const QString bad : {R"(\Software)", R"(Software\\Vantrel)", R"(Software\)"}) {
        EXPECT_EQ(store.createKey(HKCU, bad), RegistryStore::BadPath) << bad.toStdString();
        EXPECT_FALSE(store.keyExists(HKCU, bad));
    }
    // The path is fine here; it is the unknown root that makes the call fail.
    EXPECT_EQ(store.createKey(0, "Software"), RegistryStore::BadPath);
    EXPECT_EQ(store.createKey(0x80000003u, "Software"), RegistryStore::BadPath);
    // Even the empty path, which exists in every known hive, is absent under an unknown root.
    EXPECT_FALSE(store.keyExists(0, ""));
}

TEST_F(RegistryStoreTest, EachHiveIsItsOwnFile)
{
    ASSERT_EQ(store.createKey(HKLM, "Machine"), RegistryStore::Success);
    ASSERT_EQ(store.createKey(HKCR, ".htm"), RegistryStore::Success);
    EXPECT_FALSE(store.keyExists(HKCU, "Machine"));
    EXPECT_FALSE(store.keyExists(HKLM, ".htm"));
    EXPECT_TRUE(QFile::exists(store.folder() + "/HKEY_LOCAL_MACHINE.xml"));
    EXPECT_TRUE(QFile::exists(store.folder() + "/HKEY_CLASSES_ROOT.xml"));
    // This hive was queried above, so the check also shows that a mere lookup creates no file.
    EXPECT_FALSE(QFile::exists(store.folder() + "/HKEY_CURRENT_USER.xml"));
}

// A hive file that holds no hive, or cannot be read, is never written over and says which it is;
// a missing or empty one is an empty hive that takes changes.
TEST_F(RegistryStoreTest, ADamagedOrUnreadableHiveIsNeverWrittenOverAndAnEmptyOneIsEmpty)
{
    ASSERT_EQ(store.createKey(HKCU, "Software"), RegistryStore::Success);
    const QByteArray intact = readAll(store.hiveFilePath(HKCU));
    // Pairs each kind of damage with the state it must be reported as. Only a file that cannot be
    // read has a state of its own; the others count as damaged, including a folder in place of the
    // file and a document that is no hive.
    const std::pair<FileDamage, RegistryStore::Status> damages[] = {
        {FileDamage::Cut, RegistryStore::Damaged},
        {FileDamage::RandomBytes, RegistryStore::Damaged},
        {FileDamage::Folder, RegistryStore::Damaged},
        {FileDamage::Unreadable, RegistryStore::Unreadable},
        {FileDamage::OtherDocument, RegistryStore::Damaged},
        {FileDamage::DeepNesting, RegistryStore::Damaged},
    };
    const QString hive = store.hiveFilePath(HKCU);
    forEachRow(damages, [&](const auto& row) {
        const auto& [damage, state] = row;
        SCOPED_TRACE(nameOf(damage));
        // The row before may have left a folder under this name, which QFile::remove does not
        // delete, hence the second attempt.
        ASSERT_TRUE(QFile::remove(hive) || QDir(hive).removeRecursively());
        damageFile(hive, damage, intact);
        // Taken after the damage and before any call, so that the comparison at the end catches a
        // write by either of the two changes.
        const QByteArray before = snapshotOf(hive);
        EXPECT_EQ(store.hiveState(HKCU), state);
        // A hive that cannot be loaded looks as if it had no keys, so only its state tells it from
        // an empty one.
        EXPECT_FALSE(store.keyExists(HKCU, "Software"));
        EXPECT_EQ(store.createKey(HKCU, "Other"), state);
        EXPECT_EQ(store.setValue(HKCU, "Software", "v", {RegistryStore::REG_DWORD, dword(1)}), state);
        EXPECT_TRUE(sameText(snapshotOf(hive), before));
    });

    ASSERT_TRUE(QFile::remove(hive) || QDir(hive).removeRecursively());
    // The file has its old length but holds nothing but zero bytes, so it must not pass for an
    // empty hive, unlike the file of length zero below.
    writeFile(hive, QByteArray(intact.size(), '\0')); // what a crash can leave of a file
    EXPECT_EQ(store.hiveState(HKCU), RegistryStore::Damaged);
    writeFile(hive, QByteArray());
    EXPECT_EQ(store.hiveState(HKCU), RegistryStore::Success);
    EXPECT_EQ(store.subkeyNames(HKCU, ""), QStringList());
    ASSERT_EQ(store.createKey(HKCU, "New"), RegistryStore::Success);
    EXPECT_TRUE(store.keyExists(HKCU, "New"));
    // No file was ever made for this hive, and that counts as empty and not as an error.
    EXPECT_EQ(store.hiveState(HKLM), RegistryStore::Success);
    EXPECT_EQ(store.hiveState(0x80000003u), RegistryStore::BadPath);
}

// A hive written by hand in another encoding reads by its declaration, as every XML file does.
TEST_F(RegistryStoreTest, AHiveIsReadInTheEncodingItsDeclarationNames)
{
    // The bytes e9 and fc are "é" and "ü" in ISO-8859-1 but not valid UTF-8 where they stand, so
    // the names come out right only if the declaration is followed. The newline ahead of the
    // declaration must not get in the way.
    writeFile(store.hiveFilePath(HKCU),
              "\n<?xml version='1.0' encoding='ISO-8859-1'?>\n"
              "<registry hive=\"HKEY_CURRENT_USER\"><key name=\"Caf\xe9\">"
              "<value name=\"n\" type=\"REG_SZ\">M\xfcller</value></key></registry>");
    const auto value = store.value(HKCU, QString::fromUtf8("Caf\xc3\xa9"), "n");
    ASSERT_TRUE(value);
    // The file holds no terminator, and the value still ends with one after reading.
    EXPECT_EQ(RegistryStore::decodeText(value->data), QString::fromUtf8("M\xc3\xbcller") + QChar(0));
}

TEST_F(RegistryStoreTest, MalformedValueReadsAsMissingAndSurvivesChanges)
{
    // Nothing has been saved through the store yet and QFile creates no folders, so the folder has
    // to be made here.
    QDir().mkpath(store.folder());
    // The first value has a known type but no number as its text, and the second has a type name
    // the store does not know.
    const char* handWritten = R"(<registry hive="HKEY_CURRENT_USER"><key name="K">)"
                              R"(<value name="bad" type="REG_DWORD">many</value>)"
                              R"(<value name="worse" type="REG_WHATEVER">1</value></key></registry>)";
    {
        QFile file(store.hiveFilePath(HKCU));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(handWritten);
    }
    EXPECT_EQ(store.value(HKCU, "K", "bad"), std::nullopt);
    EXPECT_EQ(store.value(HKCU, "K", "worse"), std::nullopt);
    // A change to the same key makes the store save the hive again, which is where values it
    // cannot interpret could get lost.
    ASSERT_EQ(store.setValue(HKCU, "K", "good", {RegistryStore::REG_DWORD, dword(5)}),
              RegistryStore::Success);
    const QByteArray xml = readAll(store.hiveFilePath(HKCU));
    EXPECT_TRUE(xml.contains(R"(<value name="bad" type="REG_DWORD">many</value>)")) << xml.constData();
    EXPECT_TRUE(xml.contains(R"(type="REG_WHATEVER")"));
}

// A save that cannot finish (here: the file size limit stops the write) leaves the old file as it
// was and no temporary file beside it.
TEST_F(RegistryStoreTest, FailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(store.createKey(HKCU, "Software"), RegistryStore::Success);
    ASSERT_EQ(store.setValue(HKCU, "Software", "small", {RegistryStore::REG_DWORD, dword(7)}),
              RegistryStore::Success);
    const QByteArray before = readAll(store.hiveFilePath(HKCU));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once it is
    // ignored, the write fails with an error that the store can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. The 8192 bytes below
    // become 16384 hex digits in the file, well over 4096, while the hive saved so far is far
    // smaller.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const RegistryStore::Status status =
        store.setValue(HKCU, "Software", "big", {RegistryStore::REG_BINARY, QByteArray(8192, 'x')});
    // Both settings apply to the whole process, so they are put back before any expectation can
    // fail and write output of its own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(status, RegistryStore::WriteFailed);
    EXPECT_EQ(readAll(store.hiveFilePath(HKCU)), before);
    // The lock file is expected to stay after a save; any other name here would be a leftover
    // temporary file.
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files),
              (QStringList{"HKEY_CURRENT_USER.xml", "HKEY_CURRENT_USER.xml.lock"}));
    EXPECT_EQ(store.value(HKCU, "Software", "small")->data, dword(7));
}

TEST_F(RegistryStoreTest, LeftoverTemporaryAndLockFilesDoNotStopTheStore)
{
    ASSERT_EQ(store.createKey(HKCU, "Software"), RegistryStore::Success);
    // The first is a half-written hive under the hive's name with a random-looking ending, as an
    // interrupted save would leave it. The second shows that a lock file which merely exists,
    // whatever it contains, does not count as a held lock.
    const std::pair<const char*, QByteArray> leftovers[] = {
        {"/HKEY_CURRENT_USER.xml.aB3xYz", "<registry hive=\"HKEY_CURRENT_USER\"><key name=\"Tor"},
        {"/HKEY_CURRENT_USER.xml.lock", "left by a writer that was killed"},
    };
    forEachRow(leftovers, [&](const auto& row) {
        const auto& [name, content] = row;
        QFile file(store.folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    });
    // Answered from the real hive file; the cut-off one beside it must not be picked up.
    EXPECT_TRUE(store.keyExists(HKCU, "Software"));
    EXPECT_EQ(store.createKey(HKCU, R"(Software\After)"), RegistryStore::Success);
    EXPECT_TRUE(RegistryStore(store.folder()).keyExists(HKCU, R"(Software\After)"));
}

// A writer killed at any moment of its saves leaves a hive that loads and holds either the old or
// the new value, and the next writer goes on.
TEST_F(RegistryStoreTest, WriterKilledDuringSaveLeavesOldOrNewContent)
{
    // Each value becomes 600000 hex digits in the file, so a save takes long enough for the kill
    // to land in the middle of one.
    const QByteArray first(300000, 'a');
    const QByteArray second(300000, 'b');
    ASSERT_EQ(store.createKey(HKCU, "Software"), RegistryStore::Success);
    ASSERT_EQ(store.setValue(HKCU, "Software", "v", {RegistryStore::REG_BINARY, first}),
              RegistryStore::Success);

    for (int round = 0; round < 8; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // The child gets its own copy of the store and works on the same folder, like a second
        // program would.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            for (int i = 0;; ++i) {
                // Starts with the second value and then alternates, so each save changes the
                // content and either value may be the old one when the kill comes.
                store.setValue(HKCU, "Software", "v", {RegistryStore::REG_BINARY, i % 2 ? first : second});
                // One byte tells the parent that a save has completed. On failure _exit leaves at
                // once, without running the exit handlers the child inherited from the test
                // program.
                if (write(pipeEnds[1], "s", 1) != 1)
                    _exit(1);
            }
        }
        close(pipeEnds[1]);
        // Let a few saves complete, then kill the writer at a different moment of the next ones
        // in each round.
        for (int saves = 0; saves < 1 + round % 3;) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            ASSERT_EQ(poll(&ready, 1, waitLimit()), 1) << "the writer stopped";
            char byte;
            if (read(pipeEnds[0], &byte, 1) == 1)
                ++saves;
        }
        // The delay grows from 0 in the first round to 17.5 milliseconds in the last.
        usleep(useconds_t(round * 2500));
        // SIGKILL cannot be caught, so the writer gets no chance to finish the save or to tidy up.
        kill(child, SIGKILL);
        int status = 0;
        // Returns only when the writer is gone, so nothing changes the file any more while it is
        // checked.
        waitpid(child, &status, 0);
        close(pipeEnds[0]);

        // Read through a new store, so the value has to come from what the killed writer left on
        // disk.
        const auto value = RegistryStore(store.folder()).value(HKCU, "Software", "v");
        ASSERT_TRUE(value.has_value()) << "round " << round;
        EXPECT_TRUE(value->data == first || value->data == second) << "round " << round;
    }
    // After eight killed writers, neither a lock nor a temporary file of theirs may keep this
    // process from saving.
    EXPECT_EQ(store.setValue(HKCU, "Software", "after", {RegistryStore::REG_DWORD, dword(1)}),
              RegistryStore::Success);
    EXPECT_TRUE(store.value(HKCU, "Software", "after").has_value());
}
