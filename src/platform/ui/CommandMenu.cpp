#include "platform/ui/CommandMenu.h"

#include "platform/ui/CommandBars.h"

#include <QKeyEvent>
#include <QMouseEvent>

CommandMenu::CommandMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

bool CommandMenu::triggerInPlace(QAction* control)
{
    if (!control || control->menu() || control->isSeparator() || !control->isEnabled() ||
        !CommandBars::staysOpen(control))
        return false;
    control->trigger();
    return true;
}

void CommandMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && triggerInPlace(actionAt(event->position().toPoint())))
        return;
    QMenu::mouseReleaseEvent(event);
}

void CommandMenu::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && triggerInPlace(activeAction()))
        return;
    QMenu::keyPressEvent(event);
}
