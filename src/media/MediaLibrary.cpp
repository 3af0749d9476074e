#include "media/MediaLibrary.h"

#include "app/AppState.h"
#include "media/MediaPlaylist.h"
#include "media/MediaProbe.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// Rows written per transaction while many files are added: a kill loses at most this batch.
constexpr qsizetype kMediaScanBatch = 256;

struct MediaScanFile
{
    QString path;
    std::optional<MediaFileStamp> known;
};

// A file as the library takes it: unchanged, read again, or (vanished, no media) not taken; the
// row of a file that vanished or is no media now stays as it was.
MediaFileRead mediaScanOne(const MediaScanFile& file)
{
    const bool known = file.known.has_value();
    const std::optional<MediaFileStamp> now = MediaProbe::StampOf(file.path);
    if (!now)
        return {file.path, MediaAddRefusal::NoFile, std::nullopt, known};
    if (file.known == now)
        return {file.path, MediaAddRefusal::None, std::nullopt, known};
    std::optional<MediaLibraryRow> row = MediaProbe::Probe(file.path);
    const MediaAddRefusal refusal = row ? MediaAddRefusal::None : MediaAddRefusal::NoMedia;
    return {file.path, refusal, std::move(row), known};
}

// The file a path names with the stamp the library knows it by; none for another address.
std::optional<MediaScanFile> mediaScanFileOf(const QHash<QString, MediaFileStamp>& known, const QString& path)
{
    const QString file = MediaProbe::FilePathOf(path);
    if (file.isEmpty())
        return std::nullopt;
    const auto stamp = known.constFind(file);
    return MediaScanFile{file, stamp == known.cend() ? std::nullopt : std::optional(*stamp)};
}

// Reads the changed files of the list in worker threads and writes their rows in order.
MediaScanResult mediaScan(MediaLibraryStore& store, const QList<MediaScanFile>& files)
{
    MediaScanResult result;
    for (qsizetype first = 0; first < files.size(); first += kMediaScanBatch) {
        const QList<MediaScanFile> batch = files.mid(first, kMediaScanBatch);
        const QList<MediaFileRead> outcomes = QtConcurrent::blockingMapped(batch, mediaScanOne);
        QList<MediaLibraryRow> rows;
        for (const MediaFileRead& outcome : outcomes) {
            if (outcome.row)
                rows.append(*outcome.row);
            result.inLibrary += outcome.refusal == MediaAddRefusal::None ? 1 : 0;
        }
        if (!store.Put(rows))
            result.inLibrary -= int(rows.size());
        else
            result.probed += int(rows.size());
    }
    return result;
}

MediaLibraryItem mediaItemWithoutType(const QString& url, const QString& path)
{
    MediaLibraryItem item;
    item.sourceURL = path.isEmpty() ? url : path;
    item.name = path.isEmpty() ? url : QFileInfo(path).completeBaseName();
    return item;
}

} // namespace

MediaItemList MediaCollection::getByAttribute(const QString& attribute, const QString& value) const
{
    return MediaItemList(m_library.m_store.ItemsWhere(MediaAttributes::AtomOf(attribute), value));
}

int MediaCollection::getMediaAtom(const QString& attribute) const
{
    return MediaAttributes::AtomOf(attribute);
}

bool MediaCollection::add(const QString& path)
{
    return m_library.addOne(path).inLibrary > 0;
}

QString MediaLibrary::DefaultStorePath()
{
    return AppInit::State().sSysFolder + QStringLiteral("/MediaLibrary.db");
}

MediaLibrary::MediaLibrary(const QString& storePath)
    : m_storePath(storePath), m_store(storePath, MediaLibraryStore::FileCheck::SetAsideDamaged)
{
    m_refreshPool.setMaxThreadCount(1);
}

MediaLibrary::~MediaLibrary()
{
    m_refreshPool.waitForDone();
}

std::optional<MediaLibraryStore::SetAside> MediaLibrary::TakeSetAsideFile()
{
    if (m_setAsideTaken)
        return std::nullopt;
    m_setAsideTaken = true;
    return m_store.SetAsideFile();
}

MediaScanResult MediaLibrary::addOne(const QString& path)
{
    const QString file = MediaProbe::FilePathOf(path);
    if (file.isEmpty())
        return {};
    const std::optional<MediaLibraryRow> row = m_store.Find(file);
    return mediaScan(m_store, {{file, row ? std::optional(row->stamp) : std::nullopt}});
}

MediaScanResult MediaLibrary::AddFiles(const QStringList& paths)
{
    const QHash<QString, MediaFileStamp> known = m_store.Stamps();
    QList<MediaScanFile> files;
    files.reserve(paths.size());
    for (const QString& path : paths) {
        if (std::optional<MediaScanFile> file = mediaScanFileOf(known, path))
            files.append(std::move(*file));
    }
    return mediaScan(m_store, files);
}

QFuture<MediaFileRead> MediaLibrary::ReadFiles(const QStringList& paths) const
{
    const QHash<QString, MediaFileStamp> known = m_store.Stamps();
    QList<MediaScanFile> files;
    files.reserve(paths.size());
    for (const QString& path : paths) {
        // A path that names no file keeps its place (as no file), so results and paths pair up.
        files.append(mediaScanFileOf(known, path).value_or(MediaScanFile{}));
    }
    return QtConcurrent::mapped(files, mediaScanOne);
}

MediaAddRefusal MediaLibrary::Keep(const MediaFileRead& read)
{
    if (read.refusal != MediaAddRefusal::None)
        return read.refusal;
    if (read.row && !m_store.Put({*read.row}))
        return MediaAddRefusal::NotSaved;
    return MediaAddRefusal::None;
}

QFuture<MediaScanResult> MediaLibrary::Refresh()
{
    return QtConcurrent::run(&m_refreshPool, [storePath = m_storePath, usable = m_store.IsOpen()] {
        // A library file the program's own store left alone (damaged, out of reach) is never
        // opened for writing by another connection either.
        if (!usable)
            return MediaScanResult{};
        // This thread's own connection to the library.
        MediaLibraryStore store(storePath);
        const QHash<QString, MediaFileStamp> known = store.Stamps();
        QList<MediaScanFile> files;
        files.reserve(known.size());
        for (const QString& path : store.Paths())
            files.append({path, known.value(path)});
        return mediaScan(store, files);
    });
}

namespace {

// The local playlist file an address names; none for another address.
std::optional<MediaPlaylist> mediaPlaylistAt(const QString& url)
{
    const QString path = MediaProbe::FilePathOf(url);
    // Whatever stands there is read: a link that leads nowhere, a pipe or a folder is a damaged
    // playlist, told as one, not one that drops out without a word.
    const QFileInfo file(path);
    if (path.isEmpty() || !MediaPlaylist::IsPlaylistUrl(path) || (!file.exists() && !file.isSymLink()))
        return std::nullopt;
    return MediaPlaylist::Read(path);
}

} // namespace

bool MediaLibrary::ListsEntries(const QString& url)
{
    const std::optional<MediaPlaylist> playlist = mediaPlaylistAt(url);
    if (!playlist)
        return false;
    if (!playlist->damage.isEmpty()) {
        const QString path = MediaProbe::FilePathOf(url);
        if (!m_damagedPlaylistsNoted.contains(path)) {
            m_damagedPlaylistsNoted.insert(path);
            m_damagedPlaylists.append({path, playlist->damage, playlist->unreadable});
        }
    }
    return !playlist->entries.isEmpty();
}

QList<MediaLibrary::DamagedPlaylist> MediaLibrary::TakeDamagedPlaylists()
{
    return std::exchange(m_damagedPlaylists, {});
}

std::optional<MediaItemList> MediaLibrary::newPlaylist(const QString&, const QString& url) const
{
    const std::optional<MediaPlaylist> playlist = mediaPlaylistAt(url);
    if (!playlist)
        return std::nullopt;
    QList<MediaLibraryItem> entries;
    for (const MediaPlaylist::Entry& entry : playlist->entries) {
        MediaLibraryItem item = *MediaAt(entry.url);
        if (item.getItemInfoByAtom(MediaAttributes::MediaType).isEmpty() && !entry.title.trimmed().isEmpty())
            item.name = entry.title;
        entries.append(std::move(item));
    }
    return MediaItemList(std::move(entries));
}

std::optional<MediaLibraryItem> MediaLibrary::MediaAt(const QString& url) const
{
    if (url.trimmed().isEmpty())
        return std::nullopt;
    const QString path = MediaProbe::FilePathOf(url);
    if (!path.isEmpty()) {
        const std::optional<MediaFileStamp> now = MediaProbe::StampOf(path);
        if (now) {
            if (std::optional<MediaLibraryRow> row = m_store.Find(path); row && row->stamp == *now)
                return row->item;
            if (std::optional<MediaLibraryRow> row = MediaProbe::Probe(path))
                return row->item;
        }
    }
    return mediaItemWithoutType(url, path);
}

MediaLibraryTree::PlaylistOpener MediaLibrary::PlaylistOpener() const
{
    return [this](const QString& url) -> std::optional<QList<MediaLibraryItem>> {
        std::optional<MediaItemList> playlist = newPlaylist(QString(), url);
        if (!playlist)
            return std::nullopt;
        return playlist->items();
    };
}
