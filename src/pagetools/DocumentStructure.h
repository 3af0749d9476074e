#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <vector>

// The document structure page: the element tree of a page as an indented listing of tags whose
// containers fold and whose thirteen chosen attributes each switch between their value and "*".

// One attribute the listing shows behind a tag name, in the order the texts stand there.
struct StructAttribute
{
    const char* label;
    // The name the page script reads it by.
    const char* readAs;
    // Its value is shown at first; otherwise "*" is.
    bool shown;
};

inline constexpr std::array<StructAttribute, 13> kStructAttributes{{
    {"ID", "id", true},
    {"NAME", "name", true},
    {"TITLE", "title", true},
    {"REL", "rel", false},
    {"HREF", "href", false},
    {"CLASS", "class", false},
    {"CLASSID", "classid", false},
    {"CODE", "code", false},
    {"CODEBASE", "codebase", false},
    {"SRC", "src", false},
    {"TYPE", "type", false},
    {"ACTION", "action", false},
    {"METHOD", "method", false},
}};

// One element of the tree as the page reported it.
struct StructElement
{
    // Upper case, as the engine reports an HTML element's name.
    QString tag;
    int childCount = 0;
    // The attributes of kStructAttributes by the same index, as written; absent ones are empty.
    std::array<QString, kStructAttributes.size()> attributes;
};

// The element tree taken from the page once, when the command ran.
struct StructTree
{
    // The address of the document the root belongs to.
    QString url;
    // The root first, then every element in document order, each followed by its descendants.
    std::vector<StructElement> elements;
};

namespace DocumentStructure {

// The names kStructAttributes are read by, for the page script.
QStringList AttributeNames();

// The tree from the page script's listing: a JSON array with one array per element in the order
// of StructTree::elements, each [tag, number of child elements, then the attribute values in the
// order of kStructAttributes, null where absent; trailing nulls may be left out]. A listing that
// does not read gives a tree without elements.
StructTree ReadTree(const QString& url, const QString& listing);

// The page for a tree with a root: the whole text, written into a blank window in one go. Each
// element that has children takes the next value of the counter for its block, after its own
// children did; the counter is 16 bits wide and wraps. Builds that run at the same time share the
// counter, so every block id of a page stays unique.
QString CreateHtmlStruct(const StructTree& tree, std::atomic<qint16>& nHtmlNodeCounter);

// The window's caption for the page CreateHtmlStruct builds.
QString PageTitle();

// The page shown instead when the document of the focused frame could not be listed: the frame's
// address (its src as written, completed against the page as the source command does:
// PageSourceRules::PageSourceAddress with the page's address, base and origin) and that access
// was denied. On a page read from the web a src a web page may not link to (a local file, a
// page of the program) is shown as written, as text without a link.
QString FrameFallbackPage(const QString& frameSrc, const QString& pageAddress, const QString& pageBase,
                          const QString& pageOrigin);

// The fallback page's title.
QString FrameFallbackTitle();

} // namespace DocumentStructure
