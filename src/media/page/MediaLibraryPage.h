#pragma once

#include "media/page/AllMediaTree.h"
#include "media/page/CategoryTrees.h"
#include "media/page/MediaCommands.h"
#include "media/page/MediaItemPlayer.h"
#include "media/page/MediaLibraryAdder.h"
#include "media/page/MediaSelection.h"
#include "platform/DesktopPrograms.h"
#include "ui/plug/ToolPage.h"

#include <QObject>

#include <array>
#include <memory>

class MediaLibrary;
class MediaSearchPanel;
class MediaTreeModel;
class QTreeView;

// The tool panel's media library page (tab 5): four sub-pages with a tree each. The first,
// "Media Library", shows the all-media tree (TreeView4, under the page's search) whose roots
// load from the program's media library when opened; the music, video and picture trees
// (TreeView5 to TreeView7) show the library by its categories. Every tree's click sets the one
// selection the page's commands act on. The page rebuilds when it is first
// shown and when the picture support changed, reloads the whole library on 336, and when the
// search is switched on while nothing is loaded. The main window is reached only through the
// site's ToolPanelHost. The search above the all-media tree lists items and lines by a text;
// Play (342, Ctrl+S) and "Open with Windows Media Player" (347, the desktop's player) play the
// selection.
class MediaLibraryPage : public QObject,
                         public ToolPage,
                         private AllMediaTreeSite,
                         private CategoryTreesSite,
                         private MediaLibraryAdderSite,
                         private MediaCommandsSite
{
    Q_OBJECT

public:
    // desktop starts the external player.
    MediaLibraryPage(const ToolPageSite& site, MediaLibrary& library, const DesktopPrograms& desktop);
    ~MediaLibraryPage() override;

    void Load() override;
    void Show() override;
    bool Execute(int id) override;
    bool KeyAction(ToolKey key) override;
    QList<QTreeView*> Trees() const override;
    bool SupportPhotos() const override;

    std::optional<MediaLibraryNode> CurrentMediaNode() const override;

    AllMediaTree& AllMedia() { return m_allMedia; }
    CategoryTrees& Categories() { return m_categories; }
    MediaSelection& Selection() { return m_selection; }
    // None before the page's load, or without a search pane.
    MediaSearchPanel* Search() const { return m_search.get(); }

    MediaCommands& Commands() { return m_commands; }

private:
    void SelectAllMediaTab() override;
    void ShowPicturesTab(bool shown) override;
    void BuildCategoryTrees(const MediaItemList& audio, const MediaItemList& video,
                            const MediaItemList& photo) override;
    void ExpandNode(const MediaTree& tree, int node) override;
    void MediaTreeRebuilt() override;
    void SetHasMediaItems(bool has) override;
    void SetCommandEnabled(int id, bool enabled) override;
    void SetWaitPointer(bool wait) override;
    void SetStatusbarText(const QString& text) override;
    void ShowPlayerMissing() override;
    void TellDamagedPlaylists(const QList<MediaLibrary::DamagedPlaylist>& playlists) override;
    void YieldToEvents() override;

    QWidget* Owner() override;
    std::unique_ptr<JobProgress> ShowAddFolderProgress(int maximum, int value) override;
    void ReloadMediaTree() override;

    void ClickNode(int subPage, int node) override;

    QTreeView* MakeTree(const QString& name, MediaTree& tree, QWidget* page);
    // 342 and 347: the group selected, else the item selected.
    void PlaySelection(bool external);
    void Run(const char* tag, const std::function<void()>& action);

    // Says once that the library's file was set aside, as soon as the page showing the new
    // library is on screen.
    void TellSetAsideFile();

    ToolPageSite m_site;
    MediaLibrary& m_library;
    MediaSelection m_selection;
    AllMediaTree m_allMedia;
    CategoryTrees m_categories;
    MediaLibraryAdder m_adder;
    MediaItemPlayer m_player;
    std::array<QTreeView*, 4> m_views{};
    MediaCommands m_commands{m_site, m_views, m_selection, *this};
    std::unique_ptr<MediaSearchPanel> m_search;
};

// Makes the media library page for each load of the panel; the program's wiring installs it on
// tab 5. The library is opened with the first page and kept for the program's run.
class MediaLibraryPageMaker : public ToolPageMaker
{
public:
    MediaLibraryPageMaker();
    ~MediaLibraryPageMaker() override;
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override;

private:
    std::unique_ptr<MediaLibrary> m_library;
    DesktopPrograms m_desktop;
};
