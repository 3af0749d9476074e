#include "ui/mainwindow/PageWindowPolicy.h"

#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAction>
#include <QMenu>

void PageWindowPolicy::SetDocumentWindows(bool enabled)
{
    const CommandBars* bars = m_form.MDICommandBars();
    bars->setCheckedEverywhere(MainCommand::PagesOpenNoWindows, !enabled, {MainCommand::AreaPopup});
    bars->setCheckedEverywhere(MainCommand::PagesOpenWindows, enabled, {MainCommand::AreaPopup});
    // The three options mean nothing while pages may open no windows; the resize option goes
    // grey with them, as the menus show it when they open.
    for (int id : {MainCommand::PopupBackground, MainCommand::PopupResize, MainCommand::PopupReference}) {
        for (QAction* item : bars->ControlsEverywhere(id, {MainCommand::AreaPopup}))
            item->setEnabled(enabled);
    }
    m_form.bPopup = enabled;
}

void PageWindowPolicy::EnableDocumentWindows()
{
    SetDocumentWindows(true);
}

void PageWindowPolicy::DisableDocumentWindows()
{
    SetDocumentWindows(false);
}

void PageWindowPolicy::Toggle(int id, bool& flag)
{
    CommandBars* bars = m_form.MDICommandBars();
    QAction* item = bars->FindControl(id);
    if (!item)
        return;
    // The menu's check mark, not the flag's previous value, decides.
    item->setChecked(!item->isChecked());
    flag = item->isChecked();
    bars->setCheckedEverywhere(id, flag, {MainCommand::AreaPopup});
}

void PageWindowPolicy::TogglePopupBackgrnd()
{
    Toggle(MainCommand::PopupBackground, m_form.bPopupBackgrnd);
}

void PageWindowPolicy::TogglePopupResize()
{
    Toggle(MainCommand::PopupResize, m_form.bPopupResize);
    if (Prefer* prefer = m_form.prefer())
        prefer->setAllowResizeWin(m_form.bPopupResize ? -1 : 0);
}

void PageWindowPolicy::TogglePopupReferenz()
{
    Toggle(MainCommand::PopupReference, m_form.bPopupReferenz);
}
