#pragma once

#include "media/MediaLibraryItem.h"

#include <QLocale>
#include <QStringList>

// The attribute lines of a media item's node, "<label> <value>", in the fixed order of its kind:
// audio nine (Artist, Album, Genre, Year, Duration, Bit rate, Size, File type, Url), video eight
// (Genre, Director, Year, Video size, Duration, Size, File type, Url), picture six (Category,
// Recorded, Dimension, Size, File type, Url), another media type five (Genre, Duration, Size,
// File type, Url). Values are taken as stored; numbers are written in the locale given.
namespace MediaItemLines {

// The lines of an item of the kind (0, 1, 8 or 9); none for another kind.
QStringList LinesOf(const MediaLibraryItem& item, int kind, const QLocale& locale);

// "Size: 1.5 MB": the bytes in millions to two places (a tie to the even digit), no trailing
// zeros; the bare "Size:" when the size is no number.
QString SizeLine(const QString& fileSize, const QLocale& locale);
// "640x480"; "640x" with no height; "" when both are empty.
QString Dimension(const QString& width, const QString& height);
// The duration, "" for "00:00".
QString Duration(const QString& durationString);
// The four-digit year of an item's date (ReleaseDate for sound and video, the first ten
// characters of RecordingTime for a picture) when it reads as a date: ISO "YYYY-MM-DD...", the
// locale's short date or "DD.MM.YYYY"; "" otherwise.
QString GetMediaYear(const MediaLibraryItem& item, const QLocale& locale);

} // namespace MediaItemLines
