#pragma once

#include <QString>

// The kinds of the nodes of the media library's trees and the tags that carry them. An item of
// the all-media tree is tagged with its index in the page's URL table, "0" and its kind's digit
// ("1700": index 17, an audio item); an attribute line "03"; roots, categories, value nodes,
// groups and placeholders their kind as a number.
enum MediaNodeType : int
{
    mntAudioIt = 0,
    mntVideoIt = 1,
    mntPlaylistIt = 2,
    mntAttributeLine = 3,
    mntAudioRoot = 4,
    mntVideoRoot = 5,
    mntPlaylistRoot = 6,
    mntLibraryRoot = 7,
    mntNotDefined = 8,
    mntPhotoIt = 9,
    mntPhotoRoot = 10,
    mntGenreCategory = 11,
    mntAlbumCategory = 12,
    mntArtistCategory = 13,
    mntYearCategory = 14,
    mntVideoGenreCategory = 15,
    mntDirectorCategory = 16,
    mntVideoYearCategory = 17,
    mntValueNode = 18,
    mntPictureCategory = 19,
    mntPictureYearCategory = 20,
    mntItemGroup = 21,
    mntPlaceholder = 22
};

namespace MediaNodes {

// The tag of an item of the all-media tree: its index, "0" and the kind's digit.
QString ItemTag(int index, int kind);
// The tag of an item of a category tree: "0" and the kind's digit ("00" audio, "09" a picture).
inline QString CategoryItemTag(int kind)
{
    return QLatin1Char('0') + QString::number(kind);
}
// The tag of an attribute line.
inline QString AttributeLineTag()
{
    return QStringLiteral("03");
}
// The tag of a root, category, value, group or placeholder node: its kind as a number.
inline QString KindTag(int kind)
{
    return QString::number(kind);
}

// The kind a tag carries: its last two characters as a number. A tag that is no number gives
// -1 and is logged ("frmTools_GetNodeKind()"), so no event handler receives a failure.
int GetNodeKind(const QString& tag);
// The index a tag carries: all but its last two characters, trimmed; -1 for a tag shorter than
// three characters, and (logged) for one that is no number.
int GetNodeIndex(const QString& tag);

// The kind of a library item by its media type: "audio" 0, "video" 1, "playlist" 2, "photo" 9,
// anything else 8 (exact, case-sensitive).
int GetMediaNodeType(const QString& mediaType);

// Whether a kind is that of an item (audio, video, playlist, other, picture).
bool IsItemKind(int kind);

} // namespace MediaNodes
