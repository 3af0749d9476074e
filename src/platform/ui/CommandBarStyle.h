#pragma once

#include <QProxyStyle>

// The style every visual theme runs under: the theme's base style, with the icon size that a
// command bar or menu asks for through its property instead of the style's small-icon size.
class CommandBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // The widget property (an int, in pixels) that names a bar's icon size.
    static constexpr const char* kIconSizeProperty = "commandBarIconSize";

    explicit CommandBarStyle(QStyle* base);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
