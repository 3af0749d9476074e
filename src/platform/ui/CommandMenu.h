#pragma once

#include <QMenu>

// A menu of the command bars. A control marked to stay open runs its command without closing
// the menu, so a row of on/off items can be switched one after another. Such a menu, still
// open after the choice, is easily taken for one already closed: a click outside it then
// closes it and also reaches what was clicked, giving the focus and clicking there as with no
// menu open (the toolkit on Linux would spend that click on closing the menu alone).
class CommandMenu : public QMenu
{
    Q_OBJECT

public:
    explicit CommandMenu(const QString& title, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Runs the control in place when it stays open; false when the menu should handle it.
    bool triggerInPlace(QAction* control);
    // Gives the widget under the point the focus and the click a press there gives it.
    static void passClickOn(const QPoint& globalPos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // A control ran in place since the menu opened: it stays open after a choice.
    bool m_choseInPlace = false;
};
