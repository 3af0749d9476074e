#include "bookmarks/exchange/ExportSource.h"

#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <unordered_map>

namespace BookmarkExport {
namespace {

// Every folder below parent as a section, in tree order; the bookmarks of parent itself go to
// the section at index into. Walked without a call per level, so a folder of any depth is
// exported.
void AddSections(const pugi::xml_node& parent, std::vector<ExportSection>& sections, std::size_t into)
{
    std::unordered_map<pugi::xml_node_struct*, std::size_t> sectionOf{{parent.internal_object(), into}};
    ArchiveXml::ForEachTreeElement(parent, [&](const pugi::xml_node& element) {
        const std::size_t around = sectionOf.at(element.parent().internal_object());
        if (!ArchiveXml::IsTreeFolder(element)) {
            sections[around].bookmarks.push_back(ExportedBookmarkOf(element));
            return;
        }
        const QString name = FolderName(element);
        const ExportSection& outer = sections[around];
        ExportSection section{name, outer.level == 0 ? name : outer.path + u'\\' + name, outer.level + 1, {}};
        sectionOf.emplace(element.internal_object(), sections.size());
        sections.push_back(std::move(section));
    });
}

} // namespace

ExportedBookmark ExportedBookmarkOf(const pugi::xml_node& item)
{
    return {ArchiveXml::ChildText(item, "title"), ArchiveXml::ChildText(item, "link"),
            ArchiveXml::ChildText(item, "descr")};
}

std::vector<ExportedBookmark> BookmarksBelow(const pugi::xml_node& folder)
{
    std::vector<ExportedBookmark> bookmarks;
    ArchiveXml::ForEachTreeElement(folder, [&bookmarks](const pugi::xml_node& element) {
        if (!ArchiveXml::IsTreeFolder(element))
            bookmarks.push_back(ExportedBookmarkOf(element));
    });
    return bookmarks;
}

std::vector<ExportSection> FolderSections(const pugi::xml_node& folder)
{
    const QString name = FolderName(folder);
    std::vector<ExportSection> sections{{name, name, 1, {}}};
    AddSections(folder, sections, 0);
    return sections;
}

std::vector<ExportSection> ArchiveSections(const CBookmarkArchiv& archive)
{
    std::vector<ExportSection> sections(1);
    AddSections(archive.oDOMDoc().document_element(), sections, 0);
    if (sections.front().bookmarks.empty())
        sections.erase(sections.begin());
    return sections;
}

QString FolderName(const pugi::xml_node& folder)
{
    return ArchiveXml::ChildText(folder, "title");
}

} // namespace BookmarkExport
