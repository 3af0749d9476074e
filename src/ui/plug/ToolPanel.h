#pragma once

#include "ui/services/MediaLibraryNode.h"

#include <QString>

#include <optional>

class CommandBars;
class QAction;
class QComboBox;
class QTabWidget;
class QWidget;

// The tool panel as its pages reach it: its window, bars, tabs and search box, and the steps a
// page asks of it. The panel's window implements it; a page never includes the window's own
// header, so the panel can change without the pages.
class ToolPanel
{
public:
    virtual ~ToolPanel() = default;

    // The panel's window: the owner of a page's boxes and dialogs, and the pointer it shows.
    virtual QWidget& Window() = 0;
    // The controls of both bars, found by id (ToolPanelCommandIds.h).
    virtual CommandBars& CommandTBars() const = 0;
    // The tab row of the six pages, and the media page's sub-tabs; none before the panel made them.
    virtual QTabWidget* PageTabs() const = 0;
    virtual QTabWidget* MediaTabs() const = 0;
    // The web search page's search box on its bar.
    virtual QComboBox& SearchTextBox() const = 0;
    // The tool number of the page shown (0 while none is).
    virtual int CurrentTool() const = 0;

    // Shows the page of a tab index, as a click on its tab does.
    virtual void ShowToolT(int nTabCtrItem) = 0;
    // Runs a command of the bars as a click on its control does.
    virtual void CommandTBars_Execute(int id) = 0;
    // Starts the panel's one-shot timer (a pending rename on the bookmark page).
    virtual void ArmCommandTimer() = 0;
    // After a question of the page: the pane active again and the panel focused.
    virtual void TakeBackFocus() = 0;
    // The panel's relayout (the search panes placed for their state), and the current page laid
    // out again.
    virtual void Form_Resize() = 0;
    virtual void NudgeFormHeight() = 0;
    // A searched text goes into the search box's sorted list.
    virtual void UpdateSearchlistItem(const QString& text) = 0;
    // The panel's current media library node; none without.
    virtual std::optional<MediaLibraryNode> CurrentMediaNode() const = 0;
    // The web search page listed count engine groups in the group popup; checked is the entry
    // that carries the check mark (none while the popup is being filled).
    virtual void SetSearchGroups(int count, QAction* checked) = 0;
    // The media page: whether the library holds audio or video items (the media search follows).
    virtual void SetHasMediaItems(bool has) = 0;
};
