#pragma once

class QMessageBox;
class QString;

// The window manager cuts a title that does not fit its window's title bar. A dialog that is
// narrower than its title widens to the width that shows it whole: the title in a bold form of
// the application's font, and room for the title bar's icon and buttons.
namespace WindowTitle {

int WholeTitleWidth(const QString& title);
// A message box sizes itself to its text alone: it is made as wide as its title needs.
void KeepTitleWhole(QMessageBox& box);

} // namespace WindowTitle
