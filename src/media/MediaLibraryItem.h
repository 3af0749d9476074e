#pragma once

#include <QString>
#include <array>
#include <initializer_list>
#include <utility>

// The attributes the library keeps of every item, numbered by their atoms in this order:
// "MediaType", "WM/Genre", "Album", "AlbumArtist", "AlbumIDAlbumArtist", "AlbumID", "Author",
// "ReleaseDate", "BitRate", "FileSize", "FileType", "WM/Director", "WM/VideoWidth",
// "WM/VideoHeight", "RecordingTime", "WM/Category", "SyncOnly".
namespace MediaAttributes {

enum Atom : int
{
    MediaType,
    Genre,
    Album,
    AlbumArtist,
    AlbumIDAlbumArtist,
    AlbumID,
    Author,
    ReleaseDate,
    BitRate,
    FileSize,
    FileType,
    Director,
    VideoWidth,
    VideoHeight,
    RecordingTime,
    Category,
    SyncOnly,
    kCount
};

// The attribute's name ("WM/Genre"); empty for a number outside the atoms.
QString Name(int atom);
// The atom of a name (exact, case-sensitive); -1 for a name the library does not keep.
int AtomOf(const QString& name);

} // namespace MediaAttributes

// A media item of the library as its pages read it: its name, its address, its duration
// ("MM:SS", "H:MM:SS" from an hour) and its attributes, each text as stored; an attribute the
// item lacks, or one the library does not keep, reads as empty.
struct MediaLibraryItem
{
    QString name;
    QString sourceURL;
    QString durationString;
    std::array<QString, MediaAttributes::kCount> attributes;

    QString getItemInfoByAtom(int atom) const
    {
        return atom >= 0 && atom < MediaAttributes::kCount ? attributes[size_t(atom)] : QString();
    }
    QString getItemInfo(const QString& attribute) const
    {
        return getItemInfoByAtom(MediaAttributes::AtomOf(attribute));
    }
    // Sets an attribute by name; a name the library does not keep is dropped.
    void setItemInfo(const QString& attribute, const QString& value);

    // An item with the attributes given by name.
    static MediaLibraryItem With(const QString& name, const QString& sourceURL, const QString& durationString,
                                 std::initializer_list<std::pair<QString, QString>> attributes);
};
