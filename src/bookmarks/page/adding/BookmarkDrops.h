#pragma once

#include "bookmarks/Bookmark.h"

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;

// What a drop on the bookmark tree carries, read from the drag data of this desktop: the local
// files of its address list, text of its own, and a link that is not a local file (from the
// address list or a browser's link format, whose second line is the link's title).
struct TreeDropData
{
    QStringList files;
    QString text;
    QString link;
    bool hasLink = false;
    QString linkTitle;

    static TreeDropData Read(const QMimeData& data);
};

// The bookmarks a drop adds, in order. Files are a batch: each is added without a save and the
// archive is written once after the last; a single text or link is added and saved at once.
struct DroppedBookmarks
{
    bool isFileBatch = false;
    QList<Bookmark> bookmarks;
};

namespace BookmarkDrops {

// The title a dropped address gets: its last part after "/" or "\" (a closing separator
// dropped first), or the whole text when it has no inner separator.
QString GetTitleForUrl(const QString& sUrl);

// A dropped file: address names a local file as its native path; anything else is kept.
QString DroppedAddress(const QString& text);

// Files win over a link, and a link over text: a link dragged from a page carries its words as
// text, which become the bookmark's title. Nothing when the drop holds none of them.
DroppedBookmarks BookmarksOf(const TreeDropData& drop);

} // namespace BookmarkDrops
