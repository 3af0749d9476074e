/*
 * Converts between pixels and twips at a widget's horizontal logical resolution, or at the primary
 * screen's without a widget.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

double logicalDpi(const QWidget* widget)
{
    if (widget)
        return widget->logicalDpiX();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

int PixelsToTwips(int pixels, const QWidget* widget)
{
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi(widget)));
}

// Rounds to the nearest pixel, so a round trip can shift a value: at 96 dpi, 100 twips give 7
// pixels, which give back 105.
int TwipsToPixels(int twips, const QWidget* widget)
{
    return static_cast<int>(std::lround(twips * logicalDpi(widget) / 1440.0));
}

void PlaceInTwips(QWidget* control, int left, int top, int width, int height)
{
    const QWidget* form = control->window();
    control->setGeometry(TwipsToPixels(left, form), TwipsToPixels(top, form), TwipsToPixels(width, form),
                         TwipsToPixels(height, form));
}
