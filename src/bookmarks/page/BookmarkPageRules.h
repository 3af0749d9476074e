#pragma once

#include <QString>
#include <QStringList>

// The decisions of the bookmark page that need no window: what kind a tree node is, the name
// of a new folder, whether a folder may be deleted, and where an insertion relative to a node
// goes. The page asks them and carries out the answer.
namespace BookmarkPageRules {

// A node's kind, told by its image key alone.
enum class NodeKind
{
    None,     // no node
    Root,     // "Archiv"
    Folder,   // "Dir", "OpenDir"
    Bookmark, // "Url", "xml", "wmp"
    Other,    // any other image
};
NodeKind KindOfImage(const QString& image);

// The first of "New Folder", "New Folder (1)", "New Folder (2)", ... (base first) that no
// folder title equals exactly.
QString NewFolderName(const QString& base, const QStringList& folderTitles);

// What deleting a folder comes to.
enum class FolderDeletion
{
    RemoveAtOnce, // no direct folder or bookmark: removed without a question
    Ask,          // not empty: removed after the question
    RefusedStart, // not empty and the start folder (wins over the quick folder)
    RefusedQuick, // not empty and the quick folder
};
FolderDeletion DecideFolderDeletion(int directEntries, bool isStartFolder, bool isQuickFolder);

// Where an insertion relative to a node goes.
enum class InsertFolder
{
    None,     // no node: nowhere
    Parent,   // a bookmark: its folder
    Node,     // a folder or the root: the node itself
    TreeRoot, // any other node: the tree's first node
};
InsertFolder InsertFolderOf(NodeKind kind);

// The three sorts, and which level of the tree each orders for the selected node.
enum class SortCommand
{
    Bookmarks,      // the bar's Sort, Ctrl+O and the Archive popup's
    BookmarkParent, // the Bookmark popup's
    SelectedFolder, // the Folder popup's
};
enum class SortLevel
{
    Nothing,
    Siblings, // the node's level: its parent's children
    Children, // the node's own children
    TopLevel, // the root's children
};
SortLevel SortLevelOf(SortCommand command, NodeKind kind);

// Whether a key confirms, in the tree and in the search panel: Return or the keypad's Enter.
bool IsEnterKey(int key);

} // namespace BookmarkPageRules
