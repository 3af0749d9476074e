/*
 * Fetches a document from a file or over http and hands its bytes, or the reason there are none,
 * to the base class. startFetch chooses the route: a file waits for a zero-length timer, a request
 * runs on its reply's signals and the deadline timer. Both outcomes of a request go through Drop
 * before the base class is told, so the loader is idle by then. startFetch overwrites m_reply, so
 * a running fetch has to be stopped before the next one starts.
 */
#include "platform/XmlLoader.h"

#include "platform/TypedAddress.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace {

// The shift gives whole MiB, rounded down: 10485760 bytes become 10.
QString tooLargeReason(qint64 largest)
{
    return QStringLiteral("The document is larger than %1 MiB.").arg(largest >> 20);
}

} // namespace

XmlLoader::XmlLoader(QObject* parent)
    : AbstractXmlLoader(parent), m_deadline(new QTimer(this)), m_fileRead(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    // Dividing by 1000.0 keeps fractions of a second: 30000 reads as 30, 1500 as 1.5.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("The server did not send the document within %1 seconds.")
                 .arg(m_timeLimitMs / 1000.0));
    });
    m_fileRead->setSingleShot(true);
    m_fileRead->setInterval(0);
    connect(m_fileRead, &QTimer::timeout, this, [this] { fetchedFile(m_filePath, m_largestDocument); });
}

XmlLoader::~XmlLoader()
{
    Drop();
}

void XmlLoader::startFetch(const QString& address)
{
    // Read as a typed address: a path is read only when it is absolute, never against the working
    // folder, so the folder the program was started in never decides which file a feed shows.
    const QUrl url = TypedAddress::Read(address);
    const QString scheme = url.scheme().toLower();
    // "file:sub/feed.xml" names no file either.
    if (url.isLocalFile() && QDir::isAbsolutePath(url.toLocalFile())) {
        m_filePath = url.toLocalFile();
        m_fileRead->start();
        return;
    }
    if (!url.isValid()) {
        fetchFailed(TypedAddress::NothingOpensReason(address));
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fetchFailed(QStringLiteral("\"%1\" is neither a file nor an http or https address.").arg(address));
        return;
    }
    m_received.clear();
    QNetworkRequest request = NetworkAccess::Request(url, m_cookies);
    request.setRawHeader("Accept", "application/rss+xml, application/atom+xml, application/rdf+xml, "
                                   "application/xml, text/xml;q=0.9, */*;q=0.8");
    m_reply = NetworkAccess::Shared().get(request);
    // A declared length over the limit ends the fetch before the body is read; a reply that
    // declares none is caught by the count in Receive.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_largestDocument)
            Fail(tooLargeReason(m_largestDocument));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &XmlLoader::Receive);
    connect(m_reply, &QNetworkReply::finished, this, &XmlLoader::Finished);
    m_deadline->start(m_timeLimitMs);
}

void XmlLoader::stopFetch()
{
    Drop();
}

void XmlLoader::Drop()
{
    m_deadline->stop();
    m_fileRead->stop();
    // abort() can emit finished at once, so the member is cleared and the signals are cut first;
    // otherwise Finished would run on a fetch being dropped. deleteLater is needed because Drop
    // may be running inside one of the reply's own signals.
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_received = QByteArray();
}

void XmlLoader::Receive()
{
    // Read in pieces no larger than what is still allowed, so memory stays bounded whatever
    // the server sends.
    const qint64 room = m_largestDocument - m_received.size();
    // The one byte beyond the room tells a full document from one too large: with a limit of 10
    // and 8 held, up to 3 are read, and 11 fails while 10 passes.
    m_received += m_reply->read(qMin(m_reply->bytesAvailable(), room + 1));
    if (m_received.size() > m_largestDocument)
        Fail(tooLargeReason(m_largestDocument));
}

void XmlLoader::Finished()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before error(), which Qt also sets for these statuses, so that the server's own
    // phrase is reported. Without an HTTP answer the status is 0 and error() decides.
    if (status >= 400) {
        const QString phrase = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        Fail(QStringLiteral("The server answered %1 %2.").arg(status).arg(phrase).trimmed());
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        Fail(m_reply->errorString());
        return;
    }
    // Takes what arrived since the last readyRead. It may fail on size, which leaves m_reply null.
    Receive();
    if (!m_reply)
        return;
    // The bytes and the address are taken out before Drop, which discards both the buffer and the
    // reply.
    const QByteArray bytes = std::exchange(m_received, QByteArray());
    // After redirects the reply names where the document came from, not the address asked.
    const QString from = m_reply->url().toString(QUrl::FullyEncoded);
    Drop();
    fetched(bytes, from);
}

void XmlLoader::Fail(const QString& reason)
{
    Drop();
    fetchFailed(reason);
}
