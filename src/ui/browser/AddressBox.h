#pragma once

#include <QComboBox>

#include <functional>

// The address box of a browser window. Its bar shares one row with the toolbar, and a row of
// toolbars hands its spare width to the last bar; the address bar comes first, so the box asks
// for the width the row can spare as its preferred width, while its minimum stays a width that
// shows an address. A row that shrinks then folds the toolbar's last buttons into its extension
// menu before it ever folds the box away.
//
// The focus that comes by a key (Alt+S, Tab) or as a new window's first focus selects the whole
// address, so that typing replaces it; a click places the cursor. What the program changes
// while the focus is there (the address shown, the list) keeps a whole selection whole.
class AddressBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void setPreferredWidth(int width);
    QSize sizeHint() const override;

    // The keyboard focus into the box, its whole address selected.
    void FocusWholeAddress(Qt::FocusReason reason);
    // The address shown in place of the text.
    void ShowAddress(const QString& address);
    // The list replaced by these entries; the text stays.
    void ReplaceList(const QStringList& entries);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool IsWholeAddressSelected() const;
    void KeepingWholeSelection(const std::function<void()>& change);

    int m_preferredWidth = 0;
    bool m_hadFocus = false;
};
