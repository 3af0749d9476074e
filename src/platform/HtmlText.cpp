#include "platform/HtmlText.h"

namespace HtmlText {
namespace {

QString escapeHtmlCharacters(const QString& text, bool apostrophe)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '\'':
            if (apostrophe) {
                out += QStringLiteral("&#39;");
                break;
            }
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString EscapeText(const QString& text)
{
    return escapeHtmlCharacters(text, false);
}

QString EscapeAttribute(const QString& value)
{
    return escapeHtmlCharacters(value, true);
}

} // namespace HtmlText
