#include "media/page/MediaSelection.h"

std::optional<MediaSelection::GroupNode> MediaSelection::PlayNode() const
{
    if (!m_playNode)
        return std::nullopt;
    const MediaTree& tree = *m_playNode->group.tree;
    if (tree.Build() != m_playNode->build || !tree.Contains(m_playNode->group.node))
        return std::nullopt;
    return m_playNode->group;
}

void MediaSelection::SetPlayNode(MediaTree& tree, int node)
{
    m_playNode = KeptNode{{&tree, node}, tree.Build()};
}

void MediaSelection::Clear()
{
    sMediaPath.clear();
    sMediaFileType.clear();
    ClearPlayNode();
}
