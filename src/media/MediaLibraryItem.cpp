/*
 * Translates between attribute names and their atom numbers, and fills an item's attributes by
 * name. One name table serves both directions: it is indexed by atom, and a hash built from it on
 * first use answers the reverse lookup. Setting a value by name goes through that lookup, so a
 * name outside the table changes nothing.
 */
#include "media/MediaLibraryItem.h"

#include <QHash>

namespace MediaAttributes {

namespace {

const std::array<QString, kCount>& mediaAttributeNames()
{
    // An entry's position is its atom, so the order must match the Atom enum: index 1 is
    // "WM/Genre", which is Genre. A missing entry still compiles and leaves the last name empty.
    // MediaLibraryStore also uses these names as column names.
    static const std::array<QString, kCount> names = {QStringLiteral("MediaType"),
                                                      QStringLiteral("WM/Genre"),
                                                      QStringLiteral("Album"),
                                                      QStringLiteral("AlbumArtist"),
                                                      QStringLiteral("AlbumIDAlbumArtist"),
                                                      QStringLiteral("AlbumID"),
                                                      QStringLiteral("Author"),
                                                      QStringLiteral("ReleaseDate"),
                                                      QStringLiteral("BitRate"),
                                                      QStringLiteral("FileSize"),
                                                      QStringLiteral("FileType"),
                                                      QStringLiteral("WM/Director"),
                                                      QStringLiteral("WM/VideoWidth"),
                                                      QStringLiteral("WM/VideoHeight"),
                                                      QStringLiteral("RecordingTime"),
                                                      QStringLiteral("WM/Category"),
                                                      QStringLiteral("SyncOnly")};
    return names;
}

} // namespace

QString Name(int atom)
{
    // The range is checked before the cast, since -1 as size_t would index far past the array.
    return atom >= 0 && atom < kCount ? mediaAttributeNames()[size_t(atom)] : QString();
}

int AtomOf(const QString& name)
{
    // Initialised once even when threads race here, and only read afterwards.
    static const QHash<QString, int> atoms = [] {
        QHash<QString, int> byName;
        for (int atom = 0; atom < kCount; ++atom)
            byName.insert(mediaAttributeNames()[size_t(atom)], atom);
        return byName;
    }();
    return atoms.value(name, -1);
}

} // namespace MediaAttributes

void MediaLibraryItem::setItemInfo(const QString& attribute, const QString& value)
{
    const int atom = MediaAttributes::AtomOf(attribute);
    if (atom >= 0)
        attributes[size_t(atom)] = value;
}

MediaLibraryItem MediaLibraryItem::With(const QString& name, const QString& sourceURL,
                                        const QString& durationString,
                                        std::initializer_list<std::pair<QString, QString>> attributes)
{
    MediaLibraryItem item{name, sourceURL, durationString, {}};
    // Pairs apply in order, so a repeated name keeps its last value.
    for (const auto& [attribute, value] : attributes)
        item.setItemInfo(attribute, value);
    return item;
}
