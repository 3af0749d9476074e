/*
 * Runs the tool panel's archive page: LoadLayoutTree reads a LayoutBook into WLBuch, the layouts
 * it could read become nodes of m_tree, and TreeView2 shows them. Nodes and archive are tied only
 * by key: a selected node's key is looked up in WLBuch whenever the layout or window behind it is
 * needed. View signals, panel commands and panel keys go through Run to the page's methods, and
 * UpdateLayoutCommands then fits the command states to the selection. Load must come first, since
 * it makes the view, the notice bar and the archive that the editing methods work on.
 */
#include "layouts/page/LayoutPage.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "layouts/page/frmWLProperty.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PointedNode.h"
#include "platform/ui/WrappedText.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItem>
#include <QVBoxLayout>

using AppInit::UIText;
using NodeKind = LayoutTree::NodeKind;

namespace {

// The first two are the captions UpdateLayoutCommands picks from, for a selected layout and for a
// selected window.
constexpr int kOpenLayoutText = 1551;
constexpr int kOpenWindowText = 1552;
constexpr int kDeleteLayoutQuestion = 1562;
constexpr int kLayoutMessageTitle = 1113;

// A window title starting with this opens as a feed, provided more text follows it.
const QString kLayoutPageFeedMarker = QStringLiteral("<FEED />");

} // namespace

// ---------------------------------------------------------------- the tree view

LayoutTreeView::LayoutTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    // Lets the view measure one row and use that height throughout, so rows of differing heights
    // would be drawn wrongly.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void LayoutTreeView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated release events marked as auto-repeat. Skipping those gives one
    // signal, at the real release. Both keys are consumed here and do not reach the base class.
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Insert) {
        Q_EMIT insertReleased();
        return;
    }
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Delete) {
        Q_EMIT deleteReleased();
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

void LayoutTreeView::mousePressEvent(QMouseEvent* event)
{
    // The right button opens the menu of the node under the pointer, which it selects first.
    // Over empty space no node stays selected: the menu then offers only what needs none.
    if (event->button() == Qt::RightButton) {
        if (!PointedNode::Select(*this, event->position().toPoint()).isValid())
            selectionModel()->clear();
        // Emitted after the selection has changed, because the page fits the menu's commands to
        // the selected node. The base class does not see the right button, so its own press
        // handling cannot change the selection again.
        Q_EMIT rightPressed();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void LayoutTreeView::focusOutEvent(QFocusEvent* event)
{
    // The base class finishes its own focus handling before the page hears of the loss.
    QTreeView::focusOutEvent(event);
    Q_EMIT focusLost();
}

// ---------------------------------------------------------------- the page

LayoutPage::LayoutPage(const ToolPageSite& site) : m_site(site) {}

// Members are destroyed after this body, so m_tree and its model are still there while the view
// goes. TreeView2 is a plain pointer that is not reset when a parent widget deletes its children,
// so the page must be destroyed before the panel's container.
LayoutPage::~LayoutPage()
{
    // The view goes with the panel's containers; it must not outlive the model it shows.
    delete TreeView2;
}

std::unique_ptr<ToolPage> LayoutPageMaker::MakePage(const ToolPageSite& site)
{
    return std::make_unique<LayoutPage>(site);
}

void LayoutPage::Run(const char* tag, const std::function<void()>& action)
{
    // The tag names the action for AppInit::RunLogged; it is read as Latin-1, so keep tags to
    // plain ASCII.
    AppInit::RunLogged(QString::fromLatin1(tag), action);
}

// Builds the widgets, then connects them, then reads the archive. LoadLayoutTree has to be last:
// ShowNotice does nothing without the bar, and selecting the first node sets the command states
// only once currentChanged is connected.
void LayoutPage::Load()
{
    // The notice above the tree, shown only when the archive has something to tell.
    m_noticeBar = new QWidget(m_site.container);
    auto* noticeLayout = new QVBoxLayout(m_noticeBar);
    // A long layout name or path breaks anywhere rather than widen the panel over the windows.
    m_notice = new WrappedText(m_noticeBar);
    m_repair = new QPushButton(QStringLiteral("Repair Archive"), m_noticeBar);
    noticeLayout->addWidget(m_notice);
    noticeLayout->addWidget(m_repair, 0, Qt::AlignLeft);
    m_noticeBar->hide();
    m_site.container->layout()->addWidget(m_noticeBar);
    connect(m_repair, &QPushButton::clicked, this,
            [this] { Run("frmTools.RepairLayoutArchive()", [this] { RepairArchive(); }); });
    TreeView2 = new LayoutTreeView(m_site.container);
    TreeView2->setModel(&m_tree.Model());
    m_site.container->layout()->addWidget(TreeView2);
    // The connection must follow setModel, which gives the view a new selection model; one made
    // earlier would hang on the old object.
    connect(TreeView2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Run("frmTools_TreeView2_NodeClick()", [this] { NodeClick(); }); });
    connect(TreeView2, &LayoutTreeView::rightPressed, this,
            [this] { Run("frmTools_TreeView2_MouseDown()", [this] { ShowEditPopup(); }); });
    // Unlike the right button, the Insert key opens the menu only if at least one editing command
    // is enabled, judged by the states as last set.
    connect(TreeView2, &LayoutTreeView::insertReleased, this, [this] {
        Run("frmTools_TreeView2_KeyUp()", [this] {
            if (AnyEditCommandEnabled())
                ShowEditPopup();
        });
    });
    // Delete goes through the panel as a command, and only while that command is enabled. With a
    // window node selected or a read-only archive, UpdateLayoutCommands has disabled it and the
    // key does nothing.
    connect(TreeView2, &LayoutTreeView::deleteReleased, this, [this] {
        Run("frmTools_TreeView2_KeyUp()", [this] {
            if (IsEnabled(ToolCommand::DeleteLayout))
                m_site.panel.CommandTBars_Execute(ToolCommand::DeleteLayout);
        });
    });
    connect(TreeView2, &LayoutTreeView::focusLost, this,
            [this] { Run("frmTools_TreeView2_LostFocus()", [this] { UpdateLayoutCommands(); }); });
    LoadLayoutTree();
}

LayoutTree::Resolution LayoutPage::ScreenResolution() const
{
    // The container stands in while there is no view yet.
    const QWidget* widget = TreeView2 ? static_cast<const QWidget*>(TreeView2) : m_site.container;
    return {double(widget->logicalDpiX()), double(widget->logicalDpiY())};
}

// ---------------------------------------------------------------- the tree

void LayoutPage::LoadLayoutTree()
{
    // Replacing the book destroys the old one, so a FensterInfo pointer from WindowOf or a
    // reference into colLayout must not be kept across this call.
    WLBuch = std::make_unique<LayoutBook>(AppInit::State().sWltFolder);
    const bool any = WLBuch->LoadAllLayouts();
    // Shown before the early return, so that an archive with no layouts to show can still tell of
    // its damage.
    ShowNotice(DamageNotice(), WLBuch->CanRepair());
    if (!any)
        return;
    m_tree.Clear();
    for (const LayoutItem& item : WLBuch->colLayout) {
        // Damaged layouts stay in colLayout but get no node, so tree rows and archive positions
        // can differ. With the second of three layouts damaged, row 1 of the tree is position 3 in
        // the archive; GetLayoutIdx therefore goes by key.
        if (!item.IsDamaged())
            AddLayoutNode(item, nullptr, false);
    }
    // Each AddLayoutNode call selected its new node, so the selection is brought back to the top.
    // If every layout was damaged, item(0) is null and Select clears the selection.
    Select(m_tree.Model().item(0));
}

// Collects at most one entry for the index, then one for each damaged layout, and joins them with
// line breaks. A whole index and no damaged layout give an empty text, which makes ShowNotice hide
// the bar.
QString LayoutPage::DamageNotice() const
{
    QStringList lines;
    // A link's file is the one the user mends: the notice names both (StoreFileName).
    const QString index = AppInit::StoreFileName(WLBuch->IndexPath());
    const QString readOnly = QStringLiteral("No layout is added, changed or deleted");
    switch (WLBuch->Index()) {
    case LayoutBook::IndexState::Whole:
        break;
    case LayoutBook::IndexState::Unreadable:
        // An unreachable link is asked about first, since its own text explains the failure better
        // than the general sentence.
        if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(WLBuch->IndexPath()))
            lines << link->Text() + u' ' + readOnly + QStringLiteral(" while it cannot be reached.");
        else
            lines << QStringLiteral("The file %1 cannot be read. %2 while it cannot.").arg(index, readOnly);
        break;
    case LayoutBook::IndexState::Damaged:
        lines << QStringLiteral("The file %1 %2: layouts it held may be missing. %3 "
                                "until you choose Repair Archive, which keeps the damaged file beside a new "
                                "index and lists every window file found.")
                     .arg(index, AppInit::DamageClause(WLBuch->IndexPath()), readOnly);
        break;
    case LayoutBook::IndexState::UnlistedWindowFiles:
        lines << QStringLiteral("The layout folder holds window files that the index %1 does not list "
                                "(%2). %3 until you choose Repair Archive, which lists them as recovered "
                                "layouts.")
                     .arg(index, WLBuch->UnlistedWindowFiles().join(QStringLiteral(", ")), readOnly);
        break;
    }
    for (const LayoutItem& item : WLBuch->colLayout) {
        if (!item.IsDamaged())
            continue;
        // The three values below go into a single arg call, which fills all places in one pass. A
        // layout named "%2" is shown as it is; chained calls would put the file name into it.
        const QString windowFile = QDir(WLBuch->Folder()).filePath(item.Filename());
        if (const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(windowFile))
            lines << QStringLiteral("The layout \"%1\" is left out. ").arg(item.LayoutName) + link->Text();
        else
            lines << QStringLiteral("The layout \"%1\" is left out: its window file %2 %3.")
                         .arg(item.LayoutName, AppInit::StoreFileName(windowFile),
                              AppInit::DamageClause(windowFile));
    }
    return lines.join(u'\n');
}

void LayoutPage::ShowNotice(const QString& text, bool offerRepair)
{
    if (!m_noticeBar)
        return;
    m_notice->setText(text);
    // The button sits inside the bar, so an empty text hides it as well, whatever offerRepair
    // says.
    m_repair->setVisible(offerRepair);
    m_noticeBar->setVisible(!text.isEmpty());
}

void LayoutPage::RepairArchive()
{
    const QString failure = WLBuch->Repair();
    // Taken now, as a copy, because LoadLayoutTree below replaces WLBuch with a new book.
    const QString kept = WLBuch->KeptIndex();
    if (!failure.isEmpty()) {
        // On failure the tree and the book stay in place, and the reason is added below the usual
        // notice. The button remains if the book can still be repaired.
        ShowNotice(DamageNotice() + QStringLiteral("\nThe archive could not be repaired: ") + failure,
                   WLBuch->CanRepair());
        return;
    }
    // LoadLayoutTree returns before its own Clear when the archive yields no layouts, and the old
    // nodes would then stay.
    m_tree.Clear();
    LoadLayoutTree();
    QString done = QStringLiteral("The layout archive was repaired.");
    if (!kept.isEmpty())
        done += QStringLiteral(" The damaged index was kept as \"%1\".").arg(QDir::toNativeSeparators(kept));
    // Asked of the newly read book. LoadLayoutTree has already shown this text; it is shown again
    // below the report of the repair, this time without the button.
    const QString left = DamageNotice();
    ShowNotice(left.isEmpty() ? done : done + u'\n' + left, false);
    UpdateLayoutCommands();
}

QStandardItem* LayoutPage::AddLayoutNode(const LayoutItem& item, QStandardItem* relative, bool expanded)
{
    QStandardItem* node = m_tree.AddLayoutNode(item, relative, ScreenResolution());
    // Making the node current fires currentChanged, so NodeClick updates the commands for each
    // added node. Without a view the node is added but neither selected nor expanded.
    Select(node);
    if (TreeView2)
        TreeView2->setExpanded(node->index(), expanded);
    return node;
}

int LayoutPage::GetLayoutIdx(const QString& key) const
{
    // The key's number is matched against Sequenz, not against a position. With Sequenz values 4,
    // 7 and 5, a key numbered 7 gives position 2. Positions count from 1, which leaves 0 free to
    // mean none and lets callers test the result directly.
    const qint32 number = LayoutTree::KeyNumber(key);
    for (qsizetype i = 0; WLBuch && i < WLBuch->colLayout.size(); ++i) {
        if (WLBuch->colLayout.at(i).Sequenz == number)
            return static_cast<int>(i) + 1;
    }
    // A key of no layout (its layout went meanwhile): callers then do nothing.
    return 0;
}

QStandardItem* LayoutPage::SelectedNode() const
{
    if (!TreeView2)
        return nullptr;
    // The selection counts here, not the current index: the two can differ, and the commands act
    // on what is selected.
    const QModelIndexList selected = TreeView2->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : m_tree.Model().itemFromIndex(selected.first());
}

void LayoutPage::Select(QStandardItem* node)
{
    if (!TreeView2)
        return;
    if (node)
        TreeView2->setCurrentIndex(node->index());
    else
        TreeView2->selectionModel()->clear();
}

const FensterInfo* LayoutPage::WindowOf(QStandardItem* windowNode) const
{
    // The two keys are read differently: the parent's number is a Sequenz to search for, while the
    // window's own number is its position from 1 in colFensterInfo, so 3 means at(2). The node
    // must be a window node below its layout.
    const int layout = GetLayoutIdx(LayoutTree::KeyOf(windowNode->parent()));
    if (layout == 0)
        return nullptr;
    const QList<FensterInfo>& windows = WLBuch->colLayout.at(layout - 1).colFensterInfo;
    const qint32 number = LayoutTree::KeyNumber(LayoutTree::KeyOf(windowNode));
    // The pointer leads into WLBuch's own list and holds only until that list changes or the
    // archive is read again.
    return number >= 1 && number <= windows.size() ? &windows.at(number - 1) : nullptr;
}

// ---------------------------------------------------------------- opening

void LayoutPage::OpenLayoutNode()
{
    QStandardItem* node = SelectedNode();
    switch (LayoutTree::KindOf(node)) {
    case NodeKind::Layout:
        // Position 0, for a key without a layout, counts as false here, so nothing is opened.
        if (const int layout = GetLayoutIdx(LayoutTree::KeyOf(node))) {
            const LayoutItem& item = WLBuch->colLayout.at(layout - 1);
            m_site.host.services().layouts().ArchivAnordnungLaden(item.Filename(), item.LayoutName);
        }
        return;
    case NodeKind::Window: {
        const FensterInfo* window = WindowOf(node);
        // Whatever the archive holds, one window opened alone meets the check a whole layout's do.
        if (!window || !m_site.host.MayOpenFromPage(window->URL, QStringLiteral("MDIForm1.OpenLayoutItem()"),
                                                    &m_site.panel.Window()))
            return;
        // "<FEED />News" is a feed; the bare marker "<FEED />" is not and opens as an ordinary
        // window.
        const bool feed =
            window->Titel.startsWith(kLayoutPageFeedMarker) && window->Titel != kLayoutPageFeedMarker;
        m_site.host.OpenAsRecorded(window->URL, feed, window->AdressbarVisible, window->ToolbarVisible);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------- the commands' states

QAction* LayoutPage::Control(int id) const
{
    // Null when the bars hold no control with this id, so every caller checks before using it.
    return m_site.panel.CommandTBars().FindControl(id);
}

bool LayoutPage::IsEnabled(int id) const
{
    const QAction* control = Control(id);
    return control && control->isEnabled();
}

bool LayoutPage::AnyEditCommandEnabled() const
{
    // Opening is left out on purpose of this test: it decides whether the edit menu has a change
    // to offer.
    return IsEnabled(ToolCommand::DeleteLayout) || IsEnabled(ToolCommand::LayoutProperties) ||
           IsEnabled(ToolCommand::NewLayout);
}

// Sets the command states from the selected node's kind and the archive's writability. It reads
// everything afresh, so it can be called at any time and must be called after a change to either.
void LayoutPage::UpdateLayoutCommands()
{
    // Passes over commands that have no control in the bars.
    const auto set = [this](int id, const std::function<void(QAction&)>& change) {
        if (QAction* control = Control(id))
            change(*control);
    };
    QStandardItem* node = SelectedNode();
    const NodeKind kind = LayoutTree::KindOf(node);
    const bool layout = kind == NodeKind::Layout;
    // A read-only archive takes no change: none is offered.
    const bool writable = WLBuch && WLBuch->IsWritable();
    set(ToolCommand::DeleteLayout, [&](QAction& c) { c.setEnabled(layout && writable); });
    set(ToolCommand::LayoutProperties, [&](QAction& c) { c.setEnabled(layout && writable); });
    set(ToolCommand::NewLayout, [&](QAction& c) { c.setEnabled(writable); });
    switch (kind) {
    case NodeKind::None:
        set(ToolCommand::OpenLayoutEntry, [](QAction& c) { c.setEnabled(false); });
        return;
    case NodeKind::Layout:
    case NodeKind::Window: {
        const QString caption = UIText(layout ? kOpenLayoutText : kOpenWindowText);
        set(ToolCommand::OpenLayoutEntry, [&](QAction& c) {
            c.setText(caption);
            // Undoes the hiding done when an info node was selected before.
            c.setVisible(true);
            c.setEnabled(true);
        });
        set(ToolCommand::OpenLayout, [&](QAction& c) {
            c.setEnabled(true);
            c.setToolTip(caption);
        });
        // A layout, or a window the archive does not hold, clears the status bar instead of
        // leaving an older address there.
        const FensterInfo* window = layout ? nullptr : WindowOf(node);
        m_site.host.SetStatusbarText(window ? window->URL : QString(), 0);
        return;
    }
    case NodeKind::Info:
        set(ToolCommand::OpenLayoutEntry, [](QAction& c) {
            // An info node has nothing to open, so the entry leaves the menu altogether and the
            // tooltip is emptied.
            c.setVisible(false);
            c.setEnabled(false);
        });
        set(ToolCommand::OpenLayout, [](QAction& c) {
            c.setEnabled(false);
            c.setToolTip(QString());
        });
        m_site.host.SetStatusbarText(QString(), 0);
        return;
    }
}

void LayoutPage::NodeClick()
{
    // Clearing the selection also changes the current index and so arrives here; nothing is
    // updated then. The right button's path still updates the commands, through ShowEditPopup.
    if (!SelectedNode())
        return;
    UpdateLayoutCommands();
    // Must follow UpdateLayoutCommands, whose new states AnyEditCommandEnabled reads.
    if (QAction* popup = Control(ToolCommand::EditLayouts))
        popup->setEnabled(AnyEditCommandEnabled());
}

void LayoutPage::ShowEditPopup()
{
    // The states are set before the menu opens, so that it matches the present selection and
    // archive.
    UpdateLayoutCommands();
    m_site.panel.CommandTBars().ShowContextPopup(ToolCommand::EditLayouts, QCursor::pos());
}

// Sorts the tree only. WLBuch keeps its order, and the look-up by key still finds each layout
// afterwards.
void LayoutPage::SortLayouts()
{
    QStandardItem* node = SelectedNode();
    // Null stands for the top level, the layouts themselves. A selected window sorts its siblings
    // under the same layout; an info node sorts nothing.
    QStandardItem* level = nullptr;
    switch (LayoutTree::KindOf(node)) {
    case NodeKind::None:
    case NodeKind::Layout:
        break;
    case NodeKind::Window:
        level = node->parent();
        break;
    case NodeKind::Info:
        return;
    }
    // Moving the rows drops the view's selection and open branches: both are put back.
    QList<QStandardItem*> expanded;
    // Gathers item pointers rather than indexes, since an index names a row and the rows are about
    // to move. The lambda calls itself, which is why it is held in a std::function and captured by
    // reference.
    std::function<void(QStandardItem*)> collect = [&](QStandardItem* parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            QStandardItem* child = parent->child(row);
            if (TreeView2 && TreeView2->isExpanded(child->index()))
                expanded << child;
            collect(child);
        }
    };
    collect(level ? level : m_tree.Model().invisibleRootItem());
    m_tree.SortLevel(level);
    // No check for the view is needed: the list is filled only when there is one.
    for (QStandardItem* item : expanded)
        TreeView2->setExpanded(item->index(), true);
    // SelectedNode returns a node only when the view exists, so both calls below can rely on it.
    if (node) {
        Select(node);
        TreeView2->scrollTo(node->index());
    }
}

// ---------------------------------------------------------------- dispatch

bool LayoutPage::Execute(int id)
{
    // True means that the command belongs to this page, not that it did anything; an action may
    // still find nothing to act on.
    switch (id) {
    case ToolCommand::OpenLayout:
    case ToolCommand::OpenLayoutEntry:
        Run("frmTools.OpenLayoutCommand()", [this] { OpenLayoutCommand(); });
        return true;
    case ToolCommand::EditLayouts:
        Run("frmTools.CommandTBars_Execute()", [this] { ShowEditPopup(); });
        return true;
    case ToolCommand::SortLayouts:
        Run("frmTools.SortLayouts()", [this] { this->SortLayouts(); });
        return true;
    case ToolCommand::NewLayout:
        Run("frmTools.NewLayout()", [this] { this->NewLayout(); });
        return true;
    case ToolCommand::DeleteLayout:
        Run("frmTools.DeleteSelectedLayout()", [this] { DeleteSelectedLayout(); });
        return true;
    case ToolCommand::LayoutProperties:
        Run("frmTools.EditLayoutProperties()", [this] { EditLayoutProperties(); });
        return true;
    default:
        return false;
    }
}

bool LayoutPage::KeyAction(ToolKey key)
{
    // The key names do not tell the effect on this page: Save opens the selected node and Open
    // sorts the tree.
    switch (key) {
    case ToolKey::Save:
        Run("frmTools.OpenLayoutNode()", [this] { OpenLayoutNode(); });
        return true;
    case ToolKey::Open:
        Run("frmTools.SortLayouts()", [this] { this->SortLayouts(); });
        return true;
    case ToolKey::ContextMenu:
        Run("frmTools.Form_KeyUp()", [this] { ShowEditPopup(); });
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- the archive's edits

bool LayoutPage::IsLayoutNameUnused(const QString& name) const
{
    // Without an archive there is no layout to clash with.
    if (!WLBuch)
        return true;
    for (const LayoutItem& layout : WLBuch->colLayout) {
        // The comparison is exact and case-sensitive, so "Work" and "work" can both exist.
        if (layout.LayoutName == name)
            return false;
    }
    return true;
}

void LayoutPage::AddLayoutToArchive(const QString& sLayoutName, const QString& sInfo, bool bExp)
{
    LayoutItem layout(WLBuch->Folder());
    layout.IsEdit = true;
    QStandardItem* relative = SelectedNode();
    int position = 0;
    if (LayoutTree::KindOf(relative) == NodeKind::Layout)
        position = GetLayoutIdx(LayoutTree::KeyOf(relative));
    // Node and position must agree. If the selection is not a layout, or its key has no layout,
    // both are reset: the book gets position 0 and the tree puts the node last.
    if (position == 0)
        relative = nullptr;
    layout.colFensterInfo = m_site.host.services().layouts().CaptureOpenWindows();
    // AddLayout returns the new layout's position from 1, hence the "- 1" below. The node is made
    // from the book's entry, since name and description are handed over separately from the local
    // object.
    const int added = WLBuch->AddLayout(layout, sLayoutName, sInfo, position);
    AddLayoutNode(WLBuch->colLayout.at(added - 1), relative, bExp);
    WLBuch->SaveAllLayouts();
}

void LayoutPage::UpdateSelectedLayout(const QString& sName, const QString& sInfo)
{
    // Needs no check of its own: without a matching layout GetLayoutIdx gives 0, which
    // UpdateLayout turns away.
    UpdateLayout(GetLayoutIdx(LayoutTree::KeyOf(SelectedNode())), sName, sInfo);
}

void LayoutPage::UpdateLayout(int nKey, const QString& sName, const QString& sInfo)
{
    // Valid positions run from 1 to the size of the list. The node's text is not touched in this
    // method; EditLayoutProperties sets it once the dialog has closed.
    if (nKey < 1 || nKey > WLBuch->colLayout.size())
        return;
    WLBuch->colLayout[nKey - 1].LayoutName = sName;
    WLBuch->colLayout[nKey - 1].Info = sInfo;
    WLBuch->UpdateAllLayouts();
}

void LayoutPage::DeleteLayoutAt(int position)
{
    // Counts from 1, and must fit the narrower type: 32767 is the highest position that passes
    // unchanged.
    WLBuch->DeleteLayout(static_cast<qint16>(position));
}

void LayoutPage::NewLayout()
{
    // Held by a named variable so that it lasts through the modal dialog; an unnamed one would end
    // at this line.
    const AppInit::ExternalInputLock lock;
    // The dialog adds the layout through this page as its LayoutArchiveEditor, so its result is
    // not needed here.
    frmWLProperty dialog(*this, true, QString(), QString(), &m_site.panel.Window());
    ModalDialog::RunModal(dialog);
    UpdateLayoutCommands();
}

void LayoutPage::EditLayoutProperties()
{
    QStandardItem* node = SelectedNode();
    if (LayoutTree::KindOf(node) != NodeKind::Layout)
        return;
    const int layout = GetLayoutIdx(LayoutTree::KeyOf(node));
    if (layout == 0)
        return;
    const AppInit::ExternalInputLock lock;
    // Copies of the trimmed texts fill the dialog. WLTitel also remains as the node's text if the
    // dialog is cancelled.
    WLTitel = WLBuch->colLayout.at(layout - 1).LayoutName.trimmed();
    WLInfo = WLBuch->colLayout.at(layout - 1).Info.trimmed();
    frmWLProperty dialog(*this, false, WLTitel, WLInfo, &m_site.panel.Window());
    if (ModalDialog::RunModal(dialog) == QDialog::Accepted)
        WLTitel = dialog.Text1->text();
    // Runs after a cancel too, and then shows the archived name without its outer blanks.
    node->setText(WLTitel);
}

void LayoutPage::DeleteSelectedLayout()
{
    QStandardItem* node = SelectedNode();
    if (LayoutTree::KindOf(node) == NodeKind::Layout) {
        QMessageBox::StandardButton answer;
        {
            // The inner block ends the lock as soon as the question is answered, before anything
            // is deleted.
            const AppInit::ExternalInputLock lock;
            answer = ShowMessage(&m_site.panel.Window(), QMessageBox::Question, UIText(kLayoutMessageTitle),
                                 UIText(kDeleteLayoutQuestion), QMessageBox::Ok | QMessageBox::Cancel);
        }
        if (answer == QMessageBox::Ok) {
            // The position is looked up after the answer, not before the question, so it fits the
            // archive as it is now.
            if (const int layout = GetLayoutIdx(LayoutTree::KeyOf(node))) {
                // The book goes first: removing the row can move the current index and so run
                // NodeClick, which should find the layout already gone. The removal also deletes
                // the node, so nothing may use it afterwards.
                DeleteLayoutAt(layout);
                m_tree.Model().removeRow(node->row(),
                                         node->parent() ? node->parent()->index() : QModelIndex());
                // The selection may have moved to another node, or there may be none left.
                UpdateLayoutCommands();
            }
        }
    }
    // With no selection UpdateLayoutCommands does not touch OpenLayout, so an emptied archive has
    // to switch it off here.
    if (WLBuch->IsEmpty()) {
        if (QAction* open = Control(ToolCommand::OpenLayout))
            open->setEnabled(false);
    }
}
