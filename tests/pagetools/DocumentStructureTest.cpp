#include "pagetools/DocumentStructure.h"

#include "AppFixture.h"
#include "Recorded.h"

#include <QRegularExpression>

namespace {

class DocumentStructureTest : public AppFixture
{
protected:
    // An element with the attributes given by label.
    static StructElement element(const QString& tag, int childCount,
                                 const QMap<QString, QString>& attributes = {})
    {
        StructElement e{tag, childCount, {}};
        for (size_t i = 0; i < kStructAttributes.size(); ++i)
            e.attributes[i] = attributes.value(QLatin1String(kStructAttributes[i].label));
        return e;
    }

    QString build(std::vector<StructElement> elements)
    {
        return DocumentStructure::CreateHtmlStruct({"http://host/page.html", std::move(elements)}, counter);
    }

    // What stands between the root's block and its closing line.
    static QString rootBlock(const QString& page)
    {
        const qsizetype start = page.indexOf("<div id='d0'>") + 13;
        return page.mid(start, page.lastIndexOf("<div class=knoten >") - start);
    }

    // The block ids of the page in the order they stand.
    static QStringList blockIds(const QString& page)
    {
        QStringList ids;
        for (const auto& match : QRegularExpression("<div id='(d-?\\d+)'>").globalMatch(page))
            ids << match.captured(1);
        return ids;
    }

    // The attribute texts of the page: each label with its value and whether the value shows.
    static QStringList attributeTexts(const QString& page)
    {
        QStringList texts;
        const QRegularExpression text(
            "<span class=tx>(\\w+)=</span><span class='toggle' id='toggle' "
            "name='toggle' onclick='toggleValue\\(this\\)'>(<span class=val[^>]*>\\*</span>)"
            "<span class=val style='display:(\\w+)'>'([^']*)'</span></span>");
        for (const auto& match : text.globalMatch(page))
            texts << match.captured(1) + "=" + match.captured(4) +
                         (match.captured(3) == "inline" ? " shown" : "");
        return texts;
    }

    std::atomic<qint16> counter{0};
};

TEST_F(DocumentStructureTest, ARootWithoutChildrenGivesTheHeadTheRootLineAndAnEmptyBlock)
{
    const QString page = build({element("HTML", 0)});
    const QStringList lines = page.split("\r\n");
    ASSERT_EQ(lines.size(), 106);
    EXPECT_TRUE(lines[0].startsWith("<HTML><HEAD><TITLE>HTML Document Structure</TITLE>"));
    EXPECT_EQ(lines[1], "<meta http-equiv='MSThemeCompatible' content='Yes'><script>");
    EXPECT_EQ(lines[86], "</script>");
    EXPECT_EQ(lines[87], "");
    EXPECT_EQ(lines[88], "<style><!--");
    EXPECT_EQ(lines[96], "//--></style>");
    EXPECT_TRUE(lines[97].contains("JavaScript is disabled for about:blank !"));
    EXPECT_EQ(lines[99],
              "<td valign='middle' align='left' nowrap><b>URL: </b><a href=\"http://host/page.html\" "
              "target='_top'>http://host/page.html</a>&nbsp;&nbsp;</td>");
    EXPECT_TRUE(lines[100].contains("value='Show Attributes' onclick='toggleAll(true)'"));
    EXPECT_TRUE(lines[100].contains("value='Hide Attributes' onclick='toggleAll(false)'"));
    EXPECT_EQ(lines[103], "<div class=knoten style='text-indent: 0em'><span class=pm "
                          "onmouseover=\"this.style.cursor='hand'\" onclick=\"togglediv(this, d0)\" >-</span>"
                          "<span class=klam>&lt;</span>HTML<span class=klam>&gt;</span></div>");
    EXPECT_EQ(lines[104], "<div id='d0'><div class=knoten ><span class=spc>&nbsp;</span><span "
                          "class=klam>&lt;</span>/HTML<span class=klam>&gt;</span></div></div>");
    EXPECT_EQ(lines[105], "</BODY></HTML>");
    EXPECT_EQ(counter, 0);
}

TEST_F(DocumentStructureTest, ALeafIsOneLineAndAContainerFoldsABlockWithItsClosingLine)
{
    const QString page = build({element("HTML", 1), element("BODY", 1), element("P", 0)});
    EXPECT_EQ(
        rootBlock(page),
        "<div class=knoten style='text-indent: 2em'><span class=pm onmouseover=\"this.style.cursor='hand'\" "
        "onclick=\"togglediv(this, d1)\" >-</span><span class=klam>&lt;</span>BODY<span "
        "class=klam>&gt;</span></div>\r\n"
        "<div id='d1'><div class=knoten style='text-indent: 2em'>"
        "<div class=knoten style='text-indent: 4em'><span class=spc>&nbsp;</span><span "
        "class=klam>&lt;</span>P/<span class=klam>&gt;</span></div>\r\n"
        "</div><div class=knoten style='text-indent: 2em'><span class=spc>&nbsp;</span><span "
        "class=klam>&lt;</span>/BODY<span class=klam>&gt;</span></div>\r\n</div>");
}

TEST_F(DocumentStructureTest, AttributesStandInPlaceOrderWithIdNameAndTitleShown)
{
    QMap<QString, QString> all;
    for (const StructAttribute& attribute : kStructAttributes)
        all[attribute.label] = QString(attribute.label).toLower() + "-value";
    const QString page = build({element("HTML", 1), element("OBJECT", 0, all)});
    EXPECT_EQ(attributeTexts(page),
              QStringList({"ID=id-value shown", "NAME=name-value shown", "TITLE=title-value shown",
                           "REL=rel-value", "HREF=href-value", "CLASS=class-value", "CLASSID=classid-value",
                           "CODE=code-value", "CODEBASE=codebase-value", "SRC=src-value", "TYPE=type-value",
                           "ACTION=action-value", "METHOD=method-value"}));
    // The read names the page script uses, in the same order.
    EXPECT_EQ(DocumentStructure::AttributeNames(),
              QStringList({"id", "name", "title", "rel", "href", "class", "classid", "code", "codebase",
                           "src", "type", "action", "method"}));
}

TEST_F(DocumentStructureTest, BlankAttributesAreLeftOutAndAPictureNeverShowsItsLink)
{
    const struct
    {
        const char* tag;
        QMap<QString, QString> attributes;
        QStringList shown;
    } cases[] = {
        {"DIV", {{"ID", ""}, {"NAME", "   "}, {"TITLE", " edges "}}, {"TITLE= edges  shown"}},
        {"A", {{"HREF", "a.html"}, {"REL", "next"}}, {"REL=next", "HREF=a.html"}},
        {"IMG", {{"HREF", "a.html"}, {"SRC", "p.png"}}, {"SRC=p.png"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attributeTexts(build({element("HTML", 1), element(c.tag, 0, c.attributes)})), c.shown)
            << c.tag;
}

TEST_F(DocumentStructureTest, MarkupInValuesTagNamesAndTheAddressShowsAsText)
{
    const QString page = DocumentStructure::CreateHtmlStruct(
        {"http://host/?a=1&b=\"2\"<x>",
         {element("HTML", 1), element("X<B>\"&", 0, {{"TITLE", "<script>alert(1)</script> & \"q\""}})}},
        counter);
    EXPECT_FALSE(page.contains("<script>alert"));
    EXPECT_FALSE(page.contains("X<B>"));
    EXPECT_TRUE(page.contains("&lt;</span>X&lt;B&gt;&quot;&amp; <span class=tx>TITLE="));
    EXPECT_TRUE(page.contains("'&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot;'"));
    EXPECT_TRUE(page.contains("<a href=\"http://host/?a=1&amp;b=&quot;2&quot;&lt;x&gt;\" target='_top'>"));
}

TEST_F(DocumentStructureTest, BlocksAreNumberedAfterTheirChildrenAcrossPagesAndWrapAt16Bits)
{
    // HTML > (HEAD > TITLE, BODY > (DIV > P, SPAN))
    const std::vector<StructElement> tree = {element("HTML", 2), element("HEAD", 1), element("TITLE", 0),
                                             element("BODY", 2), element("DIV", 1),  element("P", 0),
                                             element("SPAN", 0)};
    const QString first = build(tree);
    EXPECT_EQ(blockIds(first), QStringList({"d0", "d1", "d3", "d2"}));
    EXPECT_TRUE(first.contains("togglediv(this, d3)\" >-</span><span class=klam>&lt;</span>BODY"));
    EXPECT_EQ(blockIds(build(tree)), QStringList({"d0", "d4", "d6", "d5"}));

    counter = 32766;
    const QString wrapped = build(tree);
    EXPECT_EQ(blockIds(wrapped), QStringList({"d0", "d32767", "d-32767", "d-32768"}));
    // A negative number would read as a subtraction in the page's script.
    EXPECT_TRUE(wrapped.contains("onclick=\"togglediv(this, document.getElementById('d-32768'))\" >-</span>"
                                 "<span class=klam>&lt;</span>DIV"));
    EXPECT_EQ(counter, -32767);
}

TEST_F(DocumentStructureTest, ADeepTreeIsWrittenWhole)
{
    constexpr int depth = 20000;
    std::vector<StructElement> tree;
    for (int i = 0; i < depth; ++i)
        tree.push_back(element("DIV", i + 1 < depth ? 1 : 0));
    const QString page = build(std::move(tree));
    EXPECT_EQ(page.count("<span class=klam>&lt;</span>/DIV"), depth - 2 + 1);
    EXPECT_TRUE(page.contains(QString("style='text-indent: %1em'><span class=spc>").arg((depth - 1) * 2)));
    EXPECT_TRUE(page.endsWith("</div></div>\r\n</BODY></HTML>"));
}

TEST_F(DocumentStructureTest, TheListingReadsIntoATree)
{
    const StructTree tree =
        DocumentStructure::ReadTree("http://h/", R"([["HTML",1],["A",0,"i",null,"t",null,"h.html"]])");
    ASSERT_EQ(tree.elements.size(), 2u);
    EXPECT_EQ(tree.url, "http://h/");
    EXPECT_EQ(tree.elements[0].tag, "HTML");
    EXPECT_EQ(tree.elements[0].childCount, 1);
    ASSERT_TRUE(holdsEntries(tree.elements[1].attributes, 5, "attribute of the link"));
    EXPECT_EQ(tree.elements[1].attributes[0], "i");
    EXPECT_TRUE(tree.elements[1].attributes[1].isEmpty());
    EXPECT_EQ(tree.elements[1].attributes[4], "h.html");
    EXPECT_TRUE(tree.elements[1].attributes[12].isEmpty());

    for (const char* broken : {"", "{}", "[[\"HTML\"]]", "[1,2]"})
        EXPECT_TRUE(DocumentStructure::ReadTree("http://h/", broken).elements.empty()) << broken;
}

TEST_F(DocumentStructureTest, AListingThatEndsEarlyClosesItsOpenBlocks)
{
    const QString page = build({element("HTML", 2), element("BODY", 3), element("P", 0)});
    EXPECT_TRUE(page.endsWith("/BODY<span class=klam>&gt;</span></div>\r\n</div><div class=knoten ><span "
                              "class=spc>&nbsp;</span><span class=klam>&lt;</span>/HTML<span "
                              "class=klam>&gt;</span></div></div>\r\n</BODY></HTML>"));
}

TEST_F(DocumentStructureTest, TheFramePageLinksTheFramesAddressAWebPageMayHandOn)
{
    const char* served = "http://host/dir/page.html";
    const char* local = "file:///home/u/page.html";
    const struct
    {
        const char* page;
        const char* origin;
        const char* src;
        const char* address; // "" when the src is named as text, without a link
    } cases[] = {
        {served, "http://host", "http://other/f.html", "http://other/f.html"},
        {served, "http://host", "/f.html", "http://host/f.html"},
        {served, "http://host", "f.html?a=1&b=2", "http://host/dir/f.html?a=1&amp;b=2"},
        // A served page may not hand on a file of this machine or a page of the program.
        {served, "http://host", "file:///etc/passwd", ""},
        {served, "http://host", "vantrel://misc/lo.gif", ""},
        {served, "http://host", "view-source:file:///etc/passwd", ""},
        // Nor may a document it made, whatever its address says.
        {"blob:http://host/0b5e", "http://host", "file:///etc/passwd", ""},
        {"about:srcdoc", "http://host", "vantrel://misc/lo.gif", ""},
        // A local page the user opened keeps its frames' addresses.
        {local, "file://", "file:///home/u/f.html", "file:///home/u/f.html"},
        {local, "null", "f.html", "file:///home/u/f.html"},
    };
    for (const auto& c : cases) {
        const QString page = DocumentStructure::FrameFallbackPage(c.src, c.page, c.page, c.origin);
        const QString address = QString::fromUtf8(c.address);
        if (address.isEmpty()) {
            EXPECT_FALSE(page.contains("<a ")) << c.src;
            EXPECT_TRUE(page.contains("align=left>" + QString::fromUtf8(c.src) + "</td>")) << c.src;
        } else {
            EXPECT_TRUE(page.contains("<a href='" + address + "'>" + address + "</a>")) << c.src;
        }
        EXPECT_TRUE(page.contains("<title>Cross-Domain Reference</title>"));
        EXPECT_TRUE(page.contains("<B>DOM access denied !</B>"));
        EXPECT_TRUE(page.endsWith("</body></HTML>"));
    }
}

} // namespace
