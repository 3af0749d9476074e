#include "LocalPageServer.h"

#include <QTcpSocket>
#include <memory>
#include <utility>

QByteArray LocalPageServer::titledPage(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

bool LocalPageServer::listen()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
                received->append(socket->readAll());
                if (received->contains("\r\n\r\n"))
                    answer(socket, std::exchange(*received, {}));
            });
        }
    });
    return m_server.listen(QHostAddress::LocalHost);
}

void LocalPageServer::setPage(const QString& path, const QByteArray& html)
{
    m_pages.insert(path, html);
}

QString LocalPageServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalPageServer::answer(QTcpSocket* socket, const QByteArray& request)
{
    const QString path = QString::fromLatin1(request.split(' ').value(1)).section(QLatin1Char('?'), 0, 0);
    m_requests.append(path);
    const auto page = m_pages.constFind(path);
    const QByteArray body = page != m_pages.cend() ? *page : QByteArray("not here");
    const QByteArray status = page != m_pages.cend() ? "200 OK" : "404 Not Found";
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
