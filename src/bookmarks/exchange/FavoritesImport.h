#pragma once

#include <QString>

#include <optional>
#include <pugixml.hpp>

// A folder of Internet shortcut files (a Favorites folder) read as a bookmark archive: every
// sub-folder becomes a folder, also an empty one, and every shortcut with an address a
// bookmark, in the order the file system lists the entries, depth first.
namespace FavoritesImport {

// Where the folder dialog opens: the home's "Favorites" when it is a folder, else "" (the
// dialogs' own start folder).
QString ProposedFolder();

// One shortcut of a folder listing: its title is the name without ".url", its address the
// "URL" of its "[InternetShortcut]" section (at most AppInit::kMaxIniValueChars characters).
struct Shortcut
{
    QString title;
    QString url;
};
// None for anything but a regular file whose name ends in ".url" in any letter case and
// which holds a non-empty address.
std::optional<Shortcut> ImportFavoritesFile(const QString& path);

// Builds a new archive document (root vtx, version 1.0) from the folder. Empty on success;
// otherwise why nothing was built: the folder cannot be listed, or it holds neither a folder
// nor a shortcut. A sub-folder that cannot be listed stays an empty folder; a folder reached
// a second time (through a link) is not walked again.
QString LoadIEFavorites(const QString& folder, pugi::xml_document& document);

} // namespace FavoritesImport
