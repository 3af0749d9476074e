#include "ui/browser/BarFocusKeeper.h"

#include <QEvent>
#include <QMainWindow>

BarFocusKeeper::BarFocusKeeper(QMainWindow& window) : QObject(&window), m_window(window) {}

void BarFocusKeeper::Watch(QWidget* bar)
{
    bar->installEventFilter(this);
}

bool BarFocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The bar tells its hiding before the toolkit passes the focus on. Only a bar hidden by
    // itself counts: one that hides with its window takes nothing along.
    if (event->type() == QEvent::Hide) {
        auto* bar = static_cast<QWidget*>(watched);
        QWidget* page = m_window.centralWidget();
        QWidget* focus = m_window.focusWidget();
        if (bar->isHidden() && page && focus && bar->isAncestorOf(focus))
            page->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}
