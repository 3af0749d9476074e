/*
 * Turns right clicks, sub-page switches and the export command on the media page into actions on
 * one tree node. A view is mapped to its sub-page index, the view's current or pointed index to a
 * node, and the node is handed to the page's click handling, which sets the selection that Play
 * and Export work from. The menu and tab paths therefore run that click handling before they show
 * the menu or move the focus.
 */
#include "media/page/MediaCommands.h"

#include "app/Probes.h"
#include "media/MediaNodes.h"
#include "media/MediaTree.h"
#include "media/MediaTreeModel.h"
#include "media/page/MediaSelection.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/PointedNode.h"
#include "ui/plug/ToolPage.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/BookmarkExchange.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTreeView>

namespace {

bool isPlayableItemKind(int kind)
{
    return kind == mntAudioIt || kind == mntVideoIt || kind == mntPlaylistIt || kind == mntPhotoIt;
}

} // namespace

MediaCommands::MenuEntries MediaCommands::EntriesFor(const MediaTree& tree, int node, bool externalPlayer)
{
    const int kind = MediaNodes::GetNodeKind(tree.Tag(node));
    bool item = isPlayableItemKind(kind);
    // An attribute line counts as its parent item: a line under an audio item gives {true,
    // externalPlayer, false}. The parent must lie above kRoot before its tag is read.
    if (kind == mntAttributeLine) {
        const int parent = tree.Parent(node);
        item = parent > MediaTree::kRoot && isPlayableItemKind(MediaNodes::GetNodeKind(tree.Tag(parent)));
    }
    const bool group = kind == mntItemGroup;
    if (!item && !group)
        return {};
    return {true, externalPlayer, group};
}

MediaCommands::MediaCommands(const ToolPageSite& site, const std::array<QTreeView*, 4>& views,
                             MediaSelection& selection, MediaCommandsSite& commands)
    : m_site(site), m_views(views), m_selection(selection), m_commands(commands)
{}

int MediaCommands::SubPageOf(const QTreeView* view) const
{
    for (int sub = 0; sub < int(m_views.size()); ++sub) {
        if (m_views[size_t(sub)] == view)
            return sub;
    }
    return -1;
}

// The caller must have checked the range of subPage, as the array is indexed unchecked; a null
// view or no current index gives no node.
std::optional<int> MediaCommands::SelectedNode(int subPage) const
{
    const QTreeView* view = m_views[size_t(subPage)];
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    if (!current.isValid())
        return std::nullopt;
    return static_cast<const MediaTreeModel*>(view->model())->NodeOf(current);
}

void MediaCommands::ShowMediaContextMenu(QTreeView* view, const QPoint& pos)
{
    const int subPage = SubPageOf(view);
    // The null test is needed besides the index: SubPageOf(nullptr) would match a slot whose view
    // is still null.
    if (!view || subPage < 0)
        return;
    // The commands act on the node under the pointer as on a clicked node.
    const QModelIndex pointed = PointedNode::Select(*view, pos);
    if (!pointed.isValid())
        return;
    auto* model = static_cast<MediaTreeModel*>(view->model());
    const int node = model->NodeOf(pointed);
    m_commands.ClickNode(subPage, node);
    const MenuEntries entries = EntriesFor(model->Tree(), node, !AppInit::Platform().sWMPExe.isEmpty());
    if (!entries.play)
        return;
    CommandBars& bars = m_site.panel.CommandTBars();
    const QWidget* popup = bars.popup(ToolCommand::MediaItemPopup);
    const std::pair<int, bool> shown[] = {{ToolCommand::PlayMedia, entries.play},
                                          {ToolCommand::OpenInMediaPlayer, entries.openWith},
                                          {ToolCommand::ExportPlaylist, entries.exportPlaylist}};
    // Visibility is set both ways each time because the popup keeps its state: Export hidden for
    // an item must come back for a group.
    for (const auto& [id, visible] : shown) {
        if (QAction* entry = CommandBars::FindControlIn(popup, id))
            entry->setVisible(visible);
    }
    bars.ShowContextPopup(ToolCommand::MediaItemPopup, QCursor::pos());
}

void MediaCommands::TabControl2_SelectedChanged(int index)
{
    m_site.panel.NudgeFormHeight();
    SelectMediaTab(index);
}

void MediaCommands::SelectMediaTab(int index)
{
    CommandBars& bars = m_site.panel.CommandTBars();
    for (int id : {ToolCommand::PlayMedia, ToolCommand::ExportPlaylist}) {
        if (QAction* control = bars.FindControl(id))
            control->setEnabled(false);
    }
    // Disabling and clearing come before the click below, which may enable the commands and set a
    // group again; afterwards they would undo its work.
    m_selection.ClearPlayNode();
    // An index such as -1 or 4, or a null view, ends here with both commands left disabled.
    if (index < 0 || index >= int(m_views.size()) || !m_views[size_t(index)])
        return;
    if (const std::optional<int> node = SelectedNode(index))
        m_commands.ClickNode(index, *node);
    m_views[size_t(index)]->setFocus(Qt::OtherFocusReason);
}

void MediaCommands::ExportPlaylist()
{
    const std::optional<MediaLibraryNode> node = m_commands.CurrentMediaNode();
    // A group without children is not exported.
    if (node && node->hasChild)
        m_site.host.services().bookmarkExchange().ExportMediaNode(&m_site.panel.Window(), *node);
}
