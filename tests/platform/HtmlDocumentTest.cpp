/*
 * Feeds short HTML texts to the parser and checks the resulting tree through its walks, its
 * rendered text and the markup it writes back. A parse yields an optional document: empty means
 * the text was refused, and an out parameter names the reason. The first tests cover what a parsed
 * tree holds, and the later ones the limits on tags, bytes, depth and work that make a parse
 * refuse or cut its input. The tests share no state; node pointers lead into a document that the
 * test keeps in a local variable while it uses them.
 */
#include "platform/HtmlDocument.h"
#include "Recorded.h"
#include "TableRows.h"

#include <gtest/gtest.h>

namespace {

// Gives the body to tests whose text is expected to parse. Even an empty fragment has a body, as
// the empty row of the rendering table relies on. The reference is into the caller's document, so
// that must outlive it.
HtmlNode& fragmentBody(const std::optional<HtmlDocument>& document)
{
    EXPECT_TRUE(document.has_value());
    return *document->body();
}

// Searches from the root, so BODY itself can be found too, and takes the first match in document
// order. It returns null when nothing matches; a test that is not sure of its markup asserts on
// that before using the pointer.
HtmlNode* firstElement(const HtmlDocument& document, QStringView tag)
{
    const std::vector<HtmlNode*> elements = document.root().descendantElements(tag);
    return elements.empty() ? nullptr : elements.front();
}

} // namespace

// A run of white space becomes one space, and spaces around a line break vanish. Breaks at either
// end are dropped while those between texts count singly: "<br> <br>a<br>" gives "a", but
// "a<br><br>b" keeps two line breaks. Inline tags add no space of their own, and script and style
// content is left out.
TEST(HtmlDocument, RenderedTextCollapsesWhiteSpaceAndBreaksLinesAtBr)
{
    const std::pair<QString, QString> cases[] = {
        {"  Hello \n\t world  ", "Hello world"},
        {"a<br>b", "a\nb"},
        {"a <br> b", "a\nb"},
        {"a<br><br>b", "a\n\nb"},
        {"<br> <br>a<br>", "a"},
        {"<b>bold</b>text", "boldtext"},
        {"<b>bold</b> <i> text </i> end", "bold text end"},
        {"x<script>var a = 1;</script><style>p {}</style>y", "xy"},
        {"&amp; &lt;c&gt; &eacute;&#x41;&#66; &quot;q&quot;", QString::fromUtf8("& <c> éAB \"q\"")},
        {"", ""},
    };
    for (const auto& [html, text] : cases) {
        const auto document = HtmlDocument::ParseFragment(html);
        EXPECT_EQ(fragmentBody(document).RenderedText(), text) << html.toStdString();
    }
}

TEST(HtmlDocument, SerializerWritesWhatItReadsInOneForm)
{
    // Fragments in the serializer's own form come back unchanged; others take that form.
    const std::pair<QString, QString> cases[] = {
        {"<p class=\"a\">x &amp; y</p>", "<p class=\"a\">x &amp; y</p>"},
        {"<a href=\"http://e.com/?a=1&amp;b=2\" title=\"it&#39;s\">link</a>",
         "<a href=\"http://e.com/?a=1&amp;b=2\" title=\"it&#39;s\">link</a>"},
        {"<img src=\"p.png\" alt=\"\">text<br>more<hr>", "<img src=\"p.png\" alt=\"\">text<br>more<hr>"},
        {"<ul><li>one</li><li>two</li></ul><!--note-->", "<ul><li>one</li><li>two</li></ul><!--note-->"},
        {"<P CLASS=a>x<p>y", "<p class=\"a\">x</p><p>y</p>"},
        {"<a href='x\"y' title=it's>q</a>", "<a href=\"x&quot;y\" title=\"it&#39;s\">q</a>"},
        {"<br/><img src=a />", "<br><img src=\"a\">"},
        {"a < b > c &lt;script&gt;", "a &lt; b &gt; c &lt;script&gt;"},
        {"<b>x<i>y</b>z</i>", "<b>x<i>y</i></b><i>z</i>"},
    };
    for (const auto& [html, serialized] : cases) {
        const auto document = HtmlDocument::ParseFragment(html);
        // The inner markup leaves out the BODY that the parser puts around a fragment, so the
        // result compares directly with the input.
        EXPECT_EQ(fragmentBody(document).InnerHtml(), serialized) << html.toStdString();
    }
    const auto document = HtmlDocument::ParseFragment("<div id=\"d\"><span>s</span></div>");
    // The outer markup does include that BODY, although the fragment never wrote one.
    EXPECT_EQ(fragmentBody(document).OuterHtml(), "<body><div id=\"d\"><span>s</span></div></body>");
    EXPECT_EQ(firstElement(*document, u"DIV")->OuterHtml(), "<div id=\"d\"><span>s</span></div>");
}

TEST(HtmlDocument, NamesAreUpperCaseAndAttributesAsWritten)
{
    const auto document =
        HtmlDocument::ParseFragment("<Div ID=\"x\" data-Foo='1'><sPaN>t</sPaN><My-Tag/>u</Div>");
    HtmlNode* div = firstElement(*document, u"DIV");
    ASSERT_NE(div, nullptr);
    EXPECT_TRUE(div->isElement(u"DIV"));
    // The list keeps the attributes in source order with their case as written, while the lookups
    // by name below ignore case.
    ASSERT_EQ(div->attributes().size(), 2u);
    EXPECT_EQ(div->attributes()[0].name, "ID");
    EXPECT_EQ(div->attributes()[1].name, "data-Foo");
    EXPECT_EQ(div->attribute(u"id"), "x");
    EXPECT_EQ(div->attribute(u"DATA-FOO"), "1");
    EXPECT_FALSE(div->hasAttribute(u"class"));
    // A missing attribute reads as an empty string, so only hasAttribute can tell it from one that
    // is present but empty.
    EXPECT_EQ(div->attribute(u"class"), "");

    QStringList tags;
    for (const HtmlNode* element : document->root().descendantElements())
        tags << element->tagName();
    // The walk is in document order and starts with the BODY added by the parser; a fragment shows
    // no HTML or HEAD element here.
    EXPECT_EQ(tags, QStringList({"BODY", "DIV", "SPAN", "MY-TAG"}));
}

TEST(HtmlDocument, SiblingAndChildStepsPassOverWhiteSpaceText)
{
    // The DIV's children are white space, I, " text ", a comment, a space, B and a line break. The
    // steps below differ in which of these they pass over.
    const auto document = HtmlDocument::ParseFragment("<div>\n  <i>a</i> text <!--c--> <b>b</b>\n</div>");
    HtmlNode* div = firstElement(*document, u"DIV");
    HtmlNode* italic = div->FirstChildNode();
    ASSERT_NE(italic, nullptr);
    EXPECT_TRUE(italic->isElement(u"I"));
    EXPECT_EQ(div->firstChild()->kind(), HtmlNode::Kind::Text); // the line break is still a node
    ASSERT_NE(italic->NextSiblingNode(), nullptr);
    // Only text made up entirely of white space is passed over; text with words is returned with
    // its outer spaces intact.
    EXPECT_EQ(italic->NextSiblingNode()->text(), " text ");
    // The element step also passes over the text and the comment, which NextSiblingNode stops at.
    EXPECT_TRUE(italic->NextElementSibling()->isElement(u"B"));
    EXPECT_EQ(italic->NextSiblingNode()->NextSiblingNode()->kind(), HtmlNode::Kind::Comment);
    EXPECT_FALSE(italic->NextElementSibling()->NextElementSibling());
    // After B only a line break remains, so this step yields null just as the element step does.
    EXPECT_FALSE(italic->NextElementSibling()->NextSiblingNode());
}

TEST(HtmlDocument, FeedMarkInsideAnAnchorIsItsFirstChildElement)
{
    // HTML ignores the "/>" on an unknown tag, so FEED stays open until the anchor ends and the
    // link's words land inside it. The anchor's rendered text still has them because it takes in
    // its descendants.
    const auto document = HtmlDocument::ParseFragment(
        "<DT><A HREF=\"http://e.com/rss\" ADD_DATE=\"1\"><FEED />News &amp; more</A>");
    HtmlNode* anchor = firstElement(*document, u"A");
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(anchor->FirstChildNode(), nullptr);
    EXPECT_EQ(anchor->FirstChildNode()->tagName(), "FEED");
    EXPECT_EQ(anchor->RenderedText(), "News & more");
    EXPECT_EQ(anchor->attribute(u"href"), "http://e.com/rss");
}

TEST(HtmlDocument, BookmarkListNestsAsBrowsersNestIt)
{
    // Unclosed DT, DD and P as the bookmark exports write them.
    const auto document = HtmlDocument::Parse("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                              "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
                                              "<DL><p>\n"
                                              "    <DT><H3 ADD_DATE=\"1\">Folder</H3>\n"
                                              "    <DL><p>\n"
                                              "        <DT><A HREF=\"http://a.example/\">A site</A>\n"
                                              "        <DD>About it\n"
                                              "        <DT><A HREF=\"http://b.example/\">B</A>\n"
                                              "    </DL><p>\n"
                                              "    <DT><A HREF=\"http://c.example/\">C</A>\n"
                                              "</DL><p>\n");
    ASSERT_TRUE(document.has_value());
    ASSERT_NE(document->body(), nullptr);
    // Document order puts the outer list at index 0 and the folder's list at index 1.
    const std::vector<HtmlNode*> lists = document->body()->descendantElements(u"DL");
    ASSERT_EQ(lists.size(), 2u);

    QStringList outer;
    // Walks direct children only, since descendantElements would also return the inner list's DTs.
    // The P that follows the opening DL is a child as well and is skipped.
    for (HtmlNode* child = lists[0]->firstChild(); child; child = child->nextSibling()) {
        if (child->isElement() && !child->isElement(u"P"))
            outer << child->tagName();
    }
    EXPECT_EQ(outer, QStringList({"DT", "DT"}));

    // Must come before front(), which is undefined on an empty vector.
    ASSERT_TRUE(holdsEntries(lists[0]->descendantElements(u"DT"), 1, "DT element of the outer list"));
    HtmlNode* folderEntry = lists[0]->descendantElements(u"DT").front();
    HtmlNode* heading = folderEntry->FirstChildNode();
    ASSERT_TRUE(heading->isElement(u"H3"));
    EXPECT_EQ(heading->RenderedText(), "Folder");
    // Comparing pointers proves that the inner list sits in the folder's own DT, right after its
    // heading, and not beside that DT in the outer list.
    EXPECT_EQ(heading->NextSiblingNode(), lists[1]);

    const std::vector<HtmlNode*> inner = lists[1]->descendantElements(u"DT");
    ASSERT_EQ(inner.size(), 2u);
    // A DD ends the open DT, so the description is the next sibling of its link's entry, not its
    // child.
    HtmlNode* description = inner[0]->NextSiblingNode();
    ASSERT_TRUE(description && description->isElement(u"DD"));
    EXPECT_EQ(description->RenderedText(), "About it");
    EXPECT_EQ(document->root().descendantElements(u"A").size(), 3u);
}

TEST(HtmlDocument, WholeDocumentGivesHeadersFormsAndTheirMarkup)
{
    const auto document = HtmlDocument::Parse(
        "<html><head><title>Engines</title></head><body>"
        "<h1 id=\" web \">  Web  </h1><form action=\"http://s.example/find\" icon=\"http://s.example/i.ico\">"
        "<input name=q value=%Vantrel%></form></body></html>");
    ASSERT_TRUE(document.has_value());
    HtmlNode* heading = firstElement(*document, u"H1");
    EXPECT_TRUE(heading->isHeading());
    EXPECT_EQ(heading->RenderedText(), "Web");
    // Attribute values keep their spaces, unlike the heading's rendered text.
    EXPECT_EQ(heading->attribute(u"id"), " web ");
    HtmlNode* form = firstElement(*document, u"FORM");
    EXPECT_EQ(form->attribute(u"icon"), "http://s.example/i.ico");
    // Values written without quotes come back quoted, and INPUT, a void element, gets no end tag.
    EXPECT_EQ(form->OuterHtml(), "<form action=\"http://s.example/find\" icon=\"http://s.example/i.ico\">"
                                 "<input name=\"q\" value=\"%Vantrel%\"></form>");

    QStringList headings;
    const auto levels = HtmlDocument::Parse("<h1>1</h1><h6>6</h6><h7>7</h7><hr><header>h</header><h2>2</h2>");
    ASSERT_TRUE(levels.has_value());
    for (const HtmlNode* element : levels->root().descendantElements()) {
        if (element->isHeading())
            headings << element->tagName();
    }
    // Only H1 to H6 count: H7, HR and HEADER also begin with H but are left out. The outer
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(headings, (QStringList{"H1", "H6", "H2"}));

    const auto frames = HtmlDocument::Parse("<frameset><frame src=a></frameset>");
    ASSERT_TRUE(frames.has_value());
    // A frameset takes the body's place, so a document can parse and still have a null body.
    EXPECT_FALSE(frames->body());
}

TEST(HtmlDocument, RemovedNodesLeaveTheTreeWithTheirContent)
{
    const auto document = HtmlDocument::ParseFragment("<p>a<b>b<i>c</i></b>d</p><p>e</p>");
    HtmlNode& body = fragmentBody(document);
    HtmlNode* bold = firstElement(*document, u"B");
    bold->remove();
    bold->remove(); // a second time does nothing
    // The value is set unescaped; its quote becomes an entity only when the markup is written.
    firstElement(*document, u"P")->setAttribute("title", "t\"");
    EXPECT_EQ(body.InnerHtml(), "<p title=\"t&quot;\">ad</p><p>e</p>");
    // A removed node keeps its subtree and can still be serialized while the document lives.
    EXPECT_EQ(bold->OuterHtml(), "<b>b<i>c</i></b>");
    EXPECT_EQ(body.descendantElements(u"I").size(), 0u);
    // Removing the first paragraph makes the second one the first child, so the same line twice
    // empties the body.
    body.firstChild()->remove();
    body.firstChild()->remove();
    EXPECT_EQ(body.InnerHtml(), "");
}

TEST(HtmlDocument, RefusesTextBeyondItsLimitsOrTheParsersWorkBudget)
{
    HtmlParseLimits limits;
    limits.maxStartTags = 3;
    // The limit is inclusive: A, B and C make exactly three start tags. The "<" in "1<2" is
    // followed by a digit, so it is text and does not count.
    EXPECT_TRUE(HtmlDocument::ParseFragment("<a><b><c>x</c></b></a> 1<2", limits).has_value());
    EXPECT_FALSE(HtmlDocument::ParseFragment("<a><b><c><d>", limits).has_value());
    // Puts the tag limit back to its default, so that only the byte limit can refuse the next
    // texts.
    limits = {};
    limits.maxUtf8Bytes = 4;
    EXPECT_TRUE(HtmlDocument::ParseFragment(QString::fromUtf8("äb"), limits).has_value());
    // The limit counts UTF-8 bytes, not characters: "ä" takes two, so "äb" is 3 bytes and passes,
    // while these four characters make 5.
    EXPECT_FALSE(HtmlDocument::ParseFragment(QString::fromUtf8("äbcd"), limits).has_value());

    // Without limits of the caller: formatting elements left open and cloned again for every list
    // item are refused for the parser's work.
    QString clones = "<li>";
    // The ids must differ, because HTML parsing keeps at most three identical formatting elements
    // to reopen; distinct ones are all kept.
    for (int i = 0; i < 2000; ++i)
        clones += QString("<b id=%1>").arg(i);
    // Each "x" reopens the 2000 B elements that its predecessor's end closed, so 2000 items would
    // ask for about 4 million elements from a small text.
    clones += QString("</li><li>x").repeated(2000);
    EXPECT_FALSE(HtmlDocument::ParseFragment(clones).has_value());

    // A large ordinary page is no such case.
    QString bookmarks = "<DL><p>\n";
    // Each entry opens DT, A and DD, which with DL and P makes 60002 start tags, so the default
    // limits must allow at least that many.
    for (int i = 0; i < 20000; ++i)
        bookmarks +=
            QString("<DT><A HREF=\"http://site%1.example/page?x=1&amp;y=2\" ADD_DATE=\"1\">Site %1</A>\n"
                    "<DD>Description of site %1\n")
                .arg(i);
    bookmarks += "</DL><p>\n";
    const auto big = HtmlDocument::Parse(bookmarks);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->root().descendantElements(u"A").size(), 20000u);
}

TEST(HtmlDocument, RefusesOrCutsTextNestedDeeperThanItsBound)
{
    constexpr int kBound = 50;
    struct Case
    {
        const char* what;
        QString html;
        bool tooDeep;
    };
    const Case cases[] = {
        {"just under the bound", QString("<div>").repeated(kBound - 1) + "end", false},
        {"at the bound", QString("<div>").repeated(kBound) + "end", false},
        {"above the bound", QString("<div>").repeated(kBound + 1) + "end", true},
        {"deep in unusual tags", QString("<svg><foreignObject><custom-tag>").repeated(kBound / 3 + 1) + "end",
         true},
        {"deep in unclosed formatting", QString("<b><i id=1>").repeated(kBound / 2 + 1) + "end", true},
        {"deep in tables", QString("<table><tr><td>").repeated(kBound / 4 + 1) + "end", true},
        {"wide in unclosed tags",
         "<ul>" + QString("<li><p>x").repeated(1000) + "</ul><dl>" + QString("<dt>x<dd><p>y").repeated(1000) +
             "end",
         false},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        HtmlRefusal refusal = HtmlRefusal::None;
        const auto refused = HtmlDocument::ParseFragment(c.html, {.maxDepth = kBound}, &refusal);
        EXPECT_EQ(refused.has_value(), !c.tooDeep);
        EXPECT_EQ(refusal, c.tooDeep ? HtmlRefusal::TooDeep : HtmlRefusal::None);

        // Cut instead: what stands before the first element too deep is kept.
        const auto cut = HtmlDocument::ParseFragment(c.html, {.maxDepth = kBound, .cutTooDeep = true});
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->deepPartCut(), c.tooDeep);
        // In the deep cases the only text is "end", below the bound, so a cut leaves nothing to
        // render; the others keep their text.
        EXPECT_EQ(cut->body()->RenderedText().isEmpty(), c.tooDeep);
    });
}

TEST(HtmlDocument, RefusesNestingThatWouldCostTheParserFarMoreThanItsSize)
{
    // A thousand levels with a crowd of paragraphs at the bottom: each searches the levels
    // above it. The same number of bytes laid out flat parses.
    const QString paragraphs = QString("<p>a few words of text").repeated(20000);
    const QString crowded = QString("<div>").repeated(1000) + paragraphs;
    HtmlRefusal refusal = HtmlRefusal::None;
    // The reason must be the cost and not the depth, so the default depth bound has to let these
    // 1000 levels through.
    EXPECT_FALSE(HtmlDocument::Parse(crowded, {}, &refusal).has_value());
    EXPECT_EQ(refusal, HtmlRefusal::TooCostly);
    // An open "<div>" has 5 bytes and a closed pair 11, so 1000 * 5 / 11 = 454 pairs take 4994
    // bytes against 5000. Multiplying first matters, as 5 / 11 alone is 0 in integers.
    const QString flat = QString("<div></div>").repeated(1000 * 5 / 11) + paragraphs;
    EXPECT_TRUE(HtmlDocument::Parse(flat, {}, &refusal).has_value());
    // The variable still held TooCostly from the parse before, so this also proves that a
    // successful parse resets it.
    EXPECT_EQ(refusal, HtmlRefusal::None);
}

TEST(HtmlDocument, TextThatFailsTheParsersOwnChecksIsRefusedAndTheProgramGoesOn)
{
    // HTML inside MathML inside a body fragment, then the body's end tag: gumbo's assert fails.
    HtmlRefusal refusal = HtmlRefusal::None;
    EXPECT_FALSE(HtmlDocument::ParseFragment("<math><html><mtext><select></select></body>", {}, &refusal));
    EXPECT_EQ(refusal, HtmlRefusal::ParserFailed);
    // The next parse on the thread is an ordinary one.
    const auto next = HtmlDocument::ParseFragment("<p>after</p>", {}, &refusal);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->body()->RenderedText(), "after");
    // Likewise the earlier ParserFailed must not linger once a text has parsed.
    EXPECT_EQ(refusal, HtmlRefusal::None);
}
