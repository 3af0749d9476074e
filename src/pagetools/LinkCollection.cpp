#include "pagetools/LinkCollection.h"

#include "app/AddressChecks.h"
#include "app/UrlHelpers.h"

#include <QVariant>
#include <QVariantMap>

namespace {

enum class RelativeLinks
{
    KeptForTheVisit,
    BehindThePageBase
};

bool isScriptOrMailAddress(const QString& address)
{
    const QString upper = address.toUpper();
    return upper.contains(QLatin1String("JAVASCRIPT:")) || upper.contains(QLatin1String("MAILTO:"));
}

// A link's entry address, or "" when the link is no entry.
QString anchorAddress(const PageLink& link, const QString& pageAddress, RelativeLinks relative)
{
    if (link.protocol == QLatin1String("file:") || link.address.isEmpty() ||
        isScriptOrMailAddress(link.address))
        return {};
    const QString part = link.address.section(u'#', 0, 0);
    if (part.contains(u':'))
        return part;
    if (part.startsWith(u'/')) {
        // A page without a site (about:blank) gives "/x" nothing to go behind.
        const QString site = LinkCollection::SiteOf(pageAddress);
        return site.isEmpty() ? QString() : site + part;
    }
    if (relative == RelativeLinks::BehindThePageBase)
        return pageAddress.left(pageAddress.lastIndexOf(u'/') + 1) + part;
    return part;
}

// A frame's entry address, or "" when the frame is no entry.
QString frameAddress(const PageLink& frame, const QString& server, const QString& directory)
{
    const QString& src = frame.address;
    if (src.isEmpty() || isScriptOrMailAddress(src))
        return {};
    if (src.startsWith(u'/'))
        return server == QLatin1String("file://") ? src : server + src;
    if (!src.contains(u'/'))
        return server + directory + src;
    if (src.startsWith(QLatin1String("./")))
        return server + directory + src.mid(2);
    if (src.startsWith(QLatin1String("..")))
        return server + directory + src;
    return src;
}

// A link's or frame's entry address on a page read from the web, or "" when it is no entry.
QString webAddress(const PageLink& link, const QString& documentAddress)
{
    if (link.protocol == QLatin1String("file:") || isScriptOrMailAddress(link.address))
        return {};
    return AppInit::ResolvedWebLink(link.address, documentAddress).section(u'#', 0, 0);
}

// Whether the document read came from the web: the window's page and the top document the page
// reports are both judged, with the origins the engine gave them, since a document a served page
// made (blob:, data:, about:srcdoc) has an address of no web scheme; a base on the web makes its
// links web addresses too.
bool readFromTheWeb(const PageLinkAnswer& page, const QString& pageAddress)
{
    const QStringList origins{page.origin, page.topOrigin};
    return AppInit::IsReadFromTheWeb(pageAddress, origins) ||
           (!page.location.isEmpty() && AppInit::IsReadFromTheWeb(page.location, origins)) ||
           AppInit::IsWebDocumentAddress(page.base);
}

QList<LinkEntry> collectEntries(const PageLinkAnswer& page, const QString& pageAddress,
                                RelativeLinks relative)
{
    const QString server = AppInit::GetServerStr(pageAddress);
    const QString directory = AppInit::GetPathStr(page.pathname);
    // The program opens these addresses itself, where the engine's own pages and this machine's
    // files are open to it, and a relative one would be read against wherever the window that
    // opens it stands (a media window's page lies in the data folder): from a page read from the
    // web only what a web page may link to goes, made absolute as the engine makes it (a document
    // whose base resolves nothing, a blob: or data: one, gives no relative entry).
    const bool fromTheWeb = readFromTheWeb(page, pageAddress);
    const QString documentAddress = page.base.isEmpty() ? pageAddress : page.base;
    QList<LinkEntry> entries;
    for (const PageLink& link : page.links) {
        const QString url = fromTheWeb     ? webAddress(link, documentAddress)
                            : link.isFrame ? frameAddress(link, server, directory)
                                           : anchorAddress(link, pageAddress, relative);
        if (url.isEmpty())
            continue;
        const QString title = link.isFrame ? QString() : link.text;
        entries.append({url, title.isEmpty() ? url : title});
    }
    return entries;
}

} // namespace

namespace LinkCollection {

PageLinkAnswer FromAnswer(const QVariant& answer)
{
    PageLinkAnswer result;
    const QVariantMap map = answer.toMap();
    if (map.isEmpty())
        return result;
    result.valid = true;
    result.error = map.value(QStringLiteral("error")).toString();
    result.html = map.value(QStringLiteral("html")).toBool();
    result.frame = map.value(QStringLiteral("frame")).toBool();
    result.denied = map.value(QStringLiteral("denied")).toBool();
    result.location = map.value(QStringLiteral("location")).toString();
    result.pathname = map.value(QStringLiteral("pathname")).toString();
    result.base = map.value(QStringLiteral("base")).toString();
    result.origin = map.value(QStringLiteral("origin")).toString();
    result.topOrigin = map.value(QStringLiteral("topOrigin")).toString();
    for (const QVariant& item : map.value(QStringLiteral("elements")).toList()) {
        const QVariantList fields = item.toList();
        if (fields.size() < 4)
            continue;
        result.links.append({fields.at(0).toString() == QLatin1String("FRAME"), fields.at(1).toString(),
                             fields.at(2).toString(), fields.at(3).toString()});
    }
    return result;
}

QList<LinkEntry> TourEntries(const PageLinkAnswer& page, const QString& pageAddress)
{
    return collectEntries(page, pageAddress, RelativeLinks::KeptForTheVisit);
}

QList<LinkEntry> OpenAllEntries(const PageLinkAnswer& page, const QString& pageAddress)
{
    return collectEntries(page, pageAddress, RelativeLinks::BehindThePageBase);
}

QString SiteOf(const QString& address)
{
    const qsizetype colon = address.indexOf(u':');
    if (colon <= 0 || address.mid(colon + 1, 2) != QLatin1String("//"))
        return {};
    const qsizetype slash = address.indexOf(u'/', colon + 3);
    return slash < 0 ? address : address.left(slash);
}

QString TourBasePath(const QString& address)
{
    const qsizetype last = address.lastIndexOf(u'/');
    // Position 9 counted from 1 is index 8.
    return last >= 8 ? address.left(last + 1) : QString();
}

QString TourVisitAddress(const QString& entry, const QString& basePath)
{
    if (entry.contains(u':'))
        return entry;
    return basePath.isEmpty() ? QString() : basePath + entry;
}

} // namespace LinkCollection
