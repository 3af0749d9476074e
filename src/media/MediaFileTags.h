#pragma once

#include <QString>

// What the media readers find in a file, as the file holds it; MediaProbe makes the library's
// row of it. The readers (TagLib, MediaInfo, Exiv2) live in a module of their own
// (src/media/readers/), loaded by MediaReaderModule when the first media file is read, so that
// a start that reads none loads none of them nor what they bring along.
struct MediaFileTags
{
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString genre;
    QString director;
    QString date;         // the release date's text
    QString recordedDate; // a video's recording date, for one without a release date
    QString musicBrainzAlbumId;
    QString width; // a video's, in pixels
    QString height;
    QString dateTaken; // a picture's EXIF date, "YYYY:MM:DD hh:mm:ss"
    QString category;  // a picture's XMP category, else its IPTC one
    double durationMilliseconds = 0;
    qint64 bitRate = 0; // bits per second
    bool video = false;
};

// The module's readers, each safe to call from several threads at once. readSound and
// readStreams give false when the file holds no sound (TagLib) or no stream (MediaInfo);
// readPictureTags reads what a picture's metadata holds and leaves the rest empty.
struct MediaReaderTable
{
    int version;
    bool (*readSound)(const QString& path, MediaFileTags& tags);
    bool (*readStreams)(const QString& path, MediaFileTags& tags);
    void (*readPictureTags)(const QString& path, MediaFileTags& tags);
};

// A module of another build has another version and is not used.
inline constexpr int kMediaReaderTableVersion = 1;
// The one symbol the module exports: const MediaReaderTable* vantrel_media_reader_table().
inline constexpr char kMediaReaderTableSymbol[] = "vantrel_media_reader_table";
