#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

class PasswordStoreBackend;

// Keeps the four mail passwords of the settings record in the desktop keyring when one
// answers. The record's password field is then left blank; where no keyring answers, or it
// refuses a password, the field keeps the password (the record scrambles it) as before.
//
// The store remembers what the keyring holds for each account, so a save that changes no
// password does not talk to the keyring again. Nothing of a password is ever logged.
class PasswordStore
{
public:
    static constexpr int kAccounts = 4;

    // The desktop keyring through QtKeychain.
    PasswordStore();
    explicit PasswordStore(std::unique_ptr<PasswordStoreBackend> backend);
    ~PasswordStore();
    PasswordStore(const PasswordStore&) = delete;
    PasswordStore& operator=(const PasswordStore&) = delete;

    // The password of account 1..4 as the record is read: the field's own password when it
    // holds one, else the keyring's. The keyring is asked only for an account that is set (a
    // server or a user name): an account nobody set up needs no password. A keyring error is
    // logged as "LoadPref()".
    QString load(int account, const QString& fieldPassword, bool accountSet);

    // What the record's field of account 1..4 keeps when the record is written: nothing when
    // the keyring holds the password now, else the password itself. A keyring error is logged
    // as "SavePref()".
    QString save(int account, const QString& password);

    // The keyring's name of an account's entry; the data folder keeps profiles apart.
    static QString key(int account);

private:
    // What the keyring is known to hold for an account.
    enum class Known
    {
        NotAsked,   // no record was read (a first start, a damaged record), or the load found a
                    // blank field of an account that is not set
        Stale,      // the field holds the password: an entry in the keyring is older
        Value,      // exactly m_inKeyring (an empty text: no entry)
        Unanswered, // the load found a blank field and the keyring did not answer
    };

    struct Account
    {
        Known known = Known::NotAsked;
        QString inKeyring;
    };

    Account& account(int number);

    std::unique_ptr<PasswordStoreBackend> m_backend;
    std::array<Account, kAccounts> m_accounts;
};
