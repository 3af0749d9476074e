#pragma once

#include "media/MediaLibrary.h"
#include "media/MediaTree.h"
#include "media/page/MediaItemPlayer.h"
#include "media/page/MediaPageSite.h"
#include "media/page/MediaSelection.h"

#include <QLocale>
#include <QString>

#include <array>

// What the category trees ask of the page beyond what every media tree does.
class CategoryTreesSite : public MediaPageSite
{
public:
    // Shows the node of the tree opened (each tree's root after a build).
    virtual void ExpandNode(const MediaTree& tree, int node) = 0;
};

// The music, video and picture trees of the media library page (TreeView5 to TreeView7): a
// root with its categories (music by album, genre, artist and year; video by genre, director
// and year; pictures by category and year), each loaded from the library's lists of the last
// rebuild when first opened; the library's items at the bottom, whose attribute lines are read
// when an item is first opened; and the selection a click on a node sets.
//
// A category loads once per build: its placeholder goes first. Its loader groups the items by
// their values (case-insensitive; the value met first names the node, "Unknown" the empty one),
// the music categories but Album with the albums below each value, holds the program's busy
// flag, yields to the event loop 20 ms after its last yield once it made a new lowest-level
// node, and stops at its next item when the program closes, or after a yield that let the tree
// be rebuilt. Loads that start while one yields run to their end inside it.
class CategoryTrees : public MediaItemExpander
{
public:
    enum TreeId
    {
        Music,    // TreeView5
        Video,    // TreeView6
        Pictures, // TreeView7
    };
    static constexpr int kTreeCount = 3;

    CategoryTrees(MediaLibrary& library, CategoryTreesSite& site, MediaSelection& selection,
                  const QLocale& locale = QLocale());

    MediaTree& Tree(TreeId id) { return m_trees[size_t(id)]; }

    // The rebuild: each tree emptied and given its root (shown opened) with its categories, each
    // collapsed over one placeholder "(...)"; the lists are those the categories load from.
    void BuildCategoryTrees(const MediaItemList& audio, const MediaItemList& video,
                            const MediaItemList& photo);

    // Opening a node: an item of the tree gets its lines, a category not loaded yet its values.
    void TreeView5_Expand(int node) { Expand(Music, node); }
    void TreeView6_Expand(int node) { Expand(Video, node); }
    void TreeView7_Expand(int node) { Expand(Pictures, node); }
    void Expand(TreeId id, int node);

    // A click: the selection, the Play and Export commands and the status text by the node's
    // kind. The media sub-page switch runs them again for the selected node of the tree shown.
    void TreeView5_NodeClick(int node) { NodeClick(Music, node); }
    void TreeView6_NodeClick(int node) { NodeClick(Video, node); }
    void TreeView7_NodeClick(int node) { NodeClick(Pictures, node); }
    void NodeClick(TreeId id, int node);

    // An item node (a song, a video, a picture of the tree given) gets its attribute lines in
    // place of its placeholder, read from the library's media at its address: once; not while
    // the library has no media there (the placeholder stays); "Invalid URL" on the placeholder
    // while the address holds another media type, tried again on the next opening. Playing a
    // group expands its items first.
    void ExpandAudioItem(MediaTree& tree, int node) override { ExpandItem(Music, tree, node); }
    void ExpandVideoItem(MediaTree& tree, int node) { ExpandItem(Video, tree, node); }
    void ExpandPictureItem(MediaTree& tree, int node) override { ExpandItem(Pictures, tree, node); }

    // The file type of an item not opened yet, read from the library's media at the address its
    // placeholder holds; "" for an opened item or when there is no media there.
    QString GetFirstChildMediaInfo(const MediaTree& tree, int node) const;

    // The caption of an album node: "Album Artist - Album" with the separator given, the album
    // or the album artist alone when the other is empty (both trimmed); "" when both are.
    static QString GetAlbumCaption(const MediaLibraryItem& item, const QString& separator);
    // The node's texts from its tree's root down, joined by "\".
    static QString FullPath(const MediaTree& tree, int node);

    // A category with its loader's row (defined with the table).
    struct Category;

private:
    void LoadCategory(MediaTree& tree, int categoryNode, const Category& category);
    void ExpandItem(TreeId id, MediaTree& tree, int node);
    void AddItem(TreeId id, MediaTree& tree, int parent, const MediaLibraryItem& item);
    QString LevelValue(const MediaLibraryItem& item, int atom) const;
    const MediaItemList& ListOf(TreeId id) const;
    void SelectItem(const QString& path, const QString& fileType);
    void SelectNothing();

    MediaLibrary& m_library;
    CategoryTreesSite& m_site;
    MediaSelection& m_selection;
    QLocale m_locale;
    std::array<MediaTree, kTreeCount> m_trees;
    // The lists of the last rebuild, one per tree.
    std::array<MediaItemList, kTreeCount> m_lists;
    MediaLoadPacer m_pacer;
};
