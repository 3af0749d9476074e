/*
 * Builds bars and menus from QActions that carry their id and settings as dynamic properties, so a
 * control can be questioned without any table beside it. The add functions make an action and pass
 * it to newControl, which records id and type, puts it on its bar and connects its trigger to
 * execute. Lookups, icon renewal and key display walk the bars given to addBar and the submenus
 * below them. Key bindings belong to the window of the first bar, so a bar must be added, inside
 * its window, before keys are bound.
 */
#include "platform/ui/CommandBars.h"

#include "platform/ui/CommandBarStyle.h"
#include "platform/ui/CommandMenu.h"
#include "platform/ui/ImageManager.h"
#include "platform/ui/MenuBarRow.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>
#include <utility>

namespace {

// Property names under which a control's settings are stored. A property that was not set reads as
// 0 or false, which makes a plain action a Button without icon, group or id.
constexpr auto kIdProperty = "commandId";
constexpr auto kTypeProperty = "controlType";
constexpr auto kIconIdProperty = "iconId";
// The picture a combo box shows at the left of its field.
constexpr auto kFieldIconName = "fieldIcon";
constexpr auto kBeginGroupProperty = "beginGroup";
constexpr auto kSeparatorProperty = "separatorBefore";
constexpr auto kIsSeparatorProperty = "isGroupSeparator";
constexpr auto kDisplayStyleProperty = "displayStyle";
constexpr auto kStaysOpenProperty = "staysOpen";
constexpr auto kBarIdProperty = "barId";
constexpr auto kWindowItemProperty = "windowListItem";
constexpr auto kStretchedProperty = "stretched";

// The widget that draws a control: its menu, toolbar or menu bar (a menu bar row only lists it).
QWidget* containerOf(const QAction* control)
{
    const QList<QObject*> owners = control->associatedObjects();
    for (QObject* owner : owners) {
        // The cast from QObject holds because all three types tested are widgets. An action not
        // yet added to one of them has no container, and the callers then skip the part that needs
        // it.
        if (qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner) || qobject_cast<QToolBar*>(owner))
            return static_cast<QWidget*>(owner);
    }
    return nullptr;
}

MenuBarRow* rowOf(const QAction* control)
{
    const QList<QObject*> owners = control->associatedObjects();
    for (QObject* owner : owners) {
        if (auto* row = qobject_cast<MenuBarRow*>(owner))
            return row;
    }
    return nullptr;
}

QAction* separatorOf(const QAction* control)
{
    // A control that has not been given a separator has no such property, and the casts turn that
    // into null.
    return qobject_cast<QAction*>(control->property(kSeparatorProperty).value<QObject*>());
}

// Keeps a drop-down list's right edge at its button's right edge whenever it is shown.
class DropDownLeft : public QObject
{
public:
    // The menu owns the filter, so both go together. The control is held weakly because it may be
    // deleted before the menu.
    DropDownLeft(QAction* splitButton, QMenu* menu) : QObject(menu), m_control(splitButton) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (event->type() != QEvent::Show || !menu || !m_control)
            return false;
        auto* toolbar = qobject_cast<QToolBar*>(containerOf(m_control));
        const QWidget* button = toolbar ? toolbar->widgetForAction(m_control) : nullptr;
        if (button) {
            // Works in screen coordinates, as the list is a window of its own: with the button's
            // right edge at 500 and a list 180 wide, the list moves to 320. Its height on the
            // screen stays as it was.
            const int right = button->mapToGlobal(QPoint(button->width(), 0)).x();
            menu->move(right - menu->width(), menu->y());
        }
        // The event is only observed; returning true would keep the menu from handling its own
        // showing.
        return false;
    }

private:
    QPointer<QAction> m_control;
};

} // namespace

CommandBars::CommandBars(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<QMenu*>();
}

void CommandBars::addBar(QWidget* bar)
{
    // The order of the calls matters: earlier bars win a lookup, and the first one gives the
    // window for key bindings. The bar is neither owned nor taken out again, so it has to live as
    // long as lookups are made.
    m_bars.append(bar);
}

int CommandBars::idOf(const QAction* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

CommandBars::ControlType CommandBars::typeOf(const QAction* control)
{
    // Unlike idOf, this needs a control that is not null.
    return static_cast<ControlType>(control->property(kTypeProperty).toInt());
}

QAction* CommandBars::FindControlIn(const QWidget* barOrMenu, int id, bool recursive)
{
    if (!barOrMenu)
        return nullptr;
    const QList<QAction*> actions = barOrMenu->actions();
    for (QAction* action : actions) {
        // The control's own id is tested before its submenu, and that submenu before the next
        // control. So a match deep in the first menu wins over one standing directly on the bar
        // further along. Separators and listed windows carry no id and read as 0, so 0 cannot be
        // used to find a control.
        if (idOf(action) == id)
            return action;
        if (!recursive)
            continue;
        // A control without a submenu passes null here, which the check at the top answers with no
        // match.
        if (QAction* found = FindControlIn(action->menu(), id, true))
            return found;
    }
    return nullptr;
}

QAction* CommandBars::FindControl(int id, bool recursive) const
{
    for (const QWidget* bar : m_bars) {
        if (QAction* found = FindControlIn(bar, id, recursive))
            return found;
    }
    return nullptr;
}

QList<QAction*> CommandBars::Controls(const QWidget* barOrMenu)
{
    QList<QAction*> controls;
    if (!barOrMenu)
        return controls;
    const QList<QAction*> actions = barOrMenu->actions();
    for (QAction* action : actions) {
        if (!action->property(kIsSeparatorProperty).toBool() &&
            !action->property(kWindowItemProperty).toBool())
            controls.append(action);
    }
    return controls;
}

QMenu* CommandBars::popup(int id) const
{
    // Only the first control with the id counts: if that one has no menu the result is null, even
    // when a later copy has one.
    const QAction* control = FindControl(id);
    return control ? control->menu() : nullptr;
}

QMenu* CommandBars::newMenu(const QString& caption, QWidget* parent)
{
    auto* menu = new CommandMenu(caption, parent);
    // The window list is filled before the signal goes out, so a handler finds the menu complete.
    // The bar id is read at each opening, which lets setBarId be called at any time after the menu
    // is made.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        fillWindowList(menu);
        Q_EMIT initCommandsPopup(menu, barIdOf(menu));
    });
    return menu;
}

QAction* CommandBars::newControl(QAction* control, QWidget* barOrMenu, int id, ControlType type)
{
    control->setProperty(kIdProperty, id);
    control->setProperty(kTypeProperty, type);
    // A menu bar row has its own way of taking controls and is told whether this one is a submenu;
    // other containers use the plain Qt call.
    if (auto* row = qobject_cast<MenuBarRow*>(barOrMenu))
        row->addControl(control, type == Popup);
    else
        barOrMenu->addAction(control);
    // Submenus and labels are left unconnected: a submenu only opens and a label is only text, so
    // neither raises execute.
    if (type != Popup && type != Label) {
        connect(control, &QAction::triggered, this, [this, control, id] {
            // The command handler owns the check mark: undo the toggle of a checkable action.
            if (control->isCheckable()) {
                // Qt has already flipped the mark when triggered arrives. The blocker hides the
                // flip back from listeners, and its scope closes before execute so that a mark set
                // by the handler is announced as usual.
                const QSignalBlocker blocker(control);
                control->setChecked(!control->isChecked());
            }
            Q_EMIT execute(id);
        });
    }
    if (id == kWindowListId)
        control->setVisible(false); // its place shows the windows instead
    // Covers a key bound before this control existed; addKeyBinding covers controls that exist
    // already.
    showKeyOn(control);
    return control;
}

QAction* CommandBars::addEntry(QWidget* barOrMenu, const Entry& entry, const QString& caption)
{
    // The control must be on its bar before the settings below, since the separator and the
    // display style are applied through the container. The caption comes ready made, so entry.text
    // is not read here.
    QAction* control = addControl(barOrMenu, entry.id, caption, entry.flags & kCheck);
    setIconId(control, entry.icon);
    setBeginGroup(control, entry.sep);
    setDisplayStyle(control, entry.style);
    setStaysOpen(control, entry.flags & kStaysOpen);
    if (entry.flags & kToolTip)
        control->setToolTip(caption);
    // Hiding comes after setBeginGroup, whose connection then hides the separator along with the
    // control.
    if (entry.flags & kHidden)
        control->setVisible(false);
    if (entry.flags & kDisabled)
        control->setEnabled(false);
    return control;
}

QAction* CommandBars::addControl(QWidget* barOrMenu, int id, const QString& caption, bool checkable)
{
    auto* control = new QAction(caption, barOrMenu);
    control->setCheckable(checkable);
    return newControl(control, barOrMenu, id, Button);
}

QMenu* CommandBars::addSubMenu(QWidget* barOrMenu, int id, const QString& caption)
{
    QMenu* menu = newMenu(caption, barOrMenu);
    // The control is the menu's own action, so control->menu() leads back to the menu and a
    // recursive lookup can go down into it.
    newControl(menu->menuAction(), barOrMenu, id, Popup);
    return menu;
}

QMenu* CommandBars::addPopupButton(QWidget* barOrMenu, int id, const QString& caption)
{
    QMenu* menu = newMenu(caption, barOrMenu);
    newControl(menu->menuAction(), barOrMenu, id, PopupButton);
    auto* toolbar = qobject_cast<QToolBar*>(barOrMenu);
    // The toolbar makes its button when the action is added, so the button can be asked for only
    // after newControl. In a menu there is no such button, and the control opens as a submenu.
    if (auto* button =
            toolbar ? qobject_cast<QToolButton*>(toolbar->widgetForAction(menu->menuAction())) : nullptr)
        button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

QAction* CommandBars::addLabel(QWidget* barOrMenu, int id, const QString& caption)
{
    auto* control = new QWidgetAction(barOrMenu);
    control->setText(caption);
    auto* label = new QLabel(caption);
    label->setContentsMargins(2, 0, 2, 0);
    // The action takes ownership of the label; the same holds for the combo box in addComboBox.
    control->setDefaultWidget(label);
    return newControl(control, barOrMenu, id, Label);
}

void CommandBars::setStretched(QAction* control)
{
    // Recorded for every control, though only one that holds a widget changes its size policy
    // below.
    control->setProperty(kStretchedProperty, true);
    auto* widgetControl = qobject_cast<QWidgetAction*>(control);
    QWidget* widget = widgetControl ? widgetControl->defaultWidget() : nullptr;
    if (!widget)
        return;
    // The minimum width stays: a fixed width becomes the least the control is given.
    widget->setMaximumWidth(QWIDGETSIZE_MAX);
    // A combo box made 150 wide now takes 150 or more, while its height follows the same policy as
    // before.
    widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
}

bool CommandBars::stretched(const QAction* control)
{
    return control->property(kStretchedProperty).toBool();
}

QAction* CommandBars::addSplitButton(QWidget* barOrMenu, int id, const QString& caption)
{
    auto* control = new QAction(caption, barOrMenu);
    // The menu is attached before newControl adds the action, so the bar meets a control that
    // already has its list. The type is not Popup, so the button part is connected to execute.
    control->setMenu(newMenu(QString(), barOrMenu));
    return newControl(control, barOrMenu, id, SplitButtonPopup);
}

QComboBox* CommandBars::addComboBox(QWidget* barOrMenu, int id, const QString& caption, int width,
                                    const QString& hint)
{
    auto* control = new QWidgetAction(barOrMenu);
    control->setText(caption);
    auto* combo = new QComboBox;
    combo->setEditable(true);
    // The list holds what its owner puts there, not every text typed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFixedWidth(width);
    combo->lineEdit()->setPlaceholderText(hint);
    control->setDefaultWidget(combo);
    // Enter on a text that is also in the list raises both signals: run the command once.
    auto pending = std::make_shared<bool>(false);
    // Both connections share one flag, kept alive by their copies of the pointer. The first signal
    // sets it and queues the trigger; a second one before the event loop runs finds it set and
    // returns. The flag is cleared before the trigger, so an Enter caused by the command itself
    // counts again. With the control as context, the queued call is dropped if the control is
    // deleted.
    const auto runOnce = [control, pending] {
        if (std::exchange(*pending, true))
            return;
        QTimer::singleShot(0, control, [control, pending] {
            *pending = false;
            control->trigger();
        });
    };
    connect(combo->lineEdit(), &QLineEdit::returnPressed, control, runOnce);
    connect(combo, &QComboBox::activated, control, runOnce);
    newControl(control, barOrMenu, id, ComboBox);
    return combo;
}

// ---------------------------------------------------------------- icons

void CommandBars::setImageManager(const ImageManager* images)
{
    // Only stores the manager. Controls given an icon id earlier get their picture when setIconId
    // or setFadedIcons next applies it.
    m_images = images;
}

void CommandBars::applyIcon(QAction* control) const
{
    const int iconId = iconIdOf(control);
    if (QComboBox* combo = comboBoxOf(control)) {
        // A combo box is handed an empty icon when there is nothing to show, which removes the
        // picture from its field. For other controls an id of 0 leaves the action's icon
        // untouched.
        showInField(*combo, m_images && iconId > 0 ? m_images->icon(iconId, m_fadedIcons) : QIcon());
        return;
    }
    if (m_images && iconId > 0)
        control->setIcon(m_images->icon(iconId, m_fadedIcons));
}

void CommandBars::showInField(QComboBox& combo, const QIcon& icon)
{
    QLineEdit* field = combo.lineEdit();
    if (!field)
        return;
    // The picture is an action inside the line edit, found again by its object name. Reusing it
    // replaces the icon; adding one each time would line up several pictures in the field.
    QAction* shown =
        field->findChild<QAction*>(QString::fromLatin1(kFieldIconName), Qt::FindDirectChildrenOnly);
    if (icon.isNull()) {
        delete shown;
        return;
    }
    if (!shown) {
        shown = field->addAction(icon, QLineEdit::LeadingPosition);
        shown->setObjectName(QString::fromLatin1(kFieldIconName));
    }
    shown->setIcon(icon);
}

QComboBox* CommandBars::comboBoxOf(const QAction* control)
{
    const auto* holder = qobject_cast<const QWidgetAction*>(control);
    // The type is checked as well because a label is a widget control too.
    return holder && typeOf(control) == ComboBox ? qobject_cast<QComboBox*>(holder->defaultWidget())
                                                 : nullptr;
}

void CommandBars::setIconId(QAction* control, int iconId)
{
    control->setProperty(kIconIdProperty, iconId);
    applyIcon(control);
}

int CommandBars::iconIdOf(const QAction* control)
{
    return control->property(kIconIdProperty).toInt();
}

void CommandBars::setFadedIcons(bool faded)
{
    m_fadedIcons = faded;
    // A std::function, because the lambda has to call itself for submenus. Menus that cannot be
    // reached from an added bar keep their present icons.
    const std::function<void(const QWidget*)> renew = [&](const QWidget* barOrMenu) {
        const QList<QAction*> controls = Controls(barOrMenu);
        for (QAction* control : controls) {
            applyIcon(control);
            if (control->menu())
                renew(control->menu());
        }
    };
    for (const QWidget* bar : std::as_const(m_bars))
        renew(bar);
}

// ---------------------------------------------------------------- properties

void CommandBars::setBeginGroup(QAction* control, bool beginGroup)
{
    control->setProperty(kBeginGroupProperty, beginGroup);
    QAction* separator = separatorOf(control);
    if (!separator && beginGroup) {
        // Without a container the wish is recorded but no line is drawn, so the control has to be
        // added to its bar or menu first.
        QWidget* container = containerOf(control);
        if (!container)
            return;
        separator = new QAction(container);
        separator->setSeparator(true);
        separator->setProperty(kIsSeparatorProperty, true);
        container->insertAction(control, separator);
        control->setProperty(kSeparatorProperty, QVariant::fromValue<QObject*>(separator));
        // The line follows its control when that is hidden or shown later, and the property is
        // read afresh each time so that a group switched off stays without a line. The separator
        // is the context, so the connection ends with it.
        connect(control, &QAction::visibleChanged, separator, [control, separator] {
            separator->setVisible(CommandBars::beginGroup(control) && control->isVisible());
        });
    }
    // A separator once made is kept and only hidden, ready for the group to be switched on again.
    if (separator)
        separator->setVisible(beginGroup && control->isVisible());
}

bool CommandBars::beginGroup(const QAction* control)
{
    return control->property(kBeginGroupProperty).toBool();
}

void CommandBars::setDisplayStyle(QAction* control, DisplayStyle style)
{
    control->setProperty(kDisplayStyleProperty, style);
    // In a menu only DisplayCaption makes a difference, by dropping the icon. The rest of the
    // function concerns toolbar buttons.
    control->setIconVisibleInMenu(style != DisplayCaption);
    auto* toolbar = qobject_cast<QToolBar*>(containerOf(control));
    auto* button = toolbar ? qobject_cast<QToolButton*>(toolbar->widgetForAction(control)) : nullptr;
    if (!button)
        return;
    switch (style) {
    case DisplayIconAndCaption:
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        break;
    case DisplayCaption:
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    // DisplayDefault and DisplayIcon both end here, so a toolbar button shows its icon alone
    // unless told otherwise.
    default:
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    }
}

CommandBars::DisplayStyle CommandBars::displayStyleOf(const QAction* control)
{
    return static_cast<DisplayStyle>(control->property(kDisplayStyleProperty).toInt());
}

void CommandBars::setStaysOpen(QAction* control, bool staysOpen)
{
    control->setProperty(kStaysOpenProperty, staysOpen);
}

bool CommandBars::staysOpen(const QAction* control)
{
    return control->property(kStaysOpenProperty).toBool();
}

void CommandBars::setRightAligned(QAction* control)
{
    // Controls that are not in a menu bar row are left where they are.
    if (MenuBarRow* row = rowOf(control))
        row->alignRight(control);
}

void CommandBars::setBarId(QMenu* menu, int barId)
{
    menu->setProperty(kBarIdProperty, barId);
}

int CommandBars::barIdOf(const QMenu* menu)
{
    return menu ? menu->property(kBarIdProperty).toInt() : 0;
}

void CommandBars::setBarIconSize(QWidget* barOrMenu, int size)
{
    // Rows and toolbars have an icon size of their own. A menu takes its size from the style, so
    // the number is left in a property that CommandBarStyle::pixelMetric returns as the small-icon
    // size.
    if (auto* row = qobject_cast<MenuBarRow*>(barOrMenu))
        row->setIconSize(size);
    else if (auto* toolbar = qobject_cast<QToolBar*>(barOrMenu))
        toolbar->setIconSize(QSize(size, size));
    else
        barOrMenu->setProperty(CommandBarStyle::kIconSizeProperty, size);
}

void CommandBars::setDropDownLeft(QAction* splitButton)
{
    if (QMenu* menu = splitButton->menu())
        menu->installEventFilter(new DropDownLeft(splitButton, menu));
}

// ---------------------------------------------------------------- key bindings

QKeySequence CommandBars::keySequenceOf(int modifier, int virtualKey)
{
    int key = 0;
    // Function keys are mapped by their distance from F1: 116 gives Key_F1 + 4, which is F5. Any
    // code outside the three ranges leaves key at 0 and yields an empty sequence, which
    // addKeyBinding ignores.
    if (virtualKey >= 112 && virtualKey <= 135)
        key = Qt::Key_F1 + (virtualKey - 112);
    else if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        key = virtualKey; // Qt numbers letters and digits as the virtual keys do
    if (key == 0)
        return {};
    // The modifiers are bits and may be combined: 12 is kShift and kControl together.
    Qt::KeyboardModifiers modifiers;
    if (modifier & kShift)
        modifiers |= Qt::ShiftModifier;
    if (modifier & kControl)
        modifiers |= Qt::ControlModifier;
    if (modifier & kAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

QWidget* CommandBars::keyWindow() const
{
    // A bar without a parent counts as its own window, so the first bar should already sit in the
    // main window when this is asked.
    return m_bars.isEmpty() ? nullptr : m_bars.first()->window();
}

void CommandBars::addKeyBinding(int modifier, int virtualKey, int id)
{
    const QKeySequence keys = keySequenceOf(modifier, virtualKey);
    QWidget* window = keyWindow();
    if (keys.isEmpty() || !window)
        return;
    const QString text = keys.toString(QKeySequence::PortableText);
    // Creates an empty entry for new keys or finds the one in use. The id is overwritten either
    // way, which is how the same keys come to run another command.
    Binding& binding = m_bindings[text];
    binding.id = id;
    if (!binding.shortcut) {
        // One shortcut per key: two shortcuts on the same keys would block each other.
        binding.shortcut = new QShortcut(keys, window);
        // Captures the key text and looks the id up at each press: a later binding may change the
        // id, and a reference into the hash would not survive its growth.
        connect(binding.shortcut, &QShortcut::activated, this, [this, text] {
            const int command = m_bindings.value(text).id;
            const QAction* control = FindControl(command);
            // An id that no control carries still runs, so a command can exist as a key alone.
            if (!control || control->isEnabled())
                Q_EMIT execute(command);
        });
    }
    const std::function<void(const QWidget*)> show = [&](const QWidget* barOrMenu) {
        const QList<QAction*> controls = Controls(barOrMenu);
        for (QAction* control : controls) {
            if (idOf(control) == id)
                showKeyOn(control);
            if (control->menu())
                show(control->menu());
        }
    };
    for (const QWidget* bar : std::as_const(m_bars))
        show(bar);
}

void CommandBars::showKeyOn(QAction* control) const
{
    const int id = idOf(control);
    const QWidget* window = keyWindow();
    if (!window)
        return;
    // The bindings are kept by key, in no order; the window's shortcuts stand in the order
    // they were bound, so an id bound to several keys always shows its first.
    const QList<QShortcut*> shortcuts = window->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly);
    for (const QShortcut* shortcut : shortcuts) {
        const auto binding = m_bindings.constFind(shortcut->key().toString(QKeySequence::PortableText));
        // The window may own shortcuts made elsewhere, even on the same keys; only the one
        // recorded in the binding counts.
        if (binding == m_bindings.cend() || binding->id != id || binding->shortcut != shortcut)
            continue;
        // Shown beside the caption only; the window's shortcut runs the command, so the
        // control's own key must not compete with it outside its menu.
        control->setShortcut(shortcut->key());
        control->setShortcutContext(Qt::WidgetShortcut);
        return;
    }
}

// ---------------------------------------------------------------- window list

void CommandBars::setWindowListArea(QMdiArea* area)
{
    // Held weakly: once the area is deleted, menus open without window entries.
    m_windowListArea = area;
}

void CommandBars::fillWindowList(QMenu* menu) const
{
    // Entries from the last opening go first, even when no area is left to list. The loop runs
    // over a copy of the list, so removing actions does not disturb it.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->property(kWindowItemProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    // The control with this id is invisible but stays in the menu as the mark to insert before.
    // Submenus are not searched, as each fills its own list when it opens.
    QAction* place = FindControlIn(menu, kWindowListId, false);
    if (!place || !m_windowListArea)
        return;
    QMdiArea* area = m_windowListArea;
    // Creation order keeps a window's number from changing merely because another window is
    // activated.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < windows.size() && i < kWindowListMax; ++i) {
        // Held weakly because the window may be closed while its entry still exists; choosing the
        // entry then does nothing.
        QPointer<QMdiSubWindow> window = windows.at(i);
        // A page's title may take thousands of characters: the entry keeps the menu narrower
        // than the screen.
        QString title = menu->fontMetrics().elidedText(
            window->windowTitle(), Qt::ElideRight, menu->fontMetrics().averageCharWidth() * kWindowItemChars);
        // A single & would mark an access key. Doubling comes after shortening, so a pair is not
        // cut in half: "R&D" as the second window becomes "&2 R&&D" and shows as "2 R&D", with 2
        // as its key.
        title.replace('&', QStringLiteral("&&"));
        // The title is filled in last, so a "%1" inside it is not taken for a placeholder. With at
        // most nine entries each number is a single digit and its own access key.
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title), menu);
        item->setProperty(kWindowItemProperty, true);
        item->setCheckable(true);
        item->setChecked(window == area->activeSubWindow());
        connect(item, &QAction::triggered, area, [area, window] {
            if (window)
                area->setActiveSubWindow(window);
        });
        // Each entry goes directly before the mark and so after the one inserted just before it.
        menu->insertAction(place, item);
    }
}

// ---------------------------------------------------------------- popups and states

void CommandBars::ShowContextPopup(int id, const QPoint& globalPos)
{
    if (QMenu* menu = popup(id))
        menu->popup(globalPos);
}

QList<QAction*> CommandBars::ControlsEverywhere(int id, const QList<int>& popupIds) const
{
    QList<QAction*> controls;
    // If the first match lies inside one of the listed popups, it appears in the result twice.
    // Popups that do not exist, or that lack the id, add nothing.
    if (QAction* control = FindControl(id))
        controls.append(control);
    for (int popupId : popupIds) {
        if (QAction* control = FindControlIn(popup(popupId), id))
            controls.append(control);
    }
    return controls;
}

void CommandBars::setCheckedEverywhere(int id, bool checked, const QList<int>& popupIds) const
{
    for (QAction* control : ControlsEverywhere(id, popupIds))
        control->setChecked(checked);
}
