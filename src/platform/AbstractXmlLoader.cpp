#include "platform/AbstractXmlLoader.h"

void AbstractXmlLoader::load(const QString& address)
{
    if (m_readyState == Loading)
        stopFetch();
    ++m_generation;
    m_document.clear();
    m_url = address;
    m_documentUrl = address;
    m_aborted = false;
    m_readyState = Loading;
    startFetch(address);
}

void AbstractXmlLoader::abort()
{
    if (m_readyState != Loading)
        return;
    stopFetch();
    m_aborted = true;
    fetchFailed(QStringLiteral("The load of \"%1\" was aborted.").arg(m_url));
}

void AbstractXmlLoader::fetched(const QByteArray& bytes, const QString& fromAddress)
{
    m_documentUrl = fromAddress;
    m_document.loadBytes(bytes);
    complete();
}

void AbstractXmlLoader::fetchedFile(const QString& path, qint64 largestFile)
{
    m_document.load(path, largestFile);
    complete();
}

void AbstractXmlLoader::fetchFailed(const QString& reason)
{
    m_document.setLoadFailure(reason);
    complete();
}

void AbstractXmlLoader::complete()
{
    m_readyState = Completed;
    // Told from the event loop, so that no caller of load() or abort() is entered by it; a later
    // load takes the word from this one.
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (generation == m_generation && m_readyState == Completed)
                Q_EMIT onreadystatechange();
        },
        Qt::QueuedConnection);
}
