#include "ui/toolpanel/ToolPanelKeys.h"

#include "ui/toolpanel/frmTools.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

namespace {

// Ctrl without Shift or Alt.
bool ctrlAlone(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The page key of a key as it comes up, none for any other key.
std::optional<ToolKey> pageKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_A:
        return ctrlAlone(modifiers) ? std::optional(ToolKey::SelectAll) : std::nullopt;
    case Qt::Key_S:
        return ctrlAlone(modifiers) ? std::optional(ToolKey::Save) : std::nullopt;
    case Qt::Key_O:
        return ctrlAlone(modifiers) ? std::optional(ToolKey::Open) : std::nullopt;
    case Qt::Key_F5:
        return ToolKey::Refresh;
    case Qt::Key_Menu:
        return ToolKey::ContextMenu;
    default:
        return std::nullopt;
    }
}

// Ctrl+F: the bookmark search, whatever page is shown.
bool isBookmarkSearchKey(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_F && ctrlAlone(modifiers);
}

} // namespace

ToolPanelKeys::ToolPanelKeys(frmTools& panel) : QObject(&panel), m_panel(panel)
{
    // The panel's controls take keys before the panel would: watch them where they arrive.
    qApp->installEventFilter(this);
}

bool ToolPanelKeys::InPanel(QObject* watched) const
{
    // A key travels up from the control with the focus: act on its first stop only.
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget == QApplication::focusWidget() &&
           (widget == &m_panel || m_panel.isAncestorOf(widget));
}

bool ToolPanelKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return false;
    if (!InPanel(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (type == QEvent::ShortcutOverride) {
        // F5 and Shift+F5 refresh the panel's page, not the main window's active page.
        if (key->key() == Qt::Key_F5 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
            key->accept();
            return true;
        }
        return false;
    }
    if (key->isAutoRepeat())
        return false;
    if (isBookmarkSearchKey(key->key(), modifiers))
        m_panel.ToggleBookmarkSearch();
    else if (const std::optional<ToolKey> pageKey = pageKeyOf(key->key(), modifiers))
        m_panel.KeyAction(*pageKey);
    return false;
}
