#pragma once

class QWidget;

// Geometry the program stores is in twips (1/1440 inch); widgets work in pixels. The
// conversion uses the screen's logical resolution: 15 twips a pixel at 96 dpi.
int PixelsToTwips(int pixels, const QWidget* widget);
int TwipsToPixels(int twips, const QWidget* widget);
// Places a control in its parent at a position and size given in twips, as forms lay out.
void PlaceInTwips(QWidget* control, int left, int top, int width, int height);
