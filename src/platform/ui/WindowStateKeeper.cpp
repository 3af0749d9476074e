#include "platform/ui/WindowStateKeeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

WindowStateKeeper::WindowStateKeeper(QWidget& window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

bool WindowStateKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::WinIdChange) {
        QWindow* native = m_window.windowHandle();
        const Qt::WindowStates wanted = m_window.windowState() & ~Qt::WindowActive;
        if (native && native->windowStates() != wanted)
            native->setWindowStates(wanted);
    }
    return QObject::eventFilter(watched, event);
}
