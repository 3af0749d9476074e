#pragma once

#include <QString>

class QLabel;

// Text that came from a file, a page, a server or a later start (an address, a title, a name, a
// message) shown as written. A label left in its automatic format, and any tooltip, lay such a
// text out as markup when it looks like markup, and load every picture it names from disk on the
// main thread (a named pipe there holds the program); these keep it text.
namespace PlainText {

// The label shows every text it is given as written; returns the label.
QLabel* Label(QLabel* label);

// The tooltip that shows the text as written: a text Qt would read as markup is escaped into a
// paragraph that keeps its blanks and lines; any other text is returned unchanged.
QString ToolTip(const QString& text);

} // namespace PlainText
