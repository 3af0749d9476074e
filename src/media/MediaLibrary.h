#pragma once

#include "media/MediaLibraryStore.h"
#include "media/MediaLibraryTree.h"

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <optional>

// A list of library items as the player hands it out (its playlist object): a snapshot taken
// when it was asked for; removing an item drops it from this list only, never from the library.
class MediaItemList
{
public:
    MediaItemList() = default;
    explicit MediaItemList(QList<MediaLibraryItem> items) : m_items(std::move(items)) {}

    int count() const { return int(m_items.size()); }
    // The item at a position from 0 to count() - 1.
    const MediaLibraryItem& item(int index) const { return m_items.at(index); }
    void removeItem(int index) { m_items.removeAt(index); }
    const QList<MediaLibraryItem>& items() const { return m_items; }

private:
    QList<MediaLibraryItem> m_items;
};

// What adding files or a refresh did: how many of the files are in the library now (added,
// read again or unchanged) and how many of them were read from their files.
struct MediaScanResult
{
    int inLibrary = 0;
    int probed = 0;
};

// Why a file is not in the library after it was offered; None when it is.
enum class MediaAddRefusal
{
    None,
    NoFile,   // no readable regular file (missing, a folder, no rights)
    NoMedia,  // a file the library keeps no media of
    NotSaved, // its row could not be written to the library
};

// A file read for adding, in a worker: what the library will keep of it.
struct MediaFileRead
{
    // The path the library knows the file by; "" for a path that names no file.
    QString path;
    MediaAddRefusal refusal = MediaAddRefusal::NoFile;
    // The row read, when the file changed since the library last read it.
    std::optional<MediaLibraryRow> row;
    // The library held the file before: keeping it adds nothing new.
    bool known = false;
};

class MediaLibrary;

// The library's collection as the player's pages call it.
class MediaCollection
{
public:
    explicit MediaCollection(MediaLibrary& library) : m_library(library) {}

    // The items whose attribute has the value (the pages ask "MediaType" for "audio", "video",
    // "playlist" and "photo"), in the order they were added; empty for an attribute the
    // library does not keep.
    MediaItemList getByAttribute(const QString& attribute, const QString& value) const;
    // The atom of an attribute the library keeps (MediaAttributes), -1 for another name.
    int getMediaAtom(const QString& attribute) const;
    // Adds one file (a path or file URL), read again only when its size or time changed since
    // it was last read; false when it is no media the library keeps.
    bool add(const QString& path);

private:
    MediaLibrary& m_library;
};

// The program's media library with the members of the player that the media pages use: the
// collection, the version, playlists opened from files and the media an address names.
// Its rows live in a MediaLibraryStore (by default SYS/MediaLibrary.db of the data folder); a file
// there that cannot be the library is set aside and a new library starts.
// Files are read (MediaProbe) in worker threads and their rows written in the order given.
// A row whose file vanished stays; its item then has no media type.
class MediaLibrary
{
public:
    static QString DefaultStorePath();

    explicit MediaLibrary(const QString& storePath = DefaultStorePath());
    // Waits for a refresh under way.
    ~MediaLibrary();
    MediaLibrary(const MediaLibrary&) = delete;
    MediaLibrary& operator=(const MediaLibrary&) = delete;

    MediaCollection mediaCollection{*this};

    // Version 12: pictures belong to the library.
    QString versionInfo() const { return QStringLiteral("12.0"); }

    // The entries of a local playlist file (.wpl, .asx, .m3u; the name is not used), each the
    // library's item of its file, else read from the file, else an item without media type;
    // none when the address names no such file.
    std::optional<MediaItemList> newPlaylist(const QString& name, const QString& url) const;
    // Whether the address names a local playlist file listing any entry (none is looked up). A
    // damaged one (MediaPlaylist::damage) is noted for TakeDamagedPlaylists.
    bool ListsEntries(const QString& url);
    // A playlist file that is damaged: its path and why.
    struct DamagedPlaylist
    {
        QString path;
        QString damage;
        bool unreadable = false; // MediaPlaylist::unreadable

        // What is wrong, after the playlist's name: "is damaged (<damage>)", or for a file that
        // could not be read "cannot be read: <damage>" ("it is a named pipe, not a file").
        QString Clause() const
        {
            return (unreadable ? QStringLiteral("cannot be read: %1") : QStringLiteral("is damaged (%1)"))
                .arg(damage);
        }
    };
    // The damaged playlists ListsEntries met that were not handed out before in this run, each
    // once: the page says so once. The files themselves are the user's and stay as they are.
    QList<DamagedPlaylist> TakeDamagedPlaylists();

    // The media the player would hold for an address: the library's item when the file is
    // unchanged, else what its file reads as now, else (a vanished file, no media, another
    // address) an item with its name and address but no media type; none for an empty address.
    std::optional<MediaLibraryItem> MediaAt(const QString& url) const;

    // Adds files as one add: read in parallel where changed, written in their order.
    MediaScanResult AddFiles(const QStringList& paths);

    // Adding file by file while the caller's thread stays free: the files are read in worker
    // threads, several at once, and the future holds one result per path in the paths' order
    // (a file unchanged since it was read is not read again). Keep writes one result's row on
    // this library's thread and says why the file is not in the library, if it is not.
    QFuture<MediaFileRead> ReadFiles(const QStringList& paths) const;
    MediaAddRefusal Keep(const MediaFileRead& read);

    // Checks every row's file again, in the background, reading those whose size or time
    // changed; the future ends with what it did. Refreshes run one after another. A library whose
    // store is not open (its file left alone) refreshes nothing.
    QFuture<MediaScanResult> Refresh();

    // newPlaylist's entries, for the items of the all-media tree.
    MediaLibraryTree::PlaylistOpener PlaylistOpener() const;

    MediaLibraryStore& Store() { return m_store; }
    // The library file that was set aside when the library opened, handed out once: the page
    // that shows the library says so once.
    std::optional<MediaLibraryStore::SetAside> TakeSetAsideFile();

private:
    friend class MediaCollection;
    MediaScanResult addOne(const QString& path);

    QString m_storePath;
    MediaLibraryStore m_store;
    bool m_setAsideTaken = false;
    // The damaged playlists not handed out yet, and the path of every one noted in the run.
    QList<DamagedPlaylist> m_damagedPlaylists;
    QSet<QString> m_damagedPlaylistsNoted;
    QThreadPool m_refreshPool;
};
