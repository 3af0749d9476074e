/*
 * Replaces markup characters by references in a single pass over the input, never over its own
 * output, so text already escaped is escaped again: "&amp;" becomes "&amp;amp;". The public
 * functions differ only in the quotes they select and in whether they append to the caller's
 * string or return a new one.
 */
#include "platform/HtmlText.h"

namespace HtmlText {
namespace {

// Selects the quotes to replace; &, < and > are replaced whatever these say.
struct EscapedQuotes
{
    bool quotationMark = false;
    bool apostrophe = false;
};

// Appends the text to out, runs without a character to escape in one piece.
void appendEscapedHtmlCharacters(QString& out, QStringView text, EscapedQuotes quotes)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > u'>')
            continue; // most characters: none to escape lies above it
        QStringView reference;
        switch (c) {
        case '"':
            if (quotes.quotationMark)
                reference = u"&quot;";
            break;
        case '&':
            reference = u"&amp;";
            break;
        case '<':
            reference = u"&lt;";
            break;
        case '>':
            reference = u"&gt;";
            break;
        case '\'':
            if (quotes.apostrophe)
                reference = u"&#39;";
            break;
        default:
            break;
        }
        // Still null for an ordinary character or an unselected quote, which then stays in the
        // current run.
        if (reference.isNull())
            continue;
        // For a<b, i = 1 appends "a" and the reference, runStart becomes 2, and the tail "b"
        // follows after the loop.
        out.append(text.mid(runStart, i - runStart));
        out.append(reference);
        runStart = i + 1;
    }
    out.append(text.mid(runStart));
}

QString escapeHtmlCharacters(QStringView text, EscapedQuotes quotes)
{
    QString out;
    // Room for some growth, 900 for 800 characters; a text that needs more still fits, as append
    // reallocates.
    out.reserve(text.size() + text.size() / 8);
    appendEscapedHtmlCharacters(out, text, quotes);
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

// The text must not view out itself: an append may reallocate out while later runs are still to be
// read.
void AppendEscapedText(QString& out, QStringView text)
{
    appendEscapedHtmlCharacters(out, text, {.quotationMark = true});
}

void AppendEscapedAttribute(QString& out, QStringView value)
{
    appendEscapedHtmlCharacters(out, value, {.quotationMark = true, .apostrophe = true});
}

QString EscapeMarkup(const QString& text, QChar quote)
{
    // The default null QChar equals neither quote, so both stay as they are.
    return escapeHtmlCharacters(text, {.quotationMark = quote == u'"', .apostrophe = quote == u'\''});
}

} // namespace HtmlText
