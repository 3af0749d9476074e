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
    CommandBars* bars = m_form.MDICommandBars();
    const QWidget* popup = bars->popup(MainCommand::AreaPopup);
    for (bool inPopup : {false, true}) {
        const auto find = [&](int id) {
            return inPopup ? CommandBars::FindControlIn(popup, id) : bars->FindControl(id);
        };
        if (QAction* item = find(MainCommand::PagesOpenNoWindows))
            item->setChecked(!enabled);
        if (QAction* item = find(MainCommand::PagesOpenWindows))
            item->setChecked(enabled);
        // The three options mean nothing while pages may open no windows; the resize option
        // goes grey with them, as the menus show it when they open.
        for (int id : {MainCommand::PopupBackground, MainCommand::PopupResize, MainCommand::PopupReference}) {
            if (QAction* item = find(id))
                item->setEnabled(enabled);
        }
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
    if (QAction* copy = CommandBars::FindControlIn(bars->popup(MainCommand::AreaPopup), id))
        copy->setChecked(flag);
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
