#include "pagetools/SiteIconRules.h"

#include "app/UrlHelpers.h"

#include <QUrl>

namespace SiteIconRules {

QString SiteFaviconUrl(const QString& pageUrl)
{
    return AppInit::GetServerStr(pageUrl) + QStringLiteral("/favicon.ico");
}

bool IsHostFavicon(const QString& url)
{
    const QString address = QString(url).replace(u'\\', u'/').toLower();
    for (const char* hostless : {"favicon.ico", "/favicon.ico", "file:///favicon.ico", "https:///favicon.ico",
                                 "http:///favicon.ico"}) {
        if (address == QLatin1String(hostless))
            return false;
    }
    return true;
}

bool MayFetchIcon(const QString& iconUrl, const QString& pageUrl)
{
    // A file address without a host is never fetched, nor one without a server of its own.
    const QString server = AppInit::GetServerStr(iconUrl).remove(u'/').toLower();
    if (server.isEmpty() || server == QLatin1String("file:"))
        return false;
    const QUrl icon(iconUrl);
    if (icon.host().isEmpty())
        return false;
    const QString scheme = icon.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("file") &&
           QUrl(pageUrl).scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

} // namespace SiteIconRules
