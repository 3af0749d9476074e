#include "media/MediaProbe.h"

#include "media/MediaPlaylist.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <MediaInfo/MediaInfo.h>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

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
    if (MediaPlaylist::IsPlaylistUrl('.' + extension))
        return ProbeKind::Playlist;
    return ProbeKind::None;
}

// A release or recording date as an ISO date: "2004" gives 2004-01-01, "2004-05" 2004-05-01;
// MediaInfo's "UTC 2004-05-06 10:00:00" gives 2004-05-06. "" when it reads as no date.
QString probeIsoDate(const QString& text)
{
    static const QRegularExpression date(
        QStringLiteral(R"(^\s*(?:UTC\s+)?(\d{4})(?:-(\d{1,2})(?:-(\d{1,2}))?)?)"));
    const QRegularExpressionMatch match = date.match(text);
    if (!match.hasMatch())
        return {};
    const int month = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    const int day = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    const QDate parsed(match.captured(1).toInt(), month, day);
    return parsed.isValid() ? parsed.toString(Qt::ISODate) : QString();
}

QString probeText(const TagLib::StringList& values)
{
    QStringList texts;
    for (const TagLib::String& value : values)
        texts << QString::fromUtf8(value.toCString(true));
    return texts.join(QStringLiteral("; "));
}

QString probeFileName(const QFileInfo& file)
{
    return file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
}

// Sound through TagLib; false when TagLib cannot read the file.
bool probeSound(const QString& path, MediaLibraryItem& item)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
    // TagLib opens any file by its extension; only one whose sound it found is sound.
    if (file.isNull() || !file.file()->isValid() || !file.audioProperties() ||
        file.audioProperties()->sampleRate() <= 0)
        return false;
    const TagLib::PropertyMap tags = file.file()->properties();
    const auto tag = [&](const char* key) {
        const auto found = tags.find(key);
        return found == tags.end() ? QString() : probeText(found->second);
    };
    item.attributes[MediaType] = QStringLiteral("audio");
    const QString title = tag("TITLE");
    if (!title.trimmed().isEmpty())
        item.name = title;
    item.attributes[Author] = tag("ARTIST");
    item.attributes[Album] = tag("ALBUM");
    item.attributes[AlbumArtist] = tag("ALBUMARTIST");
    item.attributes[Genre] = tag("GENRE");
    item.attributes[ReleaseDate] = probeIsoDate(tag("DATE"));
    QString albumId = tag("MUSICBRAINZ_ALBUMID").trimmed();
    if (albumId.isEmpty() && !item.attributes[Album].trimmed().isEmpty()) {
        albumId = item.attributes[Album].trimmed();
        if (item.attributes[AlbumArtist].trimmed().isEmpty() && !item.attributes[Author].trimmed().isEmpty())
            albumId += QStringLiteral(" / ") + item.attributes[Author].trimmed();
    }
    item.attributes[AlbumID] = albumId;
    item.attributes[AlbumIDAlbumArtist] =
        albumId + QStringLiteral("*;*") + item.attributes[AlbumArtist].trimmed();
    const TagLib::AudioProperties* audio = file.audioProperties();
    item.durationString = DurationString((audio->lengthInMilliseconds() + 500) / 1000);
    if (audio->bitrate() > 0)
        item.attributes[BitRate] = QString::number(qint64(audio->bitrate()) * 1000);
    return true;
}

QString probeInfo(MediaInfoLib::MediaInfo& info, MediaInfoLib::stream_t stream, const wchar_t* parameter)
{
    return QString::fromStdWString(info.Get(stream, 0, parameter)).trimmed();
}

// Video, and sound TagLib cannot read, through MediaInfo; false when it finds no stream.
bool probeStreams(const QString& path, MediaLibraryItem& item)
{
    MediaInfoLib::MediaInfo info;
    if (info.Open(path.toStdWString()) == 0)
        return false;
    const bool video = info.Count_Get(MediaInfoLib::Stream_Video) > 0;
    if (!video && info.Count_Get(MediaInfoLib::Stream_Audio) == 0)
        return false;
    item.attributes[MediaType] = video ? QStringLiteral("video") : QStringLiteral("audio");
    const QString title = probeInfo(info, MediaInfoLib::Stream_General, L"Title");
    if (!title.isEmpty())
        item.name = title;
    item.attributes[Genre] = probeInfo(info, MediaInfoLib::Stream_General, L"Genre");
    item.attributes[Director] = probeInfo(info, MediaInfoLib::Stream_General, L"Director");
    QString date = probeIsoDate(probeInfo(info, MediaInfoLib::Stream_General, L"Released_Date"));
    if (date.isEmpty())
        date = probeIsoDate(probeInfo(info, MediaInfoLib::Stream_General, L"Recorded_Date"));
    item.attributes[ReleaseDate] = date;
    if (video) {
        item.attributes[VideoWidth] = probeInfo(info, MediaInfoLib::Stream_Video, L"Width");
        item.attributes[VideoHeight] = probeInfo(info, MediaInfoLib::Stream_Video, L"Height");
    }
    const double milliseconds = probeInfo(info, MediaInfoLib::Stream_General, L"Duration").toDouble();
    item.durationString = DurationString(qint64(milliseconds / 1000.0 + 0.5));
    return true;
}

QString probeExifText(const Exiv2::ExifData& data, const char* key)
{
    const auto found = data.findKey(Exiv2::ExifKey(key));
    return found == data.end() ? QString() : QString::fromStdString(found->toString()).trimmed();
}

// A picture: its size from the header; its date taken and category through Exiv2.
bool probePicture(const QString& path, const QFileInfo& file, MediaLibraryItem& item)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return false;
    item.attributes[MediaType] = QStringLiteral("photo");
    const QSize size = reader.size();
    if (size.isValid()) {
        item.attributes[VideoWidth] = QString::number(size.width());
        item.attributes[VideoHeight] = QString::number(size.height());
    }
    QString category;
    try {
        static std::once_flag exiv2Ready;
        std::call_once(exiv2Ready, [] {
            Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
            Exiv2::XmpParser::initialize();
        });
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        // "2019:07:01 10:00:00" as "2019-07-01 10:00:00", so that its date reads as one.
        QString taken = probeExifText(image->exifData(), "Exif.Photo.DateTimeOriginal");
        static const QRegularExpression exifDate(QStringLiteral(R"(^(\d{4}):(\d{2}):(\d{2}))"));
        taken.replace(exifDate, QStringLiteral("\\1-\\2-\\3"));
        item.attributes[RecordingTime] = taken;
        const auto xmp = image->xmpData().findKey(Exiv2::XmpKey("Xmp.photoshop.Category"));
        if (xmp != image->xmpData().end())
            category = QString::fromStdString(xmp->toString()).trimmed();
        if (category.isEmpty()) {
            const auto iptc = image->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Category"));
            if (iptc != image->iptcData().end())
                category = QString::fromStdString(iptc->toString()).trimmed();
        }
    } catch (const std::exception&) {
        // A picture without readable metadata still has its size and its folder's name.
    }
    item.attributes[Category] = category.isEmpty() ? file.absoluteDir().dirName() : category;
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
        media = probeSound(path, item) || probeStreams(path, item);
        break;
    case ProbeKind::Video:
        media = probeStreams(path, item);
        break;
    case ProbeKind::Picture:
        media = probePicture(path, file, item);
        break;
    case ProbeKind::Playlist: {
        const MediaPlaylist playlist = MediaPlaylist::Read(path);
        item.attributes[MediaType] = QStringLiteral("playlist");
        if (!playlist.title.trimmed().isEmpty())
            item.name = playlist.title;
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
    const qint64 total = qMax<qint64>(0, seconds);
    const qint64 hours = total / 3600;
    const qint64 minutes = hours > 0 ? (total / 60) % 60 : total / 60;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(total % 60, 2, 10, QChar('0'));
    return hours > 0 ? QString::number(hours) + ':' + minutesAndSeconds : minutesAndSeconds;
}

} // namespace MediaProbe
