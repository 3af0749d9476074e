/*
 * Remembers in memory the user's answers about certificates and page features, each under a text
 * key built from the site's address, so that storing and asking meet on the same key.
 */
#include "WebSiteDecisions.h"

#include <QUrl>
#include <QWebEngineProfile>

namespace {

// A certificate belongs to a host and port; a permission to a site's origin.
QString siteOf(const QUrl& url)
{
    // Scheme, host and port remain, so another path or login name is still the same site, while
    // another port is a different one.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

QString permissionKey(const QUrl& origin, int feature)
{
    return siteOf(origin) + QLatin1Char(' ') + QString::number(feature);
}

} // namespace

WebSiteDecisions& WebSiteDecisions::of(QWebEngineProfile* profile)
{
    auto* decisions = profile->findChild<WebSiteDecisions*>(QString(), Qt::FindDirectChildrenOnly);
    // The constructor makes the new object a direct child of the profile, which is how the next
    // call finds it.
    return decisions ? *decisions : *new WebSiteDecisions(profile);
}

void WebSiteDecisions::acceptCertificateOf(const QUrl& url)
{
    m_acceptedCertificates.insert(siteOf(url));
}

bool WebSiteDecisions::certificateAccepted(const QUrl& url) const
{
    return m_acceptedCertificates.contains(siteOf(url));
}

int WebSiteDecisions::permission(const QUrl& origin, int feature) const
{
    const auto found = m_permissions.constFind(permissionKey(origin, feature));
    return found == m_permissions.cend() ? -1 : (*found ? 1 : 0);
}

void WebSiteDecisions::setPermission(const QUrl& origin, int feature, bool allowed)
{
    m_permissions.insert(permissionKey(origin, feature), allowed);
}
