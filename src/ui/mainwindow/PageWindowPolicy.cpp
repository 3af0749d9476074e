#include "ui/mainwindow/PageWindowPolicy.h"

#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAction>

void PageWindowPolicy::TakeSettings(const Prefer& prefer)
{
    m_choices = {.mayOpenWindows = prefer.AllowOpenWin() != 0,
                 .openBehind = prefer.AllowWinInBack() != 0,
                 .mayResize = prefer.AllowResizeWin() != 0,
                 .answerTargets = prefer.AllowWinRef() != 0};
}

void PageWindowPolicy::SetDocumentWindows(bool enabled)
{
    m_bars.setCheckedEverywhere(MainCommand::PagesOpenNoWindows, !enabled, {MainCommand::AreaPopup});
    m_bars.setCheckedEverywhere(MainCommand::PagesOpenWindows, enabled, {MainCommand::AreaPopup});
    // The three options mean nothing while pages may open no windows; the resize option goes
    // grey with them, as the menus show it when they open.
    for (int id : {MainCommand::PopupBackground, MainCommand::PopupResize, MainCommand::PopupReference}) {
        for (QAction* item : m_bars.ControlsEverywhere(id, {MainCommand::AreaPopup}))
            item->setEnabled(enabled);
    }
    m_choices.mayOpenWindows = enabled;
}

void PageWindowPolicy::EnableDocumentWindows()
{
    SetDocumentWindows(true);
}

void PageWindowPolicy::DisableDocumentWindows()
{
    SetDocumentWindows(false);
}

void PageWindowPolicy::Toggle(int id, bool& choice)
{
    QAction* item = m_bars.FindControl(id);
    if (!item)
        return;
    // The menu's check mark, not the choice's previous value, decides.
    item->setChecked(!item->isChecked());
    choice = item->isChecked();
    m_bars.setCheckedEverywhere(id, choice, {MainCommand::AreaPopup});
}

void PageWindowPolicy::TogglePopupBackgrnd()
{
    Toggle(MainCommand::PopupBackground, m_choices.openBehind);
}

void PageWindowPolicy::TogglePopupResize()
{
    Toggle(MainCommand::PopupResize, m_choices.mayResize);
    // Kept in the settings record (saved with it later), so it outlives the run.
    if (m_prefer)
        m_prefer->setAllowResizeWin(m_choices.mayResize ? -1 : 0);
}

void PageWindowPolicy::TogglePopupReferenz()
{
    Toggle(MainCommand::PopupReference, m_choices.answerTargets);
}
