#pragma once

#include <QString>
#include <pugixml.hpp>
#include <vector>

class CBookmarkArchiv;

// What the folder and archive exports read of the archive. A folder export writes the folder's
// own bookmarks, not those of its sub-folders; an archive export writes the folders lying
// directly under the archive's root, each with its own bookmarks, and nothing else.
namespace BookmarkExport {

// One bookmark as the exports write it. A part its element lacks reads as empty, so that a
// damaged element is still written and the export goes on.
struct ExportedBookmark
{
    QString title;
    QString url;
    QString description;
};

std::vector<ExportedBookmark> FolderBookmarks(const pugi::xml_node& folder);
std::vector<pugi::xml_node> ArchiveFolders(const CBookmarkArchiv& archive);
// The folder's title ("" when it has none).
QString FolderName(const pugi::xml_node& folder);

} // namespace BookmarkExport
