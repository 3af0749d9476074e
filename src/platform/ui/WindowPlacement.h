#pragma once

class QPoint;
class QSize;
class QWidget;

// Where a window of this size stands centred on the widget as the screen shows it, kept on the
// free area of the widget's screen: a window that came from another stands over it, never at
// the screen's corner. A window larger than that area keeps its top left corner on it.
QPoint CentredOn(const QWidget& widget, const QSize& size);
