#pragma once

#include <QString>
#include <pugixml.hpp>
#include <vector>

class CBookmarkArchiv;

// What the folder and archive exports read of the archive: every bookmark they were asked for.
// A folder export writes the folder and every folder inside it; an archive export the
// bookmarks at the archive's top level and every folder. The formats without nesting (a page
// of links, a text listing) take them as sections, one per folder.
namespace BookmarkExport {

// One bookmark as the exports write it. A part its element lacks reads as empty, so that a
// damaged element is still written and the export goes on.
struct ExportedBookmark
{
    QString title;
    QString url;
    QString description;
};

ExportedBookmark ExportedBookmarkOf(const pugi::xml_node& item);
// Every bookmark of the folder and of the folders inside it, in tree order (a playlist's
// media).
std::vector<ExportedBookmark> BookmarksBelow(const pugi::xml_node& folder);

// One folder with its own bookmarks (not those of the folders inside it).
struct ExportSection
{
    QString name;  // the folder's title; "" for the archive's top level
    QString path;  // the titles from the export's outermost folder down to this one, by "\"
    int level = 0; // 1 for the exported folder and the archive's top-level folders, one more per
                   // folder around it; 0 for the archive's top level
    std::vector<ExportedBookmark> bookmarks;
};

// The folder, then every folder inside it in tree order (a folder before those inside it).
std::vector<ExportSection> FolderSections(const pugi::xml_node& folder);
// The bookmarks at the archive's top level (a section of level 0, only when there are some),
// then every folder of the archive in tree order.
std::vector<ExportSection> ArchiveSections(const CBookmarkArchiv& archive);
// The folder's title ("" when it has none).
QString FolderName(const pugi::xml_node& folder);

} // namespace BookmarkExport
