#pragma once

#include "platform/XmlDocument.h"

#include <QObject>
#include <QString>

// An XML document loaded in the background, as the program uses the XML parser's asynchronous
// load: load() returns at once, and onreadystatechange tells, once per load and always from the
// event loop, that the load has completed (readyState() 4), whether a document arrived and parsed
// or not. A completed load without a document (unreachable, refused, too large, too slow, not
// XML, aborted) has an empty document() and a parseError() that says why, so its code is not 0.
// XmlLoader fetches over the network and from files; tests of the windows use a fake.
class AbstractXmlLoader : public QObject
{
    Q_OBJECT

public:
    // The parser's ready states this loader passes through.
    enum ReadyState : int
    {
        Uninitialized = 0,
        Loading = 1,
        Completed = 4,
    };

    using QObject::QObject;

    // Starts loading the address (a local path, a file: URL or an http or https URL). A load still
    // running is dropped, and its completion is never told.
    void load(const QString& address);
    // Ends a load that has not completed: it completes at once, without a document, as aborted;
    // the completion is told as any other. Nothing happens once the load has completed.
    void abort();

    int readyState() const { return m_readyState; }
    // The address of the last load, as asked.
    const QString& url() const { return m_url; }
    // Where the document of the last load came from: the address asked, or where the redirects
    // its fetch followed ended. The document's relative addresses are read against this one.
    const QString& documentUrl() const { return m_documentUrl; }
    const XmlDocument& document() const { return m_document; }
    const XmlParseError& parseError() const { return m_document.parseError(); }
    // 0 when the completed load has its document, else not 0 (the parser's "parseError.errorCode").
    int parseErrorCode() const { return m_readyState == Completed && !parseError().isEmpty() ? 1 : 0; }
    bool aborted() const { return m_aborted; }

Q_SIGNALS:
    // The ready state changed to Completed; readyState() tells it.
    void onreadystatechange();

protected:
    // The fetch of the address begins; it ends with exactly one of fetched() or fetchFailed(),
    // unless stopFetch() comes first. Neither may be called before startFetch returns.
    virtual void startFetch(const QString& address) = 0;
    // The running fetch ends without a word.
    virtual void stopFetch() = 0;

    // The fetch brought the document's bytes from the address (the one asked, or where its
    // redirects ended): they are parsed and the load completes.
    void fetched(const QByteArray& bytes, const QString& fromAddress);
    // A local file to read and parse, at most largestFile bytes, and the load completes.
    void fetchedFile(const QString& path, qint64 largestFile);
    // The fetch failed for the reason: the load completes without a document.
    void fetchFailed(const QString& reason);

private:
    void complete();

    XmlDocument m_document;
    QString m_url;
    QString m_documentUrl;
    int m_readyState = Uninitialized;
    bool m_aborted = false;
    // Counts the loads, so that a completion told later belongs to the load still current.
    quint64 m_generation = 0;
};
