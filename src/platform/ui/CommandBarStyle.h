#pragma once

#include <QProxyStyle>

// The style every visual theme runs under: the theme's base style, with the icon size that a
// command bar or menu asks for through its property instead of the style's small-icon size,
// and window captions that stay readable on a theme's light highlight colour.
class CommandBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // The widget property (an int, in pixels) that names a bar's icon size.
    static constexpr const char* kIconSizeProperty = "commandBarIconSize";

    explicit CommandBarStyle(QStyle* base);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The highlight a caption is drawn on: the palette's own, darkened until white caption
    // text stands out on it.
    static QColor CaptionHighlight(const QColor& highlight);
    // A colour's relative luminance, 0 (black) to 1 (white), as contrast ratios are measured.
    static double RelativeLuminance(const QColor& colour);
};
