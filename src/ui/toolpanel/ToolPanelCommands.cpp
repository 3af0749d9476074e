/*
 * Holds one constant row per command that a page carries out, and finds it by id. A row names the
 * page's tab and the steps the panel takes around the page's work: where new entries go, focus,
 * check mark, input lock and timer. Nothing is executed here; the caller reads the row and acts on
 * it. The rows are positional, so a new field in Command belongs at the end, or the values already
 * written shift to other meanings.
 */
#include "ui/toolpanel/ToolPanelCommands.h"

#include "ui/plug/ToolPanelCommandIds.h"

namespace ToolPanelCommands {

namespace {

using namespace ToolCommand;

// Tab indexes, which have to match the row order of the table in ToolPageTable.cpp. They are not
// tool numbers: layouts are tab 1 but tool 4.
constexpr int kBookmarks = 0;
constexpr int kLayouts = 1;
constexpr int kHistory = 2;
constexpr int kSearch = 3;
constexpr int kLibrary = 4;
constexpr int kMedia = 5;

// Short names for the third value of a row. AppendBookmark with kNext, false, false, false, true
// places the entry next to the selection and arms the timer; BookmarkSearch with kSame, true, true
// leaves the place alone, focuses the tree and inverts the check mark.
constexpr auto kNext = AddInto::NextToSelection;
constexpr auto kInto = AddInto::IntoSelectedFolder;
constexpr auto kSame = AddInto::Unchanged;

// {id, tab, where new entries go, focus the tree, invert the check mark, lock input, arm timer}
constexpr Command kCommands[] = {
    // --- bookmark page: the archive as a whole
    {ReloadArchive, kBookmarks},
    {SortArchive, kBookmarks},
    {ExportArchiveText, kBookmarks, kSame, false, false, false, true},
    {ExportArchiveHtml, kBookmarks, kSame, false, false, false, true},
    {ExportArchiveXml, kBookmarks, kSame, false, false, false, true},
    {ExportArchiveRss, kBookmarks, kSame, false, false, false, true},
    {ExportArchiveNetscape, kBookmarks, kSame, false, false, false, true},
    {ExportArchiveBookmFile, kBookmarks, kSame, false, false, false, true},
    {ImportNetscapeFile, kBookmarks, kSame, false, false, false, true},
    {ImportBookmFile, kBookmarks, kSame, false, false, false, true},
    // --- bookmark page: the selected folder
    {SortFolder, kBookmarks},
    {ToggleQuickFolder, kBookmarks},
    {AppendFolder, kBookmarks, kNext},
    {AddFolder, kBookmarks, kInto},
    {DeleteFolder, kBookmarks},
    {RenameFolder, kBookmarks},
    {ExportFolderText, kBookmarks, kSame, false, false, false, true},
    {ExportFolderHtml, kBookmarks, kSame, false, false, false, true},
    {ExportFolderXml, kBookmarks, kSame, false, false, false, true},
    {ExportFolderRss, kBookmarks, kSame, false, false, false, true},
    {ExportFolderWpl, kBookmarks, kSame, false, false, false, true},
    {ExportFolderNetscape, kBookmarks, kSame, false, false, false, true},
    {ExportFolderBookmFile, kBookmarks, kSame, false, false, false, true},
    {ImportBookmFileToFolder, kBookmarks, kSame, false, false, false, true},
    // --- bookmark page: the selected bookmark, and the bar
    {SortBookmarkParent, kBookmarks},
    {OpenAll, kBookmarks},
    {VisitAllInOneWindow, kBookmarks},
    {OpenBookmark, kBookmarks},
    {SetAsHomePage, kBookmarks},
    {AppendFromFrontWindow, kBookmarks, kNext},
    {AddFromFrontWindow, kBookmarks, kInto},
    {AppendFromAllWindows, kBookmarks, kNext},
    {AddFromAllWindows, kBookmarks, kInto},
    {AppendLinksOfDocument, kBookmarks, kNext},
    {AddLinksOfDocument, kBookmarks, kInto},
    {AppendBookmark, kBookmarks, kNext, false, false, false, true},
    {AddBookmark, kBookmarks, kInto, false, false, false, true},
    {DeleteBookmark, kBookmarks},
    {BookmarkProperties, kBookmarks, kSame, false, false, false, true},
    {SortBookmarks, kBookmarks, kSame, true},
    {BookmarkSearch, kBookmarks, kSame, true, true},
    // --- layout archive page
    {OpenLayout, kLayouts, kSame, true},
    {EditLayouts, kLayouts, kSame, true},
    {SortLayouts, kLayouts, kSame, true},
    {OpenLayoutEntry, kLayouts},
    {NewLayout, kLayouts, kSame, false, false, false, true},
    {DeleteLayout, kLayouts},
    {LayoutProperties, kLayouts, kSame, false, false, false, true},
    // --- history and web search pages
    {RefreshHistory, kHistory},
    {LoadHistorySelection, kHistory},
    {DeleteHistory, kHistory},
    {SearchSelected, kSearch},
    // --- link library and media library pages
    {EditLibrary, kLibrary, kSame, false, false, true, true},
    {LoadMediaLibrary, kMedia},
    {AddMediaFolder, kMedia},
    {AddMediaFile, kMedia},
    {MediaSearch, kMedia, kSame, false, true},
    {PlayMedia, kMedia},
    {OpenInMediaPlayer, kMedia},
    {ExportPlaylist, kMedia},
};

} // namespace

// The pointer leads into the constant table, so it stays valid for the program's life and must not
// be deleted.
const Command* Find(int id)
{
    // The first match wins, so a second row with the same id would have no effect.
    for (const Command& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    // Ids that just open a popup, such as ArchivePopup, have no row and end here, so callers must
    // check for null.
    return nullptr;
}

} // namespace ToolPanelCommands
