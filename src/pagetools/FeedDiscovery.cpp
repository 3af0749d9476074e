#include "pagetools/FeedDiscovery.h"

#include "app/AddressChecks.h"
#include "app/UrlHelpers.h"

namespace FeedDiscovery {

bool IsFeedType(const QString& type)
{
    const QString kind = type.trimmed();
    return kind.compare(QLatin1String("application/rss+xml"), Qt::CaseInsensitive) == 0 ||
           kind.compare(QLatin1String("text/xml"), Qt::CaseInsensitive) == 0;
}

bool IsIconRel(const QString& rel)
{
    QString words = rel;
    words.remove(u' ');
    return words.compare(QLatin1String("icon"), Qt::CaseInsensitive) == 0 ||
           words.compare(QLatin1String("shortcuticon"), Qt::CaseInsensitive) == 0;
}

QString AbsoluteHref(const QString& href, const QString& pageUrl, const QString& pathname, bool keepBareName)
{
    const QString server = AppInit::GetServerStr(pageUrl);
    if (href.startsWith(QLatin1String("//"))) {
        // A scheme-relative link takes the page's scheme.
        const QString rest = href.mid(2);
        if (pageUrl.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
            return QStringLiteral("https://") + rest;
        if (pageUrl.startsWith(QLatin1String("http:"), Qt::CaseInsensitive))
            return QStringLiteral("http://") + rest;
        return rest;
    }
    if (href.startsWith(u'/'))
        return server == QLatin1String("file://") ? href : server + href;
    const QString directory = AppInit::GetPathStr(pathname);
    if (href.contains(u'/')) {
        if (href.startsWith(QLatin1String("./")))
            return server + directory + href.mid(2);
        // "../" stays in the address: the server resolves it.
        if (href.startsWith(QLatin1String("..")))
            return server + directory + href;
        if (!AppInit::GetServerStr(href).isEmpty())
            return href;
        return server + directory + href;
    }
    return keepBareName ? href : server + directory + href;
}

namespace {

// Where a LINK of the page points, or "" when the program may not fetch it (the feed when
// chosen, the icon at once): the href of a page read from the web is resolved against the
// page's base as the engine resolves it (a BASE element moves it) and must be an address a web
// page may link to, never a file of this machine or a page of the program or the engine.
QString announcedAddress(const QString& href, const Page& page, bool keepBareName)
{
    if (AppInit::IsReadFromTheWeb(page.url, {page.origin}) || AppInit::IsWebDocumentAddress(page.base))
        return AppInit::ResolvedWebLink(href, page.base.isEmpty() ? page.url : page.base);
    return AbsoluteHref(href, page.url, page.pathname, keepBareName);
}

} // namespace

Result DiscoverFeeds(const Page& page)
{
    Result found;
    bool iconFound = false;
    const qsizetype examined = std::min<qsizetype>(page.headLinks.size(), kMaxHeadLinks);
    for (qsizetype i = 0; i < examined; ++i) {
        const HeadLink& link = page.headLinks.at(i);
        if (IsFeedType(link.type)) {
            const QString url = announcedAddress(link.href, page, false);
            if (!url.isEmpty())
                found.feeds.append({link.title, url});
        }
        if (!iconFound && IsIconRel(link.rel)) {
            iconFound = true;
            found.iconUrl = announcedAddress(link.href, page, page.mediaPage);
        }
    }
    return found;
}

} // namespace FeedDiscovery
