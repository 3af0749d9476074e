#pragma once

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

// Small media files made on the spot for the library's tests and its benchmark: silent sound in
// MP3, FLAC and WAV, tagged through TagLib, and JPEG pictures with their metadata through Exiv2.
namespace MediaFixtures {

// Tags by TagLib's property names: "TITLE", "ARTIST", "ALBUM", "ALBUMARTIST", "GENRE", "DATE",
// "MUSICBRAINZ_ALBUMID".
using SoundTags = QList<QPair<QString, QString>>;

// PCM silence: 8 kHz, mono, 16 bits.
void WriteWav(const QString& path, int seconds);
// MPEG-1 layer III frames of silence, 128 kbit/s at 44.1 kHz, mono.
void WriteMp3(const QString& path, int seconds);
// A FLAC stream's header for the seconds of 44.1 kHz mono sound, then a few bytes of stream.
void WriteFlac(const QString& path, int seconds);
// Sets the tags given; false when TagLib cannot save the file.
bool TagSound(const QString& path, const SoundTags& tags);
// A grey JPEG picture; the EXIF date taken ("2019:07:01 10:00:00") and the XMP category only
// when given.
void WriteJpeg(const QString& path, QSize size, const QString& exifDateTaken = {},
               const QString& category = {});

} // namespace MediaFixtures
