#include "media/page/MediaSearchPanel.h"

#include "media/MediaTreeModel.h"
#include "media/page/AllMediaTree.h"
#include "media/page/MediaSelection.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/ReportList.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

// The hidden cell of a hit: its node's id.
constexpr int kHitNodeCell = 4;

} // namespace

MediaSearchPanel::MediaSearchPanel(const ToolPageSite& site, AllMediaTree& allMedia,
                                   MediaSelection& selection, QTreeView& view, PlayItem play)
    : m_site(site), m_allMedia(allMedia), m_selection(selection), m_view(view), m_play(std::move(play)),
      m_pane(*site.searchPane), m_hits(*site.searchPane->Hits()),
      m_check5(m_pane.findChild<QCheckBox*>(QStringLiteral("Check5"))),
      m_check6(m_pane.findChild<QCheckBox*>(QStringLiteral("Check6"))),
      m_check7(m_pane.findChild<QCheckBox*>(QStringLiteral("Check7"))),
      m_check8(m_pane.findChild<QCheckBox*>(QStringLiteral("Check8"))),
      m_check9(m_pane.findChild<QCheckBox*>(QStringLiteral("Check9")))
{
    // Items are searched by their names until the user chooses otherwise.
    for (QCheckBox* option : {m_check8, m_check7, m_check5, m_check6})
        option->setChecked(true);
    m_check9->setChecked(false);
    m_hits.setFocusPolicy(Qt::NoFocus);
    connect(m_pane.SearchButton(), &QPushButton::clicked, this, &MediaSearchPanel::Command2_Click);
    connect(&m_pane, &SearchSplitPane::SearchRequested, this, &MediaSearchPanel::Command2_Click);
    connect(&m_hits, &ReportList::GotFocus, this, &MediaSearchPanel::ReportControl4_SelectionChanged);
    connect(&m_hits, &ReportList::SelectionChanged, this, &MediaSearchPanel::ReportControl4_SelectionChanged);
    connect(&m_hits, &ReportList::RowDblClick, this, [this] { PlaySelectedMediaResult(); });
    connect(&m_hits, &ReportList::KeyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            PlaySelectedMediaResult();
    });
    // A row names its node by id: any change of the tree (a root loaded, a rebuild) empties the
    // list, so no row is left that leads to a node it was not made for.
    const QAbstractItemModel* model = view.model();
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, change, this, &MediaSearchPanel::TreeView4_Changed);
    connect(model, &QAbstractItemModel::modelReset, this, &MediaSearchPanel::TreeView4_Changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, &MediaSearchPanel::TreeView4_Changed);
    UpdatePhotoSearchOption();
}

MediaTreeModel& MediaSearchPanel::Model() const
{
    return *static_cast<MediaTreeModel*>(m_view.model());
}

void MediaSearchPanel::ShowMediaSearchPanel(bool bShow)
{
    m_pane.SetShown(bShow);
    if (bShow)
        m_pane.SearchText()->setFocus(Qt::OtherFocusReason);
}

void MediaSearchPanel::Command2_Click()
{
    if (m_allMedia.IsLoading())
        return;
    m_pane.RunSearch(
        &m_site.panel.Window(),
        [this](const QString& text) {
            return SearchMediaLibrary(text,
                                      {m_check8->isChecked(), m_check7->isChecked(), m_check6->isChecked(),
                                       m_check9->isChecked(), m_check5->isChecked()});
        },
        [this] {
            // The first node of the tree: the top node.
            const MediaTree& tree = m_allMedia.Tree();
            if (!tree.Children(MediaTree::kRoot).empty())
                m_view.setCurrentIndex(Model().IndexOf(tree.Children(MediaTree::kRoot).front()));
        },
        [this] { m_site.panel.Form_Resize(); });
}

bool MediaSearchPanel::SearchMediaLibrary(const QString& sFind, const MediaSearch::Options& options)
{
    m_hits.RemoveAllRecords();
    for (const MediaSearch::Hit& hit :
         MediaSearch::SearchMediaLibrary(m_allMedia.Tree(), m_allMedia.Items(), sFind, options))
        m_hits.AddRecord({hit.found, hit.pathText, hit.url, hit.typeName, QString::number(hit.node)});
    m_hits.Populate();
    return m_hits.RecordCount() > 0;
}

bool MediaSearchPanel::SelectMediaSearchHit(int row)
{
    if (row < 0 || row >= m_hits.RecordCount())
        return false;
    const MediaTree& tree = m_allMedia.Tree();
    bool isNumber = false;
    const int node = m_hits.Value(row, kHitNodeCell).toInt(&isNumber);
    const int item = isNumber ? MediaSearch::ItemOfHit(tree, node) : -1;
    if (item < 0)
        return false;
    for (int parent = tree.Parent(node); parent > MediaTree::kRoot; parent = tree.Parent(parent))
        m_view.expand(Model().IndexOf(parent));
    const QModelIndex index = Model().IndexOf(node);
    m_view.setCurrentIndex(index);
    m_view.scrollTo(index);
    // A hit is an item: no group is played in its place.
    m_selection.ClearPlayNode();
    m_selection.sMediaPath = m_allMedia.UrlOfItem(item);
    m_selection.sMediaFileType = m_allMedia.Items().GetItemFileType(item);
    m_site.host.SetStatusbarText(m_selection.sMediaPath, 0);
    if (QAction* play = m_site.panel.CommandTBars().FindControl(ToolCommand::PlayMedia))
        play->setEnabled(true);
    return true;
}

void MediaSearchPanel::PlaySelectedMediaResult()
{
    m_view.setFocus(Qt::OtherFocusReason);
    const QModelIndex selected = m_view.currentIndex();
    if (!selected.isValid() || !m_view.selectionModel()->isSelected(selected))
        return;
    const int item = MediaSearch::ItemOfHit(m_allMedia.Tree(), Model().NodeOf(selected));
    if (item < 0)
        return;
    m_play(m_allMedia.UrlOfItem(item), m_allMedia.Items().GetItemFileType(item));
}

bool MediaSearchPanel::UpdatePhotoSearchOption()
{
    const bool supported = m_allMedia.SupportPhotos();
    const bool changed = supported != m_photoOptionShown;
    m_photoOptionShown = supported;
    m_pane.SetOptionShown(m_check5, supported);
    return changed;
}

void MediaSearchPanel::ClearHits()
{
    m_hits.RemoveAllRecords();
    m_hits.setFocusPolicy(Qt::NoFocus);
    m_pane.Collapse();
}

void MediaSearchPanel::TreeView4_Changed()
{
    // A root's load adds many rows: only the first change has hits to empty.
    if (m_hits.RecordCount() > 0)
        ClearHits();
}

void MediaSearchPanel::ReportControl4_SelectionChanged()
{
    SelectMediaSearchHit(SelectedHit());
}

int MediaSearchPanel::SelectedHit() const
{
    const QList<int> selected = m_hits.SelectedRecords();
    return selected.isEmpty() ? -1 : selected.constFirst();
}
