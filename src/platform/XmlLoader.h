#pragma once

#include "platform/AbstractXmlLoader.h"
#include "platform/NetworkAccess.h"

class QNetworkReply;
class QTimer;

// The XML parser's asynchronous load over the network and from files: an http or https address
// (redirects followed, never from https to http; with the cookies of its source), a file: URL or
// an absolute path; any other address is read as a typed one (TypedAddress), never as a path of
// the working folder. A document larger than its limit, an answer that takes longer than its time
// limit, an error status, a refused or broken connection and a body that does not parse all
// complete without a document, with the reason. Entities a document type declares are never
// expanded and nothing the document names is fetched (see XmlDocument).
class XmlLoader : public AbstractXmlLoader
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultLargestDocument = qint64(10) * 1024 * 1024;
    static constexpr int kDefaultTimeLimitMs = 30000;

    explicit XmlLoader(QObject* parent = nullptr);
    ~XmlLoader() override;

    void SetCookieSource(NetworkAccess::CookieSource source) { m_cookies = std::move(source); }
    void SetLargestDocument(qint64 bytes) { m_largestDocument = bytes; }
    void SetTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }

protected:
    void startFetch(const QString& address) override;
    void stopFetch() override;

private:
    void Receive();
    void Finished();
    // Ends the running fetch without a word and reports the failure.
    void Fail(const QString& reason);
    void Drop();

    NetworkAccess::CookieSource m_cookies;
    qint64 m_largestDocument = kDefaultLargestDocument;
    int m_timeLimitMs = kDefaultTimeLimitMs;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_received;
    QTimer* m_deadline;
    // A local file is read from the event loop, so that load() returns at once.
    QTimer* m_fileRead;
    QString m_filePath;
};
