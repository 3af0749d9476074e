#pragma once

#include "ui/services/MediaLibraryNode.h"

#include <QString>

class DesktopPrograms;
class MediaTree;
class QWidget;
class ToolPanelHost;

// Loads the attribute lines of a tree's items before their group is played: songs, pictures.
// Each replaces the item's placeholder by its lines unless the item was expanded before.
class MediaItemExpander
{
public:
    virtual ~MediaItemExpander() = default;
    virtual void ExpandAudioItem(MediaTree& tree, int node) = 0;
    virtual void ExpandPictureItem(MediaTree& tree, int node) = 0;
};

// Plays what the media library page selected: an item in a media window of the program, a JPEG
// or PNG picture as a page in a window without bars, a group node as one media window playing
// its playlist; or, external, hands the item or a playlist of the group to the desktop's player
// (its program found at start-up, started detached with the one path as its one argument).
class MediaItemPlayer
{
public:
    // Messages go over owner.
    MediaItemPlayer(ToolPanelHost& host, const DesktopPrograms& desktop, QWidget* owner);

    // An item by its path or address and its file type; nothing for an empty path.
    void PlayMediaItem(const QString& sPath, const QString& sFileType, bool bExternal);
    // A group node of the tree, as the main window takes it (group); nothing for a node without
    // children. Songs and pictures are expanded first. External: the group's playlist is written
    // to TMP/<time stamp>.wpl, listed for deletion at the next start, and the player starts only
    // when it was written.
    void PlayMediaGroup(MediaTree& tree, int oNode, const MediaLibraryNode& group, bool bExternal,
                        MediaItemExpander& expander);

    // JPG, JPEG and PNG (trimmed, regardless of case) open as a page.
    static bool IsPictureFile(const QString& fileType);
    // Expands each child of the node with the expander of the kind: songs (audio items) or
    // pictures; nothing for another kind.
    static void ExpandMediaNodeChildren(MediaTree& tree, int oNode, int kind, MediaItemExpander& expander);

private:
    // The desktop's player with the one path; a start that fails is logged and its reason shown.
    void StartExternalPlayer(const QString& path);

    ToolPanelHost& m_host;
    const DesktopPrograms& m_desktop;
    QWidget* m_owner;
};
