#pragma once

#include "bookmarks/Bookmark.h"

#include <QList>
#include <QString>
#include <functional>

class BookmarkCollection;
class HistoryItem;
class PageWindow;
class UniqSortStrCollection;

// What an opener hands to the URL checklist dialog (frmBookmList) and reads back from it.
// The opener fills the mode and the source that mode lists, shows the dialog, and reads the
// results when it returns; the results are written only by OK or Cancel.
//
// Modes: 0 bookmarks from the open windows, 1 bookmarks from the links of a page (tool panel);
// 2 open all links of a page (main window); 3 the link tour (a browser window); 4 close chosen
// windows, 5 close the other windows, 6 close the pop-up windows; 7 restore windows after an
// abnormal end.
struct UrlListHandover
{
    // Who opened the dialog: 0 the main window, 1 a browser window, 2 the tool panel.
    int nStarterWindow = 0;
    int nUrlListCommand = 0;
    // The visual style (0..7) the dialog takes.
    int nVisualStyle = 0;

    // --- sources
    // Modes 0, 4, 5, 6: every open browser window, in the main window's order. Row numbers
    // are positions in this list, counting windows that a mode does not list.
    QList<PageWindow*> Browser;
    // Mode 5: the main window's active child, left out of the list.
    const PageWindow* ActiveForm = nullptr;
    // Mode 1: the page's links (ascending) with their link texts.
    const UniqSortStrCollection* URLList = nullptr;
    // Mode 2: the main window's UrlCollection; mode 3: the opener window's ColUrl. OK removes
    // the unchecked entries, Cancel empties it.
    BookmarkCollection* UrlCollection = nullptr;
    // Mode 7: the last session's entries.
    const QList<HistoryItem>* SessionItems = nullptr;
    // Modes 0 and 1: add into the selected folder (true) or after the selected node.
    bool BkAddInto = false;

    // --- the bookmark archive
    // Modes 0 and 1 on OK: each checked row as a bookmark, placed as BkAddInto says, without
    // a save; then the tree refreshed; one save when anything was added.
    std::function<void(const Bookmark& bookmark, bool bInto, bool bNoSave)> AddBkmToArchive;
    std::function<void()> RefreshBookmarkTree;
    std::function<void()> SaveArchive;

    // --- results
    QList<PageWindow*> CloseCollection; // modes 4 to 6: the checked windows, in row order
    QList<int> OpenCollection;          // mode 7: the checked entries' 1-based numbers
    bool bReloadSession = false;        // mode 7: true after OK, false after Cancel
};
