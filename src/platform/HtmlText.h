#pragma once

#include <QChar>
#include <QString>

// Text written into HTML: every character that could start markup or end an attribute value
// becomes a character reference, each input character once.
namespace HtmlText {

// " & < and > as &quot; &amp; &lt; and &gt;: for text between tags.
QString EscapeText(const QString& text);

// As EscapeText, and the apostrophe as &#39;: for an attribute value, whichever quote
// encloses it.
QString EscapeAttribute(const QString& value);

// & < and > only, and the quote character when one is given (" or '): for the fixed file
// formats that keep every other character as it is, text between tags (no quote) or a value
// enclosed in that quote.
QString EscapeMarkup(const QString& text, QChar quote = QChar());

} // namespace HtmlText
