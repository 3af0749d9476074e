#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// How deep an HTML text nests its elements, read from its bytes before anything parses it. An
// HTML5 tree builder searches the elements open around many of the tags it meets, so its time
// grows with the square of the nesting: forty thousand folders inside one another take a minute.
// One pass over the bytes follows the open elements as the HTML rules keep them: elements that
// close their open kin (P, LI, DT and DD, cells, rows, headings, A), end tags that reach their
// element only within its scope, void elements, the text-only content of SCRIPT, STYLE, TITLE
// and the like, comments, and SVG and MathML with their self-closing tags. Where the rules are
// not followed to the letter (the tree builder's reparenting of misnested formatting, tables'
// implied sections), the count errs on the deep side.
namespace HtmlNesting {

struct Reach
{
    int deepest = 0;          // the most elements open at once; at most maxDepth + 1
    qsizetype tooDeepAt = -1; // the "<" of the first start tag deeper than maxDepth; -1: none
    qint64 work = 0;          // the elements open around each start tag, added up: the parser's
                              // searches cost about this much
    bool tooDeep() const { return tooDeepAt >= 0; }
};

// A whole document, or a piece of a body (HtmlDocument::ParseFragment), which the parser treats
// differently inside SVG and MathML.
enum class Text
{
    Document,
    Fragment
};

// Stops at the first start tag that opens more than maxDepth elements (-1: any depth) or once
// work passes maxWork (-1: any work).
Reach Measure(QByteArrayView utf8, Text kind, int maxDepth, qint64 maxWork = -1);

} // namespace HtmlNesting
