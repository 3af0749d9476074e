/*
 * Wraps one QTcpSocket and turns its signals into DataArrival, Close and Error. Two flags decide
 * what a drop means: m_dropping silences what our own abort causes, and m_failed keeps a reported
 * failure from raising Close as well. Connect begins with Disconnect, so one object serves many
 * connections in turn.
 */
#include "platform/TcpClient.h"

#include <QTcpSocket>

namespace {

int errorNumberOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return TcpClient::sckConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return TcpClient::sckHostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return TcpClient::sckTimedout;
    case QAbstractSocket::NetworkError:
        return TcpClient::sckNetworkSubsystemFailed;
    default:
        return TcpClient::sckConnectAborted;
    }
}

} // namespace

TcpClient::TcpClient(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    // Once this much waits unread the socket stops taking more from the system, until GetData
    // makes room.
    m_socket->setReadBufferSize(kReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this,
            [this] { Q_EMIT DataArrival(m_socket->bytesAvailable()); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpClient::socketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClient::socketDisconnected);
}

TcpClient::~TcpClient()
{
    // Destroying the socket would otherwise report the drop to receivers already half gone.
    m_socket->disconnect(this);
}

void TcpClient::Connect(const QString& remoteHost, quint16 remotePort)
{
    Disconnect();
    // Cleared only here: after a failure State keeps giving sckError, even through Disconnect,
    // until the next Connect.
    m_failed = false;
    m_socket->connectToHost(remoteHost, remotePort);
}

void TcpClient::Disconnect()
{
    // abort() can emit disconnected before it returns, so the flag must surround the call or our
    // own drop would raise Close.
    m_dropping = true;
    m_socket->abort();
    m_dropping = false;
}

int TcpClient::State() const
{
    switch (m_socket->state()) {
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        return sckConnected;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    default:
        return m_failed ? sckError : sckClosed;
    }
}

bool TcpClient::SendData(const QByteArray& data)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // True means the socket took all the bytes into its buffer, not that the peer has them.
    return m_socket->write(data) == data.size();
}

QByteArray TcpClient::GetData(qint64 maxBytes)
{
    return m_socket->read(maxBytes);
}

qint64 TcpClient::BytesReceived() const
{
    return m_socket->bytesAvailable();
}

void TcpClient::socketError()
{
    // The peer closing is the Close event, raised when the socket reports the disconnect.
    if (m_dropping || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    // Set before Error goes out, since the disconnected signal that follows a broken connection
    // reads it.
    m_failed = true;
    Q_EMIT Error(errorNumberOf(m_socket->error()), m_socket->errorString());
}

void TcpClient::socketDisconnected()
{
    // A peer's close leaves m_failed false, as socketError returns early for it, and so reaches
    // Close.
    if (!m_dropping && !m_failed)
        Q_EMIT Close();
}
