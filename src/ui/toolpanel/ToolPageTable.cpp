/*
 * Translates between a tab's place in the row, the panel's tool numbers and the UI text ids
 * through one constant table indexed by tab. Lookups by tab are array reads behind a range check,
 * and the lookup by tool is a scan. The button lists are a separate switch on the same index, so a
 * change in tab order has to be made in both.
 */
#include "ui/toolpanel/ToolPageTable.h"

#include "ui/plug/ToolPanelCommandIds.h"

namespace ToolPageTable {

namespace {

struct PageRow
{
    int tool;
    int tabText;
    int captionText;
};

constexpr PageRow kPages[kTabCount] = {
    {1, 301, 1001},  // Bookmark &Archive / Bookmark Archive
    {4, 1550, 1550}, // &Layout Archive
    {2, 302, 800},   // &History / History
    {3, 1500, 1500}, // Vantrel &Search
    {5, 1580, 1580}, // Librar&y
    {6, 1144, 1144}, // &Media Library
};

constexpr int kMediaTabTexts[kMediaTabCount] = {1144, 1185, 1186, 1187};

bool isTab(int tab)
{
    return tab >= 0 && tab < kTabCount;
}

} // namespace

int ToolOfTab(int tab)
{
    return isTab(tab) ? kPages[tab].tool : 0;
}

int TabOfTool(int tool)
{
    // Tool 4 stands in row 1, so it gives 1; tool 0 is in no row and gives -1.
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (kPages[tab].tool == tool)
            return tab;
    }
    return -1;
}

int TabTextOfTab(int tab)
{
    return isTab(tab) ? kPages[tab].tabText : 0;
}

int CaptionTextOfTab(int tab)
{
    return isTab(tab) ? kPages[tab].captionText : 0;
}

QList<int> ButtonsOfTab(int tab)
{
    using namespace ToolCommand;
    switch (tab) {
    case 0:
        return {ArchivePopup, EditPopup, SortBookmarks, BookmarkSearch};
    case 1:
        return {OpenLayout, EditLayouts, SortLayouts};
    case 2:
        return {RefreshHistory, LoadHistorySelection, DeleteHistory};
    case 4:
        return {EditLibrary};
    case 5:
        return {LoadMediaLibrary, AddToMediaLibrary, MediaSearch,
                PlayMedia,        EditMediaLibrary,  ExportPlaylist};
    // Tab 3 lands here along with indexes outside the row, so an empty list does not mark an
    // invalid tab.
    default:
        return {};
    }
}

int MediaTabText(int subTab)
{
    return subTab >= 0 && subTab < kMediaTabCount ? kMediaTabTexts[subTab] : 0;
}

} // namespace ToolPageTable
