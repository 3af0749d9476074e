#pragma once

#include <QtGlobal>

class QDialog;
class QString;

// The window manager cuts a title that does not fit its window's title bar. A dialog that is
// narrower than its title widens to the width that shows it whole: the title in a bold form of
// the application's font, and room for the title bar's icon and buttons.
namespace WindowTitle {

// The most a window's title keeps of a text, as desktop browsers keep of a page's title: a page
// may name itself with a megabyte, and the window's title bar, tab and Window menu measure
// their title at every paint, and the session stores it.
constexpr qsizetype kLongestTitle = 4096;
// The text, cut after kLongestTitle characters (never inside a character that takes two).
QString Bounded(const QString& text);
// What a window's caption keeps of a text: Bounded, on one line. A page may title itself with
// line or paragraph separators, line breaks, tabs or other control characters; each becomes a
// space, as a title bar, a tab or a menu entry would break its line there.
QString Caption(const QString& text);

int WholeTitleWidth(const QString& title);
// A message box or an input dialog sizes itself to its text alone: it is made as wide as its
// title needs. Called once its title is set and its layout made.
void KeepTitleWhole(QDialog& dialog);

} // namespace WindowTitle
