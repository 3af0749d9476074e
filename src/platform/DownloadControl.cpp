/*
 * Fetches one download at a time into a new file and tells its end by LoadComplete or LoadError.
 * Start drops what is still running; the reply's signals then drive Receive and Finished, while a
 * timer limits the whole transfer. Failures of a running transfer go through Fail, which cleans up
 * before it tells; Cancel cleans up silently.
 */
#include "DownloadControl.h"

#include "NetworkAccess.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace {

constexpr qsizetype kMaxNameChars = 60;

} // namespace

DownloadControl::DownloadControl(const QString& folder, qint64 maxBytes, QObject* parent)
    : AbstractDownloadControl(parent), m_folder(folder), m_maxBytes(maxBytes), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this,
            [this] { Fail(QStringLiteral("The download took too long")); });
}

DownloadControl::~DownloadControl()
{
    // A partial file would otherwise stay on disk, as its automatic removal is off.
    Drop();
}

// "../my report.pdf" keeps "..myreport.pdf", loses its leading dots and becomes
// "myreport-XXXXXX.pdf"; QTemporaryFile fills in the X's. A name with nothing left becomes
// "download-XXXXXX".
QString DownloadControl::FileNamePattern(const QString& localName)
{
    QString name;
    for (const QChar c : localName) {
        if (name.size() >= kMaxNameChars)
            break;
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' || c == u'_')
            name += c;
    }
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    return (stem.isEmpty() ? QStringLiteral("download") : stem) + QStringLiteral("-XXXXXX") + suffix;
}

int DownloadControl::Busy() const
{
    return m_reply ? 1 : 0;
}

void DownloadControl::Cancel()
{
    Drop();
}

void DownloadControl::Drop()
{
    // Makes a failure still queued by an earlier Start stale.
    ++m_generation;
    m_deadline->stop();
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        // Must precede abort(), which emits finished and would run Finished with m_reply already
        // null.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // Finished has emptied m_file after a success, so a completed file is not removed here.
    if (m_file) {
        m_file->remove();
        m_file.reset();
    }
}

void DownloadControl::Start(const QString& url, int /*mode*/, const QString& localName)
{
    Drop();
    m_filePath.clear();
    m_received = 0;
    auto file = std::make_unique<QTemporaryFile>(QDir(m_folder).filePath(FileNamePattern(localName)));
    // The completed file has to outlive this object; Drop removes an incomplete one itself.
    file->setAutoRemove(false);
    if (!file->open()) {
        // Told from the event loop, as every other end of a download.
        QMetaObject::invokeMethod(
            this,
            [this, generation = m_generation, error = file->errorString()] {
                if (generation == m_generation)
                    Q_EMIT LoadError(error);
            },
            Qt::QueuedConnection);
        return;
    }
    m_file = std::move(file);

    // The page's cookies go with the request; what the answer sets stays the page's business.
    m_reply = NetworkAccess::Shared().get(NetworkAccess::Request(QUrl(url), m_cookies));
    // Refuses early by the announced length; an answer may carry none, so Receive counts as well.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBytes)
            Fail(QStringLiteral("The file is larger than %1 bytes").arg(m_maxBytes));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadControl::Receive);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadControl::Finished);
    m_deadline->start(m_timeLimitMs);
}

void DownloadControl::Receive()
{
    const QByteArray data = m_reply->readAll();
    m_received += data.size();
    // Checked before writing, so the file never grows past the limit.
    if (m_received > m_maxBytes) {
        Fail(QStringLiteral("The file is larger than %1 bytes").arg(m_maxBytes));
        return;
    }
    if (m_file->write(data) != data.size())
        Fail(m_file->errorString());
}

void DownloadControl::Finished()
{
    if (m_reply->error() != QNetworkReply::NoError) {
        Fail(m_reply->errorString());
        return;
    }
    // Takes what is still unread. It may fail and drop the download, which leaves m_reply null.
    Receive();
    if (!m_reply)
        return;
    // Buffered data may fail to reach the disk only here, before success is told.
    if (!m_file->flush()) {
        Fail(m_file->errorString());
        return;
    }
    const QString path = m_file->fileName();
    m_file->close();
    m_file.reset();
    m_deadline->stop();
    std::exchange(m_reply, nullptr)->deleteLater();
    // All state is settled before the signal, so a slot may read FilePath or call Start at once.
    m_filePath = path;
    Q_EMIT LoadComplete();
}

void DownloadControl::Fail(const QString& description)
{
    // Dropping first lets a slot of LoadError start a new download that is not then torn down.
    Drop();
    Q_EMIT LoadError(description);
}
