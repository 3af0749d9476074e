#pragma once

#include <QList>
#include <QString>

class QVariant;

// One link (A) or frame (FRAME) of a page, as the `page-links` script's `elements` give it: a link's
// address as the engine resolved it, its text and its protocol; a frame's source as written.
struct PageLink
{
    bool isFrame = false;
    QString address;
    QString text;
    QString protocol;
};

// The `page-links` script's answer: the links of the page, or of its focused frame, with the
// top document's address and location path, which complete them, and the address the document
// read resolves its own addresses against.
struct PageLinkAnswer
{
    bool valid = false;  // the script ran and answered
    QString error;       // the script failed: its message
    bool html = false;   // the document read is an HTML document
    bool frame = false;  // a frame had the focus and its document was read
    bool denied = false; // a frame of another origin had the focus: nothing was read
    QString location;    // the top document's address
    QString pathname;    // the top document's location path
    QString base;        // the base address of the document read (its own, or its BASE's)
    // The origins the engine gives the document read and the top document ("scheme://host[:port]",
    // "null" when opaque): where a document a page made (blob:, data:, about:srcdoc) came from.
    QString origin;
    QString topOrigin;
    QList<PageLink> links;
};

// One entry of a list of links to visit or open: its address and the title the checklist shows.
struct LinkEntry
{
    QString url;
    QString title;

    bool operator==(const LinkEntry&) const = default;
};

// Which links of a page the link tour visits and the open-all command opens, and how their
// addresses are completed. Links to script, mail and local files never count; a link keeps
// the part before its first "#"; duplicates stay. On a page read from the web
// (AppInit::IsReadFromTheWeb: any but a page of the program or a local file, judged by the page's
// origins, so also a blob: or data: document a served page made) every address, a frame's source
// as written too, is resolved against the document it was read from (AppInit::ResolvedWebLink):
// an absolute address a web page may link to, or no entry.
namespace LinkCollection {

PageLinkAnswer FromAnswer(const QVariant& answer);

// The tour's entries in document order, from the page's answer and the window's address. On a
// page of this machine: a link "/x" behind the page's site, a frame's source against the page's
// server and folder; a link that stays relative is completed when the tour visits it
// (TourVisitAddress).
QList<LinkEntry> TourEntries(const PageLinkAnswer& page, const QString& pageAddress);
// Open-all's entries: as the tour's, but a relative link goes behind the page's base (its
// address up to its last "/") at once.
QList<LinkEntry> OpenAllEntries(const PageLinkAnswer& page, const QString& pageAddress);

// The scheme and host of an address: up to, not including, the first "/" after the "//" that
// follows its scheme (the whole address without one); "" for an address without "//", which
// has no site to complete "/x" with.
QString SiteOf(const QString& address);
// The folder a document tour completes relative entries with: the address up to and including
// its last "/" when that stands at position 9 or later (from 1), else "" (no folder: an
// address like about:blank).
QString TourBasePath(const QString& address);
// Where a tour step goes for an entry: the entry when it holds ":", else the base path and the
// entry; "" (the entry is skipped) for a relative entry without a base path.
QString TourVisitAddress(const QString& entry, const QString& basePath);

} // namespace LinkCollection
