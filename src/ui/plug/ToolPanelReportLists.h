#pragma once

#include <QList>

class ReportList;

// The columns of the tool panel's four report lists: the history, the search engines, the
// bookmark hits and the media hits. The pages that fill and read the lists address a row's
// cells by these item indexes; each list keeps its key in a hidden last column.
namespace ToolPanelReportLists {

// The history list's cells the history page reads.
constexpr int nHistColUrl = 1;
constexpr int nHistColItemId = 4;
constexpr int nHistColDay = 5;

// One column as a list gets it.
struct Column
{
    int itemIndex;
    int textId; // UI text of the caption; 0 none
    int width;  // pixels
    bool resizable;
    bool shown;
    bool checkPicture; // the header shows the ticked box and toggles the rows' boxes
    bool sortable;     // a click on the header orders the rows by the column
};

QList<Column> HistoryColumns();
QList<Column> EngineColumns();
QList<Column> BookmarkHitColumns();
QList<Column> MediaHitColumns();

// The caption a column shows: its UI text, without colons in the two hit lists.
QString CaptionOf(const Column& column, bool withoutColons);

// Gives the four lists their columns, grouping and appearance, once per panel: one plain font
// made from the history list's, the sort caption, the header styles; the history list grouped
// by day in ascending order; the other three emptied of rows first.
void InitReportControls(ReportList& history, ReportList& engines, ReportList& bookmarkHits,
                        ReportList& mediaHits);

} // namespace ToolPanelReportLists
