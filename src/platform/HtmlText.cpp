#include "platform/HtmlText.h"

namespace HtmlText {
namespace {

struct EscapedQuotes
{
    bool quotationMark = false;
    bool apostrophe = false;
};

QString escapeHtmlCharacters(const QString& text, EscapedQuotes quotes)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            if (quotes.quotationMark)
                out += QStringLiteral("&quot;");
            else
                out += c;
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
            if (quotes.apostrophe)
                out += QStringLiteral("&#39;");
            else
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
    return escapeHtmlCharacters(text, {.quotationMark = true});
}

QString EscapeAttribute(const QString& value)
{
    return escapeHtmlCharacters(value, {.quotationMark = true, .apostrophe = true});
}

QString EscapeMarkup(const QString& text, QChar quote)
{
    return escapeHtmlCharacters(text, {.quotationMark = quote == u'"', .apostrophe = quote == u'\''});
}

} // namespace HtmlText
