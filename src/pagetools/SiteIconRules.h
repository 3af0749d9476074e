#pragma once

#include <QString>

// Which site icons a browser window fetches.
namespace SiteIconRules {

// An icon file larger than this is a failed try.
constexpr qint64 kMaxIconBytes = 1024 * 1024;

// The site's own icon: the server of the page (or feed) and "/favicon.ico".
QString SiteFaviconUrl(const QString& pageUrl);

// False for a site icon address made from an empty host ("favicon.ico", "/favicon.ico",
// "file:///favicon.ico", "http:///favicon.ico", "https:///favicon.ico", "\" taken as "/", any case).
bool IsHostFavicon(const QString& url);

// Whether the icon at iconUrl may be fetched for the page at pageUrl: over http or https from a
// host; a file: icon from a host only for a file: page. Never a local file by its empty host, so
// a page can make the program open neither a local file nor a network share.
bool MayFetchIcon(const QString& iconUrl, const QString& pageUrl);

} // namespace SiteIconRules
