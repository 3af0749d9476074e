#pragma once

#include <QString>

// Where the password store keeps the mail passwords outside the settings record: the desktop
// keyring in the program, an in-memory one or none at all in tests. Each call finishes before
// it returns.
class PasswordStoreBackend
{
public:
    enum class Status
    {
        Ok,
        NotFound,    // the keyring answered and holds no entry under the key
        Unavailable, // no keyring answers: the settings file keeps the password
        Failed,      // the keyring answered with an error
    };

    struct Reply
    {
        Status status = Status::Unavailable;
        QString password; // read only, when the status is Ok
        QString error;    // Failed only; never holds a password
    };

    virtual ~PasswordStoreBackend() = default;

    virtual Reply read(const QString& key) = 0;
    virtual Reply write(const QString& key, const QString& password) = 0;
    virtual Reply remove(const QString& key) = 0;
};
