#include "GeneratedPageScheme.h"

#include "GeneratedPageStore.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void GeneratedPageScheme::registerScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local: network pages can neither open nor embed it. Without local access its pages reach
    // no local file; not secure, so the pictures of a feed's http addresses still show in them.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString GeneratedPageScheme::ResourcePath(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kScheme) || url.host().isEmpty())
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    if (!path.startsWith('/') || segments.isEmpty() || segments.contains(QStringLiteral("..")) ||
        segments.contains(QStringLiteral(".")))
        return {};
    return QStringLiteral(":/vantrel/pages/") + url.host() + '/' + segments.join('/');
}

void GeneratedPageScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrl url = job->requestUrl();
    if (const std::optional<QByteArray> page = GeneratedPageStore::Find(url)) {
        auto* buffer = new QBuffer(job);
        buffer->setData(*page);
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
        return;
    }
    QString path = GeneratedPageStore::FolderFile(url);
    if (path.isEmpty())
        path = ResourcePath(url);
    auto* file = new QFile(path, job);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QByteArray type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    job->reply(type, file);
}
