#pragma once

#include "platform/XmlDocument.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <pugixml.hpp>

// The small rules of the archive file that the store, its tree and its lookups share.
namespace ArchiveXml {

// Image keys of the bookmark tree's nodes; the whole bookmark page tells kinds apart by them.
inline constexpr auto kImageRoot = "Archiv";
inline constexpr auto kImageFolder = "Dir";
inline constexpr auto kImageOpenFolder = "OpenDir";
inline constexpr auto kImagePage = "Url";
inline constexpr auto kImageMedia = "wmp";
inline constexpr auto kImageFeed = "xml";

inline constexpr auto kFeedType = "application/rss+xml";

// True when a link's type names a feed, in any letter case (the readers of one bookmark and the
// exports; the tree's image takes the lower-case type only).
bool IsFeedType(const char* type);

// The tree shows folders and items whatever the letter case of their names; lookups by id and
// the readers of one bookmark take the lower-case names only.
bool IsFolderName(const char* name);
bool IsItemName(const char* name);
inline bool IsTreeElement(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element && (IsFolderName(node.name()) || IsItemName(node.name()));
}
inline bool IsTreeFolder(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element && IsFolderName(node.name());
}

// The archive's text as characters, a leading U+FEFF kept (XmlDocument::characters).
inline QString Utf8(const char* text)
{
    return XmlDocument::characters(text);
}

// The text of the named child element ("" when there is none).
inline QString ChildText(const pugi::xml_node& element, const char* child)
{
    return Utf8(element.child(child).text().get());
}

// Replaces everything inside the element by the text.
void SetElementText(pugi::xml_node element, const QString& text);

// Sets the attribute, adding it after the existing ones when it is missing.
void SetAttribute(pugi::xml_node element, const char* name, const QString& value);

// The number an id text stands for when it is written the way the archive writes ids
// (decimal digits, no sign, no leading zero, at most 18 digits); none otherwise.
std::optional<qint64> CanonicalId(QStringView text);
std::optional<qint64> CanonicalId(const char* text);

// True when the URL names a media file by its extension (".mp3", ".avi", ...); a URL with a
// query never does. Pictures: JPEG and PNG pictures count too (GIF, BMP and TIFF never do).
enum class MediaPictures
{
    Left,
    Taken,
};
bool IsMediaUrl(const QString& url, MediaPictures pictures = MediaPictures::Left);

// The image of an item's node: a feed wins over a media URL, which wins over a page.
const char* ItemImage(const pugi::xml_node& item);

// Visits, in document order, every folder and item the tree shows below parent: its folder
// and item children and, below each folder, the same again (a folder before its contents).
template <typename Visit> void ForEachTreeElement(const pugi::xml_node& parent, Visit&& visit)
{
    pugi::xml_node node = parent.first_child();
    if (!node)
        return;
    for (;;) {
        if (IsTreeElement(node)) {
            visit(node);
            if (IsFolderName(node.name()) && node.first_child()) {
                node = node.first_child();
                continue;
            }
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == parent)
                return;
        }
        node = node.next_sibling();
    }
}

// The number of levels the tree shows below parent: 1 for folders and items lying directly
// in it, one more for each folder they lie in. Counted without recursion, so any depth of
// file is measured.
int TreeDepth(const pugi::xml_node& parent);
// The levels the tree shows down to the element: 0 for the document element, 1 for a folder or
// item lying in it, one more for each folder around it.
int TreeLevel(const pugi::xml_node& element);

} // namespace ArchiveXml
