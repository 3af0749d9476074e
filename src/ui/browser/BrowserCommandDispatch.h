#pragma once

#include "platform/ui/CommandTable.h"

#include <QString>
#include <functional>
#include <span>

class BrowserHost;
class CommandBars;
class QAction;
class DriveMenu;
class NetworkDriveCommands;
class QWidget;
class frmBrowser;

// A browser window's command table, dispatcher and popup state: the table holds every command
// of the window's own bars with its caption, icon, flags and handler (the bar builder reads the
// same rows); the dispatcher runs a command's row, and brings a menu's states up to date just
// before it opens. The
// view commands of the Active Window menu are the main window's own, run there by id; their
// states are copied back from the main window's controls.
class BrowserCommandDispatch
{
public:
    using Row = CommandRow<BrowserCommandDispatch>;

    static std::span<const Row> Table();
    // The row covering the id; none for an id of no control.
    static const Row* Find(int id);

    BrowserCommandDispatch(frmBrowser& window, BrowserHost& host, CommandBars& bars, DriveMenu& drives,
                           NetworkDriveCommands& networkDrives);

    // Runs the command of the control with this id. Clears the refuse-next-popup flag first
    // and sets it again just before the commands that navigate or open windows; an id that is
    // not a command does nothing. A failing command is logged and ends.
    void CommandBars_Execute(int id);
    // A menu with this bar id is about to open: its states are brought up to date. A failure is
    // logged and ends the update.
    void CommandBars_InitCommandsPopup(int barId);

    // Check marks of the Text Size and Zoom items, from the main window's.
    void UpdateTextSizeChecks();
    void UpdateZoomChecks();

private:
    void Execute(int id);
    void InitCommandsPopup(int barId);
    // Runs the main window's command by id, as if it had been chosen there. A command the
    // main window does not have does nothing.
    void RunMainCommand(int mainId);
    enum class State
    {
        Enabled,
        Checked,
        Visible
    };
    QAction* ownControl(int id) const;
    void MirrorState(int ownId, int mainId, State state);
    void UpdateActiveWindowMenu();

    void OpenSearchEnginePage();
    void OpenHomeInNewWindow(bool withMedia);
    void OpenFolder(const QString& path);
    void BrowseForFolder();

    frmBrowser& m_window;
    BrowserHost& m_host;
    CommandBars& m_bars;
    DriveMenu& m_drives;
    NetworkDriveCommands& m_networkDrives;
};
