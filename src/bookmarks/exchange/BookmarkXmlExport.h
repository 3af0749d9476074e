#pragma once

#include "bookmarks/ExportFile.h"
#include "platform/WallClock.h"

#include <QString>
#include <pugixml.hpp>

class CBookmarkArchiv;

// The XML exports: the program's exchange format, an RSS 2.0 channel and a Windows Media
// playlist, of one folder or of the whole archive (see ExportSource.h for what each takes).
// Each document opens with its instruction and three comments (product name, notice, product
// address), is written in UTF-8 without a declared encoding and replaces the file whole; a
// failure says why.
namespace BookmarkExport {

// The channel an RSS export describes, as the channel dialog leaves it. The image is written
// only with an address.
struct RssChannel
{
    QString title;
    QString link;
    QString description;
    QString imageUrl;
    QString imageTitle;
    QString imageLink;
};

// <folder name=...> with an item (title, link, description) per bookmark.
ExportResult WriteFolderXml(const QString& sFile, const pugi::xml_node& oFolder);
// <bookmarks> with a folder per archive folder; a title that starts with the feed marker
// "<FEED />" loses it, unless nothing follows.
ExportResult WriteArchiveXml(const QString& sFile, const CBookmarkArchiv& archive);

// <rss version="2.0"> with one channel: its head, then an item per bookmark (of every archive
// folder in one run, for the archive). lastBuildDate is the moment of writing in UTC.
ExportResult WriteFolderRss(const QString& sFile, const pugi::xml_node& oFolder, const RssChannel& channel,
                            const WallClock& clock = WallClock());
ExportResult WriteArchiveRss(const QString& sFile, const CBookmarkArchiv& archive, const RssChannel& channel,
                             const WallClock& clock = WallClock());

// The playlist of the bookmarks a media window plays (sound, video, JPEG and PNG pictures;
// never an address with a query) of the folder and of every folder inside it, in tree order,
// titled sTitle.
ExportResult WriteFolderWpl(const QString& sFile, const pugi::xml_node& oFolder, const QString& sTitle);

// An RFC 822 date and time without the day of the week, in UTC: "05 Mar 2010 09:04:07 GMT".
QString RssBuildDate(const QDateTime& moment);

} // namespace BookmarkExport
