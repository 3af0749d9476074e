/*
 * Runs the bookmark page: it shows the archive as a tree and turns clicks, keys and commands into
 * edits of the archive's XML, exports, imports or opened pages. View events and command ids come
 * in through Run, and the commands work from the tree's selection, whose kind decides what is
 * possible. A node's tag leads through ElementOf to its XML element. Edits of a chosen node hold
 * it in a FollowedNode and pass through StillThere, which first reads a file saved meanwhile by
 * another instance; the element to change has to come from that call's result.
 */
#include "bookmarks/page/BookmarkPage.h"
#include "bookmarks/page/BookmarkPageMaker.h"

#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/UiText.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveXml.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "bookmarks/FollowedNode.h"
#include "bookmarks/page/BookmarkSearchPanel.h"
#include "bookmarks/page/BookmarkTreeView.h"
#include "bookmarks/page/adding/BookmarkAdding.h"
#include "bookmarks/page/adding/BookmarkPropertiesOpening.h"
#include "bookmarks/page/adding/BookmarkTreeDrops.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/services/PageWindow.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCursor>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>

using AppInit::UIText;
using BookmarkPageRules::NodeKind;
using namespace ToolCommand;

namespace {

constexpr int kRootText = 105;
constexpr int kNewFolder = 1050;
constexpr int kMessageTitle = 1113;
constexpr int kFolderNotEmpty = 1037;
constexpr int kStartFolderConflict = 1039; // joined with the second line by the text table
constexpr int kQuickFolderConflict = 1084; // likewise
constexpr int kDeleteBookmark = 1097;

// Shown when another instance's save took away the node a command was chosen for.
constexpr auto kChosenNodeGone =
    "The chosen bookmark or folder is no longer in the bookmark archive: its file "
    "was changed meanwhile. Nothing was changed.";

// Looks at direct children only. A subfolder counts as one however much it holds: two bookmarks
// and a subfolder of five give 3.
int countDirectEntries(const pugi::xml_node& folder)
{
    int count = 0;
    for (pugi::xml_node child = folder.first_child(); child; child = child.next_sibling()) {
        if (ArchiveXml::IsTreeElement(child))
            ++count;
    }
    return count;
}

} // namespace

// Makes the tree's data but no widget; the view comes with Load and the archive's contents with
// the first Show.
BookmarkPage::BookmarkPage(const ToolPageSite& site)
    : m_site(site), m_tree(std::make_unique<BookmarkTree>(UIText(kRootText))),
      m_adding(std::make_unique<BookmarkAdding>(m_site.host, m_site.state, *this))
{}

// The body runs before the members are destroyed, so m_tree still exists while the view is
// deleted.
BookmarkPage::~BookmarkPage()
{
    // The view goes with the panel's containers; it must not outlive the tree it shows.
    delete TreeView1;
}

std::unique_ptr<ToolPage> BookmarkPageMaker::MakePage(const ToolPageSite& site)
{
    return std::make_unique<BookmarkPage>(site);
}

// The view has to exist before the rest: the search pane or the container places it, ConnectTree
// listens to it, and the drop catcher is bound to it.
void BookmarkPage::Load()
{
    TreeView1 = new BookmarkTreeView(*m_tree, m_site.container);
    // The bookmark search stands above the tree when the panel gives one.
    if (m_site.searchPane) {
        m_site.searchPane->PlaceTree(TreeView1);
        // Made only when there is a search pane, so m_search can be null for the page's whole
        // life; RunCommand tests it before use.
        m_search = std::make_unique<BookmarkSearchPanel>(*this, m_site);
    } else {
        m_site.container->layout()->addWidget(TreeView1);
    }
    ConnectTree();
    // Files, text and links dropped from outside become bookmarks; the view owns the catcher.
    new BookmarkTreeDrops(*TreeView1, *this);
    // An import that ends after its command has returned replaced the file the tree shows.
    m_site.host.services().bookmarkExchange().WhenArchiveReplaced(
        this, [this] { Run("frmTools.WebBrowser1_DocumentComplete()", [this] { ReloadBookmarkTree(); }); });
}

// Ties the view's signals to the page's handlers, with the page as context, so that the
// connections end with it. The inner lambdas take the node, text, key or button by reference,
// which holds only as long as Run finishes the action before it returns.
void BookmarkPage::ConnectTree()
{
    BookmarkTreeView* view = TreeView1;
    connect(&view->LabelDelegate(), &BookmarkLabelDelegate::labelEdited, this,
            [this](const QModelIndex& node, const QString& text) {
                Run("frmTools_TreeView1_AfterLabelEdit()", [&] { AfterLabelEdit(node, text); });
            });
    connect(view, &BookmarkTreeView::nodeClicked, this, [this](const QModelIndex& node) {
        Run("frmTools_TreeView1_NodeClick()", [&] { NodeClick(node); });
    });
    connect(view, &BookmarkTreeView::openRequested, this,
            [this] { Run("frmTools_TreeView1_DblClick()", [this] { OpenBookmark(); }); });
    connect(view, &BookmarkTreeView::tabPressed, this,
            [this] { m_site.panel.PageTabs()->setFocus(Qt::TabFocusReason); });
    connect(view, &BookmarkTreeView::ctrlKeyPressed, this,
            [this](int key) { Run("frmTools_TreeView1_KeyDown()", [&] { TreeCtrlKey(key); }); });
    connect(view, &BookmarkTreeView::deleteReleased, this,
            [this] { Run("frmTools_TreeView1_KeyUp()", [this] { TreeDeleteKey(); }); });
    connect(view, &BookmarkTreeView::insertReleased, this,
            [this] { Run("frmTools_TreeView1_KeyUp()", [this] { ShowBookmarkContextMenu(); }); });
    connect(view, &BookmarkTreeView::mousePressed, this,
            [this](Qt::MouseButton button, const QModelIndex& node) {
                Run("frmTools_TreeView1_MouseDown()", [&] { TreeMouseDown(button, node); });
            });
    connect(view, &BookmarkTreeView::pointerOver, this, [this](const QModelIndex& node) {
        Run("frmTools_TreeView1_MouseMove()", [&] { PointerOver(node); });
    });
}

// The archive is read when the page is first shown, not in Load. Once the tree has rows, showing
// the page again leaves it as it is; a later reload comes from a command or a finished import.
void BookmarkPage::Show()
{
    if (m_tree->Model().rowCount() == 0)
        ReloadBookmarkTree();
}

QList<QTreeView*> BookmarkPage::Trees() const
{
    return {TreeView1};
}

void BookmarkPage::Run(const char* tag, const std::function<void()>& action)
{
    AppInit::RunLogged(QString::fromLatin1(tag), action);
}

CBookmarkArchiv& BookmarkPage::Archive() const
{
    return m_site.state.LoadArchive();
}

// ---------------------------------------------------------------- loading

void BookmarkPage::ReloadBookmarkTree()
{
    m_site.panel.Window().setCursor(Qt::WaitCursor);
    Archive().ReloadBookmarkTree(*m_tree);
    m_site.panel.Window().unsetCursor();
}

bool BookmarkPage::LoadArchiveFile(const QString& sFile)
{
    return Archive().LoadArchiveFile(*m_tree, sFile);
}

bool BookmarkPage::IsArchiveFile(const QString& sFile)
{
    return CBookmarkArchiv::IsArchiveFile(sFile);
}

// ---------------------------------------------------------------- nodes

NodeKind BookmarkPage::KindOf(const QModelIndex& node) const
{
    // The kind is read from the picture the tree holds for the node, not from the XML. A node can
    // therefore still count as a folder when its element can't be found, and callers that need the
    // element test ElementOf as well.
    return node.isValid() ? BookmarkPageRules::KindOfImage(m_tree->Image(node)) : NodeKind::None;
}

NodeKind BookmarkPage::SelectedKind() const
{
    return KindOf(m_tree->SelectedItem());
}

// Looks the element up by the node's tag, as an item or a folder according to the node's kind. The
// root, an invalid index and nodes of other kinds give an empty node, so callers have to test the
// result.
pugi::xml_node BookmarkPage::ElementOf(const QModelIndex& node) const
{
    const QString tag = m_tree->Tag(node);
    switch (KindOf(node)) {
    case NodeKind::Bookmark:
        return Archive().GetXmlItemNode(tag);
    case NodeKind::Folder:
        // A blank tag would name the archive's root element.
        return tag.trimmed().isEmpty() ? pugi::xml_node() : Archive().GetXmlFolderNode(tag);
    default:
        return {};
    }
}

// The result can be empty for a bookmark node too, when its element yields no bookmark; callers
// test it rather than rely on the kind alone.
std::optional<Bookmark> BookmarkPage::BookmarkOf(const QModelIndex& node) const
{
    if (KindOf(node) != NodeKind::Bookmark)
        return std::nullopt;
    return CBookmarkArchiv::GetUrlFromXml(ElementOf(node));
}

// An invalid index comes back when the rules name no folder for the node; RunImport puts the root
// in its place. The TreeRoot case leaves the switch and ends at the last line.
QModelIndex BookmarkPage::GetInsertFolderNode(const QModelIndex& node) const
{
    switch (BookmarkPageRules::InsertFolderOf(KindOf(node))) {
    case BookmarkPageRules::InsertFolder::None:
        return {};
    case BookmarkPageRules::InsertFolder::Parent:
        return node.parent();
    case BookmarkPageRules::InsertFolder::Node:
        return node;
    case BookmarkPageRules::InsertFolder::TreeRoot:
        break;
    }
    return m_tree->Root();
}

// Icon and buttons come as plain numbers and are cast back for the message box. The lock is a
// local object, so external input stays locked until the box has closed. The result is the button
// pressed; callers that only give notice, with a lone OK, drop it.
int BookmarkPage::Ask(int textId, int icon, int buttons) const
{
    const AppInit::ExternalInputLock lock;
    return ShowMessage(&m_site.panel.Window(), static_cast<QMessageBox::Icon>(icon), UIText(kMessageTitle),
                       UIText(textId), static_cast<QMessageBox::StandardButtons>(buttons));
}

// Brings the archive up to date and returns the chosen element as it is afterwards. The
// FollowedNode must be made before the call, from the node as it stood when the user chose it. The
// result is empty in two cases: when ReloadIfChangedElsewhere answers false, without a message
// from here, and when the element is gone, after telling the user. Callers stop on an empty
// result.
pugi::xml_node BookmarkPage::StillThere(const FollowedNode& chosen)
{
    if (!Archive().ReloadIfChangedElsewhere())
        return {};
    if (!chosen.Element()) {
        const AppInit::ExternalInputLock lock;
        ShowMessage(&m_site.panel.Window(), QMessageBox::Information, UIText(kMessageTitle),
                    QString::fromLatin1(kChosenNodeGone));
    }
    return chosen.Element();
}

bool BookmarkPage::SelectionStillThere()
{
    const QModelIndex selected = m_tree->SelectedItem();
    // With nothing selected the edits do nothing of themselves.
    if (!selected.isValid())
        return true;
    const FollowedNode chosen(Archive(), m_tree->Model().Element(selected));
    return StillThere(chosen);
}

// ---------------------------------------------------------------- edits

void BookmarkPage::AddBkmToArchive(const Bookmark& xBookm, bool binto, bool bNoSave)
{
    // The check comes first because it may reload the archive: the bookmark is then added to the
    // file's present contents, and not at all when the selected node has gone.
    if (SelectionStillThere())
        Archive().AddTreeUrl(*m_tree, xBookm, binto, bNoSave);
}

void BookmarkPage::AddDirToArchive(const QString& sTitel, bool binto)
{
    if (SelectionStillThere())
        Archive().AddTreeFolder(*m_tree, sTitel, binto);
}

// Works on one of two nodes. While the properties dialog is open, m_editedBookmark names the node
// and the present selection doesn't matter; otherwise the selection is used and must be a
// bookmark. selectedNow is made in either case so that the reference edited has something that
// lasts to the end of the method.
void BookmarkPage::UpdateBookmark(const Bookmark& xBkm)
{
    const QModelIndex selected = m_tree->SelectedItem();
    // The properties dialog edits the bookmark it was opened for, wherever a reload put it.
    const FollowedNode selectedNow(Archive(), m_tree->Model().Element(selected));
    const FollowedNode& edited = m_editedBookmark ? *m_editedBookmark : selectedNow;
    if (!m_editedBookmark && KindOf(selected) != NodeKind::Bookmark)
        return;
    const pugi::xml_node item = StillThere(edited);
    if (!item)
        return;
    // The node's picture follows the element: "xml" for a feed, "wmp" for a media address.
    if (!Archive().UpdateItem(xBkm, ArchiveXml::Utf8(item.attribute("idinfo").value())))
        return;
    // The quick menu is rebuilt only when the folder directly around the bookmark is the quick
    // folder; a bookmark in a subfolder of it leaves the menu alone. The parent is read after
    // UpdateItem, which relies on that call leaving the element in place.
    const pugi::xml_node folder = item.parent();
    if (ArchiveXml::IsTreeFolder(folder) &&
        Archive().IsQuickFolder(ArchiveXml::Utf8(folder.attribute("idinfo").value())))
        m_site.host.RebuildQuickMenu();
}

// Collects the titles of folders from a walk that starts at the document element, not just from
// the siblings of the new folder, and lets the rules form a name from the base text and those
// titles.
QString BookmarkPage::GetNewFolderName() const
{
    QStringList titles;
    ArchiveXml::ForEachTreeElement(Archive().oDOMDoc().document_element(),
                                   [&titles](const pugi::xml_node& element) {
                                       if (ArchiveXml::IsTreeFolder(element))
                                           titles << ArchiveXml::ChildText(element, "title");
                                   });
    return BookmarkPageRules::NewFolderName(UIText(kNewFolder), titles);
}

void BookmarkPage::NewBookmarkFolder()
{
    AddDirToArchive(GetNewFolderName(), m_site.state.BkAddInto);
}

// The label edit isn't opened here: the method only leaves the request in the panel's state and
// arms the command timer.
void BookmarkPage::StartRenameFolder()
{
    m_site.state.bLabelEditPending = true;
    m_site.panel.ArmCommandTimer();
}

// Brings the archive up to date first, then lets the rules decide from the number of direct
// entries and the start and quick marks: delete at once, ask, or refuse with a notice.
void BookmarkPage::DeleteBookmarkFolder()
{
    if (KindOf(m_tree->SelectedItem()) != NodeKind::Folder)
        return;
    // The marks that refuse a deletion are those of the file as it is now.
    const FollowedNode chosen(Archive(), m_tree->Model().Element(m_tree->SelectedItem()));
    const pugi::xml_node folder = StillThere(chosen);
    if (!folder)
        return;
    CBookmarkArchiv& archive = Archive();
    // The tag is read from the element that StillThere returned, since a reload may have given the
    // folder another one than the tree node had before.
    const QString tag = ArchiveXml::Utf8(folder.attribute("idinfo").value());
    using BookmarkPageRules::FolderDeletion;
    switch (BookmarkPageRules::DecideFolderDeletion(countDirectEntries(folder), archive.IsStartFolder(tag),
                                                    archive.IsQuickFolder(tag))) {
    case FolderDeletion::RemoveAtOnce:
        // No box was needed to decide this case, so it leaves directly, past the TakeBackFocus
        // that follows the cases with a question or notice.
        RemoveChosen(chosen);
        return;
    case FolderDeletion::Ask:
        // The file may change again while the question is open. RemoveChosen therefore gets the
        // followed node, not the element found above, and checks it once more.
        if (Ask(kFolderNotEmpty, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) ==
            QMessageBox::Ok)
            RemoveChosen(chosen);
        break;
    case FolderDeletion::RefusedStart:
        Ask(kStartFolderConflict, QMessageBox::Warning, QMessageBox::Ok);
        break;
    case FolderDeletion::RefusedQuick:
        Ask(kQuickFolderConflict, QMessageBox::Warning, QMessageBox::Ok);
        break;
    }
    m_site.panel.TakeBackFocus();
}

void BookmarkPage::DeleteBookmark()
{
    const QModelIndex selected = m_tree->SelectedItem();
    if (!selected.isValid())
        return;
    // The question lets events run: a drag may select another node, a reload renumber them.
    const bool bookmark = KindOf(selected) == NodeKind::Bookmark;
    // Kind and node are fixed before the question, and the selection isn't read again after it, so
    // what gets deleted is what was selected when the command came.
    const FollowedNode chosen(Archive(), m_tree->Model().Element(selected));
    const bool ok =
        Ask(kDeleteBookmark, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (ok && bookmark)
        RemoveChosen(chosen);
    m_site.panel.TakeBackFocus();
}

// Deletes the followed node, provided it is still in the archive after a possible reload.
void BookmarkPage::RemoveChosen(const FollowedNode& chosen)
{
    const pugi::xml_node element = StillThere(chosen);
    if (!element)
        return;
    // RemoveTreeItem is given only the tree and takes its selected node, so the element's present
    // node must be selected first.
    m_tree->Select(m_tree->Model().IndexOf(element));
    Archive().RemoveTreeItem(*m_tree);
}

// The dialog gets the bookmark's data as it is now and the page itself to call back.
// UpdateBookmark then finds the node through m_editedBookmark, even if the selection has moved
// meanwhile.
void BookmarkPage::ShowBookmarkProperties()
{
    const QModelIndex selected = m_tree->SelectedItem();
    if (KindOf(selected) != NodeKind::Bookmark)
        return;
    m_propertiesHandover.selectedBookmark = BookmarkOf(selected);
    const FollowedNode edited(Archive(), m_tree->Model().Element(selected));
    // This points to a local object, so it is valid only until the method returns. It is set just
    // around OpenBookmarkProperties and cleared as soon as that call is over.
    m_editedBookmark = &edited;
    OpenBookmarkProperties(&m_site.panel.Window(), m_propertiesHandover, *this, m_site.state, false,
                           m_site.host.ActivePage());
    m_editedBookmark = nullptr;
}

void BookmarkPage::RepaintTree()
{
    // The rows are painted on the viewport, so an update of the view widget alone would not redraw
    // them.
    TreeView1->viewport()->update();
}

void BookmarkPage::SaveArchive()
{
    Archive().Save();
}

QWidget* BookmarkPage::DialogOwner()
{
    return &m_site.panel.Window();
}

// Writes an edited label into the element's title and saves. An empty label is not accepted: the
// edit starts again on the same node, and nothing is written. Labels of nodes other than bookmarks
// and folders are dropped.
void BookmarkPage::AfterLabelEdit(const QModelIndex& node, const QString& text)
{
    if (text.isEmpty()) {
        TreeView1->RestartLabelEdit(node);
        return;
    }
    if (KindOf(node) != NodeKind::Bookmark && KindOf(node) != NodeKind::Folder)
        return;
    // Another instance may have saved the file since: it is read first, and the title goes to
    // the folder or bookmark that was edited, wherever the reload put it.
    const FollowedNode edited(Archive(), m_tree->Model().Element(node));
    pugi::xml_node element = StillThere(edited);
    if (!element)
        return;
    // An element without a title gets one, placed before its other children.
    pugi::xml_node title = element.child("title");
    if (!title)
        title = element.prepend_child("title");
    ArchiveXml::SetElementText(title, text);
    Archive().Save();
    // The tree is told by element, not by the index that came in, because a reload in StillThere
    // may have made that index out of date.
    m_tree->NodeChanged(element);
}

// ---------------------------------------------------------------- opening

void BookmarkPage::OpenBookmark()
{
    const std::optional<Bookmark> bookmark = BookmarkOf(m_tree->SelectedItem());
    if (!bookmark)
        return;
    ToolPanelHost& host = m_site.host;
    if (bookmark->IsFeed) {
        host.OpenXmlFeedBkm(bookmark->URL);
    } else if (host.IsWMPUrl(bookmark->URL, false, false, nullptr)) {
        host.PauseMediaPlaying(false);
        host.OpenWMPWindow(bookmark->URL, false, true);
    } else {
        host.VisitUrl(bookmark->URL, bookmark->Adresszeile, bookmark->Toolbar);
        m_site.panel.ArmCommandTimer();
    }
}

void BookmarkPage::OpenAll()
{
    const QModelIndex selected = m_tree->SelectedItem();
    // A folder whose element can't be found is left out here, because the call below gets only the
    // tag.
    if (KindOf(selected) != NodeKind::Folder || !ElementOf(selected))
        return;
    m_site.host.services().pageTools().OpenAllBookmarks(Archive(), m_tree->Tag(selected));
}

// ---------------------------------------------------------------- the tree's events

void BookmarkPage::NodeClick(const QModelIndex& node)
{
    switch (KindOf(node)) {
    case NodeKind::Bookmark:
        m_site.host.SetStatusbarText(ArchiveXml::ChildText(ElementOf(node), "link"), 0);
        break;
    case NodeKind::Folder:
        m_site.host.SetStatusbarText(QString(), 0);
        break;
    default:
        break;
    }
}

void BookmarkPage::PointerOver(const QModelIndex& node)
{
    // The splitter above the tree may have left its pointer on the panel.
    if (m_site.panel.Window().cursor().shape() == Qt::SizeVerCursor)
        m_site.panel.Window().unsetCursor();
    switch (KindOf(node)) {
    case NodeKind::None:
        return;
    case NodeKind::Bookmark:
        if (const std::optional<Bookmark> bookmark = BookmarkOf(node))
            m_site.host.SetStatusbarText(bookmark->URL, 0);
        return;
    default:
        m_site.host.SetStatusbarText(QString(), 0);
        return;
    }
}

// Any press on the tree, over empty space too, first selects the tool pane. The menu that may
// follow is built from the tree's selection, not from the node passed in.
void BookmarkPage::TreeMouseDown(Qt::MouseButton button, const QModelIndex& node)
{
    m_site.host.SelectToolPane();
    // Over empty space the menu would be that of a node the user did not point at.
    if (button == Qt::RightButton && node.isValid())
        ShowBookmarkContextMenu();
}

void BookmarkPage::TreeCtrlKey(int key)
{
    const NodeKind kind = SelectedKind();
    if (key == Qt::Key_E && kind == NodeKind::Folder)
        RunExport(ExportFolderNetscape);
    else if (key == Qt::Key_E && kind == NodeKind::Root)
        RunExport(ExportArchiveNetscape);
    else if (key == Qt::Key_I && kind == NodeKind::Root)
        RunImport(ImportNetscapeFile);
}

// Sends the key to the deletion that fits the selected node. With the root or nothing selected it
// returns before the command timer is armed.
void BookmarkPage::TreeDeleteKey()
{
    switch (SelectedKind()) {
    case NodeKind::Bookmark:
        DeleteBookmark();
        break;
    case NodeKind::Folder:
        DeleteBookmarkFolder();
        break;
    default:
        return;
    }
    m_site.panel.ArmCommandTimer();
}

// Picks the menu by the selected kind and sets its entries just before it opens. A folder gets the
// edit menu, which holds the folder and bookmark menus as submenus, so both are brought up to
// date; the root needs only the folder states. With nothing selected no menu opens.
void BookmarkPage::ShowBookmarkContextMenu()
{
    int popup = 0;
    switch (SelectedKind()) {
    case NodeKind::Bookmark:
        UpdateBookmarkPopup();
        popup = BookmarkPopup;
        break;
    case NodeKind::Folder:
        UpdateFolderPopup();
        UpdateBookmarkPopup();
        popup = EditPopup;
        break;
    case NodeKind::Root:
        UpdateFolderPopup();
        popup = ArchivePopup;
        break;
    default:
        return;
    }
    // Makes sure the two submenus can be opened, in case their entries were left disabled.
    for (int submenu : {FolderPopup, BookmarkPopup}) {
        if (QAction* entry = PopupEntry(EditPopup, submenu))
            entry->setEnabled(true);
    }
    m_site.panel.CommandTBars().ShowContextPopup(popup, QCursor::pos());
}

void BookmarkPage::PreparePopup(int barId)
{
    if (barId == FolderPopup)
        UpdateFolderPopup();
    else if (barId == BookmarkPopup)
        UpdateBookmarkPopup();
}

// Gathers the facts from which BookmarkPopupStates works out the menu entries, so those rules need
// neither tree nor windows. Without an active page activeShowsHtml keeps its default, and without
// the extended settings no folder counts as the quick folder.
BookmarkPopupStates::Situation BookmarkPage::CurrentSituation() const
{
    BookmarkPopupStates::Situation situation;
    const QModelIndex selected = m_tree->SelectedItem();
    situation.kind = KindOf(selected);
    situation.treeHasNodes = m_tree->Model().rowCount() > 0;
    situation.hasChildren = selected.isValid() && m_tree->Model().hasChildren(selected);
    const PreferExt* ext = m_site.host.ExtSettings();
    // Both tags are trimmed before comparing, so a stored " 12 " still matches a folder tagged
    // "12".
    situation.isQuickFolder = situation.kind == NodeKind::Folder && ext &&
                              m_tree->Tag(selected).trimmed() == ext->QuickUrlFolder().trimmed();
    situation.windowOpen = !m_site.host.PageWindows().isEmpty();
    // No script runs while a popup opens: the window answers from its last load.
    if (const PageWindow* active = m_site.host.ActivePage())
        situation.activeShowsHtml = active->ShowsLoadedHtml();
    return situation;
}

QAction* BookmarkPage::PopupEntry(int popup, int id) const
{
    return CommandBars::FindControlIn(m_site.panel.CommandTBars().popup(popup), id, false);
}

// Each state names one entry and sets only the properties that have a value. A state with just
// enabled given leaves visibility, check mark and separator as they were, and a state whose entry
// isn't in the menu is passed over.
void BookmarkPage::ApplyStates(const QList<BookmarkPopupStates::EntryState>& states) const
{
    for (const BookmarkPopupStates::EntryState& state : states) {
        QAction* entry = PopupEntry(state.popup, state.id);
        if (!entry)
            continue;
        if (state.visible)
            entry->setVisible(*state.visible);
        if (state.enabled)
            entry->setEnabled(*state.enabled);
        if (state.checked) {
            // Only a checkable action can show a check mark, so this comes before setChecked.
            entry->setCheckable(true);
            entry->setChecked(*state.checked);
        }
        if (state.separator)
            CommandBars::setBeginGroup(entry, *state.separator);
    }
}

void BookmarkPage::UpdateFolderPopup()
{
    const BookmarkPopupStates::Situation situation = CurrentSituation();
    ApplyStates(BookmarkPopupStates::FolderPopup(situation));
    // The playlist entry is worked out apart from the other states because it needs a walk through
    // the folder's bookmarks, which is done only when the situation calls for it.
    if (BookmarkPopupStates::ChecksPlaylistExport(situation))
        UpdateWplExportCommand();
}

void BookmarkPage::UpdateBookmarkPopup()
{
    ApplyStates(BookmarkPopupStates::BookmarkPopup(CurrentSituation()));
}

// Shows the playlist export only for a folder that directly holds at least one media or audio
// bookmark. The walk stops at the first hit and doesn't go into subfolders, so media lying only in
// a subfolder don't bring the entry up.
void BookmarkPage::UpdateWplExportCommand()
{
    QAction* entry = PopupEntry(ExportFolderMenu, ExportFolderWpl);
    const pugi::xml_node folder = ElementOf(m_tree->SelectedItem());
    if (!entry || !ArchiveXml::IsTreeFolder(folder))
        return;
    const ToolPanelHost& host = m_site.host;
    bool offered = false;
    for (pugi::xml_node child = folder.first_child(); child && !offered; child = child.next_sibling()) {
        // An item that yields no bookmark is passed over.
        if (const std::optional<Bookmark> bookmark = CBookmarkArchiv::GetUrlFromXml(child))
            offered = host.IsWMPUrl(bookmark->URL, true, true, nullptr) || host.IsAudioUrl(bookmark->URL);
    }
    entry->setVisible(offered);
}

// ---------------------------------------------------------------- folder commands

void BookmarkPage::Sort(BookmarkPageRules::SortCommand command)
{
    const QModelIndex selected = m_tree->SelectedItem();
    QModelIndex level;
    switch (BookmarkPageRules::SortLevelOf(command, KindOf(selected))) {
    case BookmarkPageRules::SortLevel::Nothing:
        return;
    case BookmarkPageRules::SortLevel::Siblings:
        level = selected.parent();
        break;
    case BookmarkPageRules::SortLevel::Children:
        level = selected;
        break;
    case BookmarkPageRules::SortLevel::TopLevel:
        if (m_tree->Model().rowCount() == 0)
            return;
        level = m_tree->Root();
        break;
    }
    // The parent of a topmost node is an invalid index; there is then no level to sort and nothing
    // happens.
    if (level.isValid())
        m_tree->SetSorted(level, true);
}

// Collects the folder's direct bookmarks in archive order and hands them to the tour in a new
// window. Subfolders are not entered.
void BookmarkPage::VisitFolderInOneWindow()
{
    const QModelIndex selected = m_tree->SelectedItem();
    // Only a folder that is still in the archive is toured.
    if (KindOf(selected) != NodeKind::Folder)
        return;
    const pugi::xml_node folder = ElementOf(selected);
    QList<Bookmark> tour;
    for (pugi::xml_node child = folder.first_child(); child; child = child.next_sibling()) {
        if (std::optional<Bookmark> bookmark = CBookmarkArchiv::GetUrlFromXml(child)) {
            bookmark->IsFeed = CBookmarkArchiv::IsFeedItem(child);
            tour << *bookmark;
        }
    }
    // Tested before the window is made, so a folder without bookmarks doesn't leave an empty
    // window behind.
    if (tour.isEmpty())
        return;
    PageWindow* window = m_site.host.CreatePageWindow();
    if (!window)
        return;
    window->Navigate(QStringLiteral("about:blank"));
    m_site.host.services().pageTools().StartBookmarkRoundtrip(*window, tour);
}

// The address is tested before any setting is changed, so a refusal leaves the old title and
// address together as they were.
void BookmarkPage::SetBookmarkAsHomePage()
{
    const std::optional<Bookmark> bookmark = BookmarkOf(m_tree->SelectedItem());
    Prefer* settings = m_site.host.Settings();
    if (!bookmark || !settings)
        return;
    // Every window the user opens on the home page would refuse a script address: it does not
    // become the home page untold.
    if (!m_site.host.MayOpenForUser(bookmark->URL, QStringLiteral("BookmarkPage.SetBookmarkAsHomePage()")))
        return;
    // The title as it is, never the feed marker: the home page opens as a page.
    settings->setHomeTitle(bookmark->Titel);
    settings->setHomeUrl(bookmark->URL);
    settings->SavePref();
}

// Makes the selected folder the quick folder, or takes the mark away when the menu entry is
// checked. The mark in the archive, the tag in the settings, the quick menu and the entry's check
// mark must all change together.
void BookmarkPage::ToggleQuickBookmarkFolder()
{
    PreferExt* ext = m_site.host.ExtSettings();
    QAction* entry = PopupEntry(FolderPopup, ToggleQuickFolder);
    // The marks are saved with the whole document: another instance's save is read first.
    if (!m_tree->SelectedItem().isValid() || !ext || !entry || !SelectionStillThere())
        return;
    // Read only now, because SelectionStillThere may have reloaded the archive and an index taken
    // earlier could be out of date.
    const QModelIndex selected = m_tree->SelectedItem();
    CBookmarkArchiv& archive = Archive();
    const bool wasQuick = entry->isChecked();
    if (wasQuick) {
        // Saves the archive when a mark went, so the file and the menu agree.
        archive.ResetQuickFolder();
        ext->setQuickUrlFolder(QString());
    } else {
        const pugi::xml_node folder = archive.GetXmlFolderNode(m_tree->Tag(selected));
        // Nothing has been changed at this point, so leaving here keeps the former quick folder,
        // the settings and the menu.
        if (KindOf(selected) != NodeKind::Folder || !ArchiveXml::IsTreeFolder(folder))
            return;
        archive.SetAsQuickFolder(folder);
        // This stored tag is what CurrentSituation compares with the selected folder's tag to
        // recognise the quick folder.
        ext->setQuickUrlFolder(ArchiveXml::Utf8(folder.attribute("idinfo").value()));
    }
    ext->SavePrefExt();
    // Comes after the archive and the settings have been changed, so that the menu is built from
    // the new state.
    m_site.host.RebuildQuickMenu();
    entry->setCheckable(true);
    entry->setChecked(!wasQuick);
}

// ---------------------------------------------------------------- commands

bool BookmarkPage::Execute(int id)
{
    // Stays false unless RunCommand finishes inside Run and writes its answer here.
    bool taken = false;
    Run("frmTools_CommandTBars_Execute()", [&] { taken = RunCommand(id); });
    return taken;
}

// Answers whether the id belongs to this page, not whether anything was done: DeleteFolder with a
// bookmark selected changes nothing and still gives true.
bool BookmarkPage::RunCommand(int id)
{
    // BookmarkAdding is asked first, so an id it takes never reaches the switch below.
    if (m_adding->Execute(id))
        return true;
    switch (id) {
    case ReloadArchive:
        ReloadBookmarkTree();
        return true;
    case ToolCommand::BookmarkSearch:
        // The toolbar entry's check mark says whether the panel is to be shown or hidden. Without
        // a search pane the command is taken but has no effect.
        if (m_search)
            m_search->ShowBookmarkSearchPanel(m_site.panel.CommandTBars().FindControl(id)->isChecked());
        return true;
    case AppendFolder:
    case AddFolder:
        NewBookmarkFolder();
        return true;
    case DeleteFolder:
        DeleteBookmarkFolder();
        return true;
    case RenameFolder:
        StartRenameFolder();
        return true;
    case ToolCommand::DeleteBookmark:
        DeleteBookmark();
        return true;
    case BookmarkProperties:
        ShowBookmarkProperties();
        return true;
    case ToolCommand::OpenAll:
        OpenAllCommand();
        return true;
    case ToolCommand::OpenBookmark:
        OpenBookmarkCommand();
        return true;
    case SortArchive:
        SortArchiveCommand();
        return true;
    case ToolCommand::SortBookmarks:
        SortBookmarks();
        return true;
    case ToolCommand::SortBookmarkParent:
        SortBookmarkParent();
        return true;
    case SortFolder:
        SortSelectedFolder();
        return true;
    case VisitAllInOneWindow:
        VisitFolderInOneWindow();
        return true;
    case SetAsHomePage:
        SetBookmarkAsHomePage();
        return true;
    case ToggleQuickFolder:
        ToggleQuickBookmarkFolder();
        return true;
    case ExportArchiveText:
    case ExportArchiveHtml:
    case ExportArchiveXml:
    case ExportArchiveRss:
    case ExportArchiveNetscape:
    case ExportArchiveBookmFile:
    case ExportFolderText:
    case ExportFolderHtml:
    case ExportFolderXml:
    case ExportFolderRss:
    case ExportFolderWpl:
    case ExportFolderNetscape:
    case ExportFolderBookmFile:
        RunExport(id);
        return true;
    case ImportNetscapeFile:
    case ImportBookmFile:
    case ImportBookmFileToFolder:
        RunImport(id);
        return true;
    default:
        return false;
    }
}

bool BookmarkPage::KeyAction(ToolKey key)
{
    switch (key) {
    case ToolKey::ContextMenu:
        ShowBookmarkContextMenu();
        return true;
    case ToolKey::Open:
        SortBookmarks();
        return true;
    default:
        return false;
    }
}

// Finds the id in a table that gives the format and whether the whole archive or the selected
// folder is written. An id without a row ends the loop with nothing done, so a new export command
// needs a row here as well as a case in RunCommand.
void BookmarkPage::RunExport(int id)
{
    using Format = BookmarkExchange::ExportFormat;
    struct Export
    {
        int id;
        bool folder;
        Format format;
    };
    static constexpr Export kExports[] = {
        {ExportArchiveText, false, Format::Text},
        {ExportArchiveHtml, false, Format::Html},
        {ExportArchiveXml, false, Format::Xml},
        {ExportArchiveRss, false, Format::Rss},
        {ExportArchiveNetscape, false, Format::Netscape},
        {ExportArchiveBookmFile, false, Format::BookmarkFile},
        {ExportFolderText, true, Format::Text},
        {ExportFolderHtml, true, Format::Html},
        {ExportFolderXml, true, Format::Xml},
        {ExportFolderRss, true, Format::Rss},
        {ExportFolderWpl, true, Format::MediaPlaylist},
        {ExportFolderNetscape, true, Format::Netscape},
        {ExportFolderBookmFile, true, Format::BookmarkFile},
    };
    BookmarkExchange& exchange = m_site.host.services().bookmarkExchange();
    for (const Export& entry : kExports) {
        if (entry.id != id)
            continue;
        if (!entry.folder) {
            exchange.ExportArchive(&m_site.panel.Window(), Archive(), entry.format, m_site.state.rss);
        } else {
            const QModelIndex selected = m_tree->SelectedItem();
            // Without a selected folder that is still in the archive nothing is exported, and the
            // focus is left where it is.
            if (KindOf(selected) != NodeKind::Folder || !ElementOf(selected))
                return;
            exchange.ExportFolder(&m_site.panel.Window(), Archive(), m_tree->Tag(selected), entry.format,
                                  m_site.state.rss, m_site.panel.CurrentMediaNode());
        }
        m_site.panel.TakeBackFocus();
        return;
    }
}

// Maps the id to the kind of import and finds the folder that takes the result. An id other than
// the first two tested counts as an import into a folder, so a new import command would need its
// own branch here.
void BookmarkPage::RunImport(int id)
{
    using Kind = BookmarkExchange::ImportKind;
    const Kind kind = id == ImportNetscapeFile ? Kind::NetscapeFile
                      : id == ImportBookmFile  ? Kind::BookmarkFileToArchive
                                               : Kind::BookmarkFileToFolder;
    // The folder is worked out and passed for each of the kinds, the archive import included.
    QModelIndex folder = GetInsertFolderNode(m_tree->SelectedItem());
    // With nothing selected a file is merged into the top level, never over the whole archive.
    if (!folder.isValid())
        folder = m_tree->Root();
    m_site.host.services().bookmarkExchange().ImportBookmarks(&m_site.panel.Window(), Archive(), *m_tree,
                                                              kind, folder);
    m_site.panel.TakeBackFocus();
}
