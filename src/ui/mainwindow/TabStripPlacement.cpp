#include "ui/mainwindow/TabStripPlacement.h"

#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/TabWorkspace.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>

namespace {

// The tab strip position of each alignment 1..4 (top, bottom, left, right).
TabWorkspace::Position tabPositionOf(int nAlign)
{
    switch (nAlign) {
    case 2:
        return TabWorkspace::Bottom;
    case 3:
        return TabWorkspace::Left;
    case 4:
        return TabWorkspace::Right;
    default:
        return TabWorkspace::Top;
    }
}

} // namespace

TabStripPlacement::TabStripPlacement(TabWorkspace& workspace, CommandBars& bars,
                                     const BrowserRegistry& registry, Prefer* prefer)
    : m_workspace(workspace), m_bars(bars), m_registry(registry), m_prefer(prefer)
{}

void TabStripPlacement::SetTabPosition(int nAlign)
{
    QMenu* tabPopup = m_bars.popup(MainCommand::TabPopup);
    if (const QAction* viewToggle = m_bars.FindControl(MainCommand::TabControl)) {
        if (QAction* popupToggle = CommandBars::FindControlIn(tabPopup, MainCommand::TabControl))
            popupToggle->setChecked(viewToggle->isChecked());
    }
    const int positionIds[] = {MainCommand::TabPositionFirst, MainCommand::TabPositionFirst + 1,
                               MainCommand::TabPositionFirst + 2, MainCommand::TabPositionLast};
    for (int id : positionIds)
        m_bars.setCheckedEverywhere(id, false, {MainCommand::TabPopup, MainCommand::AreaPopup});
    if (nAlign >= 1 && nAlign <= 4) {
        m_workspace.setPosition(tabPositionOf(nAlign));
        m_bars.setCheckedEverywhere(positionIds[nAlign - 1], true,
                                    {MainCommand::TabPopup, MainCommand::AreaPopup});
    }
    nTabAlign = nAlign;
    // Each activation and each new window comes here: only a new position is written.
    if (m_prefer && m_prefer->TabAlign() != nAlign) {
        m_prefer->setTabAlign(nAlign);
        m_prefer->SavePref();
    }
}

void TabStripPlacement::SetTabVisible(bool bV)
{
    m_workspace.setTabsVisible(bV);
    if (QAction* sub =
            CommandBars::FindControlIn(m_bars.popup(MainCommand::AreaPopup), MainCommand::TabPositionMenu))
        sub->setVisible(bV);
    if (QAction* sub = m_bars.FindControl(MainCommand::TabPositionMenu))
        sub->setVisible(bV);
}

void TabStripPlacement::ShowWhenSwitchedOn()
{
    SetTabVisible(m_registry.Browser.Count() >= 1 && bTabVisible);
}

void TabStripPlacement::ToggleTabControl()
{
    bTabVisible = !bTabVisible;
    m_bars.setCheckedEverywhere(MainCommand::TabControl, bTabVisible,
                                {MainCommand::AreaPopup, MainCommand::TabPopup});
    ShowWhenSwitchedOn();
}

void TabStripPlacement::TabEnsureVisible()
{
    // Queued, never run here: a caption changes inside the engine's navigation decision, where
    // nothing may run that closes or makes windows; a tab added just before exists by then.
    // The workspace is the call's context, so a call queued while it goes is dropped.
    QMetaObject::invokeMethod(
        &m_workspace,
        [this] {
            if (m_workspace.mdiArea()->activeSubWindow())
                m_workspace.ensureActiveTabVisible();
        },
        Qt::QueuedConnection);
}
