#pragma once

#include <QObject>

class QMainWindow;
class QWidget;

// Keeps the focus in a browser window when one of its bars hides with the focus in it: the
// page takes it. Left to the toolkit, the focus would travel on along the tab chain out of the
// window (to the frame around it or to a control of another window), and the window's keys,
// which answer only while the focus is in the window, would do nothing until the user clicked
// into it again.
class BarFocusKeeper : public QObject
{
    Q_OBJECT

public:
    // The window's central widget is its page.
    explicit BarFocusKeeper(QMainWindow& window);

    void Watch(QWidget* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& m_window;
};
