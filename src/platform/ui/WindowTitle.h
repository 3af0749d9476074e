#pragma once

class QDialog;
class QString;

// The window manager cuts a title that does not fit its window's title bar. A dialog that is
// narrower than its title widens to the width that shows it whole: the title in a bold form of
// the application's font, and room for the title bar's icon and buttons.
namespace WindowTitle {

int WholeTitleWidth(const QString& title);
// A message box or an input dialog sizes itself to its text alone: it is made as wide as its
// title needs. Called once its title is set and its layout made.
void KeepTitleWhole(QDialog& dialog);

} // namespace WindowTitle
