#pragma once

#include <QList>
#include <QString>

// The news feeds a page announces in its head, and its own icon link. Discovery reads what the
// page's head holds and fetches nothing.
namespace FeedDiscovery {

// Only so many LINK elements of a head are looked at, whatever they are, which bounds the work
// after every page load (and so the feeds menus' entries).
constexpr int kMaxHeadLinks = 50;

// A LINK element of the head, its attributes as the page wrote them.
struct HeadLink
{
    QString rel;
    QString type;
    QString href;
    QString title;
};

// What discovery reads of a page.
struct Page
{
    QList<HeadLink> headLinks; // in document order
    QString url;               // the page's address
    QString pathname;          // its location's path
    // The window shows the generated media page, which names its local icon file by its path.
    bool mediaPage = false;
    QString base;   // what the engine resolves the page's addresses against ("" for the address)
    QString origin; // the origin the engine gave the page ("" when unknown)
};

struct FeedLink
{
    QString Title; // as the page gave it, possibly empty
    QString Url;   // absolute
};

struct Result
{
    QList<FeedLink> feeds; // in document order, duplicates kept
    QString iconUrl;       // the first icon link, absolute; "" without one
};

// A page read from the web (AppInit::IsReadFromTheWeb: served, or a blob: document a served page
// made) announces only addresses a web page may link to, resolved against its base as the engine
// resolves them: the program would fetch a file of this machine or open a page of its own by
// itself.
Result DiscoverFeeds(const Page& page);

// Whether a LINK's type announces a feed ("application/rss+xml" or "text/xml", any case, blanks
// around it), and whether its rel names the page's icon ("icon" or "shortcut icon", any case
// and blanks).
bool IsFeedType(const QString& type);
bool IsIconRel(const QString& rel);

// An href as written made absolute against the page: the rules the feed and icon links follow.
// keepBareName: an href without "/" stays as it is (the media page's icon path).
QString AbsoluteHref(const QString& href, const QString& pageUrl, const QString& pathname,
                     bool keepBareName = false);

} // namespace FeedDiscovery
