#include "platform/ui/SortedComboList.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace SortedComboList {

int Place(const QComboBox& box, const QString& text)
{
    const QString upper = text.toUpper();
    int place = 0;
    while (place < box.count() && box.itemText(place).toUpper() < upper)
        ++place;
    return place;
}

void Insert(QComboBox& box, const QString& text)
{
    const QString field = box.currentText();
    // The list changes, not the choice: no signal tells of a choice nobody made.
    const QSignalBlocker quiet(box);
    const int place = Place(box, text);
    if (place < box.count() && box.itemText(place).toUpper() == text.toUpper())
        box.removeItem(place);
    if (!text.isEmpty())
        box.insertItem(place, text);
    // The item the field shows is the current one: a field showing an item that is not current
    // reports that item as chosen when it loses the focus.
    box.setCurrentIndex(box.findText(field, Qt::MatchExactly | Qt::MatchCaseSensitive));
    box.setEditText(field);
}

} // namespace SortedComboList
