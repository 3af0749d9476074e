/*
 * Serves canned HTTP answers on the loopback address from tables keyed by path. The bytes of a
 * connection gather in start() until a request's headers are complete; answer() then notes the
 * request and either parks it, when its path is held, or passes it to respond(), which picks the
 * answer and writes it. The tables are read when a request is answered, so a test may change them
 * while the server runs. A listen call has to come before url(), which asks the server for its
 * port.
 */
#include "LocalPageServer.h"

#include "WaitFor.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

namespace {

// An unreadable file gives empty bytes, from which listenSecure() gets a null certificate or key
// and so returns false.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a request header, or empty.
QByteArray headerValue(const QByteArray& request, const QByteArray& name)
{
    const QList<QByteArray> lines = request.split('\n');
    for (const QByteArray& line : lines) {
        // Trimming drops the '\r' that splitting at '\n' leaves: "Host: a\r" gives the name "Host"
        // and the value "a".
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

QByteArray LocalPageServer::requestHeader(const QString& path, const QByteArray& name) const
{
    return headerValue(m_lastRequests.value(path), name);
}

QByteArray LocalPageServer::titledPage(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

LocalPageServer::LocalPageServer() = default;
LocalPageServer::~LocalPageServer() = default;

bool LocalPageServer::listen()
{
    return start(std::make_unique<QTcpServer>());
}

bool LocalPageServer::listenSecure(const QString& folder)
{
    const QString keyPath = folder + QStringLiteral("/server-key.pem");
    const QString certificatePath = folder + QStringLiteral("/server-cert.pem");
    QProcess openssl;
    // With -nodes the key has no passphrase, so QSslKey can read it unaided; the alternative name
    // matches the host that url() writes.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certificatePath});
    if (!openssl.waitForFinished(waitLimit(120000)) || openssl.exitCode() != 0)
        return false;
    const QSslCertificate certificate(readFile(certificatePath), QSsl::Pem);
    const QSslKey key(readFile(keyPath), QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    m_scheme = QStringLiteral("https");
    return start(std::move(server));
}

bool LocalPageServer::start(std::unique_ptr<QTcpServer> server)
{
    m_server = std::move(server);
    // Secure connections are handed over once their handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The buffer belongs to one connection and lives as long as the lambda that shares it.
            // A request may come in pieces: after "GET /a HTTP/1.1\r\n" nothing is answered until
            // the "\r\n" of the blank line arrives.
            auto received = std::make_shared<QByteArray>();
            auto read = [this, socket, received] {
                received->append(socket->readAll());
                if (received->contains("\r\n\r\n"))
                    answer(socket, std::exchange(*received, {}));
            };
            connect(socket, &QTcpSocket::readyRead, this, read);
            // Bytes that came before readyRead was connected may bring no further signal, so they
            // are read here.
            if (socket->bytesAvailable() > 0)
                read();
        }
    });
    // No port is given, so the system picks a free one, which url() reads back.
    return m_server->listen(QHostAddress::LocalHost);
}

void LocalPageServer::setPage(const QString& path, const QByteArray& html)
{
    setFile(path, html, "text/html; charset=utf-8");
}

void LocalPageServer::setFile(const QString& path, const QByteArray& content, const QByteArray& contentType,
                              const QByteArray& headers, int sendOnly)
{
    m_answers.insert(path, {"200 OK", contentType, headers, content, sendOnly});
}

void LocalPageServer::setStatus(const QString& path, const QByteArray& status, const QByteArray& body)
{
    m_answers.insert(path, {status, "text/html; charset=utf-8", QByteArray(), body});
}

void LocalPageServer::setRedirect(const QString& path, const QByteArray& location)
{
    m_answers.insert(
        path, {"302 Found", "text/html; charset=utf-8", "Location: " + location + "\r\n", QByteArray()});
}

void LocalPageServer::setDelay(const QString& path, int milliseconds)
{
    m_delays.insert(path, milliseconds);
}

void LocalPageServer::requireLogIn(const QString& path, const QByteArray& realm, const QString& user,
                                   const QString& password, const QByteArray& refusal)
{
    // The guard keeps the whole header value: user "a" and password "b" give "Basic YTpi", which
    // respond() compares byte for byte.
    m_guards.insert(path, {realm, "Basic " + (user + ':' + password).toUtf8().toBase64(), refusal});
}

int LocalPageServer::openHeldRequests(const QString& path) const
{
    int open = 0;
    for (const HeldRequest& held : m_held.value(path))
        open += held.socket && held.socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

void LocalPageServer::releaseAnswers(const QString& path)
{
    // Taking the list out first ends the hold. The requests go to respond() rather than answer(),
    // which would record them a second time.
    const QList<HeldRequest> held = m_held.take(path);
    for (const HeldRequest& request : held) {
        if (request.socket && request.socket->state() == QAbstractSocket::ConnectedState)
            respond(request.socket, path, request.request);
    }
}

QString LocalPageServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_server->serverPort()).arg(path);
}

int LocalPageServer::requestsWith(const QByteArray& method, const QString& path) const
{
    int count = 0;
    // Both lists grow together in answer(), so one index names the same request in each.
    for (int i = 0; i < m_requests.size(); ++i)
        count += m_requests[i] == path && m_methods[i] == method;
    return count;
}

void LocalPageServer::answer(QTcpSocket* socket, const QByteArray& request)
{
    // The second word of the request line, without its query: "GET /a?b=1 HTTP/1.1" gives "/a", so
    // answers are set for the bare path.
    const QString path = QString::fromLatin1(request.split(' ').value(1)).section(QLatin1Char('?'), 0, 0);
    m_requests.append(path);
    m_methods.append(request.left(request.indexOf(' ')));
    m_lastRequests.insert(path, request);
    // Having an entry at all, even an empty list, marks a path as held; holdAnswers() puts in just
    // that.
    if (const auto held = m_held.find(path); held != m_held.end()) {
        held->append({socket, request});
        return;
    }
    respond(socket, path, request);
}

void LocalPageServer::respond(QTcpSocket* socket, const QString& path, const QByteArray& request)
{
    Answer answer{"404 Not Found", "text/html; charset=utf-8", QByteArray(), "not here"};
    const auto guard = m_guards.constFind(path);
    // The guard comes first: without the right credentials even a path with an answer set gives
    // 401, and with them a path without one still gives 404.
    if (guard != m_guards.cend() && headerValue(request, "Authorization") != guard->credentials)
        answer = {"401 Unauthorized", "text/html; charset=utf-8",
                  "WWW-Authenticate: Basic realm=\"" + guard->realm + "\"\r\n", guard->refusal};
    else if (const auto found = m_answers.constFind(path); found != m_answers.cend())
        answer = *found;
    // The length announced is that of the whole body: with 10 bytes and sendOnly 4, the client is
    // told 10 and gets 4.
    const QByteArray response = "HTTP/1.1 " + answer.status + "\r\nContent-Type: " + answer.contentType +
                                "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n" +
                                answer.headers + "Connection: close\r\n\r\n" +
                                (answer.sendOnly < 0 ? answer.body : answer.body.left(answer.sendOnly));
    const auto send = [socket, response] {
        socket->write(response);
        // The socket closes only after the bytes just written have gone out.
        socket->disconnectFromHost();
    };
    const int delay = m_delays.value(path, 0);
    if (delay <= 0) {
        send();
        return;
    }
    // A client that gives up meanwhile takes its socket, and the answer, with it.
    QTimer::singleShot(delay, socket, send);
}
