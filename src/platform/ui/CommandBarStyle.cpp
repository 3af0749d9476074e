#include "platform/ui/CommandBarStyle.h"

#include <QStyleOption>
#include <QWidget>

#include <cmath>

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

QColor CommandBarStyle::CaptionHighlight(const QColor& highlight)
{
    // Base styles write an active caption in white whatever the palette: the highlight is
    // darkened until white stands out on it as well as normal text must (contrast 4.5 to 1).
    constexpr double kReadableContrast = 4.5;
    QColor shade = highlight.toRgb();
    for (int step = 0; step < 32 && 1.05 / (RelativeLuminance(shade) + 0.05) < kReadableContrast; ++step)
        shade = shade.darker(115);
    return shade;
}

double CommandBarStyle::RelativeLuminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

void CommandBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    if (const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        titleBar && control == CC_TitleBar) {
        QStyleOptionTitleBar own(*titleBar);
        // A window inside the main window hands over the palette its caption was made with,
        // which a later theme does not change: the caption is drawn in the window's own colours.
        if (widget) {
            const QPalette::ColorGroup group = own.palette.currentColorGroup();
            own.palette = widget->palette();
            own.palette.setCurrentColorGroup(group);
        }
        own.palette.setColor(QPalette::Highlight, CaptionHighlight(own.palette.color(QPalette::Highlight)));
        QProxyStyle::drawComplexControl(control, &own, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}
