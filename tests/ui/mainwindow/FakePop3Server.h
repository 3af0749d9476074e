#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A POP3 server on 127.0.0.1 for tests. Each connection plays the next session of its script
// (the last one again when the script runs out): a greeting, then a reply to each command by
// its word, and records the command lines it received.
class FakePop3Server : public QObject
{
    Q_OBJECT

public:
    struct Session
    {
        QByteArray greeting = "+OK POP3 ready\r\n";
        QHash<QByteArray, QByteArray> replies; // command word -> reply; others get "+OK\r\n"
        bool silent = false;                   // accepts and never answers
        bool closeAfterGreeting = false;
        bool oneBytePerSegment = false; // every byte in its own write, one per loop turn

        Session& reply(const QByteArray& word, const QByteArray& text)
        {
            replies[word] = text;
            return *this;
        }
        Session& greet(const QByteArray& text)
        {
            greeting = text;
            return *this;
        }
        Session& beSilent()
        {
            silent = true;
            return *this;
        }
        Session& closeEarly()
        {
            closeAfterGreeting = true;
            return *this;
        }
        Session& oneByteAtATime()
        {
            oneBytePerSegment = true;
            return *this;
        }
    };

    FakePop3Server(std::initializer_list<Session> sessions);

    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return int(m_received.size()); }
    // The command lines of each connection, without their CR LF.
    const QList<QByteArrayList>& received() const { return m_received; }
    QByteArrayList allReceived() const;

    static QByteArray listing(int count);

private:
    void accept();
    void send(QTcpSocket* socket, const Session& session, const QByteArray& bytes, bool thenClose);

    QTcpServer m_server;
    QList<Session> m_sessions;
    QList<QByteArrayList> m_received;
};
