#pragma once

#include "app/settings/PasswordStoreBackend.h"

namespace QKeychain {
class Job;
}

// The desktop keyring through QtKeychain (Secret Service or KWallet over the session bus).
// A keyring is asked only when the session bus has one (one seen is taken to stay for the run);
// a job gets a bounded wait in a local event loop that takes no user input, and one that goes
// unanswered leaves the keyring alone for the rest of the run, so the program never hangs on a
// keyring that does not answer.
class PasswordStoreKeychain final : public PasswordStoreBackend
{
public:
    explicit PasswordStoreKeychain(QString service = QStringLiteral("Vantrel"));

    Reply read(const QString& key) override;
    Reply write(const QString& key, const QString& password) override;
    Reply remove(const QString& key) override;

private:
    bool serviceAnswers();
    Reply run(QKeychain::Job* job);

    QString m_service;
    bool m_silent = false;       // a job went unanswered
    bool m_keyringFound = false; // the session bus had a keyring once this run
};
