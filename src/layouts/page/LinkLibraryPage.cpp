#include "layouts/page/LinkLibraryPage.h"

#include "app/AddressChecks.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "layouts/page/frmBiblioProperty.h"
#include "platform/XmlLoader.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/Feeds.h"
#include "ui/services/PageWindow.h"
#include "ui/services/Services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStandardItem>

using AppInit::UIText;

namespace {

constexpr int kLibraryTab = 4;
constexpr int kLibraryTool = 5;

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

} // namespace

// ---------------------------------------------------------------- the tree view

BiblioTreeView::BiblioTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
}

void BiblioTreeView::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyDown(event->key());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT enterPressed();
        return;
    }
    m_keying = true;
    QTreeView::keyPressEvent(event);
    m_keying = false;
}

void BiblioTreeView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Insert) {
        Q_EMIT insertReleased();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

void BiblioTreeView::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mouseDown();
    QTreeView::mousePressEvent(event);
}

void BiblioTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    const QModelIndex node = indexAt(event->position().toPoint());
    QTreeView::mouseReleaseEvent(event);
    Q_EMIT mouseUp(button);
    if (node.isValid())
        Q_EMIT nodeClicked(node);
}

void BiblioTreeView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    Q_EMIT pointerOver(indexAt(event->position().toPoint()));
}

void BiblioTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_keying && current.isValid())
        Q_EMIT nodeClicked(current);
}

// ---------------------------------------------------------------- the page

LinkLibraryPage::LinkLibraryPage(const ToolPageSite& site) : m_site(site) {}

LinkLibraryPage::~LinkLibraryPage()
{
    // The view goes with the panel's containers; it must not outlive the model it shows.
    delete TreeView3;
    delete FailureHint;
    delete DepthNote;
}

std::unique_ptr<ToolPage> LinkLibraryPageMaker::MakePage(const ToolPageSite& site)
{
    return std::make_unique<LinkLibraryPage>(site);
}

void LinkLibraryPage::Run(const char* tag, const std::function<void()>& action)
{
    AppInit::RunLogged(QString::fromLatin1(tag), action);
}

void LinkLibraryPage::Load()
{
    // The message of a failed load names the file, not where another is chosen: the page
    // says that for as long as the failure lasts.
    FailureHint = new QLabel(
        QStringLiteral("Choose another configuration file with <a href=\"edit\">%1</a> on this page's "
                       "toolbar (or the Insert key in the list).")
            .arg(UIText(1034).toHtmlEscaped()),
        m_site.container);
    FailureHint->setWordWrap(true);
    FailureHint->setMargin(6);
    FailureHint->setVisible(false);
    connect(FailureHint, &QLabel::linkActivated, this,
            [this] { m_site.panel.CommandTBars_Execute(ToolCommand::EditLibrary); });
    m_site.container->layout()->addWidget(FailureHint);
    DepthNote = new QLabel(BiblioTree::DeepPartNote(), m_site.container);
    DepthNote->setTextFormat(Qt::PlainText);
    DepthNote->setWordWrap(true);
    DepthNote->setMargin(6);
    DepthNote->setVisible(false);
    m_site.container->layout()->addWidget(DepthNote);
    TreeView3 = new BiblioTreeView(m_site.container);
    TreeView3->setModel(&m_tree.Model());
    m_site.container->layout()->addWidget(TreeView3);
    connect(TreeView3, &QTreeView::doubleClicked, this,
            [this] { Run("frmTools_TreeView3_DblClick()", [this] { TreeView3_DblClick(); }); });
    connect(TreeView3, &BiblioTreeView::enterPressed, this,
            [this] { Run("frmTools_TreeView3_KeyPress()", [this] { TreeView3_KeyPress(); }); });
    connect(TreeView3, &BiblioTreeView::keyDown, this, [this](int key) { TreeView3_KeyDown(key); });
    connect(TreeView3, &BiblioTreeView::insertReleased, this,
            [this] { Run("frmTools_TreeView3_KeyUp()", [this] { TreeView3_KeyUp(); }); });
    connect(TreeView3, &BiblioTreeView::pointerOver, this, [this](const QModelIndex& node) {
        Run("frmTools_TreeView3_MouseMove()", [&] { TreeView3_MouseMove(node); });
    });
    // A mouse press is newer input than the last key.
    connect(TreeView3, &BiblioTreeView::mouseDown, this, [this] { nBiblioLastKey = 0; });
    connect(TreeView3, &BiblioTreeView::mouseUp, this,
            [this](Qt::MouseButton button) { TreeView3_MouseUp(button); });
    connect(TreeView3, &BiblioTreeView::nodeClicked, this, [this](const QModelIndex& node) {
        Run("frmTools_TreeView3_NodeClick()", [&] { TreeView3_NodeClick(node); });
    });
    connect(TreeView3, &QTreeView::collapsed, this, [this](const QModelIndex& node) {
        Run("frmTools_TreeView3_Collapse()", [&] { TreeView3_Collapse(node); });
    });
    connect(TreeView3, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        Run("frmTools_TreeView3_Expand()", [&] { TreeView3_Expand(node); });
    });

    oXMLDoc = std::make_unique<XmlLoader>();
    connect(oXMLDoc.get(), &AbstractXmlLoader::onreadystatechange, this, [this] {
        Run("frmTools.oXMLDoc_onreadystatechange()", [this] { oXMLDoc_onreadystatechange(); });
    });
    bBiblioBuilt = false;
    bBiblioReset = true;
    LoadXMLTree();
}

void LinkLibraryPage::Show()
{
    // While the document still loads, its completion builds the tree: a showing now must not
    // take that from it, or the tree stays empty when another page is shown by then.
    if (!IsLoadPending())
        InitBiblioCol(bBiblioBuilt);
    if (bBiblioLoadFailed)
        ShowLoadFailure();
}

bool LinkLibraryPage::IsLoadPending() const
{
    return bBiblioReset && oXMLDoc && oXMLDoc->readyState() == XmlLoader::Loading;
}

void LinkLibraryPage::Unload()
{
    // A load still running ends with its loader, untold.
    oXMLDoc.reset();
    m_tree.oBiblioItems.clear();
}

bool LinkLibraryPage::Execute(int id)
{
    if (id != ToolCommand::EditLibrary)
        return false;
    Run("frmTools.CommandTBars_Execute()", [this] { ShowBiblioProperty(); });
    return true;
}

bool LinkLibraryPage::IsShownPage() const
{
    return m_site.panel.CurrentTool() == kLibraryTool;
}

// ---------------------------------------------------------------- loading

void LinkLibraryPage::LoadXMLTree()
{
    if (AppInit::State().bAppClosing || !oXMLDoc)
        return;
    const Prefer* prefer = m_site.host.Settings();
    const QString address = prefer ? prefer->BiblioFile() : UIText(108);
    Run("frmTools.LoadXMLTree()", [&] { oXMLDoc->load(address.trimmed()); });
}

void LinkLibraryPage::oXMLDoc_onreadystatechange()
{
    if (!oXMLDoc || oXMLDoc->readyState() != XmlLoader::Completed)
        return;
    if (oXMLDoc->parseErrorCode() != 0) {
        bBiblioLoadFailed = true;
        m_tree.Clear();
        DepthNote->setVisible(false);
        TreeView3->viewport()->update();
        bBiblioReset = true;
        bBiblioBuilt = false;
    } else {
        if (bBiblioReset)
            InitBiblioCol(false);
        bBiblioReset = false;
        bBiblioLoadFailed = false;
    }
    FailureHint->setVisible(bBiblioLoadFailed);
    if (IsShownPage()) {
        m_site.panel.ShowToolT(kLibraryTab);
        BuildBiblioTree();
    }
}

void LinkLibraryPage::InitBiblioCol(bool bExsist)
{
    if (!bExsist) {
        BuildBiblioTree();
        bBiblioBuilt = true;
    }
    bBiblioReset = false;
}

void LinkLibraryPage::BuildBiblioTree()
{
    // Where the document came from, after redirects: its relative links are read against that.
    const QString libraryAddress = oXMLDoc ? oXMLDoc->documentUrl() : QString();
    m_readFromWeb = AppInit::IsWebDocumentAddress(libraryAddress);
    m_tree.Build(oXMLDoc ? oXMLDoc->document().documentElement() : pugi::xml_node(), libraryAddress);
    DepthNote->setVisible(m_tree.DeepPartLeftOut());
    TreeView3->viewport()->update();
}

void LinkLibraryPage::ShowLoadFailure()
{
    const Prefer* prefer = m_site.host.Settings();
    const QString address = prefer ? prefer->BiblioFile() : QString();
    AppInit::TellNotice(&m_site.panel.Window(), QMessageBox::Information, UIText(1113),
                        UIText(1581) + QStringLiteral(" '") + address + QStringLiteral("' ") + UIText(1510));
}

// ---------------------------------------------------------------- opening

QStandardItem* LinkLibraryPage::NodeAt(const QModelIndex& index) const
{
    return index.isValid() ? m_tree.Model().itemFromIndex(index) : nullptr;
}

QStandardItem* LinkLibraryPage::SelectedNode() const
{
    if (!TreeView3)
        return nullptr;
    const QModelIndexList selected = TreeView3->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : NodeAt(selected.first());
}

void LinkLibraryPage::Select(QStandardItem* node)
{
    if (!TreeView3)
        return;
    if (node)
        TreeView3->setCurrentIndex(node->index());
    else
        TreeView3->selectionModel()->clear();
}

void LinkLibraryPage::OpenBiblioItem()
{
    const Bookmark* record = m_tree.RecordOf(SelectedNode());
    if (!record || record->URL.isEmpty())
        return;
    ToolPanelHost& host = m_site.host;
    // A library from anywhere must not run script in a window or reach the shell; one served
    // from the web may open neither this machine's files nor the program's own pages, as a web
    // page may not.
    if (!host.MayOpenFromPage(record->URL, QStringLiteral("frmTools.OpenBiblioItem()"),
                              &m_site.panel.Window(), m_readFromWeb))
        return;
    host.SetNavigateByTool(true);
    const QString url = record->URL.trimmed();
    if (BiblioTree::IsFeedTitle(record->Titel)) {
        host.OpenXmlFeedBkm(url);
        return;
    }
    if (host.IsWMPUrl(url, false, false, nullptr)) {
        host.PauseMediaPlaying(false);
        host.OpenWMPWindow(url, false, true);
        return;
    }
    const Prefer* prefer = host.Settings();
    PageWindow* active = prefer && prefer->OpenInNewWin() != 0 ? nullptr : host.ActivePage();
    if (!active) {
        host.VisitUrl(record->URL, false, false);
        return;
    }
    active->NavigateAsPage(record->URL);
}

void LinkLibraryPage::ShowBiblioProperty()
{
    Prefer* prefer = m_site.host.Settings();
    if (!prefer)
        return;
    frmBiblioProperty dialog(*this, *prefer, &m_site.panel.Window());
    ModalDialog::RunModal(dialog);
}

// ---------------------------------------------------------------- the tree's events

void LinkLibraryPage::TreeView3_DblClick()
{
    OpenBiblioItem();
}

void LinkLibraryPage::TreeView3_KeyDown(int key)
{
    nBiblioLastKey = key;
}

void LinkLibraryPage::TreeView3_KeyPress()
{
    OpenBiblioItem();
}

void LinkLibraryPage::TreeView3_KeyUp()
{
    // The panel's command row refuses outside input around the dialog and arms its timer.
    m_site.panel.CommandTBars_Execute(ToolCommand::EditLibrary);
}

void LinkLibraryPage::SetStatusToLinkOf(const QStandardItem* node)
{
    const Bookmark* record = m_tree.RecordOf(node);
    m_site.host.SetStatusbarText(record ? record->URL : QString(), 0);
}

void LinkLibraryPage::TreeView3_MouseMove(const QModelIndex& node)
{
    SetStatusToLinkOf(NodeAt(node));
}

void LinkLibraryPage::TreeView3_MouseUp(Qt::MouseButton button)
{
    nLastTreeButton = button;
}

void LinkLibraryPage::TreeView3_NodeClick(const QModelIndex& node)
{
    SetStatusToLinkOf(NodeAt(node));
    // Moving through the tree with the arrow keys leaves the focus where the page loads.
    if (IsArrowKey(nBiblioLastKey))
        return;
    if (nLastTreeButton != Qt::RightButton)
        m_site.host.SetNavigateByTool(true);
}

void LinkLibraryPage::TreeView3_Collapse(const QModelIndex& node)
{
    ShowFolderState(NodeAt(node), false);
}

void LinkLibraryPage::TreeView3_Expand(const QModelIndex& node)
{
    ShowFolderState(NodeAt(node), true);
}

void LinkLibraryPage::ShowFolderState(QStandardItem* node, bool expanded)
{
    if (BiblioTree::KindOf(node) != BiblioTree::NodeKind::Folder)
        return;
    BiblioTree::ShowExpanded(node, expanded);
    Select(node);
}
