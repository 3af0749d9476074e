#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Text written into HTML: every character that could start markup or end an attribute value
// becomes a character reference, each input character once.
namespace HtmlText {

// " & < and > as &quot; &amp; &lt; and &gt;: for text between tags.
QString EscapeText(const QString& text);

// As EscapeText, and the apostrophe as &#39;: for an attribute value, whichever quote
// encloses it.
QString EscapeAttribute(const QString& value);

// EscapeText and EscapeAttribute appended to out, for a writer that builds a long text.
void AppendEscapedText(QString& out, QStringView text);
void AppendEscapedAttribute(QString& out, QStringView value);

// & < and > only, and the quote character when one is given (" or '): for the fixed file
// formats that keep every other character as it is, text between tags (no quote) or a value
// enclosed in that quote.
QString EscapeMarkup(const QString& text, QChar quote = QChar());

} // namespace HtmlText
