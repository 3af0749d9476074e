#pragma once

#include "media/MediaLibraryStore.h"

#include <optional>

// Reads what the library keeps of a file. By its extension a file is sound (TagLib: title,
// artist, album, album artist, genre, release date, bit rate, duration), a video (MediaInfo:
// size, duration, title, genre, director, date), a picture (QImageReader's header: size;
// Exiv2: the date taken and the XMP or IPTC category, else the folder's name) or a playlist
// (.wpl, .asx, .m3u: its title). Every item has FileSize in bytes, FileType (the lower-case
// extension) and its name: the title read, else the file name without its extension.
// Sound has an AlbumID: the tagged MusicBrainz album id, else the trimmed album title with the
// artist added when no album artist is tagged, so two albums never share one. Safe to call
// from several threads at once.
namespace MediaProbe {

// The path the library knows a file by: a file URL's path or a path, made absolute and clean;
// "" for an empty text or another address (http:...).
QString FilePathOf(const QString& pathOrUrl);

// The file's size and modification time; none when it is no readable regular file.
std::optional<MediaFileStamp> StampOf(const QString& path);

// The row of the file at the absolute path; none when it is no media the library keeps.
std::optional<MediaLibraryRow> Probe(const QString& path);

// "MM:SS" below an hour, else "H:MM:SS".
QString DurationString(qint64 seconds);

} // namespace MediaProbe
