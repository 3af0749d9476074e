#include "ui/mainwindow/PageWindowPolicy.h"

#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "ui/mainwindow/MDIForm1.h"
#include "ui/mainwindow/MainCommandBars.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int kEnabled = 1508;
constexpr int kDisabled = 1509;
constexpr int kBackground = 1510;
constexpr int kResize = 1511;
constexpr int kReference = 1512;

} // namespace

void PageWindowPolicy::SetDocumentWindows(bool enabled)
{
    CommandBars* bars = m_form.MDICommandBars();
    const QWidget* popup = bars->popup(MainCommandBars::kAreaPopup);
    for (bool inPopup : {false, true}) {
        const auto find = [&](int id) {
            return inPopup ? CommandBars::FindControlIn(popup, id) : bars->FindControl(id);
        };
        if (QAction* item = find(kDisabled))
            item->setChecked(!enabled);
        if (QAction* item = find(kEnabled))
            item->setChecked(enabled);
        // The three options mean nothing while pages may open no windows; the resize option
        // goes grey with them, as the menus show it when they open.
        for (int id : {kBackground, kResize, kReference}) {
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
    if (QAction* copy = CommandBars::FindControlIn(bars->popup(MainCommandBars::kAreaPopup), id))
        copy->setChecked(flag);
}

void PageWindowPolicy::TogglePopupBackgrnd()
{
    Toggle(kBackground, m_form.bPopupBackgrnd);
}

void PageWindowPolicy::TogglePopupResize()
{
    Toggle(kResize, m_form.bPopupResize);
    if (Prefer* prefer = m_form.prefer())
        prefer->setAllowResizeWin(m_form.bPopupResize ? -1 : 0);
}

void PageWindowPolicy::TogglePopupReferenz()
{
    Toggle(kReference, m_form.bPopupReferenz);
}
