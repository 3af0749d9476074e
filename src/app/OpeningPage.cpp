/*
 * Builds the page that carries a search engine's form with the search text filled in.
 * MakeOpeningPageHtml writes the head, title and body around the form, and fillPlaceholders walks
 * the form's markup one character at a time. The walk tracks whether it stands in text, a tag, a
 * quoted value or a comment, because that decides how a placeholder is replaced.
 */
#include "app/OpeningPage.h"

#include "app/TextHelpers.h"
#include "app/UiText.h"

namespace AppInit {

namespace {

// The form with each placeholder replaced, walking the serialized markup: a value stands
// between the double quotes of a tag (the serializer quotes and escapes every value, and
// escapes "<" in text), a comment from "<!--" to "-->".
QString fillPlaceholders(const QString& formHtml, const QString& text)
{
    const QString inValue = HtmlEscape(text);
    const QString inText = QStringLiteral("\"") + inValue + QStringLiteral("\"");
    enum class Place
    {
        Text,
        Tag,
        Value,
        Comment
    };
    Place place = Place::Text;
    QString filled;
    filled.reserve(formHtml.size());
    qsizetype at = 0;
    while (at < formHtml.size()) {
        const QStringView rest = QStringView(formHtml).mid(at);
        // Tested before the state switch, so a placeholder counts in text, tags and values alike;
        // in a comment it is copied unchanged.
        if (place != Place::Comment && rest.startsWith(kSearchPlaceholder, Qt::CaseInsensitive)) {
            // For the search text cats, value="%Vantrel%" becomes value="cats", while a
            // placeholder outside a value becomes "cats" with its own quotes.
            filled += place == Place::Value ? inValue : inText;
            // Only the form is scanned, not what was inserted, so a search text that contains the
            // placeholder itself is not expanded again.
            at += kSearchPlaceholder.size();
            continue;
        }
        const QChar c = formHtml[at];
        switch (place) {
        case Place::Text:
            // Must come before the test for "<", or a comment would be taken for a tag.
            if (rest.startsWith(u"<!--")) {
                place = Place::Comment;
                filled += QLatin1String("<!--");
                at += 4;
                continue;
            }
            if (c == u'<')
                place = Place::Tag;
            break;
        case Place::Tag:
            if (c == u'"')
                place = Place::Value;
            else if (c == u'>')
                place = Place::Text;
            break;
        case Place::Value:
            // Only the closing quote leaves a value, so a ">" inside it does not end the tag.
            if (c == u'"')
                place = Place::Tag;
            break;
        case Place::Comment:
            if (rest.startsWith(u"-->")) {
                place = Place::Text;
                filled += QLatin1String("-->");
                at += 3;
                continue;
            }
            break;
        }
        filled += c;
        ++at;
    }
    return filled;
}

} // namespace

QString MakeOpeningPageHtml(const QString& text, const QString& formHtml)
{
    return QStringLiteral(
               "<HTML><HEAD><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
               "<title>") +
           UIText(1139) + QStringLiteral("</title></HEAD><body>") + fillPlaceholders(formHtml, text) +
           QStringLiteral("</body></HTML>");
}

} // namespace AppInit
