#pragma once

#include <Qt>

// The tool pane's width at a side and its height at the top or bottom, as the user last left
// them, kept from one run to the next in the registry store (HKCU\Software\Vantrel\ToolPane,
// "Width" and "Height"), as a docking library keeps its panes' layout. A span never kept, or
// one no pane could have, gives the pane's first size.
class ToolPaneSpans
{
public:
    static constexpr int kFirstWidth = 220;
    static constexpr int kFirstHeight = 400;

    static bool IsSideways(Qt::DockWidgetArea area);
    // The span the pane opens with at that side.
    static int SpanAt(Qt::DockWidgetArea area);
    // Keeps the span of a pane docked at that side for the next opening, in this run or another.
    static void Keep(Qt::DockWidgetArea area, int span);
};
