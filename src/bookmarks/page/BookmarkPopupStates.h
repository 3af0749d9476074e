#pragma once

#include "bookmarks/page/BookmarkPageRules.h"

#include <QList>
#include <optional>

// The states the bookmark page's Folder and Bookmark popups give their entries for the
// selected node and the open windows. An entry's properties keep their values until set
// again, so a state names only the properties it sets; the others stay as they were.
namespace BookmarkPopupStates {

// What the entries depend on.
struct Situation
{
    BookmarkPageRules::NodeKind kind = BookmarkPageRules::NodeKind::None;
    // The tree holds any node at all.
    bool treeHasNodes = true;
    // The selected folder node has child nodes.
    bool hasChildren = false;
    // The selected node's tag, trimmed, equals the quick folder setting, trimmed.
    bool isQuickFolder = false;
    // A browser window is open.
    bool windowOpen = false;
    // The active window is not loading and shows an HTML document.
    bool activeShowsHtml = false;
};

// The properties one entry takes; none leaves the property as it was.
struct EntryState
{
    int popup = 0; // the popup that holds the entry
    int id = 0;
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<bool> separator;
};

// The Folder popup's entries.
QList<EntryState> FolderPopup(const Situation& situation);
// The Bookmark popup's entries and the Folder popup's "Sort".
QList<EntryState> BookmarkPopup(const Situation& situation);
// Whether the folder popup's update goes on to decide the playlist export entry.
bool ChecksPlaylistExport(const Situation& situation);

} // namespace BookmarkPopupStates
