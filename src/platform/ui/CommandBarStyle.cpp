#include "platform/ui/CommandBarStyle.h"

#include <QWidget>

CommandBarStyle::CommandBarStyle(QStyle* base) : QProxyStyle(base) {}

int CommandBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_SmallIconSize && widget) {
        const QVariant size = widget->property(kIconSizeProperty);
        if (size.isValid())
            return size.toInt();
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
