#include "app/settings/PasswordStoreKeychain.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// Long enough for a keyring that first asks the user to unlock it.
constexpr int kJobWaitMs = 10000;

// The bus names under which the keyrings that QtKeychain talks to answer.
constexpr const char* kKeyringServices[] = {"org.freedesktop.secrets", "org.kde.kwalletd5",
                                            "org.kde.kwalletd"};

PasswordStoreBackend::Reply replyOf(QKeychain::Job& job)
{
    using Status = PasswordStoreBackend::Status;
    switch (job.error()) {
    case QKeychain::NoError: {
        auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(&job);
        return {Status::Ok, reading ? reading->textData() : QString(), QString()};
    }
    case QKeychain::EntryNotFound:
        return {Status::NotFound, QString(), QString()};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {Status::Unavailable, QString(), QString()};
    default:
        return {Status::Failed, QString(), job.errorString()};
    }
}

// Whether the session bus has a keyring running or can start one.
bool keyringOnSessionBus()
{
    // Without a bus address D-Bus would try to launch a bus of its own: there is no keyring
    // to ask then.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo::exists(runtime + "/bus"))
            return false;
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    for (const char* service : kKeyringServices) {
        const QString name = QString::fromLatin1(service);
        if (names->isServiceRegistered(name).value() ||
            (activatable.isValid() && activatable.value().contains(name)))
            return true;
    }
    return false;
}

} // namespace

PasswordStoreKeychain::PasswordStoreKeychain(QString service) : m_service(std::move(service)) {}

bool PasswordStoreKeychain::serviceAnswers()
{
    if (m_silent || !QCoreApplication::instance())
        return false;
    // Each look at the bus is a few blocking calls: a keyring found once is not looked for
    // again, one not found may still start later.
    if (!m_keyringFound)
        m_keyringFound = keyringOnSessionBus();
    return m_keyringFound;
}

PasswordStoreBackend::Reply PasswordStoreKeychain::run(QKeychain::Job* job)
{
    // The job deletes itself once it has finished, also when the wait below gave up on it.
    Reply reply;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        reply = replyOf(*done);
        loop.quit();
    });
    QTimer::singleShot(kJobWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The unanswered job still holds QtKeychain's queue: later jobs would only wait too.
        m_silent = true;
        return {Status::Failed, QString(),
                QStringLiteral("no answer within %1 seconds").arg(kJobWaitMs / 1000)};
    }
    return reply;
}

PasswordStoreBackend::Reply PasswordStoreKeychain::read(const QString& key)
{
    if (!serviceAnswers())
        return {};
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    return run(job);
}

PasswordStoreBackend::Reply PasswordStoreKeychain::write(const QString& key, const QString& password)
{
    if (!serviceAnswers())
        return {};
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(password);
    return run(job);
}

PasswordStoreBackend::Reply PasswordStoreKeychain::remove(const QString& key)
{
    if (!serviceAnswers())
        return {};
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    return run(job);
}
