#pragma once

#include "media/MediaTree.h"

#include <QString>

#include <optional>

// What the media page's commands act on, set by a click in one of its trees or its search list:
// the address and file type of one item, or a group of items (an album, a picture category)
// that plays or exports as one playlist.
//
// The group is kept as its tree, its node id and the tree's build: once the tree is rebuilt, or
// the node has left it, the group reads as none, so no command ever acts on a node that is gone.
class MediaSelection
{
public:
    // The address of the item selected; empty while no single item is.
    QString sMediaPath;
    // Its file type ("mp3", "jpeg"), with which it is played.
    QString sMediaFileType;

    // A group node of one of the page's trees.
    struct GroupNode
    {
        MediaTree* tree = nullptr;
        int node = -1;
    };

    // oPlayNode: the group selected, while it is still in its tree's present build.
    std::optional<GroupNode> PlayNode() const;
    void SetPlayNode(MediaTree& tree, int node);
    void ClearPlayNode() { m_playNode.reset(); }

    // Nothing selected.
    void Clear();

private:
    struct KeptNode
    {
        GroupNode group;
        quint64 build = 0;
    };
    std::optional<KeptNode> m_playNode;
};
