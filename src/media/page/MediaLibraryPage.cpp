/*
 * Runs the media library page of the tool panel: one tree view for all media and one for each
 * category, with their clicks, searching, playing and adding. Load builds the views and wires
 * their signals; a click or arrow key goes through ClickNode to the tree behind the view, and all
 * of these trees share m_selection, which the play commands read later. The page is also the
 * interface its trees and the adder call back for tabs, pointer, messages and rebuilds. Load must
 * have made the views before Show does anything.
 */
#include "media/page/MediaLibraryPage.h"

#include "app/ErrorLog.h"
#include "app/Notices.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "media/MediaLibrary.h"
#include "media/MediaTreeModel.h"
#include "media/page/MediaSearchPanel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReportList.h"
#include "ui/plug/SearchSplitPane.h"
#include "ui/plug/ToolPanel.h"
#include "ui/plug/ToolPanelCommandIds.h"
#include "ui/plug/ToolPanelHost.h"
#include "ui/services/BookmarkExchange.h"
#include "ui/services/Services.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLayout>
#include <QTabWidget>
#include <QTreeView>

namespace {

// The media trees' pictures by their one-based positions: the top node, items, attribute lines
// and placeholders, the audio root, the video root, playlists, pictures; then the categories
// and their values: music years, albums, music genres, artists, video genres, picture
// categories, picture years, directors, video years.
const char* const kMediaTreeImages[] = {
    ":/vantrel/media/page/library.png",  ":/vantrel/media/page/item.png",
    ":/vantrel/media/page/line.png",     ":/vantrel/media/page/audio.png",
    ":/vantrel/media/page/video.png",    ":/vantrel/media/page/playlist.png",
    ":/vantrel/media/page/picture.png",  ":/vantrel/media/page/year.png",
    ":/vantrel/media/page/album.png",    ":/vantrel/media/page/genre.png",
    ":/vantrel/media/page/artist.png",   ":/vantrel/media/page/genre.png",
    ":/vantrel/media/page/category.png", ":/vantrel/media/page/year.png",
    ":/vantrel/media/page/director.png", ":/vantrel/media/page/year.png",
};

// The tree's model with each node's picture beside its text.
class MediaTreeImageModel : public MediaTreeModel
{
public:
    using MediaTreeModel::MediaTreeModel;

    // Only the decoration role is answered here; the rest goes to the base model. ImageRole counts
    // from 1, so 5 picks the entry at index 4, the video picture; a node without a number reads as
    // 0 and gets no picture.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DecorationRole)
            return MediaTreeModel::data(index, role);
        const int image = MediaTreeModel::data(index, ImageRole).toInt();
        if (image < 1 || image > int(std::size(kMediaTreeImages)))
            return {};
        // Built at the first request for a picture, when the application object already exists,
        // and then shared by the models of all the trees.
        static const auto icons = [] {
            QList<QIcon> all;
            for (const char* path : kMediaTreeImages)
                all.append(QIcon(QString::fromLatin1(path)));
            return all;
        }();
        return icons.at(image - 1);
    }
};

// Positions of the tabs, which are also the indexes into m_site.subPages and m_views; the numbers
// must keep to the order of the panel's tabs.
enum MediaSubPage
{
    kAllMediaPage = 0,
    kPicturesPage = 3,
};

} // namespace

// Both tree objects get the same m_selection, so one selection serves all tabs, and a play command
// need not ask which tab it came from. The page hands itself to them and to the adder while its
// members are still being made.
MediaLibraryPage::MediaLibraryPage(const ToolPageSite& site, MediaLibrary& library,
                                   const DesktopPrograms& desktop)
    : m_site(site), m_library(library), m_allMedia(library, *this, m_selection),
      m_categories(library, *this, m_selection), m_adder(library, *this),
      m_player(site.host, desktop, &site.panel.Window())
{}

// Deleting a view also takes it out of its Qt parent, so the panel does not delete it a second
// time, and its model goes with it as its child. Entries still null because Load gave up are
// harmless to delete.
MediaLibraryPage::~MediaLibraryPage()
{
    // The search listens to the all-media tree's model, which goes with its view.
    m_search.reset();
    // The views go with the panel's containers, after the page: none may outlive the trees their
    // models show.
    for (QTreeView* view : m_views)
        delete view;
}

void MediaLibraryPage::Run(const char* tag, const std::function<void()>& action)
{
    AppInit::RunLogged(QString::fromLatin1(tag), action);
}

QTreeView* MediaLibraryPage::MakeTree(const QString& name, MediaTree& tree, QWidget* page)
{
    auto* view = new QTreeView(page);
    view->setObjectName(name);
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true);
    // setModel does not take ownership, so the view is made the model's parent. The model shows
    // the tree it is given, which must therefore outlive the view.
    view->setModel(new MediaTreeImageModel(tree, view));
    return view;
}

void MediaLibraryPage::Load()
{
    // With fewer sub pages than views nothing is built at all; the entries of m_views stay null,
    // which is why later methods test them.
    if (m_site.subPages.size() < int(m_views.size()))
        return;
    QTreeView* all = MakeTree(QStringLiteral("TreeView4"), m_allMedia.Tree(), m_site.subPages[kAllMediaPage]);
    m_views[0] = all;
    // The search panel exists only where the panel offers a search pane; otherwise the tree fills
    // its sub page and m_search stays null, so each use of it is guarded.
    if (m_site.searchPane) {
        m_site.searchPane->PlaceTree(all);
        m_search = std::make_unique<MediaSearchPanel>(m_site, m_allMedia, m_selection, *all,
                                                      [this](const QString& url, const QString& fileType) {
                                                          m_player.PlayMediaItem(url, fileType, false);
                                                      });
    } else
        m_site.subPages[kAllMediaPage]->layout()->addWidget(all);
    // Category trees count from 0 while sub page 0 is the all-media tree: sub page 3 shows TreeId
    // 2 and is named TreeView7.
    for (int sub = 1; sub < int(m_views.size()); ++sub) {
        const auto id = CategoryTrees::TreeId(sub - 1);
        const QString name = QStringLiteral("TreeView%1").arg(sub + 4);
        QTreeView* view = MakeTree(name, m_categories.Tree(id), m_site.subPages[sub]);
        m_views[size_t(sub)] = view;
        m_site.subPages[sub]->layout()->addWidget(view);
        auto* model = static_cast<MediaTreeModel*>(view->model());
        // The lambda keeps its own copy of the bytes, because Run takes a bare pointer and this
        // local is gone when the signal comes.
        const QByteArray expandTag = (name + QStringLiteral("_Expand()")).toLatin1();
        // The signal also comes when code expands a collapsed node, so ExpandNode leads through
        // the same handler as the user's click on the branch.
        connect(view, &QTreeView::expanded, this, [this, model, id, expandTag](const QModelIndex& index) {
            Run(expandTag.constData(), [&] { m_categories.Expand(id, model->NodeOf(index)); });
        });
    }

    auto* model = static_cast<MediaTreeModel*>(all->model());
    connect(all, &QTreeView::expanded, this, [this, model](const QModelIndex& index) {
        Run("TreeView4_Expand()", [&] { m_allMedia.TreeView4_Expand(model->NodeOf(index)); });
    });
    // Connected only now because setModel gives the view a new selection model; setting another
    // model later would leave the arrow keys without effect here.
    for (int sub = 0; sub < int(m_views.size()); ++sub) {
        QTreeView* view = m_views[size_t(sub)];
        auto* viewModel = static_cast<MediaTreeModel*>(view->model());
        connect(view, &QTreeView::clicked, this, [this, viewModel, sub](const QModelIndex& index) {
            ClickNode(sub, viewModel->NodeOf(index));
        });
        // The arrow keys choose a node as a click does, so Play never acts on another node than
        // the one highlighted. A mouse press moves the current node too, before its click, and
        // the tree's own changes (rebuilds, loads) happen without a key: only key moves count.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view, viewModel, sub](const QModelIndex& current) {
                    if (current.isValid() && view->hasFocus() &&
                        QGuiApplication::mouseButtons() == Qt::NoButton)
                        ClickNode(sub, viewModel->NodeOf(current));
                });
    }
    for (QTreeView* view : m_views) {
        // Without this policy the view does not emit customContextMenuRequested.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QTreeView::customContextMenuRequested, this, [this, view](const QPoint& pos) {
            Run("frmTools_ShowMediaContextMenu()", [&] { m_commands.ShowMediaContextMenu(view, pos); });
        });
    }
    if (m_site.panel.MediaTabs()) {
        connect(m_site.panel.MediaTabs(), &QTabWidget::currentChanged, this, [this](int index) {
            Run("TabControl2_SelectedChanged()", [&] { m_commands.TabControl2_SelectedChanged(index); });
        });
    }
}

// Both the mouse and the arrow keys end here, so they choose nodes in the same way. Sub page 0 is
// the all-media tree; sub page 2, for example, is category tree 1.
void MediaLibraryPage::ClickNode(int subPage, int node)
{
    if (subPage == kAllMediaPage) {
        Run("TreeView4_NodeClick()", [&] { m_allMedia.TreeView4_NodeClick(node); });
        return;
    }
    // The category trees' clicks log their own failures.
    m_categories.NodeClick(CategoryTrees::TreeId(subPage - 1), node);
}

void MediaLibraryPage::TellSetAsideFile()
{
    if (const std::optional<MediaLibraryStore::SetAside> aside = m_library.TakeSetAsideFile())
        AppInit::TellNotice(&m_site.panel.Window(), QMessageBox::Warning, AppInit::UIText(1113),
                            aside->Message());
}

void MediaLibraryPage::Show()
{
    if (!m_views[0])
        return;
    // An empty library never shows without a word when the user's library was set aside.
    TellSetAsideFile();
    if (m_search)
        m_search->UpdatePhotoSearchOption();
    // A filled tree is kept as long as it was loaded under the photo setting that holds now, so
    // coming back to the page costs no reload; a changed setting or an empty tree leads to a new
    // load.
    if (!m_allMedia.IsEmpty() && SupportPhotos() == m_allMedia.bPhotoSupport)
        return;
    // Lets the page paint before the load holds up this thread. User input stays queued, so no
    // command can slip in ahead of the load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_allMedia.LoadMediaTree();
}

// The result tells whether the id belongs to this page, not whether anything was done: a reload
// turned away during an add still gives true.
bool MediaLibraryPage::Execute(int id)
{
    // An add under way lets the event loop run: the library is not reloaded meanwhile (an add
    // started then does nothing itself).
    const bool reloads = id == ToolCommand::LoadMediaLibrary || id == ToolCommand::MediaSearch;
    if (reloads && m_adder.IsAdding())
        return true;
    switch (id) {
    case ToolCommand::LoadMediaLibrary:
        m_allMedia.ReloadMediaLibrary();
        return true;
    case ToolCommand::AddMediaFolder:
        m_adder.AddMediaFolder();
        return true;
    case ToolCommand::AddMediaFile:
        m_adder.AddMediaFile();
        return true;
    case ToolCommand::ExportPlaylist:
        m_commands.ExportPlaylist();
        return true;
    case ToolCommand::MediaSearch: {
        SelectAllMediaTab();
        if (m_views[0])
            m_views[0]->setFocus();
        // The command is a toggle: its checked state, already changed when this runs, says whether
        // the search panel is to be shown or hidden.
        const QAction* search = m_site.panel.CommandTBars().FindControl(ToolCommand::MediaSearch);
        const bool shown = search && search->isChecked();
        if (m_search)
            m_search->ShowMediaSearchPanel(shown);
        // A search needs a loaded library, and the page may not have loaded one yet.
        if (shown)
            m_allMedia.ReloadMediaLibraryIfEmpty();
        return true;
    }
    case ToolCommand::PlayMedia:
    case ToolCommand::OpenInMediaPlayer:
        PlaySelection(id == ToolCommand::OpenInMediaPlayer);
        return true;
    default:
        return false;
    }
}

bool MediaLibraryPage::KeyAction(ToolKey key)
{
    if (key != ToolKey::Save)
        return false;
    // Ctrl+S plays the selected item, never a group, and only while Play is offered.
    const QAction* play = m_site.panel.CommandTBars().FindControl(ToolCommand::PlayMedia);
    // The key counts as handled even when Play is disabled or missing, so the result is true for
    // Save in either case. An empty path is ignored by the player.
    if (play && play->isEnabled())
        m_player.PlayMediaItem(m_selection.sMediaPath, m_selection.sMediaFileType, false);
    return true;
}

void MediaLibraryPage::PlaySelection(bool external)
{
    // A group goes to the player as two things: the tree node, whose children are expanded first,
    // and the MediaLibraryNode that can write the playlist. m_categories does the expanding even
    // when the group lies in the all-media tree. Without a group the selected item is played.
    const std::optional<MediaSelection::GroupNode> group = m_selection.PlayNode();
    const std::optional<MediaLibraryNode> node = CurrentMediaNode();
    if (group && node)
        m_player.PlayMediaGroup(*group->tree, group->node, *node, external, m_categories);
    else
        m_player.PlayMediaItem(m_selection.sMediaPath, m_selection.sMediaFileType, external);
}

// Leaves out views that were not made, so callers need no null test.
QList<QTreeView*> MediaLibraryPage::Trees() const
{
    QList<QTreeView*> trees;
    for (QTreeView* view : m_views) {
        if (view)
            trees.append(view);
    }
    return trees;
}

bool MediaLibraryPage::SupportPhotos() const
{
    return m_allMedia.SupportPhotos();
}

// ---------------------------------------------------------------- what the tree asks of the page

void MediaLibraryPage::SelectAllMediaTab()
{
    if (m_site.panel.MediaTabs())
        m_site.panel.MediaTabs()->setCurrentIndex(kAllMediaPage);
}

void MediaLibraryPage::ShowPicturesTab(bool shown)
{
    // Hiding a tab does not renumber the others, so the sub page indexes stay valid while the
    // pictures are hidden.
    if (m_site.panel.MediaTabs())
        m_site.panel.MediaTabs()->setTabVisible(kPicturesPage, shown);
}

void MediaLibraryPage::BuildCategoryTrees(const MediaItemList& audio, const MediaItemList& video,
                                          const MediaItemList& photo)
{
    m_categories.BuildCategoryTrees(audio, video, photo);
}

// The view is found by the address of the tree its model shows, so the caller must pass the page's
// own tree and not a copy. A tree without a view is passed over.
void MediaLibraryPage::ExpandNode(const MediaTree& tree, int node)
{
    for (QTreeView* view : m_views) {
        auto* model = view ? static_cast<MediaTreeModel*>(view->model()) : nullptr;
        if (model && &model->Tree() == &tree)
            view->expand(model->IndexOf(node));
    }
}

// Path, caption and hasChild are fixed when the node is made, but writePlaylist reads the
// selection at the time it is called and gives false if no group is selected by then. It holds a
// pointer to the page, so the node must not be used after the page is gone.
std::optional<MediaLibraryNode> MediaLibraryPage::CurrentMediaNode() const
{
    const std::optional<MediaSelection::GroupNode> group = m_selection.PlayNode();
    if (!group)
        return std::nullopt;
    MediaLibraryNode node;
    node.fullPath = CategoryTrees::FullPath(*group->tree, group->node);
    node.caption = group->tree->Text(group->node);
    node.hasChild = !group->tree->Children(group->node).empty();
    node.writePlaylist = [this](const QString& file) {
        // The group is looked up again: a reload may have come while the file was chosen.
        const std::optional<MediaSelection::GroupNode> chosen = m_selection.PlayNode();
        return chosen && m_site.host.WriteTreeNodeToWPL(file, *chosen->tree, chosen->node,
                                                        chosen->tree->Text(chosen->node));
    };
    return node;
}

void MediaLibraryPage::MediaTreeRebuilt()
{
    QTreeView* all = m_views[0];
    const std::vector<int>& top = m_allMedia.Tree().Children(MediaTree::kRoot);
    // The index is worked out before expand runs, and top is not read afterwards, since expanding
    // may itself add lines to the tree. An empty tree has no front node to expand.
    if (all && !top.empty())
        all->expand(static_cast<MediaTreeModel*>(all->model())->IndexOf(top.front()));
    if (m_search) {
        // Hits from before the rebuild belong to the former tree content and are cleared.
        m_search->ClearHits();
        m_search->UpdatePhotoSearchOption();
    }
    m_site.panel.Form_Resize();
}

// The search command follows the panel's state, so it cannot be given while there is nothing to
// search.
void MediaLibraryPage::SetHasMediaItems(bool has)
{
    m_site.panel.SetHasMediaItems(has);
    SetCommandEnabled(ToolCommand::MediaSearch, has);
}

void MediaLibraryPage::SetCommandEnabled(int id, bool enabled)
{
    // A command without a control on the bars is passed over.
    if (QAction* control = m_site.panel.CommandTBars().FindControl(id))
        control->setEnabled(enabled);
}

void MediaLibraryPage::SetWaitPointer(bool wait)
{
    m_site.host.SetWaitPointer(wait);
}

void MediaLibraryPage::SetStatusbarText(const QString& text)
{
    m_site.host.SetStatusbarText(text, 0);
}

void MediaLibraryPage::ShowPlayerMissing()
{
    ShowMessage(&m_site.panel.Window(), QMessageBox::Information, AppInit::UIText(1113),
                AppInit::UIText(1160));
}

void MediaLibraryPage::TellDamagedPlaylists(const QList<MediaLibrary::DamagedPlaylist>& playlists)
{
    // A playlist lies among the user's own files: it is named, never moved.
    QStringList lines;
    // Both texts go into a single arg call, so a file name that happens to contain %2 is not taken
    // for a placeholder. The playlists share one notice, a line each.
    for (const MediaLibrary::DamagedPlaylist& playlist : playlists)
        lines << QStringLiteral("The playlist %1 %2. It is left as it is and not shown.")
                     .arg(AppInit::StoreFileName(playlist.path), playlist.Clause());
    AppInit::TellNotice(&m_site.panel.Window(), QMessageBox::Warning, AppInit::UIText(1113),
                        lines.join(u'\n'));
}

// Unlike the event handling in Show, this lets clicks and keys through. Commands may run before it
// returns, so a caller must not rely on the selection or the trees being unchanged afterwards.
void MediaLibraryPage::YieldToEvents()
{
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- what adding asks of the page

QWidget* MediaLibraryPage::Owner()
{
    return &m_site.panel.Window();
}

// The caller owns the window and closes it by letting go of the pointer.
std::unique_ptr<JobProgress> MediaLibraryPage::ShowAddFolderProgress(int maximum, int value)
{
    return m_site.host.services().bookmarkExchange().ShowAddFolderProgress(&m_site.panel.Window(), maximum,
                                                                           value);
}

// Goes straight to the tree and not through Execute, which would turn the reload away: after a
// single file the adder still counts as adding when it calls this.
void MediaLibraryPage::ReloadMediaTree()
{
    m_allMedia.LoadMediaTree();
}

// ---------------------------------------------------------------- the maker

MediaLibraryPageMaker::MediaLibraryPageMaker() = default;
// Defined here, where MediaLibrary is a complete type, as its owning pointer needs to delete it.
MediaLibraryPageMaker::~MediaLibraryPageMaker() = default;

// The library is made with the first page and reused for later ones. Pages hold only a reference
// to it, so the maker must outlive them.
std::unique_ptr<ToolPage> MediaLibraryPageMaker::MakePage(const ToolPageSite& site)
{
    if (!m_library)
        m_library = std::make_unique<MediaLibrary>();
    return std::make_unique<MediaLibraryPage>(site, *m_library, m_desktop);
}
