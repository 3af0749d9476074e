#pragma once

#include <QList>
#include <QString>

class MediaLibraryTree;
class MediaTree;

// The search of the all-media tree, without a window: which loaded nodes contain a text, and
// what the hit list shows of each.
namespace MediaSearch {

// The kinds of nodes searched.
struct Options
{
    bool audio = false;
    bool video = false;
    bool playlist = false;
    bool attribute = false;
    bool photo = false;
};

// One row of the hit list.
struct Hit
{
    // The text that matched: an item's name, or an attribute line's value in upper case.
    QString found;
    QString pathText;
    // The address of the item (of the line's item for an attribute line).
    QString url;
    QString typeName;
    // The node's stable id in the tree.
    int node = -1;
};

// The nodes of the tree in the order they were added whose kind is ticked and whose text
// contains the text, regardless of case: an item by its name, an attribute line by its value
// after the first colon (the label is never searched; a line without a colon is taken whole).
// Roots, placeholders and entries of another media type are never listed.
QList<Hit> SearchMediaLibrary(const MediaTree& tree, const MediaLibraryTree& items, const QString& text,
                              const Options& options);

// "Audio", "Video", "Playlist" or "Picture" for the kind an item's tag carries; "" for any other.
QString GetMediaTypeName(const QString& tag);

// The item a hit's node stands for: the node itself when it is an audio, video, playlist or
// picture item, the item (of any media type) of an attribute line; -1 for any other node or one
// no longer in the tree.
int ItemOfHit(const MediaTree& tree, int node);

} // namespace MediaSearch
