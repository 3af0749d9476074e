#include "app/settings/PasswordStore.h"
#include "AppFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/PasswordStoreBackend.h"
#include "app/settings/PasswordStoreKeychain.h"
#include "app/settings/Prefer.h"

#include <gtest/gtest.h>

#include <QHash>
#include <memory>
#include <optional>

using namespace AppInit;
using Status = PasswordStoreBackend::Status;

namespace {

constexpr int kPwdOffsets[] = {11145, 11847, 12549, 13251};
constexpr int kPwdWidth = 200;

// The keyring's content and behaviour, shared between the test and the backend the settings
// record owns.
struct Keyring
{
    QHash<QString, QString> entries;
    Status readStatus = Status::Ok; // Ok: answer from the entries
    Status writeStatus = Status::Ok;
    Status removeStatus = Status::Ok;
    int calls = 0;
};

class MemoryKeyring final : public PasswordStoreBackend
{
public:
    explicit MemoryKeyring(std::shared_ptr<Keyring> keyring) : m_keyring(std::move(keyring)) {}

    Reply read(const QString& key) override
    {
        ++m_keyring->calls;
        if (m_keyring->readStatus != Status::Ok)
            return failed(m_keyring->readStatus);
        const auto found = m_keyring->entries.constFind(key);
        if (found == m_keyring->entries.cend())
            return {Status::NotFound, QString(), QString()};
        return {Status::Ok, *found, QString()};
    }
    Reply write(const QString& key, const QString& password) override
    {
        ++m_keyring->calls;
        if (m_keyring->writeStatus != Status::Ok)
            return failed(m_keyring->writeStatus);
        m_keyring->entries.insert(key, password);
        return {Status::Ok, QString(), QString()};
    }
    Reply remove(const QString& key) override
    {
        ++m_keyring->calls;
        if (m_keyring->removeStatus != Status::Ok)
            return failed(m_keyring->removeStatus);
        return {m_keyring->entries.remove(key) ? Status::Ok : Status::NotFound, QString(), QString()};
    }

private:
    static Reply failed(Status status)
    {
        return {status, QString(),
                status == Status::Failed ? QString("the collection is locked") : QString()};
    }

    std::shared_ptr<Keyring> m_keyring;
};

class NoKeyring final : public PasswordStoreBackend
{
public:
    Reply read(const QString&) override { return {}; }
    Reply write(const QString&, const QString&) override { return {}; }
    Reply remove(const QString&) override { return {}; }
};

// "abc" as the record has always stored it: a change of the scramble would make older
// settings files unreadable.
const QByteArray kAbcScrambled("\xC7\xF7H", 3);

QByteArray padded(const QByteArray& bytes)
{
    return bytes.leftJustified(kPwdWidth, ' ');
}

} // namespace

class PasswordStoreTest : public AppFixture
{
protected:
    // Every account names its server: the keyring is asked only for accounts that are set.
    void SetUp() override
    {
        AppFixture::SetUp();
        auto pref = withoutKeyring();
        pref->LoadPref();
        setServers(*pref,
                   {"pop1.example.test", "pop2.example.test", "pop3.example.test", "pop4.example.test"});
        pref->SavePref();
    }

    std::unique_ptr<Prefer> withKeyring() const
    {
        return std::make_unique<Prefer>(std::make_unique<MemoryKeyring>(keyring));
    }
    static std::unique_ptr<Prefer> withoutKeyring()
    {
        return std::make_unique<Prefer>(std::make_unique<NoKeyring>());
    }

    static QString prefPath() { return State().sSysFolder + "/Pref.vtp"; }
    static QByteArray pwdField(int account)
    {
        return readAll(prefPath()).mid(kPwdOffsets[account - 1], kPwdWidth);
    }
    static QByteArray errorLog() { return readAll(ErrorLogPath()); }

    static void setServers(Prefer& pref, const QString (&servers)[4])
    {
        pref.setMailSrv1(servers[0]);
        pref.setMailSrv2(servers[1]);
        pref.setMailSrv3(servers[2]);
        pref.setMailSrv4(servers[3]);
    }
    static void setPasswords(Prefer& pref, const QString (&passwords)[4])
    {
        pref.setPwd1(passwords[0]);
        pref.setPwd2(passwords[1]);
        pref.setPwd3(passwords[2]);
        pref.setPwd4(passwords[3]);
    }
    static void expectPasswords(const Prefer& pref, const QString (&passwords)[4])
    {
        EXPECT_EQ(pref.Pwd1(), passwords[0]);
        EXPECT_EQ(pref.Pwd2(), passwords[1]);
        EXPECT_EQ(pref.Pwd3(), passwords[2]);
        EXPECT_EQ(pref.Pwd4(), passwords[3]);
    }

    std::shared_ptr<Keyring> keyring = std::make_shared<Keyring>();
};

TEST_F(PasswordStoreTest, SavedPasswordsGoToTheKeyringAndTheFieldsStayBlank)
{
    const QString passwords[4] = {
        " lead and trail ",
        QString::fromUtf8("se\u5BC6cret"), // more than the record's code page could hold
        QString(250, 'p'),                 // longer than the field: cut as the field would
        QString(),
    };
    auto pref = withKeyring();
    pref->LoadPref();
    setPasswords(*pref, passwords);
    pref->SavePref();

    for (int account = 1; account <= 4; ++account)
        EXPECT_EQ(pwdField(account), QByteArray(kPwdWidth, ' ')) << account;
    EXPECT_EQ(keyring->entries.size(), 3);
    EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), passwords[0]);
    EXPECT_EQ(keyring->entries.value(PasswordStore::key(2)), passwords[1]);
    EXPECT_EQ(keyring->entries.value(PasswordStore::key(3)), passwords[2].left(kPwdWidth));
    EXPECT_TRUE(PasswordStore::key(1).contains(State().sDataFolder)); // one profile, one set

    auto again = withKeyring();
    again->LoadPref();
    expectPasswords(*again, {passwords[0], passwords[1], passwords[2].left(kPwdWidth), QString()});
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PasswordStoreTest, WithoutKeyringTheFieldKeepsTheScrambledPasswordAsBefore)
{
    auto pref = withoutKeyring();
    pref->LoadPref();
    setPasswords(*pref, {"abc", QString(), "abc", QString()});
    pref->SavePref();
    EXPECT_EQ(pwdField(1), padded(kAbcScrambled));
    EXPECT_EQ(pwdField(2), QByteArray(kPwdWidth, ' '));
    EXPECT_EQ(pwdField(3), padded(kAbcScrambled));

    auto again = withoutKeyring();
    again->LoadPref();
    expectPasswords(*again, {"abc", QString(), "abc", QString()});
    EXPECT_EQ(errorLog(), QByteArray());
}

// The settings file of an earlier run holds the password; the first save with a keyring moves
// it there. A keyring entry left from an even earlier run must not win over the field.
TEST_F(PasswordStoreTest, PasswordInTheFileMovesToTheKeyringAtTheNextSave)
{
    auto before = withoutKeyring();
    before->LoadPref();
    before->setPwd1("abc");
    before->SavePref();
    keyring->entries.insert(PasswordStore::key(1), "stale");

    auto pref = withKeyring();
    pref->LoadPref();
    EXPECT_EQ(pref->Pwd1(), "abc");
    pref->SavePref();
    EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), "abc");
    EXPECT_EQ(pwdField(1), QByteArray(kPwdWidth, ' '));

    auto again = withKeyring();
    again->LoadPref();
    EXPECT_EQ(again->Pwd1(), "abc");
    EXPECT_EQ(errorLog(), QByteArray());
}

TEST_F(PasswordStoreTest, KeyringThatRefusesAPasswordLeavesItScrambledInTheFile)
{
    struct Case
    {
        const char* what;
        Status status;
        bool logged;
    };
    const Case cases[] = {
        {"keyring error", Status::Failed, true},
        {"keyring gone since the load", Status::Unavailable, false},
    };
    for (const Case& c : cases) {
        QFile::remove(prefPath());
        QFile::remove(ErrorLogPath());
        keyring = std::make_shared<Keyring>();

        auto before = withoutKeyring();
        before->LoadPref();
        before->setPwd2("abc");
        before->SavePref();

        auto pref = withKeyring();
        pref->LoadPref();
        keyring->writeStatus = c.status;
        pref->setHomeUrl("https://changed.example.test/");
        pref->SavePref();
        EXPECT_EQ(pwdField(2), padded(kAbcScrambled)) << c.what;
        EXPECT_TRUE(keyring->entries.isEmpty()) << c.what;

        // Nor is a new password lost.
        pref->setPwd3("abc");
        pref->SavePref();
        EXPECT_EQ(pwdField(3), padded(kAbcScrambled)) << c.what;

        auto again = withKeyring();
        again->LoadPref();
        EXPECT_EQ(again->Pwd2(), "abc") << c.what;
        EXPECT_EQ(again->Pwd3(), "abc") << c.what;

        const QByteArray log = errorLog();
        // Each save tries again: one line for each refusal.
        EXPECT_EQ(log.count("[SavePref()]"), c.logged ? 3 : 0) << c.what;
        EXPECT_FALSE(log.contains("abc")) << c.what;
    }
}

// A keyring that does not answer while the record is read must not cost the password: the
// blank in memory is not written over the keyring's entry.
TEST_F(PasswordStoreTest, KeyringSilentAtLoadKeepsItsEntry)
{
    withoutKeyring()->LoadPref(); // the four accounts, their password fields blank
    keyring->entries.insert(PasswordStore::key(1), "secret-one");
    for (Status status : {Status::Unavailable, Status::Failed}) {
        keyring->readStatus = status;
        auto pref = withKeyring();
        pref->LoadPref();
        EXPECT_EQ(pref->Pwd1(), QString());
        keyring->readStatus = Status::Ok;
        pref->SavePref();
        EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), "secret-one");
        EXPECT_EQ(pwdField(1), QByteArray(kPwdWidth, ' '));
    }
    auto again = withKeyring();
    again->LoadPref();
    EXPECT_EQ(again->Pwd1(), "secret-one");

    const QByteArray log = errorLog();
    // One line for each account the erring keyring did not give; none for the missing one.
    EXPECT_EQ(log.count("[LoadPref()]"), 4);
    EXPECT_FALSE(log.contains("secret"));
}

// An account without server and user name needs no password: a start does not ask the keyring
// for it (where the keyring errs, that was a line in the log for each of them at every start).
// What the keyring holds for it stays there until the account is set again.
TEST_F(PasswordStoreTest, OnlyAccountsThatAreSetAskTheKeyring)
{
    auto setUp = withoutKeyring();
    setUp->LoadPref();
    setServers(*setUp, {QString(), "pop2.example.test", QString(), QString()});
    setUp->setUser3("carl");
    setUp->SavePref();
    keyring->entries.insert(PasswordStore::key(1), "kept-one");
    keyring->entries.insert(PasswordStore::key(2), "secret-two");
    keyring->entries.insert(PasswordStore::key(3), "secret-three");

    keyring->readStatus = Status::Failed;
    withKeyring()->LoadPref();
    EXPECT_EQ(keyring->calls, 2);
    const QByteArray log = errorLog();
    EXPECT_EQ(log.count("[LoadPref()]"), 2);
    EXPECT_TRUE(log.contains("mail account 2"));
    EXPECT_TRUE(log.contains("mail account 3"));

    keyring->readStatus = Status::Ok;
    auto pref = withKeyring();
    pref->LoadPref();
    expectPasswords(*pref, {QString(), "secret-two", "secret-three", QString()});
    // Saving the blank field of the account that is not set leaves its entry alone.
    pref->SavePref();
    EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), "kept-one");

    pref->setMailSrv1("pop1.example.test");
    pref->SavePref();
    auto again = withKeyring();
    again->LoadPref();
    EXPECT_EQ(again->Pwd1(), "kept-one");
}

// A start that reads no record (the first one, or one after the record was damaged) sets no
// account, so it has nothing to ask of the keyring: neither its own save of the defaults nor the
// save at the exit asks to remove the four blank passwords (where the keyring errs, four lines in
// the log each time), and what the keyring still holds for the profile stays. A password the
// user sets and clears afterwards comes and goes as on any other start.
TEST_F(PasswordStoreTest, AStartWithoutARecordAsksTheKeyringOnlyForThePasswordsTheUserSets)
{
    struct Case
    {
        const char* what;
        bool damaged; // else no record at all
    };
    const Case cases[] = {{"first start", false}, {"damaged record", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(prefPath());
        QFile::remove(prefPath() + ".damaged");
        QFile::remove(ErrorLogPath());
        if (c.damaged)
            writeFile(prefPath(), "not a settings record");
        keyring = std::make_shared<Keyring>();
        keyring->entries.insert(PasswordStore::key(1), "kept-one");
        keyring->removeStatus = Status::Failed;

        auto pref = withKeyring();
        pref->LoadPref(); // writes the defaults' record
        pref->SavePref(); // as File > Exit does
        EXPECT_EQ(keyring->calls, 0);
        // The one line a damaged record leaves is its own, kept aside; the keyring adds none.
        const QByteArray log = errorLog();
        EXPECT_EQ(log.count("\r\n"), c.damaged ? 1 : 0) << log.toStdString();
        EXPECT_EQ(log.contains("] [LoadPref()] ["), c.damaged) << log.toStdString();
        EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), "kept-one");

        pref->setMailSrv2("pop2.example.test");
        pref->setPwd2("new-two");
        pref->SavePref();
        EXPECT_EQ(keyring->entries.value(PasswordStore::key(2)), "new-two");
        keyring->removeStatus = Status::Ok;
        pref->setPwd2(QString());
        pref->SavePref();
        EXPECT_FALSE(keyring->entries.contains(PasswordStore::key(2)));
        EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), "kept-one");
        EXPECT_EQ(keyring->calls, 2);
    }
}

// A password the field held at the load wins over an older keyring entry; cleared by the user,
// it must not come back from that entry at the next start.
TEST_F(PasswordStoreTest, APasswordTheFieldHeldAndTheUserClearedTakesTheOlderKeyringEntryAlong)
{
    auto before = withoutKeyring();
    before->LoadPref();
    before->setPwd3("abc");
    before->SavePref();
    keyring->entries.insert(PasswordStore::key(3), "stale");

    auto pref = withKeyring();
    pref->LoadPref();
    ASSERT_EQ(pref->Pwd3(), "abc");
    pref->setPwd3(QString());
    pref->SavePref();
    EXPECT_FALSE(keyring->entries.contains(PasswordStore::key(3)));
    EXPECT_EQ(pwdField(3), QByteArray(kPwdWidth, ' '));

    auto again = withKeyring();
    again->LoadPref();
    EXPECT_EQ(again->Pwd3(), QString());
}

TEST_F(PasswordStoreTest, ClearedPasswordLeavesTheKeyringAndUnchangedOnesAreNotWrittenAgain)
{
    auto pref = withKeyring();
    pref->LoadPref();
    pref->setPwd1("first");
    pref->setPwd4("fourth");
    pref->SavePref();
    ASSERT_EQ(keyring->entries.size(), 2);

    const int callsBefore = keyring->calls;
    pref->setMdiWidth(9000);
    pref->SavePref();
    EXPECT_EQ(keyring->calls, callsBefore);

    pref->setPwd4(QString());
    pref->SavePref();
    EXPECT_FALSE(keyring->entries.contains(PasswordStore::key(4)));
    EXPECT_EQ(keyring->entries.value(PasswordStore::key(1)), "first");

    auto again = withKeyring();
    again->LoadPref();
    EXPECT_EQ(again->Pwd1(), "first");
    EXPECT_EQ(again->Pwd4(), QString());
}

TEST_F(PasswordStoreTest, RemovalTheKeyringRefusesIsLoggedWithoutThePassword)
{
    auto pref = withKeyring();
    pref->LoadPref();
    pref->setPwd2("gone-soon");
    pref->SavePref();
    keyring->removeStatus = Status::Failed;
    pref->setPwd2(QString());
    pref->SavePref();
    EXPECT_EQ(pwdField(2), QByteArray(kPwdWidth, ' '));
    const QByteArray log = errorLog();
    EXPECT_EQ(log.count("[SavePref()]"), 1);
    EXPECT_TRUE(log.contains("mail account 2"));
    EXPECT_FALSE(log.contains("gone-soon"));
}

// Without a session bus (as on a build machine) the desktop keyring is not asked at all, and
// the program's own store falls back to the settings file at once.
TEST_F(PasswordStoreTest, DesktopKeyringWithoutSessionBusIsUnavailable)
{
    const std::optional<QByteArray> address = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                                                  ? std::optional(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
                                                  : std::nullopt;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // XDG_RUNTIME_DIR lies in the test's own HOME

    PasswordStoreKeychain desktop;
    EXPECT_EQ(desktop.read(PasswordStore::key(1)).status, Status::Unavailable);
    EXPECT_EQ(desktop.write(PasswordStore::key(1), "abc").status, Status::Unavailable);
    EXPECT_EQ(desktop.remove(PasswordStore::key(1)).status, Status::Unavailable);

    Prefer pref;
    pref.LoadPref();
    pref.setPwd1("abc");
    pref.SavePref();
    EXPECT_EQ(pwdField(1), padded(kAbcScrambled));
    EXPECT_EQ(errorLog(), QByteArray());

    if (address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", *address);
}
