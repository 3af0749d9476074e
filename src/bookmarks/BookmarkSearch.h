#pragma once

#include <QList>
#include <QString>

namespace pugi {
class xml_document;
}

// Finding bookmarks and folders in the archive by their texts, without regard to letter case.
namespace BookmarkSearch {

// Which texts a search looks at.
struct Options
{
    bool title = false;       // bookmark titles
    bool address = false;     // bookmark addresses
    bool description = false; // bookmark descriptions
    bool folder = false;      // folder titles
};

// One hit as the hit list shows it: a folder's has no address or description. The id is the
// element's idinfo, by which the hit finds its tree node.
struct Hit
{
    QString title;
    QString address;
    QString description;
    QString id;

    bool operator==(const Hit&) const = default;
};

// Every folder of the archive in document order, listed when the folder option is set and its
// title contains the text, each followed by its own bookmarks whose chosen texts contain it;
// the bookmarks lying directly under the archive root come first. A title beginning with
// "<FEED />" is shown and matched without it unless that is all it holds. An item that yields
// no bookmark (no address, title or id) is passed over; the root is never a hit.
QList<Hit> SearchBookmarkArchive(const pugi::xml_document& archive, const QString& text,
                                 const Options& options);

} // namespace BookmarkSearch
