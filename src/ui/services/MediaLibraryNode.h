#pragma once

#include <QString>

#include <functional>

// A node of the media library's trees, as the tool panel's current library node: what the
// playlist exports take of it. The media page makes one for the node selected in its trees.
struct MediaLibraryNode
{
    // The node's path in its tree, beginning with the root's caption: a node under "Pictures"
    // starts the playlist exports' save dialogs in the Pictures folder, any other in Music.
    QString fullPath;
    // The node has child nodes; a playlist of a node without any is never asked for.
    bool hasChild = false;
    // Writes the playlist of the media below the node, titled with its caption, to the file;
    // false when nothing was written (the writer has shown why).
    std::function<bool(const QString& file)> writePlaylist;
    // The node's own caption ("Rock", "Artist - Album"): the name its exported playlist is
    // offered under.
    QString caption;
};
