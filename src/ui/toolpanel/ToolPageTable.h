#pragma once

#include <QList>

// The tool panel's page table. A page has a tab index (its place in the tab row: 0 bookmarks,
// 1 layouts, 2 history, 3 web search, 4 link library, 5 media library) and a tool number (the
// panel's nCurrentTool while it is shown: 1 bookmarks, 2 history, 3 web search, 4 layouts,
// 5 link library, 6 media library; 0 while no page is). Out-of-range numbers give 0, -1 or
// nothing.
namespace ToolPageTable {

inline constexpr int kTabCount = 6;

// The tool number of a tab index; 0 for another index.
int ToolOfTab(int tab);
// The tab index of a tool number; -1 for another number.
int TabOfTool(int tool);
// The UI text of a tab's caption in the tab row, and of the page's caption (the pane's title).
int TabTextOfTab(int tab);
int CaptionTextOfTab(int tab);
// The controls of the bar "Others" that a tab shows (none for the web search page, which
// shows the bar "Search" instead).
QList<int> ButtonsOfTab(int tab);

// The media page's sub-tabs: their UI texts and the pictures tab's index.
inline constexpr int kMediaTabCount = 4;
inline constexpr int kPicturesTab = 3;
int MediaTabText(int subTab);

} // namespace ToolPageTable
