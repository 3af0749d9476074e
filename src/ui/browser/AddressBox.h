#pragma once

#include <QComboBox>

// The address box of a browser window. Its bar shares one row with the toolbar, and a row of
// toolbars hands its spare width to the last bar; the address bar comes first, so the box asks
// for the width the row can spare as its preferred width, while its minimum stays a width that
// shows an address. A row that shrinks then folds the toolbar's last buttons into its extension
// menu before it ever folds the box away.
class AddressBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void setPreferredWidth(int width);
    QSize sizeHint() const override;

private:
    int m_preferredWidth = 0;
};
