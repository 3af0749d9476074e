#pragma once

#include <QtGlobal>

class MDIForm1;
class PreferExt;

// Turns every command id of the main window's bars into its action: the fixed ids of the
// menus and menu-bar buttons, then the numbered ranges of search engines, news feeds and
// quick-folder entries in that order. Ids that nothing names do nothing. Keeps no state
// between commands: toggle states live in the check marks and the extended settings.
class MainCommandDispatcher
{
public:
    explicit MainCommandDispatcher(MDIForm1& form);

    void Execute(int id);

private:
    // One command or a range of ids, and what it does.
    struct Entry
    {
        int first;
        int last;
        void (*run)(MainCommandDispatcher& dispatcher, int id);
    };
    // The entry of the id in the table of the main window's commands; none for the toggle
    // items and the numbered ranges of engines, feeds and quick-folder entries.
    static const Entry* Find(int id);
    bool ExecuteToggleItem(int id);
    void ExecuteRanges(int id);
    // Runs a command of the active window's toolbar through that window's own dispatcher.
    void RunActiveToolbarCommand(int toolbarId);
    void StartSystemInformation();

    MDIForm1& m_form;
};
