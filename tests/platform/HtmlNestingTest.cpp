#include "platform/HtmlNesting.h"
#include "platform/HtmlDocument.h"

#include <gtest/gtest.h>

namespace {

using HtmlNesting::Text;

int deepestOf(const QString& html, Text kind, int maxDepth = -1)
{
    return HtmlNesting::Measure(html.toUtf8(), kind, maxDepth).deepest;
}

// How deep the parser really nested the elements below the body: the truth the count bounds.
int parsedDepth(const QString& html, Text kind)
{
    const std::optional<HtmlDocument> document =
        kind == Text::Fragment ? HtmlDocument::ParseFragment(html) : HtmlDocument::Parse(html);
    EXPECT_TRUE(document.has_value());
    if (!document || !document->body())
        return 0;
    const HtmlNode* body = document->body();
    int deepest = 0;
    for (const HtmlNode* node = body->nextInDocumentOrder(body); node;
         node = node->nextInDocumentOrder(body)) {
        if (!node->isElement())
            continue;
        int depth = 0;
        for (const HtmlNode* up = node; up != body; up = up->parent())
            ++depth;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

// Shapes a hostile file could repeat to nest without end, each read both ways the parser reads
// (a fragment opens HTML inside SVG where a document closes the SVG). The count must never lag
// behind the parser's nesting (one level: an element closed at once, like a void one, is not
// open), or such a file would slip under a bound and cost the parser minutes.
TEST(HtmlNesting, NeverCountsShallowerThanTheParserNests)
{
    const char* const shapes[] = {
        "<div>",
        "<span><div></span>", // an end tag does not cross a block
        "<b><div></b>",       // misnested formatting is moved, not closed
        "<a><div><a>",        // an A closes an open one only without a block between
        "<a><b>",             // ... and the B it closes opens again
        "<em class=x><p>",    // formatting closed with its P opens again in the next
        "<p><i id=n>x</p>",
        "<li><b title=t>x",
        "<li><ul></li>", // an end tag LI stops at a list
        "<dl><dt>",
        "<dd><dl>",
        "<table><tr><td>", // the sections and rows the parser adds
        "<table><td><div>",
        "<td><div>", // cells and rows outside a table are dropped
        "<tr><div>",
        "<div><table></div>", // an end tag does not leave a table
        "<div></body>",       // nor does one of the body
        "<div></p>",
        "<noscript><div>",
        "<h1><b><h2>",
        "<svg><foreignObject><div/>", // HTML again inside, where "/>" closes nothing
        "<svg><title><div>",
        "<math><mtext><div>",
        "<svg><p>", // breaking out of SVG
        "<svg><div/>",
        "<custom-tag><other>",
        "<select><option><div>",
        "<template><div>",
        "<ruby><rt><rb>",
        "<div title='>'><!-- --!><div>", // a quoted ">" and an odd comment end hide nothing
    };
    constexpr int kRepeats = 60;
    for (const char* shape : shapes) {
        const QString html = QString::fromLatin1(shape).repeated(kRepeats);
        for (const Text kind : {Text::Document, Text::Fragment}) {
            SCOPED_TRACE(std::string(shape) + (kind == Text::Fragment ? " (fragment)" : " (document)"));
            EXPECT_GE(deepestOf(html, kind) + 1, parsedDepth(html, kind));
        }
    }
}

// What pages and bookmark files leave open by habit the parser closes, and so does the count:
// none of it may look deep.
TEST(HtmlNesting, ElementsLeftOpenByHabitStayShallow)
{
    struct Case
    {
        const char* what;
        QString html;
        int deepest;
    };
    const Case cases[] = {
        {"terms and definitions", "<dl>" + QString("<dt>term<dd>definition").repeated(1000), 2},
        {"list items", "<ul>" + QString("<li>item").repeated(1000), 2},
        {"paragraphs", QString("<p>text").repeated(1000), 1},
        {"paragraphs closed by blocks", QString("<p>text<div>block</div>").repeated(1000), 1},
        {"rows and cells", "<table>" + QString("<tr><td>a<td>b<th>c").repeated(1000), 4},
        {"options", "<select>" + QString("<option>o").repeated(1000), 2},
        {"headings", QString("<h1>a<h2>b").repeated(1000), 1},
        {"void elements", QString("<br><img src=x><hr><input><meta><link><wbr>").repeated(1000), 0},
        {"tags in text-only elements",
         "<script>" + QString("<div>").repeated(1000) + "</script>" +
             "<style><div></style><title><div></title><textarea><div></textarea>",
         1},
        {"tags in comments and quotes",
         QString("<!--<div>--><!><?x <div>?><p title=\"<div>\">").repeated(1000), 1},
        {"SVG closing its own", "<svg>" + QString("<rect/><path d='M0 0'/>").repeated(1000) + "</svg>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(deepestOf(c.html, Text::Document), c.deepest);
    }

    // A browser's export: every folder opens its DT and its DL, and the P after each DL closes.
    QString folders =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    constexpr int kFolders = 40;
    for (int i = 0; i < kFolders; ++i)
        folders +=
            QString("<DT><H3 ADD_DATE=\"1\">F%1</H3>\n<DL><p>\n<DT><A HREF=\"http://x/%1\">x</A>\n").arg(i);
    folders += QString("</DL><p>\n").repeated(kFolders + 1);
    EXPECT_EQ(deepestOf(folders, Text::Document), 2 * kFolders + 3);
}

TEST(HtmlNesting, StopsAtTheFirstElementTooDeepOrOnceTheWorkPassesItsBound)
{
    const QByteArray html = "<div><p><b>x</b></p><ul><li>y</ul></div><span>z";
    struct Case
    {
        int maxDepth;
        qsizetype tooDeepAt;
    };
    // deepest 3: <div><p><b> and <div><ul><li>.
    for (const Case c : {Case{-1, -1}, Case{4, -1}, Case{3, -1}, Case{2, html.indexOf("<b>")},
                         Case{1, html.indexOf("<p>")}, Case{0, 0}}) {
        SCOPED_TRACE(c.maxDepth);
        const HtmlNesting::Reach reach = HtmlNesting::Measure(html, Text::Document, c.maxDepth);
        EXPECT_EQ(reach.tooDeepAt, c.tooDeepAt);
        EXPECT_EQ(reach.deepest, c.tooDeepAt < 0 ? 3 : c.maxDepth + 1);
    }

    const QByteArray deepThenFlat = QByteArray("<div>").repeated(100) + QByteArray("<p>").repeated(1000);
    EXPECT_GE(HtmlNesting::Measure(deepThenFlat, Text::Document, -1).work, 100 * 1000);
    const HtmlNesting::Reach stopped = HtmlNesting::Measure(deepThenFlat, Text::Document, -1, 10000);
    EXPECT_GT(stopped.work, 10000);
    EXPECT_LT(stopped.work, 10000 + 200);

    // A tag cut off by the end of the text, an unclosed quote or comment: nothing after counts.
    // A text-only element never closed: what follows counts all the same.
    for (const auto& [cutOff, deepest] :
         {std::pair{"<div><div", 1}, std::pair{"<div><div title='>", 1}, std::pair{"<div><!-- <div>", 1},
          std::pair{"<div><script><div>", 3}})
        EXPECT_EQ(HtmlNesting::Measure(QByteArray(cutOff), Text::Document, -1).deepest, deepest) << cutOff;
}
