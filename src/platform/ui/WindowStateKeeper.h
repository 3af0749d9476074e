#pragma once

#include <QObject>

class QWidget;

// Keeps a top-level window's state when its native window is made anew. The web engine's views
// need a native window of another kind, so Qt replaces the one a window already has; the new
// one starts normal although the widget is still maximised (or minimised, or full screen), and
// the window manager then shows a maximised window as a normal one. Owned by the window it
// keeps.
class WindowStateKeeper : public QObject
{
public:
    explicit WindowStateKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
};
