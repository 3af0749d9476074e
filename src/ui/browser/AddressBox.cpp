#include "ui/browser/AddressBox.h"

void AddressBox::setPreferredWidth(int width)
{
    if (width == m_preferredWidth)
        return;
    m_preferredWidth = width;
    updateGeometry();
}

QSize AddressBox::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    hint.setWidth(qMax(hint.width(), m_preferredWidth));
    return hint;
}
