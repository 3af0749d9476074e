#include "bookmarks/page/BookmarkSearchPanel.h"

#include "app/AppState.h"
#include "app/UiText.h"
#include "bookmarks/BookmarkSearch.h"
#include "bookmarks/BookmarkTree.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/page/BookmarkPage.h"
#include "bookmarks/page/BookmarkPageRules.h"
#include "bookmarks/page/BookmarkTreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReportList.h"
#include "ui/toolpanel/SearchSplitPane.h"
#include "ui/toolpanel/ToolPanelState.h"
#include "ui/toolpanel/frmTools.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int kIdCell = 3;
constexpr int kNoOptionText = 1082;
constexpr int kTextSearchMessageTitle = 1113;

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
    QLineEdit* text = m_pane.SearchText();
    text->setAcceptDrops(true);
    text->installEventFilter(this);
    connect(m_pane.SearchButton(), &QPushButton::clicked, this, &BookmarkSearchPanel::Command1_Click);
    connect(&m_hits, &ReportList::GotFocus, this, &BookmarkSearchPanel::ReportControl3_SelectionChanged);
    connect(&m_hits, &ReportList::SelectionChanged, this,
            &BookmarkSearchPanel::ReportControl3_SelectionChanged);
    connect(&m_hits, &ReportList::RowDblClick, this, [this] { OpenSelectedBookmarkResult(); });
    connect(&m_hits, &ReportList::KeyDown, this, [this](int key) {
        if (BookmarkPageRules::IsEnterKey(key))
            OpenSelectedBookmarkResult();
    });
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
    m_site.panel.setCursor(Qt::WaitCursor);
    const QString text = m_pane.SearchText()->text();
    const bool anyOption =
        m_check1->isChecked() || m_check2->isChecked() || m_check3->isChecked() || m_check4->isChecked();
    const bool warn = !text.isEmpty() && !anyOption;
    if (!text.isEmpty()) {
        if (SearchBookmarkArchive(text, m_check4->isChecked(), m_check2->isChecked(), m_check3->isChecked(),
                                  m_check1->isChecked())) {
            m_pane.Expand();
            m_hits.setFocusPolicy(Qt::StrongFocus);
        } else {
            m_hits.setFocusPolicy(Qt::NoFocus);
            m_pane.Collapse();
            m_page.Tree().Select(m_page.Tree().Root());
        }
    } else {
        m_hits.setFocusPolicy(Qt::NoFocus);
        m_hits.RemoveAllRecords();
        m_pane.Collapse();
    }
    m_site.panel.Form_Resize();
    m_site.panel.unsetCursor();
    if (warn) {
        const AppInit::ExternalInputLock locked;
        ShowMessage(&m_site.panel, QMessageBox::Information, AppInit::UIText(kTextSearchMessageTitle),
                    AppInit::UIText(kNoOptionText));
    }
}

bool BookmarkSearchPanel::SearchBookmarkArchive(const QString& text, bool title, bool address,
                                                bool description, bool folder)
{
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
    if (m_hitsStale || row < 0 || row >= m_hits.RecordCount())
        return false;
    BookmarkTree& tree = m_page.Tree();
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
    const QString image = tree.Image(tree.SelectedItem());
    if (image == QLatin1String("Url") || image == QLatin1String("wmp") || image == QLatin1String("xml"))
        m_page.ShowBookmarkProperties();
    else if (image == QLatin1String("Dir") || image == QLatin1String("OpenDir"))
        m_page.StartRenameFolder();
}

void BookmarkSearchPanel::Text2_OLEDragDrop(const QMimeData& data)
{
    // The desktop offers dropped files as text as well: their list of addresses. The files
    // win, as the first path is what the user means.
    const QList<QUrl> urls = data.urls();
    if (!urls.isEmpty() && urls.constFirst().isLocalFile())
        m_pane.SearchText()->setText(urls.constFirst().toLocalFile());
    else if (data.hasText())
        m_pane.SearchText()->setText(data.text());
}

bool BookmarkSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pane.SearchText())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (BookmarkPageRules::IsEnterKey(static_cast<QKeyEvent*>(event)->key())) {
            Command1_Click();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasText() || drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        Text2_OLEDragDrop(*drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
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
