#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

// Controls registered by id over the menu bar, toolbars and context popups. A control is a
// QAction carrying its id; its check mark, enabled state, visibility and caption are the
// action's. A lookup by id searches every bar recursively and returns the first match (the
// menu bar's, as bars are searched in the order they were added); a popup's own controls are
// looked up inside that popup.
class CommandBars : public QObject
{
    Q_OBJECT

public:
    explicit CommandBars(QObject* parent = nullptr);

    // A bar whose actions (and their submenus) are searched by FindControl.
    void addBar(QWidget* bar);
    // A context popup: searched only through FindControlIn.
    void addPopup(int id, QMenu* popup);
    QMenu* popup(int id) const;

    QAction* FindControl(int id) const;
    static QAction* FindControlIn(const QWidget* barOrMenu, int id);

    // A new control in a bar or menu; triggering it raises execute(id).
    QAction* addControl(QWidget* barOrMenu, int id, const QString& caption, bool checkable = false);
    // A submenu control holding its own controls.
    QMenu* addSubMenu(QWidget* barOrMenu, int id, const QString& caption);

    static int idOf(const QAction* control);

    // Sets the check mark of every control with this id in the bars and in the named popups.
    void setCheckedEverywhere(int id, bool checked, const QList<int>& popupIds) const;

Q_SIGNALS:
    void execute(int id);

private:
    QList<QWidget*> m_bars;
    QList<QPair<int, QMenu*>> m_popups;
};
