/*
 * Builds an HTML page by appending numbered paragraphs until its UTF-8 size reaches the requested
 * minimum.
 */
#include "OrdinaryPage.h"

OrdinaryPage ordinaryPage(const QString& title, qsizetype minimumBytes, const QString& linkBase)
{
    OrdinaryPage page;
    page.html =
        "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>\n";
    const QString end = QStringLiteral("</body></html>\n");
    // Sizes are counted in UTF-8 bytes, where ü takes two. The ASCII ending is included up front,
    // so a small minimum gives no paragraph.
    qsizetype bytes = page.html.toUtf8().size() + end.size();
    while (bytes < minimumBytes) {
        const QString number = QString::number(++page.paragraphs);
        const QString text = "Grüße aus Köln, Absatz " + number + ": Straße, Café und naïve Übung. ";
        const QString paragraph =
            "<p>" + text + "<a href='" + linkBase + '/' + number + ".html'>weiter</a></p>\n";
        page.html += paragraph;
        page.lastParagraph = text + "weiter";
        bytes += paragraph.toUtf8().size();
    }
    page.html += end;
    return page;
}
