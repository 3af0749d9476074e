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
    // Neither local nor secure: the engine refuses a local scheme's pages every network address
    // (the pictures of a feed, a search form's submission, a link), and a secure one's their
    // http pictures. Which pages may reach the scheme is decided by the handler instead.
    scheme.setFlags({});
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
    // Only the program and the scheme's own pages reach it: a network page can neither open nor
    // embed a page or picture of the program's.
    const QUrl initiator = job->initiator();
    if (!initiator.isEmpty() && initiator.scheme() != QLatin1String(kScheme)) {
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
