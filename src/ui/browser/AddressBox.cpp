/*
 * Program-side changes to the text or the list run through one wrapper, which notes a whole
 * selection beforehand and restores it afterwards.
 */
#include "ui/browser/AddressBox.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <utility>

void AddressBox::setPreferredWidth(int width)
{
    if (width == m_preferredWidth)
        return;
    m_preferredWidth = width;
    // Layouts cache size hints; without this the new width would go unnoticed.
    updateGeometry();
}

QSize AddressBox::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    hint.setWidth(qMax(hint.width(), m_preferredWidth));
    return hint;
}

void AddressBox::FocusWholeAddress(Qt::FocusReason reason)
{
    setFocus(reason);
    if (QLineEdit* edit = lineEdit())
        edit->selectAll();
}

void AddressBox::focusInEvent(QFocusEvent* event)
{
    // The line edit selects everything itself for Tab, Backtab and a shortcut.
    QComboBox::focusInEvent(event);
    // Any first focus uses this up, even a click, which selects nothing here.
    const bool first = !std::exchange(m_hadFocus, true);
    if (first && event->reason() != Qt::MouseFocusReason && lineEdit())
        lineEdit()->selectAll();
}

bool AddressBox::IsWholeAddressSelected() const
{
    const QLineEdit* edit = lineEdit();
    // An empty box with the focus counts: nothing typed there yet.
    return edit && edit->hasFocus() && edit->selectedText() == edit->text();
}

void AddressBox::KeepingWholeSelection(const std::function<void()>& change)
{
    const bool wholeSelected = IsWholeAddressSelected();
    change();
    // A true flag implies that a line edit exists, so no null check is needed.
    if (wholeSelected)
        lineEdit()->selectAll();
}

void AddressBox::ShowAddress(const QString& address)
{
    KeepingWholeSelection([&] { setEditText(address); });
}

void AddressBox::ReplaceList(const QStringList& entries)
{
    KeepingWholeSelection([&] {
        // Saved because clear() empties the edit text too, and filling an empty box makes its
        // first entry current.
        const QString text = currentText();
        clear();
        addItems(entries);
        setEditText(text);
    });
}
