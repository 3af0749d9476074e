#pragma once

class QComboBox;
class QString;

// The list of an editable combo box kept in ascending order of its items' upper-case forms
// (compared code unit by code unit), with one item per upper-case form. The text in the box's
// field stays as it is whatever the list does.
namespace SortedComboList {

// The place (from 0) of the first item whose upper-case form is not less than the text's; the
// count when there is none.
int Place(const QComboBox& box, const QString& text);

// Puts the text at its place, in place of an item equal to it in upper case; an empty text
// only takes such an item away.
void Insert(QComboBox& box, const QString& text);

} // namespace SortedComboList
