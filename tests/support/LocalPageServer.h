#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <memory>

// A tiny HTTP server on 127.0.0.1 serving fixed pages, so that web tests never leave the
// machine. Every request gets its own connection, closed after the answer. It may speak
// HTTPS with a self-signed certificate made for the run, and guard a path with basic
// authentication.
class LocalPageServer : public QObject
{
    Q_OBJECT

public:
    // A small HTML page with this title and body.
    static QByteArray titledPage(const QByteArray& title, const QByteArray& body = QByteArray());

    LocalPageServer();
    ~LocalPageServer() override;

    bool listen();
    // Listens for HTTPS with a new self-signed certificate for 127.0.0.1, made in folder
    // (with the openssl tool); false when none could be made or the port not opened.
    bool listenSecure(const QString& folder);

    void setPage(const QString& path, const QByteArray& html);
    // Any content with its type and further header lines ("Name: value\r\n" each). With
    // sendOnly, the answer announces the whole content but breaks off after that many bytes.
    void setFile(const QString& path, const QByteArray& content, const QByteArray& contentType,
                 const QByteArray& headers = QByteArray(), int sendOnly = -1);
    // The path answers with this status line ("404 Not Found") and body.
    void setStatus(const QString& path, const QByteArray& status, const QByteArray& body = QByteArray());
    // The path sends the client on to another address, as a server's "302 Found" does.
    void setRedirect(const QString& path, const QByteArray& location);
    // The path's answer (whichever setPage, setFile or setStatus gave it) comes this much later.
    void setDelay(const QString& path, int milliseconds);
    // The path answers 401 with this body unless the request logs in with user and password.
    void requireLogIn(const QString& path, const QByteArray& realm, const QString& user,
                      const QString& password, const QByteArray& refusal);

    // From now on the path's requests are taken and never answered; the client may give them up.
    void holdAnswers(const QString& path) { m_held.insert(path, {}); }
    // How many held requests of the path the client has not given up.
    int openHeldRequests(const QString& path) const;
    // The path's held requests that are still open get their answers now, and later ones at once.
    void releaseAnswers(const QString& path);

    QString url(const QString& path) const;
    // The paths asked for, in order.
    QStringList requests() const { return m_requests; }
    // How many requests for the path came with the method ("GET", "POST").
    int requestsWith(const QByteArray& method, const QString& path) const;
    // The value of a header of the last request for the path; empty when none came or it had none.
    QByteArray requestHeader(const QString& path, const QByteArray& name) const;

private:
    struct Answer
    {
        QByteArray status = "200 OK";
        QByteArray contentType;
        QByteArray headers;
        QByteArray body;
        int sendOnly = -1;
    };
    struct Guard
    {
        QByteArray realm;
        QByteArray credentials; // the Authorization header's value that lets one in
        QByteArray refusal;
    };

    bool start(std::unique_ptr<QTcpServer> server);
    void answer(QTcpSocket* socket, const QByteArray& request);
    void respond(QTcpSocket* socket, const QString& path, const QByteArray& request);

    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme = QStringLiteral("http");
    QHash<QString, Answer> m_answers;
    QHash<QString, Guard> m_guards;
    struct HeldRequest
    {
        QPointer<QTcpSocket> socket;
        QByteArray request;
    };
    QHash<QString, QList<HeldRequest>> m_held; // by path
    QHash<QString, int> m_delays;              // by path, in milliseconds
    QStringList m_requests;
    QList<QByteArray> m_methods;               // of each request, in the order of m_requests
    QHash<QString, QByteArray> m_lastRequests; // by path
};
