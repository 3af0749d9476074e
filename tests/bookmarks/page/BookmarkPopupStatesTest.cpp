/*
 * Holds the updates for the entries of two bookmark popups against tables written in short words.
 * No window is made: a test fills a Situation, calls the popup's function, and word() turns the
 * EntryStates of the answer into text. words() keeps the states of one popup and of() reads them
 * by command id, so that a table row and a result can be compared as lists of strings. An entry
 * missing from the answer counts as one the update leaves alone.
 */
#include "bookmarks/page/BookmarkPopupStates.h"
#include "ui/plug/ToolPanelCommandIds.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace BookmarkPopupStates;
using BookmarkPageRules::NodeKind;
using namespace ToolCommand;

namespace {

// An entry's properties after an update as the tables write them: "shown", "hidden", "hidden
// disabled", "enabled", "disabled", then " checked"/" unchecked" and " |"/" no |" for the
// separator; "—" when the update leaves the entry alone.
QString word(const EntryState& s)
{
    QString text;
    // An optional without a value equals neither true nor false, so these comparisons hold only
    // for properties the update sets. The pairs must come before the single properties: with
    // visible and enabled both true, testing visible first would give "visible" in place of
    // "shown".
    if (s.visible == true && s.enabled == true)
        text = "shown";
    else if (s.visible == false && s.enabled == false)
        text = "hidden disabled";
    else if (s.visible == false)
        text = "hidden";
    else if (s.visible == true)
        text = s.enabled == false ? "visible disabled" : "visible";
    else if (s.enabled)
        text = *s.enabled ? "enabled" : "disabled";
    if (s.checked)
        text += *s.checked ? " checked" : " unchecked";
    if (s.separator)
        text += *s.separator ? " |" : " no |";
    // The endings start with a blank, so a state that sets only the separator comes out as " |"
    // and is cut to "|".
    return text.trimmed();
}

// One answer may carry states for both popups; only those of the given popup are kept. If an id
// came twice, the later state would replace the earlier.
QMap<int, QString> words(const QList<EntryState>& states, int popup)
{
    QMap<int, QString> result;
    for (const EntryState& s : states) {
        if (s.popup == popup)
            result[s.id] = word(s);
    }
    return result;
}

// The dash stands for an id that is not in the map. A state that is there but sets nothing gives
// an empty string, so the two stay distinct.
QString of(const QMap<int, QString>& words, int id)
{
    return words.value(id, "—");
}

Situation at(NodeKind kind)
{
    Situation s;
    s.kind = kind;
    return s;
}

} // namespace

TEST(BookmarkPopupStatesTest, TheFolderPopupFollowsItsTableByNode)
{
    struct Column
    {
        Situation situation;
        QStringList expected; // 226 227 228 249 229 230 211 210
    };
    Situation quickFolder = at(NodeKind::Folder);
    quickFolder.isQuickFolder = true;
    quickFolder.hasChildren = true;
    Situation emptyTree = at(NodeKind::None);
    emptyTree.treeHasNodes = false;
    // The order here is the order of the expected lists; moving an id means moving its cell in
    // each row.
    const int ids[] = {SortFolder,   ToggleQuickFolder, AppendFolder,     AddFolder,
                       DeleteFolder, RenameFolder,      ExportFolderMenu, ImportMenu};
    const Column columns[] = {
        {at(NodeKind::None), {"—", "—", "—", "—", "hidden", "hidden", "hidden", "|"}},
        {emptyTree, {"—", "—", "disabled", "disabled", "hidden", "hidden", "hidden", "|"}},
        {at(NodeKind::Root),
         {"shown", "hidden disabled", "hidden", "shown |", "hidden disabled", "hidden disabled", "hidden",
          "shown |"}},
        {at(NodeKind::Folder),
         {"shown", "shown unchecked", "shown", "shown no |", "shown", "shown", "visible disabled",
          "shown no |"}},
        {quickFolder,
         {"shown", "shown checked", "shown", "shown no |", "shown", "shown", "shown", "shown no |"}},
        {at(NodeKind::Bookmark),
         {"shown", "hidden", "shown", "hidden disabled no |", "hidden", "hidden", "hidden", "shown |"}},
        {at(NodeKind::Other),
         {"shown", "hidden", "shown", "hidden disabled no |", "hidden", "hidden", "hidden", "shown |"}},
    };
    for (const Column& column : columns) {
        // Both imported namespaces have a FolderPopup, one a function and one an id, so each is
        // written with its namespace.
        const QMap<int, QString> got =
            words(BookmarkPopupStates::FolderPopup(column.situation), ToolCommand::FolderPopup);
        QStringList row;
        for (int id : ids)
            row << of(got, id);
        // The printed kind does not tell the two None rows apart, nor the two Folder rows; the
        // cells do.
        EXPECT_EQ(row, column.expected) << static_cast<int>(column.situation.kind);
    }
    EXPECT_TRUE(ChecksPlaylistExport(quickFolder));
    EXPECT_FALSE(ChecksPlaylistExport(at(NodeKind::Folder)));
    EXPECT_FALSE(ChecksPlaylistExport(at(NodeKind::Root)));
}

TEST(BookmarkPopupStatesTest, TheBookmarkPopupFollowsItsTableAndSetsTheWindowEntriesOnlyWithAWindow)
{
    const int ids[] = {SortBookmarkParent,   OpenAll,           VisitAllInOneWindow,   OpenBookmark,
                       SetAsHomePage,        AppendFolder,      AppendFromFrontWindow, AddFromFrontWindow,
                       AppendFromAllWindows, AddFromAllWindows, AppendLinksOfDocument, AddLinksOfDocument,
                       AppendBookmark,       AddBookmark,       DeleteBookmark,        BookmarkProperties};
    struct Column
    {
        NodeKind kind;
        QStringList expected;
        QString folderSort; // 226 of the Folder popup
    };
    // With a window open, whose page is HTML and loaded.
    const Column columns[] = {
        {NodeKind::None,
         {"—", "—", "—", "—", "disabled", "—", "disabled", "—", "disabled", "—", "disabled", "—", "disabled",
          "—", "disabled", "disabled"},
         "—"},
        {NodeKind::Root,
         {"—", "disabled", "disabled", "disabled", "hidden", "hidden", "hidden", "shown", "hidden", "shown",
          "hidden", "shown", "hidden", "shown", "disabled", "disabled"},
         "—"},
        {NodeKind::Bookmark,
         {"enabled", "disabled", "disabled", "enabled", "shown", "shown", "shown", "hidden", "shown",
          "hidden", "shown", "hidden", "shown", "hidden", "enabled", "enabled"},
         "disabled"},
        {NodeKind::Folder,
         {"enabled", "enabled", "enabled", "disabled", "hidden disabled", "hidden", "shown", "shown", "shown",
          "shown", "shown", "shown", "shown", "shown", "disabled", "disabled"},
         "enabled"},
    };
    for (const Column& column : columns) {
        Situation s = at(column.kind);
        s.windowOpen = true;
        s.activeShowsHtml = true;
        const QList<EntryState> states = BookmarkPopupStates::BookmarkPopup(s);
        const QMap<int, QString> got = words(states, ToolCommand::BookmarkPopup);
        QStringList row;
        for (int id : ids)
            row << of(got, id);
        EXPECT_EQ(row, column.expected) << static_cast<int>(column.kind);
        // The folder popup's sort entry comes in the same answer as the bookmark popup's states,
        // and words() picks it out by popup.
        EXPECT_EQ(of(words(states, ToolCommand::FolderPopup), SortFolder), column.folderSort);

        // Without a window the six window entries keep what they had.
        s.windowOpen = false;
        // Only windowOpen has changed; the kind and activeShowsHtml are as before, so the dashes
        // come from the missing window alone.
        const QMap<int, QString> alone =
            words(BookmarkPopupStates::BookmarkPopup(s), ToolCommand::BookmarkPopup);
        for (int id : {AppendFromFrontWindow, AddFromFrontWindow, AppendFromAllWindows, AddFromAllWindows,
                       AppendLinksOfDocument, AddLinksOfDocument})
            EXPECT_EQ(of(alone, id), "—") << id;
    }
    EXPECT_TRUE(BookmarkPopupStates::BookmarkPopup(at(NodeKind::Other)).isEmpty());
}

TEST(BookmarkPopupStatesTest, TheLinksOfALoadingOrNonHtmlPageAreHidden)
{
    // With an HTML page each of these kinds shows at least one of the two entries: a folder both,
    // a bookmark the append entry, the root the add entry.
    for (NodeKind kind : {NodeKind::Folder, NodeKind::Bookmark, NodeKind::Root}) {
        Situation s = at(kind);
        // Without a window the update would leave both entries out, and of() would give a dash,
        // not "hidden".
        s.windowOpen = true;
        s.activeShowsHtml = false;
        const QMap<int, QString> got =
            words(BookmarkPopupStates::BookmarkPopup(s), ToolCommand::BookmarkPopup);
        EXPECT_EQ(of(got, AppendLinksOfDocument), "hidden");
        EXPECT_EQ(of(got, AddLinksOfDocument), "hidden");
    }
}
