#include "platform/InstanceChannel.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kHeaderBytes = 8;
constexpr char kTaken = 1;
constexpr char kRefused = 0;
constexpr char kConfirmed = 1;
// Set in the length word of a message whose sender confirms the answer it got; a start of an
// earlier version sends the length alone and confirms nothing.
constexpr quint32 kConfirmsAnswer = 0x80000000u;

QByteArray headerOf(const QString& text, const QByteArray& bytes)
{
    QByteArray header(kHeaderBytes, Qt::Uninitialized);
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()) | kConfirmsAnswer, header.data());
    qToLittleEndian<quint32>(
        static_cast<quint32>(qMin<qsizetype>(bytes.size(), std::numeric_limits<quint32>::max())),
        header.data() + 4);
    return header;
}

// How long a start waits for another that clears the lock's place at the same moment.
constexpr int kClearingWaitMs = 10000;

// What stands at the path itself, as a sentence names it after "is": openError, the system's
// error of opening it as the lock, says why a file there holds no lock.
QString whatStandsAt(const QString& path, int openError)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::lstat(name.constData(), &info) != 0)
        return RegularFile::NameOf(RegularFile::Kind::Nothing);
    if (S_ISLNK(info.st_mode)) {
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), target.size());
        target.resize(qMax<ssize_t>(length, 0));
        return QStringLiteral("a link to \"%1\"%2")
            .arg(QFile::decodeName(target), RegularFile::KindAt(path) == RegularFile::Kind::Nothing
                                                ? QStringLiteral(", which is not there")
                                                : QString());
    }
    const QString kind =
        RegularFile::NameOf(S_ISREG(info.st_mode) ? RegularFile::Kind::File : RegularFile::KindAt(path));
    if (info.st_uid != ::geteuid())
        return kind + QStringLiteral(" of another user");
    if (S_ISREG(info.st_mode))
        return kind +
               QStringLiteral(" that cannot be opened for writing (%1)").arg(qt_error_string(openError));
    return kind;
}

// Whether a folder of this user stands at the path itself.
bool isOwnFolder(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

} // namespace

InstanceChannel::InstanceChannel(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

InstanceChannel::~InstanceChannel()
{
    if (m_lockHandle >= 0)
        ::close(m_lockHandle);
}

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
    Lock lock = ensureFolder() ? takeLock() : Lock::Failed;
    if (lock == Lock::Failed)
        lock = clearPlacesAndTakeLock();
    if (lock == Lock::Failed)
        m_lockFault = m_error;
    // A leftover socket, file or link there goes as the server starts (Listen); a folder would
    // keep it from listening, and every later start from handing over.
    if (lock == Lock::Taken)
        clearSocketPlace();
    return lock == Lock::Taken;
}

void InstanceChannel::clearSocketPlace()
{
    const QString path = socketPath();
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const QString found = whatStandsAt(path, 0);
    int error = 0;
    const QString aside = RegularFile::MoveAside(path, &error);
    const QString said =
        aside.isEmpty() ? QStringLiteral("\"%1\" is %2, where later starts hand their addresses over to "
                                         "this one, and it could not be moved aside (%3): they cannot.")
                              .arg(path, found, qt_error_string(error))
                        : QStringLiteral("\"%1\" was %2, where later starts hand their addresses over to "
                                         "this one. It was kept as \"%3\".")
                              .arg(path, found, aside);
    m_lockPlaceNotice += (m_lockPlaceNotice.isEmpty() ? QString() : QStringLiteral(" ")) + said;
}

InstanceChannel::Lock InstanceChannel::clearPlacesAndTakeLock()
{
    if (m_folder.isEmpty())
        return Lock::Failed; // no runtime folder: nothing to clear
    // Two starts that find the same thing in the way clear it one after the other: the second
    // would otherwise move away the lock the first has just made, and both would run.
    const int parent =
        ::open(QFile::encodeName(QFileInfo(m_folder).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return Lock::Failed;
    const auto closeParent = qScopeGuard([parent] { ::close(parent); });
    const QDeadlineTimer deadline(kClearingWaitMs);
    while (::flock(parent, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || deadline.hasExpired()) {
            m_error = QStringLiteral("Another start kept clearing the lock's place ") + lockPath();
            return Lock::Failed;
        }
        QThread::msleep(50);
    }
    // The start before may have cleared it.
    Lock lock = ensureFolder() ? takeLock() : Lock::Failed;
    if (lock != Lock::Failed)
        return lock;
    // A program that listens runs without this lock (a start of an earlier version, which ran
    // when it could make none): it takes the texts, and what it runs beside stays as it is.
    if (someoneListens())
        return Lock::HeldByAnother;
    if (!isOwnFolder(m_folder)) {
        if (!RegularFile::StandsAt(m_folder) || !moveAside(m_folder, 0) || !ensureFolder())
            return Lock::Failed;
        lock = takeLock();
        if (lock != Lock::Failed)
            return lock;
    }
    if (!moveAside(lockPath(), m_lockError))
        return Lock::Failed;
    lock = takeLock();
    if (lock == Lock::Failed)
        m_error =
            QStringLiteral("Cannot create the lock %1: %2").arg(lockPath(), qt_error_string(m_lockError));
    return lock;
}

bool InstanceChannel::moveAside(const QString& path, int openError)
{
    const QString found = whatStandsAt(path, openError);
    int error = 0;
    const QString aside = RegularFile::MoveAside(path, &error);
    if (aside.isEmpty()) {
        m_error = QStringLiteral("the lock that keeps a second start from running beside the first cannot be "
                                 "made: \"%1\" is %2, and it could not be moved aside: %3")
                      .arg(path, found, qt_error_string(error));
        return false;
    }
    if (!m_lockPlaceNotice.isEmpty())
        m_lockPlaceNotice += ' ';
    m_lockPlaceNotice +=
        QStringLiteral("The lock that keeps a second start from running beside this one could "
                       "not be made: \"%1\" was %2. It was kept as \"%3\", and the lock was "
                       "made anew.")
            .arg(path, found, aside);
    return true;
}

bool InstanceChannel::someoneListens()
{
    QLocalSocket probe;
    probe.connectToServer(socketPath());
    const bool listening = probe.waitForConnected(1000);
    probe.abort();
    return listening;
}

InstanceChannel::Lock InstanceChannel::takeLock()
{
    if (m_lockHandle >= 0)
        return Lock::Taken;
    // Not inherited by the programs this one starts: a helper that outlived it would hold the
    // lock for a program that is gone.
    const int handle =
        ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (handle < 0) {
        m_lockError = errno;
        m_error =
            QStringLiteral("Cannot create the lock %1: %2").arg(lockPath(), qt_error_string(m_lockError));
        return Lock::Failed;
    }
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        m_lockError = errno;
        ::close(handle);
        if (m_lockError == EWOULDBLOCK)
            return Lock::HeldByAnother;
        m_error = QStringLiteral("Cannot lock %1: %2").arg(lockPath(), qt_error_string(m_lockError));
        return Lock::Failed;
    }
    m_lockHandle = handle;
    // The holder's process number, for a person who looks; no start reads it.
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    [[maybe_unused]] const bool told =
        ::ftruncate(handle, 0) == 0 &&
        ::pwrite(handle, holder.constData(), holder.size(), 0) == holder.size();
    return Lock::Taken;
}

bool InstanceChannel::Listen()
{
    // Checked again: the folder's rights decide who may talk to the program.
    if (!ensureFolder())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder may take a socket left behind for its own.
    if (HoldsLock())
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
        auto connection = std::make_shared<Connection>();
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, connection] { readMessages(socket, *connection); });
        // A text the sender stopped waiting for, having told its user it failed, never opens: the
        // running program says so instead.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, connection] {
            // A confirmation that came just before the end is still read.
            if (socket->bytesAvailable() > 0)
                readMessages(socket, *connection);
            if (const std::optional<QString> text = std::exchange(connection->unconfirmed, std::nullopt))
                Q_EMIT messageWithdrawn(*text);
        });
        if (socket->bytesAvailable() > 0)
            readMessages(socket, *connection);
    }
}

void InstanceChannel::readMessages(QLocalSocket* socket, Connection& connection)
{
    QByteArray& buffer = connection.buffer;
    buffer += socket->readAll();
    // A receiver may run an event loop (a dialog) in which the sender goes away.
    const QPointer<QLocalSocket> alive(socket);
    for (;;) {
        if (connection.unconfirmed) {
            if (buffer.isEmpty())
                return;
            const bool confirmed = buffer.front() == kConfirmed;
            buffer.remove(0, 1);
            const QString text = *std::exchange(connection.unconfirmed, std::nullopt);
            if (confirmed)
                Q_EMIT messageReceived(text);
            else
                Q_EMIT messageWithdrawn(text);
            if (!alive)
                return;
            continue;
        }
        if (buffer.size() < kHeaderBytes)
            return;
        const bool confirms = (qFromLittleEndian<quint32>(buffer.constData()) & kConfirmsAnswer) != 0;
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
        // "Taken" is answered only for a text kept where an end of the program cannot lose it.
        if (m_keeper && !m_keeper->KeepTaken(text)) {
            if (!alive)
                return;
            socket->write(QByteArray(1, kRefused));
            socket->flush();
            continue;
        }
        if (!alive)
            return;
        if (confirms) {
            // Taken once the sender says it heard so: a sender that stopped waiting meanwhile
            // has told its user the text was not taken, and it does not open.
            connection.unconfirmed = text;
            socket->write(QByteArray(1, kTaken));
            socket->flush();
            continue;
        }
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
        const QString notListening = socket.errorString();
        socket.abort();
        // Nobody listens, and the first instance is gone (killed while it started): its lock is
        // free, and this start takes its place rather than handing its texts to nobody.
        if (takeLock() == Lock::Taken) {
            m_error =
                QStringLiteral("The running instance ended before it listened; this start took its lock");
            return false;
        }
        m_error = notListening;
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
        } else {
            // The text opens only once this arrives: had the answer come too late, the text would
            // have been reported as not taken and must not open.
            socket.write(QByteArray(1, kConfirmed));
            while (socket.bytesToWrite() > 0) {
                if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
                    m_error = socket.errorString();
                    return false;
                }
            }
        }
    }
    socket.disconnectFromServer();
    m_error = firstError;
    return everyTextTaken;
}
