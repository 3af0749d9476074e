#pragma once

#include <QMenu>

// A menu of the command bars. A control marked to stay open runs its command without closing
// the menu, so a row of on/off items can be switched one after another.
class CommandMenu : public QMenu
{
    Q_OBJECT

public:
    explicit CommandMenu(const QString& title, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs the control in place when it stays open; false when the menu should handle it.
    bool triggerInPlace(QAction* control);
};
