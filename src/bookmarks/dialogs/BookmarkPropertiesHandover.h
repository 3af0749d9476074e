#pragma once

#include "bookmarks/Bookmark.h"

#include <QString>
#include <optional>

// The opener's archive operations that receive what the bookmark properties dialog confirms.
// The bookmark page implements them; the dialog never touches the archive file itself.
class BookmarkPropertiesHost
{
public:
    virtual ~BookmarkPropertiesHost() = default;

    // Adds a new bookmark relative to the bookmark tree's selected node: into it when bInto,
    // else after it; bNoSave leaves the archive file unwritten for a batch.
    virtual void AddBkmToArchive(const Bookmark& record, bool bInto, bool bNoSave) = 0;
    // Writes an edited bookmark back to its tree node and item element.
    virtual void UpdateBookmark(const Bookmark& record) = 0;
};

// Which bars of the main window's active browser window are showing.
struct ActiveWindowBars
{
    bool adressbar = false;
    bool toolbar = false;
};

// What the opener hands to the bookmark properties dialog. The opener owns it for as long as
// it lives and fills it before each opening; the dialog reads it while it opens and empties
// BkTitel and BkUrl after a confirmed OK. Every other value stays as the opener left it, so
// the mode switches keep their values from one opening to the next.
struct BookmarkPropertiesHandover
{
    // True: a new bookmark is added; false: the bookmark selected in the tree is edited.
    bool bNewBkm = false;
    // New mode only: prefill title, address and feed flag from BkTitel, BkUrl and BkIsFeed.
    bool bNewBkmFrom = false;

    QString BkTitel;
    QString BkUrl;
    bool BkIsFeed = false;
    // Where a new bookmark goes: into the selected folder (true) or after the selected node.
    bool BkAddInto = false;

    // The main window's active browser window; none while no browser window is open.
    std::optional<ActiveWindowBars> activeWindow;

    // Edit mode: the bookmark the opener read from the archive for the tree's selected node;
    // none when that node's item yields no bookmark.
    std::optional<Bookmark> selectedBookmark;
};
