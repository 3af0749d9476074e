/*
 * Lets chosen items run while the menu stays up, and replays an outside click that would otherwise
 * only dismiss it. Release and Enter handlers offer the item to triggerInPlace first and fall back
 * to QMenu when it declines. A successful offer sets m_choseInPlace, which the press handler reads
 * and hiding clears.
 */
#include "platform/ui/CommandMenu.h"

#include "platform/ui/CommandBars.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>

CommandMenu::CommandMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

bool CommandMenu::triggerInPlace(QAction* control)
{
    // A null control, as when no item is under the pointer, is declined here too.
    if (!control || control->menu() || control->isSeparator() || !control->isEnabled() ||
        !CommandBars::staysOpen(control))
        return false;
    // Set before the command runs, so if the command hides the menu, hideEvent still has the last
    // word.
    m_choseInPlace = true;
    control->trigger();
    return true;
}

void CommandMenu::mousePressEvent(QMouseEvent* event)
{
    const bool outside = !rect().contains(event->position().toPoint());
    // The toolkit spends such a press on closing the menu alone on this desktop.
    const bool passOn = m_choseInPlace && outside;
    const QPoint globalPos = event->globalPosition().toPoint();
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The menu closes itself here, or hands the press to the menu it opened from.
    QMenu::mousePressEvent(event);
    // A popup still showing, such as a parent menu, means the press may yet belong to it.
    if (passOn && !isVisible() && !QApplication::activePopupWidget())
        passClickOn(globalPos, button, modifiers);
}

void CommandMenu::passClickOn(const QPoint& globalPos, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers)
{
    // Being also the queued call's context, a target destroyed before delivery cancels the call.
    QPointer<QWidget> target = QApplication::widgetAt(globalPos);
    // A menu bar opens its menus from the press it gets itself.
    if (!target || qobject_cast<QMenuBar*>(target))
        return;
    // After the press's own handling, once the menu is gone.
    QMetaObject::invokeMethod(
        target,
        [target, globalPos, button, modifiers] {
            for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
                // Policies are bit sets: StrongFocus (11) & ClickFocus (2) gives 2, while TabFocus
                // (1) gives 0.
                if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus)) {
                    widget->setFocus(Qt::MouseFocusReason);
                    break;
                }
                if (widget->isWindow())
                    break;
            }
            const QPointF local = target->mapFromGlobal(QPointF(globalPos));
            QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(globalPos), button, button, modifiers);
            QCoreApplication::sendEvent(target, &press);
            // Handling the press may have destroyed the target, which empties the QPointer.
            if (!target)
                return;
            QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(globalPos), button, Qt::NoButton,
                                modifiers);
            QCoreApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

void CommandMenu::hideEvent(QHideEvent* event)
{
    m_choseInPlace = false;
    QMenu::hideEvent(event);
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
