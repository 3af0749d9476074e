#include "platform/ui/CommandBars.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr auto kIdProperty = "commandId";

} // namespace

CommandBars::CommandBars(QObject* parent) : QObject(parent) {}

void CommandBars::addBar(QWidget* bar)
{
    m_bars.append(bar);
}

void CommandBars::addPopup(int id, QMenu* popup)
{
    m_popups.append({id, popup});
}

QMenu* CommandBars::popup(int id) const
{
    for (const auto& [popupId, menu] : m_popups) {
        if (popupId == id)
            return menu;
    }
    return nullptr;
}

int CommandBars::idOf(const QAction* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

QAction* CommandBars::FindControlIn(const QWidget* barOrMenu, int id)
{
    if (!barOrMenu)
        return nullptr;
    const QList<QAction*> actions = barOrMenu->actions();
    for (QAction* action : actions) {
        if (idOf(action) == id)
            return action;
        if (QAction* found = FindControlIn(action->menu(), id))
            return found;
    }
    return nullptr;
}

QAction* CommandBars::FindControl(int id) const
{
    for (const QWidget* bar : m_bars) {
        if (QAction* found = FindControlIn(bar, id))
            return found;
    }
    return nullptr;
}

QAction* CommandBars::addControl(QWidget* barOrMenu, int id, const QString& caption, bool checkable)
{
    auto* action = new QAction(caption, barOrMenu);
    action->setProperty(kIdProperty, id);
    action->setCheckable(checkable);
    barOrMenu->addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT execute(id); });
    return action;
}

QMenu* CommandBars::addSubMenu(QWidget* barOrMenu, int id, const QString& caption)
{
    auto* menu = new QMenu(caption, barOrMenu);
    menu->menuAction()->setProperty(kIdProperty, id);
    barOrMenu->addAction(menu->menuAction());
    return menu;
}

void CommandBars::setCheckedEverywhere(int id, bool checked, const QList<int>& popupIds) const
{
    if (QAction* control = FindControl(id))
        control->setChecked(checked);
    for (int popupId : popupIds) {
        if (QAction* control = FindControlIn(popup(popupId), id))
            control->setChecked(checked);
    }
}
