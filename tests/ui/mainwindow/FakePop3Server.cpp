/*
 * Plays scripted mail sessions on the Qt event loop, with no thread of its own. accept ties each
 * socket to a row of m_received, and the socket's reader records every complete line there before
 * answering it. Replies leave through send, at once or paced by a timer.
 */
#include "FakePop3Server.h"

#include <QTcpSocket>
#include <QTimer>

FakePop3Server::FakePop3Server(std::initializer_list<Session> sessions) : m_sessions(sessions)
{
    // No port is given, so the system picks a free one, which port() reports.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &FakePop3Server::accept);
}

QByteArrayList FakePop3Server::allReceived() const
{
    QByteArrayList all;
    for (const QByteArrayList& lines : m_received)
        all += lines;
    return all;
}

QByteArray FakePop3Server::listing(int count)
{
    QByteArray reply = "+OK " + QByteArray::number(count) + " messages\r\n";
    for (int i = 1; i <= count; ++i)
        reply += QByteArray::number(i) + " 120\r\n";
    return reply + ".\r\n";
}

void FakePop3Server::accept()
{
    // One signal can stand for several waiting connections.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const int index = int(m_received.size());
        // last() is evaluated even when the index is in range, so the script needs at least one
        // session.
        const Session session = m_sessions.value(index, m_sessions.last());
        // Added before the silent check, so silent connections count too.
        m_received.append(QByteArrayList());
        socket->setParent(this);
        if (session.silent)
            continue;
        send(socket, session, session.greeting, session.closeAfterGreeting);
        // TCP may split or join lines; the unfinished rest waits here for the next read.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, session, index, buffer] {
            *buffer += socket->readAll();
            qsizetype end;
            while ((end = buffer->indexOf("\r\n")) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 2);
                m_received[index].append(line);
                const QByteArray word = line.split(' ').constFirst().toUpper();
                send(socket, session, session.replies.value(word, "+OK\r\n"), word == "QUIT");
            }
        });
    }
}

void FakePop3Server::send(QTcpSocket* socket, const Session& session, const QByteArray& bytes, bool thenClose)
{
    if (!session.oneBytePerSegment) {
        socket->write(bytes);
        if (thenClose)
            socket->disconnectFromHost();
        return;
    }
    auto* pacer = new QTimer(socket);
    auto remaining = std::make_shared<QByteArray>(bytes);
    connect(pacer, &QTimer::timeout, socket, [socket, pacer, remaining, thenClose] {
        // Closing waits for the tick after the last byte.
        if (remaining->isEmpty()) {
            pacer->deleteLater();
            if (thenClose)
                socket->disconnectFromHost();
            return;
        }
        socket->write(remaining->left(1));
        socket->flush();
        remaining->remove(0, 1);
    });
    pacer->start(2);
}
