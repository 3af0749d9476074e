#pragma once

#include <QString>

namespace AppInit {

// The placeholder of a search engine's form that the search text takes (any letter case).
inline constexpr QLatin1StringView kSearchPlaceholder{"%Vantrel%"};

// The page that submits a search: titled "Opening page...", its body the engine's form as the
// HTML parser writes it back (every attribute value in double quotes). Every placeholder takes
// the search text, escaped so that no character of it changes the markup: inside an attribute
// value the text itself, elsewhere the text in double quotes. The page forbids every script
// of its own; the program submits the form.
QString MakeOpeningPageHtml(const QString& text, const QString& formHtml);

} // namespace AppInit
