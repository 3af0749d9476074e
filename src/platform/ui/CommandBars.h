#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class ImageManager;
class QAction;
class QComboBox;
class QIcon;
class QKeySequence;
class QMdiArea;
class QMenu;
class QShortcut;
class QWidget;

// Controls registered by id over the menu bar, toolbars and context popups. A control is a
// QAction carrying its id; its check mark, enabled state, visibility, caption and tooltip are
// the action's, and the other properties (icon id, separator before it, display style, staying
// open) are kept on the action as well. A lookup by id searches the bars in the order they were
// added, each bar's controls in order and their submenus depth first, and returns the first
// match; a copy of an id elsewhere is reached through the bar or popup that holds it.
//
// Choosing a control never changes its check mark: the command handler sets it, so a handler
// that inverts a mark sees the state from before the click. Every control raises execute(id),
// and so does a key binding.
class CommandBars : public QObject
{
    Q_OBJECT

public:
    enum ControlType
    {
        Button = 0,
        Popup = 1,
        SplitButtonPopup = 2,
        ComboBox = 3,
        PopupButton = 4, // a button that opens its popup bar
        Label = 5,
    };

    enum DisplayStyle
    {
        DisplayDefault = 0,
        DisplayIcon = 1,
        DisplayIconAndCaption = 2,
        DisplayCaption = 3,
    };

    // The place in a menu at which the open windows of the attached area are listed.
    static constexpr int kWindowListId = 35000;
    // The most windows listed there, and the width of an entry's title in average characters.
    static constexpr int kWindowListMax = 9;
    static constexpr int kWindowItemChars = 80;

    // Key-binding modifiers, as the bindings number them.
    static constexpr int kShift = 4;
    static constexpr int kControl = 8;
    static constexpr int kAlt = 16;

    explicit CommandBars(QObject* parent = nullptr);

    // A bar searched by FindControl: a menu bar row, a toolbar or a menu.
    void addBar(QWidget* bar);
    const QList<QWidget*>& bars() const { return m_bars; }

    QAction* FindControl(int id, bool recursive = true) const;
    static QAction* FindControlIn(const QWidget* barOrMenu, int id, bool recursive = true);
    // The controls of a bar or menu in order, without the separator lines and listed windows.
    static QList<QAction*> Controls(const QWidget* barOrMenu);
    // The submenu of the first control with this id (a context popup, for example).
    QMenu* popup(int id) const;

    // Switches of a construction table's row.
    enum EntryFlag : unsigned
    {
        kCheck = 1,     // carries a check mark
        kStaysOpen = 2, // choosing it leaves its menu open
        kToolTip = 4,   // its tooltip repeats its caption
        kHidden = 8,
        kDisabled = 16, // its action has no counterpart on this system
        // Bits from here on are a window's own switches in its command table; the bars
        // ignore them.
        kFirstWindowFlag = 256,
    };

    // One row of a bar's construction table.
    struct Entry
    {
        int id;
        int text = 0; // UI text id of the caption
        int icon = 0;
        bool sep = false;
        DisplayStyle style = DisplayDefault;
        unsigned flags = 0;
    };

    // A new control at the end of a bar or menu, set up as the row says.
    QAction* addEntry(QWidget* barOrMenu, const Entry& entry, const QString& caption);

    // New controls at the end of a bar or menu. Triggering one raises execute(id).
    QAction* addControl(QWidget* barOrMenu, int id, const QString& caption, bool checkable = false);
    QMenu* addSubMenu(QWidget* barOrMenu, int id, const QString& caption);
    // A button that opens its popup bar: on a toolbar a click opens the popup at once; in a
    // menu it is a submenu. Choosing it raises execute(id) where the click is not the popup's.
    QMenu* addPopupButton(QWidget* barOrMenu, int id, const QString& caption);
    // A text on a toolbar, or an empty place when the caption is empty.
    QAction* addLabel(QWidget* barOrMenu, int id, const QString& caption);
    // A label or combo box takes the free width of its bar (at least its own width).
    static void setStretched(QAction* control);
    static bool stretched(const QAction* control);
    // A button with a drop-down list: the button part raises execute(id); the list is
    // control->menu().
    QAction* addSplitButton(QWidget* barOrMenu, int id, const QString& caption);
    // An editable combo box; Enter in its field or a choice from its list raises execute(id)
    // once, from the event loop.
    // The empty field shows hint as a grey hint.
    QComboBox* addComboBox(QWidget* barOrMenu, int id, const QString& caption, int width,
                           const QString& hint);

    static int idOf(const QAction* control);
    static ControlType typeOf(const QAction* control);
    // The combo box of a combo box control; none for other controls.
    static QComboBox* comboBoxOf(const QAction* control);

    // The picture of an icon id from the image manager (the bars share the manager; it must
    // outlive them). A combo box shows it at the left of its field; 0 shows none there.
    void setImageManager(const ImageManager* images);
    void setIconId(QAction* control, int iconId);
    static int iconIdOf(const QAction* control);
    // Faded icons draw a disabled control's picture washed out instead of grey.
    void setFadedIcons(bool faded);
    bool fadedIcons() const { return m_fadedIcons; }

    // A separator line before the control; it shows while the control does.
    static void setBeginGroup(QAction* control, bool beginGroup);
    static bool beginGroup(const QAction* control);
    static void setDisplayStyle(QAction* control, DisplayStyle style);
    static DisplayStyle displayStyleOf(const QAction* control);
    // Choosing the control leaves its menu open.
    static void setStaysOpen(QAction* control, bool staysOpen);
    static bool staysOpen(const QAction* control);
    // Moves a menu of a menu bar row to the row's right end.
    static void setRightAligned(QAction* control);

    // The id a menu reports when it is about to open (0: none).
    static void setBarId(QMenu* menu, int barId);
    static int barIdOf(const QMenu* menu);
    // Icon size of a bar or menu, in pixels.
    static void setBarIconSize(QWidget* barOrMenu, int size);
    // The drop-down list of a split button opens towards the left of the button.
    static void setDropDownLeft(QAction* splitButton);

    // Modifier (kShift, kControl, kAlt) and virtual-key code (letters, digits, F1-F24) run
    // the command id in the window of the first bar. Binding the same keys again to the same
    // id changes nothing; to another id, the keys run that id. A binding does nothing while
    // the first control of its id is disabled.
    void addKeyBinding(int modifier, int virtualKey, int id);
    static QKeySequence keySequenceOf(int modifier, int virtualKey);

    // The windows of this area are listed at each kWindowListId control when its menu opens.
    void setWindowListArea(QMdiArea* area);

    // Shows the submenu of the first control with this id as a context popup at the point.
    void ShowContextPopup(int id, const QPoint& globalPos);

    // The first control with this id and its copies in the popups, those that exist.
    QList<QAction*> ControlsEverywhere(int id, const QList<int>& popupIds) const;
    // Sets the check mark of the first control with this id and of its copies in the popups.
    void setCheckedEverywhere(int id, bool checked, const QList<int>& popupIds) const;

Q_SIGNALS:
    void execute(int id);
    // A menu of the bars is about to open; barId is its bar id or 0.
    void initCommandsPopup(QMenu* menu, int barId);

private:
    QAction* newControl(QAction* control, QWidget* barOrMenu, int id, ControlType type);
    QMenu* newMenu(const QString& caption, QWidget* parent);
    void applyIcon(QAction* control) const;
    static void showInField(QComboBox& combo, const QIcon& icon);
    void showKeyOn(QAction* control) const;
    void fillWindowList(QMenu* menu) const;
    QWidget* keyWindow() const;

    struct Binding
    {
        QShortcut* shortcut = nullptr;
        int id = 0;
    };

    QList<QWidget*> m_bars;
    const ImageManager* m_images = nullptr;
    bool m_fadedIcons = false;
    QHash<QString, Binding> m_bindings; // by portable key text
    QPointer<QMdiArea> m_windowListArea;
};
