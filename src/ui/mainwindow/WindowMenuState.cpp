/*
 * Works out the state of the window-related menu entries and keeps the script-error switch of the
 * active window. UpdateMenuFenster runs in a fixed order: popup policy first, then the entries
 * that depend on having an active window, then those that read that window's own bars. Its writes
 * go through apply, which takes a control found by main in the bars or by copy in the main-area
 * popup. CheckSilentMode changes the window's own item, and the next UpdateMenuFenster carries
 * that state over to the menus.
 */
#include "ui/mainwindow/WindowMenuState.h"

#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/PageWindowPolicy.h"

#include <QAction>
#include <QMenu>

namespace {

// The page commands whose popup copies follow the active window (the menu's own entries are
// set when the File menu opens).
constexpr int kFileCopies[] = {MainCommand::SaveLayout, MainCommand::SendLink,  MainCommand::PrintPreview,
                               MainCommand::Print,      MainCommand::PageSetup, MainCommand::SavePage};
// The window commands that need a window, in the order they are written.
constexpr int kWindowCommands[] = {
    MainCommand::TileHorizontal, MainCommand::Cascade,          MainCommand::TileVertical,
    MainCommand::AllToolbars,    MainCommand::AllAddressBars,   MainCommand::AllBars,
    MainCommand::CloseAll,       MainCommand::ClosePopups,      MainCommand::CloseOthers,
    MainCommand::CloseActive,    MainCommand::ActiveWindowMenu, MainCommand::RefreshAll};
// Enabled whenever a window is active; Close Popups and Close Others have rules of their own.
constexpr int kAlwaysWithWindow[] = {
    MainCommand::TileHorizontal, MainCommand::TileVertical, MainCommand::Cascade, MainCommand::AllToolbars,
    MainCommand::AllAddressBars, MainCommand::AllBars,      MainCommand::CloseAll};
// Kept apart from kAlwaysWithWindow because Close Others is written between the two groups.
// Together with Close Others and Close Popups the two lists cover kWindowCommands: a command added
// there but not enabled here or by a rule of its own would stay disabled once it had been switched
// off.
constexpr int kAlwaysWithWindowLate[] = {MainCommand::CloseActive, MainCommand::ActiveWindowMenu,
                                         MainCommand::RefreshAll};

} // namespace

WindowMenuState::WindowMenuState(CommandBars& bars, const BrowserRegistry& registry,
                                 const PageWindowPolicy& pageWindows, BarToggles& toggles,
                                 PreferExt* preferExt)
    : m_bars(bars), m_registry(registry), m_pageWindows(pageWindows), m_toggles(toggles),
      m_preferExt(preferExt)
{}

QAction* WindowMenuState::main(int id) const
{
    return m_bars.FindControl(id);
}

QAction* WindowMenuState::copy(int id) const
{
    return CommandBars::FindControlIn(m_bars.popup(MainCommand::AreaPopup), id);
}

void WindowMenuState::apply(QAction* control, Prop prop, bool value)
{
    // An id missing from a bar leaves that bar as it is.
    if (!control)
        return;
    switch (prop) {
    case Prop::Enabled:
        control->setEnabled(value);
        break;
    case Prop::Checked:
        control->setChecked(value);
        break;
    case Prop::Visible:
        control->setVisible(value);
        break;
    }
}

// The two lookups are independent, so an id present in just one place is still updated there.
void WindowMenuState::setBoth(int id, Prop prop, bool value) const
{
    apply(main(id), prop, value);
    apply(copy(id), prop, value);
}

void WindowMenuState::UpdateMenuFenster()
{
    // The tab entry has no source in the policy or the registry: the menu's control holds the
    // state and the popup's copy takes it over.
    if (const QAction* tabs = main(MainCommand::TabControl))
        apply(copy(MainCommand::TabControl), Prop::Checked, tabs->isChecked());

    setBoth(MainCommand::PopupBackground, Prop::Checked, m_pageWindows.current().openBehind);
    setBoth(MainCommand::PopupResize, Prop::Checked, m_pageWindows.current().mayResize);
    setBoth(MainCommand::PopupReference, Prop::Checked, m_pageWindows.current().answerTargets);

    // The two entries act as a pair with opposite check marks. With mayOpenWindows false,
    // PagesOpenNoWindows is checked and the three options above are greyed, yet they keep the
    // check marks just written.
    const bool popups = m_pageWindows.current().mayOpenWindows;
    setBoth(MainCommand::PagesOpenWindows, Prop::Checked, popups);
    setBoth(MainCommand::PagesOpenNoWindows, Prop::Checked, !popups);
    for (int id : {MainCommand::PopupBackground, MainCommand::PopupResize, MainCommand::PopupReference})
        setBoth(id, Prop::Enabled, popups);

    // Without an active window no window command has anything to act on, even while windows
    // are open (a window being made or the last one closing).
    frmBrowser* window = m_registry.Browser.Count() > 0 ? m_registry.Active() : nullptr;
    // Save Layout is the one file command whose menu entry is written here too; for a window in
    // state 2 it is disabled again further down.
    apply(main(MainCommand::SaveLayout), Prop::Enabled, window != nullptr);
    for (int id : kFileCopies)
        apply(copy(id), Prop::Enabled, window != nullptr);

    // Close Popups and Close Others are disabled here as well. The return leaves the script-error
    // entry and the active window's bar items as they were last set.
    if (!window) {
        for (int id : kWindowCommands)
            apply(main(id), Prop::Enabled, false);
        for (int id : kWindowCommands)
            apply(copy(id), Prop::Enabled, false);
        return;
    }

    setBoth(MainCommand::SaveLayout, Prop::Enabled, window->WindowState() != 2);
    // Updating the menu also hands the current policy to the active window, so this call has an
    // effect beyond the bars.
    window->SetRegisterAsBrowser(m_pageWindows.current().answerTargets);

    // Without preferences the entry is shown; a nonzero DisableScriptErrorMsg hides it.
    const bool scriptItemShown = !(m_preferExt && m_preferExt->DisableScriptErrorMsg() != 0);
    const QAction* own =
        window->WindowBars() ? window->WindowBars()->FindControl(MainCommand::ScriptErrors) : nullptr;
    // A window without bars, or whose bars lack the item, counts as not silent.
    const bool silent = own && own->isChecked();
    for (QAction* item : {main(MainCommand::ScriptErrors), copy(MainCommand::ScriptErrors)}) {
        apply(item, Prop::Visible, scriptItemShown);
        apply(item, Prop::Checked, silent);
    }

    // The active window's bar items follow the window as its bar switches do.
    m_toggles.SyncActiveWindowItems();

    for (int id : kAlwaysWithWindow)
        apply(main(id), Prop::Enabled, true);
    // The count includes the active window: with one open there is no other to close, with two
    // there is.
    setBoth(MainCommand::CloseOthers, Prop::Enabled, m_registry.Browser.Count() >= 2);
    for (int id : kAlwaysWithWindowLate)
        apply(main(id), Prop::Enabled, true);
    for (int id : kAlwaysWithWindow)
        apply(copy(id), Prop::Enabled, true);
    for (int id : kAlwaysWithWindowLate)
        apply(copy(id), Prop::Enabled, true);

    setBoth(MainCommand::ClosePopups, Prop::Enabled, m_registry.nPopupCount >= 1);
}

// The check mark of the window's own item is the stored state, so without bars or that item there
// is nothing to switch.
void WindowMenuState::CheckSilentMode()
{
    frmBrowser* window = m_registry.Active();
    if (!window || !window->WindowBars())
        return;
    QAction* own = window->WindowBars()->FindControl(MainCommand::ScriptErrors);
    if (!own)
        return;
    // The new state is the opposite of the present mark and must be read before setChecked: an
    // unchecked item gives true, which then checks the item and silences the page control.
    const bool silent = !own->isChecked();
    own->setVisible(!(m_preferExt && m_preferExt->DisableScriptErrorMsg() != 0));
    own->setChecked(silent);
    window->brwWebBrowser->setSilent(silent);
}
