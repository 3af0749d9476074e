#include "platform/ui/WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint CentredOn(const QWidget& widget, const QSize& size)
{
    QRect placed(QPoint(), size);
    placed.moveCenter(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()).center());
    if (const QScreen* screen = widget.screen()) {
        const QRect available = screen->availableGeometry();
        placed.moveLeft(std::max(
            available.left(), std::min(placed.left(), available.x() + available.width() - placed.width())));
        placed.moveTop(std::max(
            available.top(), std::min(placed.top(), available.y() + available.height() - placed.height())));
    }
    return placed.topLeft();
}
