#pragma once

#include "platform/ui/CommandTable.h"

#include <QtGlobal>

#include <span>

class MDIForm1;
class PreferExt;

// The main window's command table and its dispatcher. The table holds every command and menu id
// of the main window's bars with its caption, icon, flags, keys and handler, in the order the
// ids are tried: the fixed ids of the menus and menu-bar buttons, then the numbered ranges of
// search engines, news feeds and quick-folder entries. The bar builder reads the same rows.
// Ids that no row covers do nothing. Keeps no state between commands: toggle states live in
// the check marks and the extended settings.
class MainCommandDispatcher
{
public:
    using Row = CommandRow<MainCommandDispatcher>;

    explicit MainCommandDispatcher(MDIForm1& form);

    void Execute(int id);

    static std::span<const Row> Table();
    // The row covering the id; none for an id of no command or menu.
    static const Row* Find(int id);
    // Whether the stored setting behind a shown-or-hidden item (a menu-bar button, the search
    // row, the page and window navigation) is on.
    static bool ToggleItemOn(const PreferExt* preferExt, int id);

private:
    void ToggleItem(int id);
    void ToggleSearchEngineOrOpenQuickItem(int id);
    // Runs a command of the active window's toolbar through that window's own dispatcher.
    void RunActiveToolbarCommand(int toolbarId);
    void StartSystemInformation();

    MDIForm1& m_form;
};
