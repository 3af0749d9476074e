#include "bookmarks/BookmarkSearch.h"

#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"

#include <pugixml.hpp>

namespace BookmarkSearch {

namespace {

const QString kFeedMark = QStringLiteral("<FEED />");

bool contains(const QString& text, const QString& query)
{
    return text.toUpper().contains(query);
}

// The direct bookmarks of a folder (or of the root) that match.
void searchItems(const pugi::xml_node& folder, const QString& query, const Options& options, QList<Hit>& hits)
{
    for (const pugi::xml_node& item : folder.children("item")) {
        const std::optional<Bookmark> bookmark = CBookmarkArchiv::GetUrlFromXml(item);
        if (!bookmark)
            continue;
        QString title = bookmark->Titel;
        if (title.startsWith(kFeedMark) && title.size() > kFeedMark.size())
            title = title.mid(kFeedMark.size());
        if ((options.title && contains(title, query)) ||
            (options.address && contains(bookmark->URL, query)) ||
            (options.description && contains(bookmark->Info, query)))
            hits.append({title, bookmark->URL, bookmark->Info, QString::number(bookmark->MapIndex)});
    }
}

} // namespace

QList<Hit> SearchBookmarkArchive(const pugi::xml_document& archive, const QString& text,
                                 const Options& options)
{
    const QString query = text.toUpper();
    QList<Hit> hits;
    searchItems(archive.document_element(), query, options, hits);
    for (const pugi::xpath_node& found : archive.select_nodes(".//folder")) {
        const pugi::xml_node folder = found.node();
        const QString title = ArchiveXml::ChildText(folder, "title");
        if (options.folder && contains(title, query))
            hits.append({title, QString(), QString(), ArchiveXml::Utf8(folder.attribute("idinfo").value())});
        searchItems(folder, query, options, hits);
    }
    return hits;
}

} // namespace BookmarkSearch
