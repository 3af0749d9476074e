#pragma once

#include "ui/services/MediaLibraryNode.h"

#include <array>
#include <optional>

class MediaSelection;
class QPoint;
class MediaTree;
class QTreeView;
struct ToolPageSite;

// What the media commands ask of the page: its trees' clicks and the node its commands act on.
class MediaCommandsSite
{
public:
    virtual ~MediaCommandsSite() = default;
    // The click handling of the sub-page's tree (0 all media, 1 music, 2 video, 3 pictures) for
    // one of its nodes: the selection, Play and Export by the node's kind.
    virtual void ClickNode(int subPage, int node) = 0;
    // The group the selection holds, as the playlist export takes it; none while there is none.
    virtual std::optional<MediaLibraryNode> CurrentMediaNode() const = 0;
};

// The media page's context menu (popup 348) over its four trees, the switch between its
// sub-pages and the playlist export (343).
class MediaCommands
{
public:
    // The entries of popup 348 shown for a node.
    struct MenuEntries
    {
        bool play = false;
        bool openWith = false;
        bool exportPlaylist = false;
        bool operator==(const MenuEntries&) const = default;
    };
    // An audio, video, playlist or picture item, or an attribute line of one: Play and Open
    // with; a group (an album, a picture category): those and Export; any other node nothing.
    // Open with only while the desktop has an external player.
    static MenuEntries EntriesFor(const MediaTree& tree, int node, bool externalPlayer);

    // views are the page's trees by sub-page, made when the page loads.
    MediaCommands(const ToolPageSite& site, const std::array<QTreeView*, 4>& views, MediaSelection& selection,
                  MediaCommandsSite& commands);

    // The right click on a tree of the page: the node under the pointer becomes the selected
    // one (its click handling runs), then popup 348 shows at the pointer with the entries of
    // that node; nothing shows without a node or for a node that cannot be played.
    void ShowMediaContextMenu(QTreeView* view, const QPoint& pos);
    // The sub-page chosen: the panel laid out again, then SelectMediaTab.
    void TabControl2_SelectedChanged(int index);
    // Play and Export disabled and the group cleared; on a sub-page, the click handling of its
    // tree's selected node runs again and the tree takes the focus.
    void SelectMediaTab(int index);
    // 343: the selected group written as a playlist through the bookmark exchange's export.
    void ExportPlaylist();

private:
    int SubPageOf(const QTreeView* view) const;
    std::optional<int> SelectedNode(int subPage) const;

    const ToolPageSite& m_site;
    const std::array<QTreeView*, 4>& m_views;
    MediaSelection& m_selection;
    MediaCommandsSite& m_commands;
};
