#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A playlist file as the media page plays it: its title and its entries in order. Windows Media
// playlists (.wpl: "media" elements under "smil"), advertised stream lists (.asx: "entry" elements
// with a "ref", element names without regard to case) and plain lists (.m3u: one entry a line,
// "#" lines are comments) are read; an entry is read as the address box reads it, and one that
// is no address (a bare name too) is taken relative to the playlist's folder. Only local files are read: the
// page never fetches a playlist itself.
struct MediaPlaylist
{
    struct Entry
    {
        QString url; // an address, or a local file as an absolute path
        QString title;
    };

    QString title;
    QList<Entry> entries;
    // The entries that are script addresses (AppInit::IsScriptAddress), as written: left out of
    // entries, for the window that plays the list to tell.
    QStringList refused;
    // Why a Windows Media or stream list that was read holds no playlist: the parser's reason and
    // where it stopped, or that its document is no playlist. Empty for any other file.
    QString damage;
    // The file itself could not be read, and damage says why: what stands there instead (a
    // folder, a pipe, a device), a link's file out of reach, the system's reason.
    bool unreadable = false;

    // What a window says of the playlist at url that cannot be read (damage set): "Not opened:"
    // and the playlist's path and why; empty when it was read.
    QString NotOpenedText(const QString& url) const;

    // Whether the address ends as a playlist the reader knows (.wpl, .asx, .m3u; quotes and case
    // do not matter).
    static bool IsPlaylistUrl(const QString& url);
    // The playlist at a local path or file URL; an empty one when it cannot be read.
    static MediaPlaylist Read(const QString& url);
    // The local file an address names: a file URL's path or an absolute path (without the
    // quotes around a quoted address); "" for any other address.
    static QString LocalPath(const QString& url);
};
