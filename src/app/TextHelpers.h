#pragma once

#include <QString>

class QDateTime;

// Small text and number forms the whole program shares. Pure functions.
namespace AppInit {

// "#" and the number's low 16 bits: how an icon is named by resource number.
QString IconResRef(qint32 resourceNumber);

// The low 16 bits as an unsigned number, 0 to 65535.
qint32 LoWordUnsigned(qint32 value);

// high's low word as bits 16..31 and low's low word as bits 0..15; may be negative.
qint32 MakeLong(qint32 low, qint32 high);

// The local date and time as 18 digits: YYYYMMDDhhmmss and the milliseconds in four digits.
QString LocalTimeStamp();
QString LocalTimeStamp(const QDateTime& when);

// The 32 binary digits of a non-negative value, most significant first.
QString LongToBinaryString(qint32 value);

// "[n]", the key of a browser window.
QString MakeChildKey(qint32 number);

// True when the text begins with "::", a shell namespace item by its class identifier.
bool IsShellNamespacePath(const QString& text);

// The text with " & < > replaced by their entities, each input character escaped once.
QString HtmlEscape(const QString& text);

// As HtmlEscape, and the apostrophe as &#39;: for a value written into an attribute of a page
// the program generates, so that no quote in it can end the attribute.
QString HtmlAttributeEscape(const QString& value);

// "Vantrel".
QString ProductDisplayName();

} // namespace AppInit
