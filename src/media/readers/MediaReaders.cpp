#include "media/MediaFileTags.h"

#include <QFile>

#include <MediaInfo/MediaInfo.h>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace {

QString readerText(const TagLib::StringList& values)
{
    QStringList texts;
    for (const TagLib::String& value : values)
        texts << QString::fromUtf8(value.toCString(true));
    return texts.join(QStringLiteral("; "));
}

bool readSound(const QString& path, MediaFileTags& tags)
{
    try {
        const QByteArray name = QFile::encodeName(path);
        TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Average);
        // TagLib opens any file by its extension; only one whose sound it found is sound.
        if (file.isNull() || !file.file()->isValid() || !file.audioProperties() ||
            file.audioProperties()->sampleRate() <= 0)
            return false;
        const TagLib::PropertyMap properties = file.file()->properties();
        const auto tag = [&](const char* key) {
            const auto found = properties.find(key);
            return found == properties.end() ? QString() : readerText(found->second);
        };
        tags.title = tag("TITLE");
        tags.artist = tag("ARTIST");
        tags.album = tag("ALBUM");
        tags.albumArtist = tag("ALBUMARTIST");
        tags.genre = tag("GENRE");
        tags.date = tag("DATE");
        tags.musicBrainzAlbumId = tag("MUSICBRAINZ_ALBUMID");
        const TagLib::AudioProperties* audio = file.audioProperties();
        tags.durationMilliseconds = audio->lengthInMilliseconds();
        tags.bitRate = audio->bitrate() > 0 ? qint64(audio->bitrate()) * 1000 : 0;
        return true;
    } catch (...) {
        // Nothing a reader throws may cross the module's edge: the file reads as no sound.
        return false;
    }
}

QString readerInfo(MediaInfoLib::MediaInfo& info, MediaInfoLib::stream_t stream, const wchar_t* parameter)
{
    return QString::fromStdWString(info.Get(stream, 0, parameter)).trimmed();
}

bool readStreams(const QString& path, MediaFileTags& tags)
{
    try {
        MediaInfoLib::MediaInfo info;
        if (info.Open(path.toStdWString()) == 0)
            return false;
        tags.video = info.Count_Get(MediaInfoLib::Stream_Video) > 0;
        if (!tags.video && info.Count_Get(MediaInfoLib::Stream_Audio) == 0)
            return false;
        tags.title = readerInfo(info, MediaInfoLib::Stream_General, L"Title");
        tags.genre = readerInfo(info, MediaInfoLib::Stream_General, L"Genre");
        tags.director = readerInfo(info, MediaInfoLib::Stream_General, L"Director");
        tags.date = readerInfo(info, MediaInfoLib::Stream_General, L"Released_Date");
        tags.recordedDate = readerInfo(info, MediaInfoLib::Stream_General, L"Recorded_Date");
        if (tags.video) {
            tags.width = readerInfo(info, MediaInfoLib::Stream_Video, L"Width");
            tags.height = readerInfo(info, MediaInfoLib::Stream_Video, L"Height");
        }
        tags.durationMilliseconds = readerInfo(info, MediaInfoLib::Stream_General, L"Duration").toDouble();
        return true;
    } catch (...) {
        return false;
    }
}

QString readerExifText(const Exiv2::ExifData& data, const char* key)
{
    const auto found = data.findKey(Exiv2::ExifKey(key));
    return found == data.end() ? QString() : QString::fromStdString(found->toString()).trimmed();
}

void readPictureTags(const QString& path, MediaFileTags& tags)
{
    try {
        static std::once_flag exiv2Ready;
        std::call_once(exiv2Ready, [] {
            Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
            Exiv2::XmpParser::initialize();
        });
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        tags.dateTaken = readerExifText(image->exifData(), "Exif.Photo.DateTimeOriginal");
        const auto xmp = image->xmpData().findKey(Exiv2::XmpKey("Xmp.photoshop.Category"));
        if (xmp != image->xmpData().end())
            tags.category = QString::fromStdString(xmp->toString()).trimmed();
        if (tags.category.isEmpty()) {
            const auto iptc = image->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Category"));
            if (iptc != image->iptcData().end())
                tags.category = QString::fromStdString(iptc->toString()).trimmed();
        }
    } catch (...) {
        // A picture without readable metadata still has its size and its folder's name.
    }
}

} // namespace

extern "C" Q_DECL_EXPORT const MediaReaderTable* vantrel_media_reader_table()
{
    static const MediaReaderTable table{kMediaReaderTableVersion, readSound, readStreams, readPictureTags};
    return &table;
}
