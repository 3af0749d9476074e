#pragma once

#include "ui/mainwindow/ToolPaneSpans.h"
#include "ui/plug/ToolPanelState.h"
#include "ui/toolpanel/frmTools.h"

#include <QColor>
#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class BrowserRegistry;
class PreferExt;
class QMainWindow;
class Services;
class TabStripPlacement;
class ToolPanelHost;

// The docking pane that holds the tool panel: made with the first tool page asked for (id 1,
// at the side the settings name, as wide or high as the user last left it there, at first 220
// by 400), reused by later pages, and closed with the panel (its close button or Esc in the
// panel). Opened again in the same run, it comes back where and as large as it was when it
// closed. It owns what the panel keeps for the run. Activating
// the pane hands the keyboard focus round the active browser window and the panel and back, as
// the docked panel expects.
class ToolPaneDocking : public QObject
{
    Q_OBJECT

public:
    // The actions the pane reports.
    enum PaneAction : int
    {
        PaneClosed = 3,
        PaneDocked = 5,
        PaneActivated = 14,
    };

    static constexpr int kPaneId = 1;
    static constexpr int kPaneWidth = ToolPaneSpans::kFirstWidth;
    static constexpr int kPaneHeight = ToolPaneSpans::kFirstHeight;
    // How often a close put off while the program was busy is tried again.
    static constexpr int kBusyCloseRetryMs = 200;

    // The dock side of a ToolDockingPos value: 0 left, 1 right, 2 top, 3 bottom (else right).
    static Qt::DockWidgetArea AreaOf(int toolDockingPos);

    // The pane docks in the window; the panel asks the host what it needs of the main window.
    ToolPaneDocking(QMainWindow& window, ToolPanelHost& host, const BrowserRegistry& registry,
                    TabStripPlacement& tabStrip, const Services& services, const PreferExt* preferExt);
    ~ToolPaneDocking() override;

    // Set by the panel while its page loads; a page asked for meanwhile shows when it ends.
    bool bToolWinBusy = false;

    QDockWidget* ToolPane() const { return m_pane; }
    frmTools* Tools() const { return m_tools; }
    // What the panel keeps while its window comes and goes.
    ToolPanelState& State() { return m_state; }
    bool IsToolsFormLoaded() const { return m_tools != nullptr; }

    void ShowToolPane();
    // Opens the page of tool number tool at page index page.
    void ShowTool(int tool, int page);
    void ShowBookmarkTool() { ShowTool(1, 0); }
    void ShowHistoryTool() { ShowTool(2, 2); }
    void ShowLayoutTool() { ShowTool(4, 1); }
    void ShowLibraryTool() { ShowTool(5, 4); }
    void ShowMediaLibraryTool() { ShowTool(6, 5); }
    // Closes the pane and unloads the panel. While the program is busy (a page's load or add
    // lets the event loop run with the panel's code under way) the pane only hides, and the
    // panel goes once the program is idle, unless the pane was opened again meanwhile.
    void CloseDockingPane();
    void DockingPane_Action(int action);
    void RestoreFocus();
    // Shows the open pane in front: the active pane.
    void SelectPane();
    // Keeps the pane's size, unloads the panel and leaves the pane (the main window's unload).
    void UnloadPanel();
    // Docks an open pane at the side the settings name, at the size kept for that side, and
    // selects it; a closed one opens there next.
    void MoveToSettingsSide();
    // The docking look: an accent colour for the pane's title, or none.
    void ApplyLook(const QColor& accent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the pane was when it closed, for the next opening in this run.
    struct Placement
    {
        Qt::DockWidgetArea area = Qt::RightDockWidgetArea;
        int span = 0; // its width at a side, its height at the top or bottom
        bool floating = false;
        QRect floatingGeometry;
    };

    void UnloadTools();
    void PlacePane(Qt::DockWidgetArea area, int span);
    void PlaceAtSettingsSide();
    void RememberPlacement();
    void OnFocusChanged(QWidget* old, QWidget* now);

    QMainWindow& m_window;
    ToolPanelHost& m_host;
    const BrowserRegistry& m_registry;
    TabStripPlacement& m_tabStrip;
    const Services& m_services;
    const PreferExt* m_preferExt;
    ToolPanelState m_state;
    QPointer<QDockWidget> m_pane;
    QPointer<frmTools> m_tools;
    QColor m_accent;
    std::optional<Placement> m_lastPlacement;
    bool m_restoringFocus = false;
    bool m_closePending = false;
};
