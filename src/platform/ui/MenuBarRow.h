#pragma once

#include <QWidget>

class QMenuBar;
class QToolBar;

// A menu bar that also carries buttons, combo boxes and split buttons: menus on the left, the
// other controls after them, and right-aligned menus at the right end. The row's own action
// list holds every control in the order it was added, so a search over the row sees one bar.
class MenuBarRow : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarRow(QWidget* parent = nullptr);

    // Shows the control in the menu part, or in the button part (buttons, combo boxes, and
    // split buttons, whose menus drop down from a button).
    void addControl(QAction* control, bool asMenu);
    // Moves a menu to the right end of the row.
    void alignRight(QAction* control);
    // The part of the row that draws the control.
    QWidget* containerOf(const QAction* control) const;

    // Icon size of every part of the row, in pixels.
    void setIconSize(int size);

    QMenuBar* menus() const { return m_menus; }
    QToolBar* buttons() const { return m_buttons; }
    QMenuBar* rightMenus() const { return m_rightMenus; }

private:
    QMenuBar* m_menus;
    QToolBar* m_buttons;
    QMenuBar* m_rightMenus;
};
