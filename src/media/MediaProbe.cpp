/*
 * Turns a path into a library row: Probe takes the file's stamp, picks a kind from the extension
 * alone, lets the matching reader fill the item, and adds size and type last. The item already
 * carries its path and a name made from the file name, so a reader replaces the name only with a
 * title it found. A reader that answers false leaves Probe without a row. Sound and video need the
 * table from MediaReaderModule, which may be null; pictures can do without it, and playlists go
 * through MediaPlaylist.
 */
#include "media/MediaProbe.h"

#include "media/MediaPlaylist.h"
#include "media/MediaReaderModule.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

namespace MediaProbe {

namespace {

using namespace MediaAttributes;

enum class ProbeKind
{
    None,
    Sound,
    Video,
    Picture,
    Playlist
};

// The sets hold lower-case text, so the extension must come lowered, as Probe passes it: "MP3"
// would end as None.
ProbeKind probeKindOf(const QString& extension)
{
    static const QSet<QString> sound = {"mp3", "mp2", "mpa",  "flac", "ogg", "oga", "opus", "wma",
                                        "wav", "aif", "aifc", "aiff", "m4a", "aac", "ape",  "wv",
                                        "mpc", "spx", "mid",  "midi", "rmi", "au",  "snd"};
    static const QSet<QString> video = {"avi", "mpg", "mpeg", "m1v",  "mpe", "vob", "wmv", "asf", "wm",
                                        "mp4", "m4v", "mkv",  "webm", "mov", "ogv", "3gp", "flv"};
    static const QSet<QString> picture = {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp"};
    if (sound.contains(extension))
        return ProbeKind::Sound;
    if (video.contains(extension))
        return ProbeKind::Video;
    if (picture.contains(extension))
        return ProbeKind::Picture;
    // IsPlaylistUrl compares the last four characters, dot included, so the dot that suffix()
    // drops is put back.
    if (MediaPlaylist::IsPlaylistUrl('.' + extension))
        return ProbeKind::Playlist;
    return ProbeKind::None;
}

// A release or recording date as an ISO date: "2004" gives 2004-01-01, "2004-05" 2004-05-01;
// MediaInfo's "UTC 2004-05-06 10:00:00" gives 2004-05-06. "" when it reads as no date.
QString probeIsoDate(const QString& text)
{
    // Not anchored at the end, so a time after the date is ignored.
    static const QRegularExpression date(
        QStringLiteral(R"(^\s*(?:UTC\s+)?(\d{4})(?:-(\d{1,2})(?:-(\d{1,2}))?)?)"));
    const QRegularExpressionMatch match = date.match(text);
    if (!match.hasMatch())
        return {};
    const int month = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    const int day = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    const QDate parsed(match.captured(1).toInt(), month, day);
    // The pattern checks digits, not ranges: "2004-13" matches, but month 13 makes no valid QDate
    // and gives "".
    return parsed.isValid() ? parsed.toString(Qt::ISODate) : QString();
}

QString probeFileName(const QFileInfo& file)
{
    // A file named ".mp3" has an empty base name and keeps its whole name instead.
    return file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
}

QString probeDuration(double milliseconds)
{
    // Rounds to the nearest second, as the cast alone would cut: 1499 ms gives 1, 1500 ms gives 2.
    return DurationString(qint64(milliseconds / 1000.0 + 0.5));
}

// Sound through TagLib; false when TagLib cannot read the file.
bool probeSound(const MediaReaderTable& readers, const QString& path, MediaLibraryItem& item)
{
    MediaFileTags tags;
    // Nothing is set on the item before this succeeds, so probeStreams starts from an untouched
    // item when it takes over.
    if (!readers.readSound(path, tags))
        return false;
    item.attributes[MediaType] = QStringLiteral("audio");
    if (!tags.title.trimmed().isEmpty())
        item.name = tags.title;
    item.attributes[Author] = tags.artist;
    item.attributes[Album] = tags.album;
    item.attributes[AlbumArtist] = tags.albumArtist;
    item.attributes[Genre] = tags.genre;
    item.attributes[ReleaseDate] = probeIsoDate(tags.date);
    QString albumId = tags.musicBrainzAlbumId.trimmed();
    if (albumId.isEmpty() && !tags.album.trimmed().isEmpty()) {
        albumId = tags.album.trimmed();
        // Album "Hits" by artist "Ann" without an album artist gives "Hits / Ann"; with album
        // artist "Bo" it stays "Hits".
        if (tags.albumArtist.trimmed().isEmpty() && !tags.artist.trimmed().isEmpty())
            albumId += QStringLiteral(" / ") + tags.artist.trimmed();
    }
    item.attributes[AlbumID] = albumId;
    // The separator is written even when a side is empty: "Hits / Ann*;*" in the first case,
    // "Hits*;*Bo" in the second.
    item.attributes[AlbumIDAlbumArtist] = albumId + QStringLiteral("*;*") + tags.albumArtist.trimmed();
    item.durationString = probeDuration(tags.durationMilliseconds);
    if (tags.bitRate > 0)
        item.attributes[BitRate] = QString::number(tags.bitRate);
    return true;
}

// Video, and sound TagLib cannot read, through MediaInfo; false when it finds no stream.
bool probeStreams(const MediaReaderTable& readers, const QString& path, MediaLibraryItem& item)
{
    MediaFileTags tags;
    if (!readers.readStreams(path, tags))
        return false;
    // Judged by what was read, not by the extension: a file from the video set without video is
    // kept as audio and gets no width or height.
    item.attributes[MediaType] = tags.video ? QStringLiteral("video") : QStringLiteral("audio");
    if (!tags.title.isEmpty())
        item.name = tags.title;
    item.attributes[Genre] = tags.genre;
    item.attributes[Director] = tags.director;
    QString date = probeIsoDate(tags.date);
    // Falls back when the release date does not parse, not just when it is empty.
    if (date.isEmpty())
        date = probeIsoDate(tags.recordedDate);
    item.attributes[ReleaseDate] = date;
    if (tags.video) {
        item.attributes[VideoWidth] = tags.width;
        item.attributes[VideoHeight] = tags.height;
    }
    item.durationString = probeDuration(tags.durationMilliseconds);
    return true;
}

// A picture: its size from the header; its date taken and category through Exiv2, when the
// readers are there.
bool probePicture(const MediaReaderTable* readers, const QString& path, const QFileInfo& file,
                  MediaLibraryItem& item)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return false;
    item.attributes[MediaType] = QStringLiteral("photo");
    const QSize size = reader.size();
    // A picture whose size cannot be told is still kept, only without width and height.
    if (size.isValid()) {
        item.attributes[VideoWidth] = QString::number(size.width());
        item.attributes[VideoHeight] = QString::number(size.height());
    }
    MediaFileTags tags;
    // Neither a missing table nor a failed read rejects the picture: tags left empty give an empty
    // date and the folder's name as category.
    if (readers)
        readers->readPictureTags(path, tags);
    // "2019:07:01 10:00:00" as "2019-07-01 10:00:00", so that its date reads as one.
    static const QRegularExpression exifDate(QStringLiteral(R"(^(\d{4}):(\d{2}):(\d{2}))"));
    item.attributes[RecordingTime] = tags.dateTaken.replace(exifDate, QStringLiteral("\\1-\\2-\\3"));
    item.attributes[Category] = tags.category.isEmpty() ? file.absoluteDir().dirName() : tags.category;
    return true;
}

} // namespace

QString FilePathOf(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return {};
    QString path = MediaPlaylist::LocalPath(text);
    if (path.isEmpty() && !text.contains(QLatin1String("://")) && !text.startsWith(QLatin1String("file:")))
        path = text;
    // Cleaning makes "/a/../b.mp3" and "/b.mp3" the same path, so both spellings name one library
    // entry.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

std::optional<MediaFileStamp> StampOf(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    return MediaFileStamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
}

std::optional<MediaLibraryRow> Probe(const QString& path)
{
    const QFileInfo file(path);
    // Taken before the content is read: if the file changes meanwhile, the row keeps the older
    // stamp and a later StampOf can differ from it.
    const std::optional<MediaFileStamp> stamp = StampOf(path);
    const QString extension = file.suffix().toLower();
    const ProbeKind kind = probeKindOf(extension);
    if (!stamp || kind == ProbeKind::None)
        return std::nullopt;
    MediaLibraryRow row;
    row.stamp = *stamp;
    MediaLibraryItem& item = row.item;
    item.sourceURL = FilePathOf(path);
    item.name = probeFileName(file);
    bool media = false;
    switch (kind) {
    case ProbeKind::Sound:
        // Without the readers media stays false and no row is made. MediaInfo is asked only when
        // TagLib fails.
        if (const MediaReaderTable* readers = MediaReaderModule::Readers())
            media = probeSound(*readers, path, item) || probeStreams(*readers, path, item);
        break;
    case ProbeKind::Video:
        if (const MediaReaderTable* readers = MediaReaderModule::Readers())
            media = probeStreams(*readers, path, item);
        break;
    case ProbeKind::Picture:
        media = probePicture(MediaReaderModule::Readers(), path, file, item);
        break;
    case ProbeKind::Playlist: {
        const MediaPlaylist playlist = MediaPlaylist::Read(path);
        item.attributes[MediaType] = QStringLiteral("playlist");
        if (!playlist.title.trimmed().isEmpty())
            item.name = playlist.title;
        // A playlist counts by its extension alone: one that cannot be read has no title, and is
        // kept under its file name.
        media = true;
        break;
    }
    case ProbeKind::None:
        break;
    }
    if (!media)
        return std::nullopt;
    item.attributes[FileSize] = QString::number(stamp->size);
    item.attributes[FileType] = extension;
    return row;
}

QString DurationString(qint64 seconds)
{
    // A negative length reads "00:00"; 75 gives "01:15", and 3725 gives "1:02:05".
    const qint64 total = qMax<qint64>(0, seconds);
    const qint64 hours = total / 3600;
    const qint64 minutes = hours > 0 ? (total / 60) % 60 : total / 60;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(total % 60, 2, 10, QChar('0'));
    return hours > 0 ? QString::number(hours) + ':' + minutesAndSeconds : minutesAndSeconds;
}

} // namespace MediaProbe
