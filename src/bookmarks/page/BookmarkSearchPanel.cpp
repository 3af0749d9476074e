/*
 * Runs a text search over the bookmark archive and ties the rows of the hit list to nodes of the
 * page's tree. The search button and the pane's own request both reach Command1_Click, which hands
 * the pane a callback that fills the list. Selecting a row selects its node; a double click or
 * Enter goes on to the properties or the rename. A row keeps only the node's id, so a reset of the
 * tree model makes the rows unusable until the next search.
 */
#include "bookmarks/page/BookmarkSearchPanel.h"

#include "bookmarks/BookmarkSearch.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/page/BookmarkPage.h"
#include "bookmarks/page/BookmarkPageRules.h"
#include "bookmarks/page/BookmarkTreeView.h"
#include "platform/ui/ReportList.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Cell of the id in a hit row, after title, address and description in cells 0 to 2; it must match
// the order in which SearchBookmarkArchive fills a record.
constexpr int kIdCell = 3;

} // namespace

BookmarkSearchPanel::BookmarkSearchPanel(BookmarkPage& page, const ToolPageSite& site)
    : m_page(page), m_site(site), m_pane(*site.searchPane), m_hits(*site.searchPane->Hits()),
      m_check1(m_pane.findChild<QCheckBox*>(QStringLiteral("Check1"))),
      m_check2(m_pane.findChild<QCheckBox*>(QStringLiteral("Check2"))),
      m_check3(m_pane.findChild<QCheckBox*>(QStringLiteral("Check3"))),
      m_check4(m_pane.findChild<QCheckBox*>(QStringLiteral("Check4")))
{
    // Titles are searched until the user chooses otherwise.
    m_check4->setChecked(true);
    for (QCheckBox* option : {m_check1, m_check2, m_check3})
        option->setChecked(false);
    m_hits.setFocusPolicy(Qt::NoFocus);
    connect(m_pane.SearchButton(), &QPushButton::clicked, this, &BookmarkSearchPanel::Command1_Click);
    connect(&m_pane, &SearchSplitPane::SearchRequested, this, &BookmarkSearchPanel::Command1_Click);
    // The list gaining the focus selects the hit's node again, because the tree's selection may
    // have moved on while the row stayed selected.
    connect(&m_hits, &ReportList::GotFocus, this, &BookmarkSearchPanel::ReportControl3_SelectionChanged);
    connect(&m_hits, &ReportList::SelectionChanged, this,
            &BookmarkSearchPanel::ReportControl3_SelectionChanged);
    connect(&m_hits, &ReportList::RowDblClick, this, [this] { OpenSelectedBookmarkResult(); });
    connect(&m_hits, &ReportList::KeyDown, this, [this](int key) {
        if (BookmarkPageRules::IsEnterKey(key))
            OpenSelectedBookmarkResult();
    });
    // The rows stay listed after a reset, but SelectBookmarkSearchHit refuses them while the flag
    // is set.
    connect(&m_page.Tree().Model(), &QAbstractItemModel::modelReset, this, [this] { m_hitsStale = true; });
}

void BookmarkSearchPanel::ShowBookmarkSearchPanel(bool bShow)
{
    m_pane.SetShown(bShow);
    if (bShow)
        m_pane.SearchText()->setFocus(Qt::OtherFocusReason);
}

void BookmarkSearchPanel::Command1_Click()
{
    m_pane.RunSearch(
        &m_site.panel.Window(),
        [this](const QString& text) {
            // The boxes' numbers do not follow the parameters: Check4 is the title, Check2 the
            // address, Check3 the description and Check1 the folder.
            return SearchBookmarkArchive(text, m_check4->isChecked(), m_check2->isChecked(),
                                         m_check3->isChecked(), m_check1->isChecked());
        },
        [this] { m_page.Tree().Select(m_page.Tree().Root()); }, [this] { m_site.panel.Form_Resize(); });
}

bool BookmarkSearchPanel::SearchBookmarkArchive(const QString& text, bool title, bool address,
                                                bool description, bool folder)
{
    // The old rows go before the archive is looked up, so without an archive the list ends up
    // empty; with no old rows left, the stale mark can go too.
    m_hits.RemoveAllRecords();
    m_hitsStale = false;
    const CBookmarkArchiv* archive = m_site.state.oArchiv();
    if (!archive)
        return false;
    for (const BookmarkSearch::Hit& hit : BookmarkSearch::SearchBookmarkArchive(
             archive->oDOMDoc(), text, {title, address, description, folder}))
        m_hits.AddRecord({hit.title, hit.address, hit.description, hit.id});
    m_hits.Populate();
    return m_hits.RecordCount() > 0;
}

bool BookmarkSearchPanel::SelectBookmarkSearchHit(int row)
{
    // SelectedHit gives -1 when no row is selected, and that ends here as well.
    if (m_hitsStale || row < 0 || row >= m_hits.RecordCount())
        return false;
    BookmarkTree& tree = m_page.Tree();
    // The tree's keys are the id with a "k" in front: a row with id 42 looks up "k42".
    const QModelIndex node = tree.Nodes(QStringLiteral("k") + m_hits.Value(row, kIdCell).trimmed());
    if (!node.isValid())
        return false;
    tree.Expand(node.parent());
    tree.Select(node);
    tree.EnsureVisible(node);
    return true;
}

void BookmarkSearchPanel::OpenSelectedBookmarkResult()
{
    // A hit whose node is gone opens nothing, rather than what the tree happens to select.
    if (!SelectBookmarkSearchHit(SelectedHit()))
        return;
    m_page.TreeView1->setFocus(Qt::OtherFocusReason);
    BookmarkTree& tree = m_page.Tree();
    // The selected item is the hit's node, which the call above has just selected. Its image key
    // tells a bookmark from a folder; a node with another key is only selected.
    const QString image = tree.Image(tree.SelectedItem());
    if (image == QLatin1String("Url") || image == QLatin1String("wmp") || image == QLatin1String("xml"))
        m_page.ShowBookmarkProperties();
    else if (image == QLatin1String("Dir") || image == QLatin1String("OpenDir"))
        m_page.StartRenameFolder();
}

void BookmarkSearchPanel::ReportControl3_SelectionChanged()
{
    SelectBookmarkSearchHit(SelectedHit());
}

int BookmarkSearchPanel::SelectedHit() const
{
    const QList<int> selected = m_hits.SelectedRecords();
    return selected.isEmpty() ? -1 : selected.constFirst();
}
