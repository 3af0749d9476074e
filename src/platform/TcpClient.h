#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

// A client TCP connection with the members and events of the socket control the program was
// designed around: Connect, SendData, GetData, State and Disconnect; DataArrival, Close and
// Error as signals. Close is raised only when the peer ends the connection, never for our own
// Disconnect. What arrives is buffered up to a fixed amount that has not been taken yet, so a
// peer cannot make the connection hold more than that.
class TcpClient : public QObject
{
    Q_OBJECT

public:
    // The states of the socket control, numbered as it numbers them.
    enum StateConstants : int
    {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    // The error numbers the control raises for the failures a client meets.
    enum ErrorNumber : int
    {
        sckNetworkSubsystemFailed = 10050,
        sckConnectAborted = 10053,
        sckTimedout = 10060,
        sckConnectionRefused = 10061,
        sckHostNotFound = 11001,
    };

    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    explicit TcpClient(QObject* parent = nullptr);
    ~TcpClient() override;

    // Starts connecting; the outcome shows as data arriving, Close or Error. A connection
    // still open is dropped first.
    void Connect(const QString& remoteHost, quint16 remotePort);
    // Drops the connection at once, unsent data included. Raises no event.
    void Disconnect();
    int State() const;

    // Queues the bytes for sending; false when there is no connection.
    bool SendData(const QByteArray& data);
    // Takes at most maxBytes of what has arrived and not been taken.
    QByteArray GetData(qint64 maxBytes);
    qint64 BytesReceived() const;

Q_SIGNALS:
    void DataArrival(qint64 bytesTotal);
    void Close();
    void Error(int number, const QString& description);

private:
    void socketError();
    void socketDisconnected();

    QTcpSocket* m_socket;
    bool m_failed = false;   // an error was raised for the current connection
    bool m_dropping = false; // our own Disconnect is running
};
