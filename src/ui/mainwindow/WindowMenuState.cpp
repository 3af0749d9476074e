#include "ui/mainwindow/WindowMenuState.h"

#include "app/settings/PreferExt.h"
#include "platform/ui/CommandBars.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/frmBrowser.h"
#include "ui/mainwindow/BarToggles.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAction>
#include <QMenu>

namespace {

enum : int
{
    kScriptErrors = 159,
};

// The page commands whose popup copies follow the active window (the menu's own entries are
// set when the File menu opens).
constexpr int kFileCopies[] = {1004, 1007, 1009, 1008, 1010, 1006};
// The window commands that need a window, in the order they are written.
constexpr int kWindowCommands[] = {1503, 1501, 1502, 1505, 1504, 1506, 1521, 1519, 1520, 1518, 1513, 1507};
// Enabled whenever a window is active; 1519 and 1520 have rules of their own.
constexpr int kAlwaysWithWindow[] = {1503, 1502, 1501, 1505, 1504, 1506, 1521};
constexpr int kAlwaysWithWindowLate[] = {1518, 1513, 1507};

} // namespace

QAction* WindowMenuState::main(int id) const
{
    return m_form.MDICommandBars()->FindControl(id);
}

QAction* WindowMenuState::copy(int id) const
{
    return CommandBars::FindControlIn(m_form.MDICommandBars()->popup(MainCommand::AreaPopup), id);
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

void WindowMenuState::setBoth(int id, Prop prop, bool value) const
{
    apply(main(id), prop, value);
    apply(copy(id), prop, value);
}

void WindowMenuState::UpdateMenuFenster()
{
    if (const QAction* tabs = main(MainCommand::TabControl))
        apply(copy(MainCommand::TabControl), Prop::Checked, tabs->isChecked());

    setBoth(MainCommand::PopupBackground, Prop::Checked, m_form.bPopupBackgrnd);
    setBoth(MainCommand::PopupResize, Prop::Checked, m_form.bPopupResize);
    setBoth(MainCommand::PopupReference, Prop::Checked, m_form.bPopupReferenz);

    const bool popups = m_form.bPopup;
    setBoth(MainCommand::PagesOpenWindows, Prop::Checked, popups);
    setBoth(MainCommand::PagesOpenNoWindows, Prop::Checked, !popups);
    for (int id : {MainCommand::PopupBackground, MainCommand::PopupResize, MainCommand::PopupReference})
        setBoth(id, Prop::Enabled, popups);

    // Without an active window no window command has anything to act on, even while windows
    // are open (a window being made or the last one closing).
    frmBrowser* window = m_form.Browser.Count() > 0 ? m_form.ActiveBrowser() : nullptr;
    apply(main(MainCommand::SaveLayout), Prop::Enabled, window != nullptr);
    for (int id : kFileCopies)
        apply(copy(id), Prop::Enabled, window != nullptr);

    if (!window) {
        for (int id : kWindowCommands)
            apply(main(id), Prop::Enabled, false);
        for (int id : kWindowCommands)
            apply(copy(id), Prop::Enabled, false);
        return;
    }

    setBoth(MainCommand::SaveLayout, Prop::Enabled, window->WindowState() != 2);
    window->SetRegisterAsBrowser(m_form.bPopupReferenz);

    const PreferExt* ext = m_form.preferExt();
    const bool scriptItemShown = !(ext && ext->DisableScriptErrorMsg() != 0);
    const QAction* own = window->WindowBars() ? window->WindowBars()->FindControl(kScriptErrors) : nullptr;
    const bool silent = own && own->isChecked();
    for (QAction* item : {main(kScriptErrors), copy(kScriptErrors)}) {
        apply(item, Prop::Visible, scriptItemShown);
        apply(item, Prop::Checked, silent);
    }

    // The one-window bar items 1514-1516 follow the window as its bar switches do.
    m_form.Toggles().SyncActiveWindowItems();

    for (int id : kAlwaysWithWindow)
        apply(main(id), Prop::Enabled, true);
    setBoth(MainCommand::CloseOthers, Prop::Enabled, m_form.Browser.Count() >= 2);
    for (int id : kAlwaysWithWindowLate)
        apply(main(id), Prop::Enabled, true);
    for (int id : kAlwaysWithWindow)
        apply(copy(id), Prop::Enabled, true);
    for (int id : kAlwaysWithWindowLate)
        apply(copy(id), Prop::Enabled, true);

    setBoth(MainCommand::ClosePopups, Prop::Enabled, m_form.nPopupCount >= 1);
}

void WindowMenuState::CheckSilentMode()
{
    frmBrowser* window = m_form.ActiveBrowser();
    if (!window || !window->WindowBars())
        return;
    QAction* own = window->WindowBars()->FindControl(kScriptErrors);
    if (!own)
        return;
    const bool silent = !own->isChecked();
    const PreferExt* ext = m_form.preferExt();
    own->setVisible(!(ext && ext->DisableScriptErrorMsg() != 0));
    own->setChecked(silent);
    window->brwWebBrowser->setSilent(silent);
}
