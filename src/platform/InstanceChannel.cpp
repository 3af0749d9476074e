#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <memory>

namespace {

constexpr int kHeaderBytes = 8;
constexpr char kTaken = 1;
constexpr char kRefused = 0;

QByteArray headerOf(const QString& text, const QByteArray& bytes)
{
    QByteArray header(kHeaderBytes, Qt::Uninitialized);
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), header.data());
    qToLittleEndian<quint32>(
        static_cast<quint32>(qMin<qsizetype>(bytes.size(), std::numeric_limits<quint32>::max())),
        header.data() + 4);
    return header;
}

} // namespace

InstanceChannel::InstanceChannel(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketPath() const
{
    return m_folder + QStringLiteral("/socket");
}

QString InstanceChannel::lockPath() const
{
    return m_folder + QStringLiteral("/lock");
}

bool InstanceChannel::ensureFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        m_error = QStringLiteral("No runtime directory");
        return false;
    }
    m_folder = runtime + '/' + m_name;
    const QByteArray path = QFile::encodeName(m_folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        m_error = QStringLiteral("Cannot create ") + m_folder;
        return false;
    }
    // Whoever may enter the folder may talk to the program: it must be ours and ours alone.
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        m_error = m_folder + QStringLiteral(" is not a folder of this user");
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        m_error = QStringLiteral("Cannot restrict ") + m_folder;
        return false;
    }
    return true;
}

bool InstanceChannel::IsFirstInstance()
{
    if (!ensureFolder())
        return true;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process has ended is stale; a slow first start keeps its lock.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    const bool heldByAnother = m_lock->error() == QLockFile::LockFailedError;
    if (!heldByAnother)
        m_error = QStringLiteral("Cannot create the lock ") + lockPath();
    m_lock.reset();
    return !heldByAnother;
}

bool InstanceChannel::Listen()
{
    // Checked again: the folder's rights decide who may talk to the program.
    if (!ensureFolder())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder may take a socket left behind for its own.
    if (m_lock && m_lock->isLocked())
        QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
    return true;
}

bool InstanceChannel::PeerIsSameUser(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

void InstanceChannel::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, buffer] { readMessages(socket, *buffer); });
        if (socket->bytesAvailable() > 0)
            readMessages(socket, *buffer);
    }
}

void InstanceChannel::readMessages(QLocalSocket* socket, QByteArray& buffer)
{
    buffer += socket->readAll();
    while (buffer.size() >= kHeaderBytes) {
        const quint32 byteCount = qFromLittleEndian<quint32>(buffer.constData() + 4);
        if (byteCount > kMaxMessageBytes) {
            buffer.clear();
            socket->write(QByteArray(1, kRefused));
            socket->disconnectFromServer();
            // Said here: the later start's own words reach no one when a launcher started it.
            Q_EMIT messageTooLong(byteCount);
            return;
        }
        if (buffer.size() < kHeaderBytes + static_cast<qsizetype>(byteCount))
            return;
        const QString text = QString::fromUtf8(buffer.constData() + kHeaderBytes, byteCount);
        buffer.remove(0, kHeaderBytes + byteCount);
        // A receiver may run an event loop (a dialog) in which the sender goes away.
        const QPointer<QLocalSocket> alive(socket);
        Q_EMIT messageReceived(text);
        if (!alive)
            return;
        socket->write(QByteArray(1, kTaken));
        socket->flush();
    }
}

bool InstanceChannel::connectToFirst(QLocalSocket& socket, int connectWaitMs)
{
    const QDeadlineTimer deadline(connectWaitMs);
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(
                static_cast<int>(qBound(qint64(1), deadline.remainingTime(), qint64(1000)))))
            return true;
        m_error = socket.errorString();
        socket.abort();
        if (deadline.hasExpired())
            return false;
        // The first instance holds its lock from its first moment but listens only once its
        // main window exists.
        QThread::msleep(100);
    }
}

bool InstanceChannel::SendCommandLine(const QStringList& texts, int connectWaitMs, int answerWaitMs)
{
    if (m_folder.isEmpty() && !ensureFolder())
        return false;
    QLocalSocket socket;
    bool everyTextTaken = true;
    QString firstError;
    const auto failed = [&](const QString& error) {
        if (firstError.isEmpty())
            firstError = error;
        everyTextTaken = false;
    };
    const QStringList messages = texts.isEmpty() ? QStringList{QString()} : texts;
    for (const QString& text : messages) {
        if (socket.state() != QLocalSocket::ConnectedState) {
            if (!connectToFirst(socket, connectWaitMs))
                return false;
            if (!PeerIsSameUser(socket.socketDescriptor())) {
                m_error = QStringLiteral("The running instance belongs to another user");
                return false;
            }
        }
        const QByteArray bytes = text.toUtf8();
        // A text too long goes as its header alone: the running instance refuses it unread and
        // tells its user why, then the connection ends and the next text takes a new one.
        const bool tooLong = bytes.size() > kMaxMessageBytes;
        socket.write(tooLong ? headerOf(text, bytes) : headerOf(text, bytes) + bytes);
        const QDeadlineTimer deadline(answerWaitMs);
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
                m_error = socket.errorString();
                return false;
            }
        }
        while (socket.bytesAvailable() < 1) {
            if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                m_error = socket.errorString();
                return false;
            }
        }
        char answer = kRefused;
        socket.getChar(&answer);
        if (tooLong) {
            failed(QStringLiteral("Text too long to hand over"));
            socket.abort();
        } else if (answer != kTaken) {
            failed(QStringLiteral("The running instance refused the text"));
        }
    }
    socket.disconnectFromServer();
    m_error = firstError;
    return everyTextTaken;
}
