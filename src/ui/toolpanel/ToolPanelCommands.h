#pragma once

// The tool panel's command table: for each command id of its bars, the page that carries it
// out (ToolPage::Execute) and what the panel does around it.
namespace ToolPanelCommands {

// Where a new bookmark or folder goes, handed to the dialogs through the panel's state.
enum class AddInto
{
    Unchanged,
    NextToSelection,
    IntoSelectedFolder,
};

struct Command
{
    int id;
    int tab; // the tab index of the page
    AddInto addInto = AddInto::Unchanged;
    // The page's first tree takes the keyboard focus first.
    bool focusTree = false;
    // The control's check mark is inverted first; the page reads the new state.
    bool toggles = false;
    // Outside input stays locked while the page's dialog is open.
    bool lockInput = false;
    // The panel's one-shot timer is started afterwards (a rename that the command left).
    bool armTimer = false;
};

// The row of an id; none for an id that no page carries out.
const Command* Find(int id);

} // namespace ToolPanelCommands
