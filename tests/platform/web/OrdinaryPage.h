#pragma once

#include <QString>

// An ordinary page of the web, as large as asked: numbered paragraphs of text that is not only
// ASCII, each with a link, the way articles are made. The engine lays out such a page in time
// that grows with its size, unlike one text node of millions of characters.
struct OrdinaryPage
{
    QString html;
    int paragraphs = 0;
    // The text of the last paragraph, which shows that the whole page arrived.
    QString lastParagraph;
};

// A page titled title of at least minimumBytes in UTF-8, its links leading below linkBase.
OrdinaryPage ordinaryPage(const QString& title, qsizetype minimumBytes, const QString& linkBase);
