#include "app/settings/PasswordStore.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/settings/PasswordStoreBackend.h"
#include "app/settings/PasswordStoreKeychain.h"

namespace {

using Status = PasswordStoreBackend::Status;

void logFailure(const QString& what, int account, const PasswordStoreBackend::Reply& reply, const char* tag)
{
    AppInit::LogError(QString("The desktop keyring %1 of mail account %2: %3")
                          .arg(what, QString::number(account), reply.error),
                      ErrorNumber::PathFileAccess, tag);
}

} // namespace

PasswordStore::PasswordStore() : PasswordStore(std::make_unique<PasswordStoreKeychain>()) {}

PasswordStore::PasswordStore(std::unique_ptr<PasswordStoreBackend> backend) : m_backend(std::move(backend)) {}

PasswordStore::~PasswordStore() = default;

QString PasswordStore::key(int account)
{
    return QString("mail account %1 of %2").arg(QString::number(account), AppInit::State().sDataFolder);
}

PasswordStore::Account& PasswordStore::account(int number)
{
    Q_ASSERT(number >= 1 && number <= kAccounts);
    return m_accounts[static_cast<size_t>(number - 1)];
}

QString PasswordStore::load(int number, const QString& fieldPassword, bool accountSet)
{
    Account& entry = account(number);
    if (!fieldPassword.isEmpty()) {
        // The field wins: a keyring entry left from an earlier run may be older.
        entry = {Known::Stale, QString()};
        return fieldPassword;
    }
    if (!accountSet) {
        // Asking would only cost time at every start, and a line in the log for each empty
        // account where the keyring errs. An entry there is kept for when the account is set.
        entry = {Known::NotAsked, QString()};
        return QString();
    }
    const PasswordStoreBackend::Reply reply = m_backend->read(key(number));
    switch (reply.status) {
    case Status::Ok:
        entry = {Known::Value, reply.password};
        return reply.password;
    case Status::NotFound:
        entry = {Known::Value, QString()};
        return QString();
    case Status::Failed:
        logFailure("could not give the password", number, reply, "LoadPref()");
        break;
    case Status::Unavailable:
        break;
    }
    entry = {Known::Unanswered, QString()};
    return QString();
}

QString PasswordStore::save(int number, const QString& password)
{
    Account& entry = account(number);
    if (entry.known == Known::Value && entry.inKeyring == password)
        return QString();

    if (password.isEmpty()) {
        // A blank password after a load the keyring did not answer, or was not asked (no
        // record read, an account not set), is not the user's choice: the keyring may still
        // hold the real one. One that held a password, in the keyring or the field, is cleared.
        if (entry.known == Known::Unanswered || entry.known == Known::NotAsked)
            return QString();
        const PasswordStoreBackend::Reply reply = m_backend->remove(key(number));
        if (reply.status == Status::Ok || reply.status == Status::NotFound)
            entry = {Known::Value, QString()};
        else if (reply.status == Status::Failed)
            logFailure("could not remove the password", number, reply, "SavePref()");
        return QString();
    }

    const PasswordStoreBackend::Reply reply = m_backend->write(key(number), password);
    if (reply.status == Status::Ok) {
        entry = {Known::Value, password};
        return QString();
    }
    if (reply.status == Status::Failed)
        logFailure("could not keep the password, so the settings file keeps it,", number, reply,
                   "SavePref()");
    // The field holds the password now; whatever the keyring holds is older.
    entry = {Known::Stale, QString()};
    return password;
}
