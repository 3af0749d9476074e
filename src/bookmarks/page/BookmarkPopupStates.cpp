/*
 * Turns a Situation, meaning the selected node's kind and a few flags, into the entry states of
 * the Folder and Bookmark popups. Small helpers each build one EntryState, filling in only the
 * attributes they settle and leaving the rest empty. The two popup functions pick a table by kind
 * and return it as a list; they touch no menu themselves.
 */
#include "bookmarks/page/BookmarkPopupStates.h"

#include "ui/plug/ToolPanelCommandIds.h"

namespace BookmarkPopupStates {

namespace {

using BookmarkPageRules::NodeKind;
using namespace ToolCommand;

// The words of the state tables.
EntryState shown(int popup, int id)
{
    return {popup, id, true, true, {}, {}};
}
// Leaves the enabled value empty, unlike hiddenDisabled, which settles both.
EntryState hidden(int popup, int id)
{
    return {popup, id, false, {}, {}, {}};
}
EntryState hiddenDisabled(int popup, int id)
{
    return {popup, id, false, false, {}, {}};
}
// Settles enabling alone and leaves visibility empty.
EntryState enabled(int popup, int id, bool on)
{
    return {popup, id, {}, on, {}, {}};
}
// Works on its own copy, so it can wrap another helper inside a list.
EntryState withSeparator(EntryState state, bool separator)
{
    state.separator = separator;
    return state;
}

} // namespace

QList<EntryState> FolderPopup(const Situation& s)
{
    // Qualified because this function has the same name as the popup's id and would hide it.
    constexpr int p = ToolCommand::FolderPopup;
    QList<EntryState> states;
    switch (s.kind) {
    case NodeKind::None:
        // With nodes in the tree but none selected, these two entries are not mentioned: the list
        // then has four states instead of six.
        if (!s.treeHasNodes)
            states << enabled(p, AppendFolder, false) << enabled(p, AddFolder, false);
        states << hidden(p, DeleteFolder) << hidden(p, RenameFolder) << hidden(p, ExportFolderMenu)
               << EntryState{p, ImportMenu, {}, {}, {}, true};
        return states;
    case NodeKind::Root:
        // AddFolder takes the separator here because AppendFolder before it is hidden, and
        // ImportMenu because ExportFolderMenu is. In the folder's table both neighbours are shown
        // and both separators are false.
        return {shown(p, SortFolder),
                hiddenDisabled(p, ToggleQuickFolder),
                hidden(p, AppendFolder),
                withSeparator(shown(p, AddFolder), true),
                hiddenDisabled(p, DeleteFolder),
                hiddenDisabled(p, RenameFolder),
                hidden(p, ExportFolderMenu),
                withSeparator(shown(p, ImportMenu), true)};
    case NodeKind::Folder: {
        EntryState quick = shown(p, ToggleQuickFolder);
        // Set for false as well as true, so a folder that is not the quick folder gets an explicit
        // unchecked state.
        quick.checked = s.isQuickFolder;
        // ExportFolderMenu stays visible for an empty folder, but disabled.
        return {shown(p, SortFolder),
                quick,
                shown(p, AppendFolder),
                withSeparator(shown(p, AddFolder), false),
                shown(p, DeleteFolder),
                shown(p, RenameFolder),
                {p, ExportFolderMenu, true, s.hasChildren, {}, {}},
                withSeparator(shown(p, ImportMenu), false)};
    }
    case NodeKind::Bookmark:
    case NodeKind::Other:
        break;
    }
    // Shared by bookmarks and nodes of any other kind: a folder can be appended next to them but
    // not added inside.
    return {shown(p, SortFolder),        hidden(p, ToggleQuickFolder),
            shown(p, AppendFolder),      withSeparator(hiddenDisabled(p, AddFolder), false),
            hidden(p, DeleteFolder),     hidden(p, RenameFolder),
            hidden(p, ExportFolderMenu), withSeparator(shown(p, ImportMenu), true)};
}

// Narrows the playlist question to folders with children; whether a child is of a fitting type is
// not decided here.
bool ChecksPlaylistExport(const Situation& s)
{
    return s.kind == NodeKind::Folder && s.hasChildren;
}

// Collects two lists, one that holds for any selection and one for the entries that need a browser
// window, and joins them at the end.
QList<EntryState> BookmarkPopup(const Situation& s)
{
    constexpr int p = ToolCommand::BookmarkPopup;
    // Stands in for shown() at the entries that take links from a document: they are hidden unless
    // the active window shows HTML.
    const auto html = [&s](int id) { return s.activeShowsHtml ? shown(p, id) : hidden(p, id); };
    QList<EntryState> states;
    QList<EntryState> windows; // set only while a browser window is open
    switch (s.kind) {
    // Only disables entries; their visibility is not mentioned.
    case NodeKind::None:
        states << enabled(p, SetAsHomePage, false) << enabled(p, AppendBookmark, false)
               << enabled(p, ToolCommand::DeleteBookmark, false) << enabled(p, BookmarkProperties, false);
        windows << enabled(p, AppendFromFrontWindow, false) << enabled(p, AppendFromAllWindows, false)
                << enabled(p, AppendLinksOfDocument, false);
        break;
    // The root offers the Add entries and hides the Append ones, a bookmark does the reverse.
    case NodeKind::Root:
        states << enabled(p, ToolCommand::OpenAll, false) << enabled(p, VisitAllInOneWindow, false)
               << enabled(p, ToolCommand::OpenBookmark, false) << hidden(p, SetAsHomePage)
               << hidden(p, AppendFolder) << hidden(p, AppendBookmark) << shown(p, AddBookmark)
               << enabled(p, ToolCommand::DeleteBookmark, false) << enabled(p, BookmarkProperties, false);
        windows << hidden(p, AppendFromFrontWindow) << shown(p, AddFromFrontWindow)
                << hidden(p, AppendFromAllWindows) << shown(p, AddFromAllWindows)
                << hidden(p, AppendLinksOfDocument) << html(AddLinksOfDocument);
        break;
    case NodeKind::Bookmark:
        // The last state addresses the Folder popup, so a caller must go by each state's own popup
        // id and not assume the Bookmark popup.
        states << enabled(p, SortBookmarkParent, true) << enabled(p, ToolCommand::OpenAll, false)
               << enabled(p, VisitAllInOneWindow, false) << enabled(p, ToolCommand::OpenBookmark, true)
               << shown(p, SetAsHomePage) << shown(p, AppendFolder) << shown(p, AppendBookmark)
               << hidden(p, AddBookmark) << enabled(p, ToolCommand::DeleteBookmark, true)
               << enabled(p, BookmarkProperties, true)
               << enabled(ToolCommand::FolderPopup, SortFolder, false);
        windows << shown(p, AppendFromFrontWindow) << hidden(p, AddFromFrontWindow)
                << shown(p, AppendFromAllWindows) << hidden(p, AddFromAllWindows)
                << html(AppendLinksOfDocument) << hidden(p, AddLinksOfDocument);
        break;
    case NodeKind::Folder:
        // A folder offers both forms for bookmarks, but AppendFolder is hidden. OpenAll is enabled
        // without looking at hasChildren.
        states << enabled(p, SortBookmarkParent, true) << enabled(p, ToolCommand::OpenAll, true)
               << enabled(p, VisitAllInOneWindow, true) << enabled(p, ToolCommand::OpenBookmark, false)
               << hiddenDisabled(p, SetAsHomePage) << hidden(p, AppendFolder) << shown(p, AppendBookmark)
               << shown(p, AddBookmark) << enabled(p, ToolCommand::DeleteBookmark, false)
               << enabled(p, BookmarkProperties, false)
               << enabled(ToolCommand::FolderPopup, SortFolder, true);
        windows << shown(p, AppendFromFrontWindow) << shown(p, AddFromFrontWindow)
                << shown(p, AppendFromAllWindows) << shown(p, AddFromAllWindows)
                << html(AppendLinksOfDocument) << html(AddLinksOfDocument);
        break;
    case NodeKind::Other:
        // Returns before the windows list is joined, so the result is empty even with a window
        // open.
        return {};
    }
    // Without an open window these entries are left out, not hidden: with no node selected the
    // list has four states, or seven with a window.
    if (s.windowOpen)
        states << windows;
    return states;
}

} // namespace BookmarkPopupStates
