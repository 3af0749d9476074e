#include "bookmarks/exchange/ExportSource.h"

#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"

namespace BookmarkExport {

std::vector<ExportedBookmark> FolderBookmarks(const pugi::xml_node& folder)
{
    std::vector<ExportedBookmark> bookmarks;
    for (const pugi::xml_node& child : folder.children()) {
        if (child.type() == pugi::node_element && ArchiveXml::IsItemName(child.name())) {
            bookmarks.push_back({ArchiveXml::ChildText(child, "title"), ArchiveXml::ChildText(child, "link"),
                                 ArchiveXml::ChildText(child, "descr")});
        }
    }
    return bookmarks;
}

std::vector<pugi::xml_node> ArchiveFolders(const CBookmarkArchiv& archive)
{
    std::vector<pugi::xml_node> folders;
    for (const pugi::xml_node& child : archive.oDOMDoc().document_element().children()) {
        if (ArchiveXml::IsTreeFolder(child))
            folders.push_back(child);
    }
    return folders;
}

QString FolderName(const pugi::xml_node& folder)
{
    return ArchiveXml::ChildText(folder, "title");
}

} // namespace BookmarkExport
