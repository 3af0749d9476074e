#include "GeneratedPageScheme.h"

#include <QFile>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void GeneratedPageScheme::registerScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local: network pages cannot reach it; local access: its pages play and show local files.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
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
    const QString path = ResourcePath(job->requestUrl());
    auto* file = new QFile(path, job);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QByteArray type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    job->reply(type, file);
}
