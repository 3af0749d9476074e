#pragma once

#include "media/MediaLibrary.h"
#include "media/MediaLibraryTree.h"
#include "media/MediaTree.h"
#include "media/page/MediaPageSite.h"
#include "media/page/MediaSelection.h"

#include <QList>
#include <QString>

#include <functional>

#include <optional>

// What the all-media tree asks of the page and the panel around it.
class AllMediaTreeSite : public MediaPageSite
{
public:
    // The rebuild's steps outside the tree: the all-media sub-page selected, the pictures
    // sub-page shown or hidden, the category trees built anew over the lists just read; once the
    // new tree stands, its top node opened, the search's hits emptied and its panel collapsed,
    // the page laid out again.
    virtual void SelectAllMediaTab() = 0;
    virtual void ShowPicturesTab(bool shown) = 0;
    virtual void BuildCategoryTrees(const MediaItemList& audio, const MediaItemList& video,
                                    const MediaItemList& photo) = 0;
    virtual void MediaTreeRebuilt() = 0;
    // The library holds audio or video: the search command follows.
    virtual void SetHasMediaItems(bool has) = 0;
    // No player of version 9 or later: the notice to install one.
    virtual void ShowPlayerMissing() = 0;
    // Playlists of the library whose files are damaged: not shown, told once.
    virtual void TellDamagedPlaylists(const QList<MediaLibrary::DamagedPlaylist>& playlists) = 0;
};

// The all-media tree of the media library page: the top node "Media Library" with its four
// roots (audio, video, pictures when supported, playlists), each loaded from the library when it
// is first opened or by a full reload, and the selection a click on a node sets.
//
// Loads never nest: while a root loads (it yields to the event loop every 20 ms), a rebuild, a
// full reload or an add does nothing, and opening another unloaded root loads it when the
// running load has ended. Every loader holds the program's busy flag and stops at its next item
// when the program closes.
class AllMediaTree
{
public:
    AllMediaTree(MediaLibrary& library, AllMediaTreeSite& site, MediaSelection& selection);

    MediaTree& Tree() { return m_tree; }
    const MediaLibraryTree& Items() const { return m_items; }

    // Pictures are supported from player version 11; version 10 when the player's preference
    // SupportPhotos (none when the key is missing) is above 0. The version is the number at the
    // start of the version text's first two characters ("9.0" reads 9).
    static bool SupportPhotosFor(const QString& versionInfo, std::optional<qint64> supportPhotosValue);
    // The rule over the library's version and the registry; false when it fails.
    bool SupportPhotos() const;

    // The rebuild: the top node and its unloaded roots; the selection is cleared.
    void LoadMediaTree();
    // The library checked against its files, then a rebuild with every root loaded.
    void ReloadMediaLibrary();
    // The full reload when no root holds loaded items.
    void ReloadMediaLibraryIfEmpty();
    void LoadAudioRoot();
    void LoadVideoRoot();
    void LoadPhotoRoot();
    void LoadPlaylistRoot();

    // Opening a root loads it.
    void TreeView4_Expand(int node);
    // The selection and the Play command by the clicked node's kind.
    void TreeView4_NodeClick(int node);

    // The address of an item node: its entry in the URL table; "" for a node without one.
    QString UrlOfItem(int node) const;

    // A load or a full reload runs: rebuilds, reloads and adds wait for it.
    bool IsLoading() const { return m_loading || bMediaReloading; }
    // Whether the tree has no node (before its first rebuild).
    bool IsEmpty() const { return m_tree.Children(MediaTree::kRoot).empty(); }

    bool bPhotoSupport = false;
    bool bHasAudioVideo = false;
    bool bMediaReloading = false;

    // The roots; -1 while absent.
    int oAudioRoot = -1;
    int oVideoRoot = -1;
    int oPhotoRoot = -1;
    int oPlaylistRoot = -1;

private:
    enum class RootKind
    {
        Audio,
        Video,
        Photo,
        Playlist
    };

    void Rebuild();
    int AddRoot(int textId, int kind, int image);
    bool IsUnloaded(int root) const;
    // Runs the root's loader now, or after the running load when one runs.
    void LoadRoot(RootKind kind);
    void RunRootLoader(RootKind kind);
    // A root's load: nothing when the root is gone, loaded or empty; else, holding the busy flag
    // and the loading mark, the root emptied and filled, its failure logged under the tag. fill
    // gets the rebuild's generation, which it checks after each yield.
    void RunRootLoad(int root, const char* tag, const std::function<void(quint64)>& fill);
    void LoadItems(int root, const MediaItemList& list, int captionId);
    void LoadPlaylists();
    // After each item: false when the loop must stop (the program closes, the tree was rebuilt).
    bool ContinueAfterItem(quint64 generation);
    void ShowRootCount(int root, int captionId, int count);
    void SetSelection(const QString& path, const QString& fileType);

    MediaLibrary& m_library;
    AllMediaTreeSite& m_site;
    // The page's selection; a click here sets an item's, never a group.
    MediaSelection& m_selection;
    MediaTree m_tree;
    MediaLibraryTree m_items;
    MediaItemList oAudioList;
    MediaItemList oVideoList;
    MediaItemList oPlaylistList;
    MediaItemList oPhotoList;

    bool m_loading = false;
    // Counts the rebuilds; a loop that finds it changed after a yield stops.
    quint64 m_generation = 0;
    QList<RootKind> m_waitingRoots;
    MediaLoadPacer m_pacer;
};
