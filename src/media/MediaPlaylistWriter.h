#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class MediaTree;

// Playlist files of a media library group (an album, a picture category, any node whose children
// are items): the addresses of its items a media window plays, written as a Windows Media
// playlist. A media window playing the group, the external player and the playlist export all
// write it this way.
namespace MediaPlaylistWriter {

// The addresses of the group node's audio, video and picture items in tree order: an item not
// yet expanded holds one placeholder whose tag is its address, an expanded one its "Url:" line
// (the ninth line of an audio item, the eighth of a video, the sixth of a picture). Addresses a
// media window would not play (other pictures than JPEG and PNG, other file types, addresses with
// a query) are left out, as are children that are no such item. An item that cannot be read is
// logged and skipped, so one broken item never loses the whole playlist.
QStringList ItemUrls(const MediaTree& tree, int groupNode);

// The playlist document: the "wpl" processing instruction first, no XML declaration, UTF-8.
QByteArray WplDocument(const QStringList& urls, const QString& title);

// Writes the group's playlist titled sTitle to sFile (replacing it). False when it could not be
// saved, with the reason in why for the caller to show.
bool WriteTreeNodeToWPL(const QString& sFile, const MediaTree& tree, int groupNode, const QString& sTitle,
                        QString* why = nullptr);

} // namespace MediaPlaylistWriter
