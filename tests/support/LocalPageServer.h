#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A tiny HTTP server on 127.0.0.1 serving fixed pages, so that web tests never leave the
// machine. Every request gets its own connection, closed after the answer.
class LocalPageServer : public QObject
{
    Q_OBJECT

public:
    // A small HTML page with this title and body.
    static QByteArray titledPage(const QByteArray& title, const QByteArray& body = QByteArray());

    bool listen();
    void setPage(const QString& path, const QByteArray& html);
    QString url(const QString& path) const;
    // The paths asked for, in order.
    QStringList requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket, const QByteArray& request);

    QTcpServer m_server;
    QHash<QString, QByteArray> m_pages;
    QStringList m_requests;
};
