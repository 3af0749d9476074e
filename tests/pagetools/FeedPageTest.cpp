/*
 * Follows a feed from XML text to the HTML page shown for it. The helpers parse a string into an
 * XmlDocument, FeedReader turns that into a FeedContent, and FeedPageBuilder writes the page from
 * it and a FeedPageLook. The reader tests stop at the FeedContent; the page tests search the
 * finished markup, or parse it again to look at its text, elements and attributes. Larger rule
 * sets stand in tables whose rows run through one loop, so a new rule is usually a new row.
 */
#include "AppFixture.h"
#include "TableRows.h"
#include "pagetools/FeedPageBuilder.h"
#include "pagetools/FeedReader.h"
#include "platform/HtmlDocument.h"
#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// An http address makes this a served feed. Relative addresses in a feed are resolved against it,
// so "/relative.png" counts as a web address in the channel picture test. It also comes back as
// the source of a parse error.
const QString kFeedAddress = "http://127.0.0.1/feed.xml";

// The outcome of loadXML is not looked at here: text that does not parse still goes to Read, which
// reports it as a ParseError. The tests of broken feeds depend on that.
FeedContent readFeed(const QString& xml)
{
    XmlDocument document;
    document.loadXML(xml);
    return FeedReader::Read(document, kFeedAddress);
}

// These values return in the expected markup: 42 in the link target "frm42_1", the picture base in
// front of "minus.gif" and "lo.gif". Fields not set keep their defaults, and the channel picture
// test counts on showChannelImage being on by default.
FeedPageLook imageLook()
{
    FeedPageLook look;
    look.toggleImages = true;
    look.windowNumber = 42;
    look.pictureBase = "vantrel://misc/";
    return look;
}

QString pageOf(const QString& xml, const FeedPageLook& look = imageLook())
{
    return FeedPageBuilder::BuildPage(readFeed(xml), look);
}

// The channel goes in unescaped, so callers write elements plainly and markup meant as text with
// entities: "&lt;b&gt;" reaches the FeedContent as "<b>". The dc: prefix is never declared here,
// so the dc:date cases also rely on an undeclared prefix being accepted and matched as written.
QString rss(const QString& version, const QString& channel)
{
    return "<rss version='" + version + "'><channel>" + channel + "</channel></rss>";
}

// The text of the page, white space runs as one blank (cells and headings join without one).
QString renderedText(const QString& page)
{
    // A page that cannot be parsed gives the same empty string as a page without text.
    const std::optional<HtmlDocument> document = HtmlDocument::Parse(page);
    return document ? document->root().RenderedText().simplified() : QString();
}

// Item numbers of the toggles the page holds, in order.
QList<int> toggleNumbers(const QString& page)
{
    QList<int> numbers;
    // The pattern fits both kinds of toggle, "id=di1 src=" for a picture and "id=di1 class=" for a
    // text marker, as both write the id without quotes and a blank after it. Row ids such as 'dr1'
    // do not match.
    static const QRegularExpression toggle("id=di(\\d+) ");
    for (auto match = toggle.globalMatch(page); match.hasNext();)
        numbers << match.next().captured(1).toInt();
    return numbers;
}

using FeedReaderTest = AppFixture;
using FeedPageTest = AppFixture;

// The rows set the formats against each other: an element name that counts in one format must be
// ignored in another, and a missing element must read as empty instead of failing.
TEST_F(FeedReaderTest, EachFormatIsReadByItsOwnNamesAsWritten)
{
    struct Case
    {
        const char* name;
        QString xml;
        FeedContent::Kind kind;
        QString title, imageUrl, publicationDate, modifiedDate;
        QList<QStringList> items; // title, link, description, date
    };
    // In the Atom rows the first link's href is taken, and content wins over summary. Content that
    // has just a src holds no text, so that entry falls back to its summary. A title of type html
    // is decoded twice: "&amp;amp;" leaves the XML as "&amp;" and is then read as HTML to give
    // "&", while tags and the script's text drop out. A title of type text is decoded once, so "a
    // &lt;b&gt; b" stays "a <b> b".
    const Case cases[] = {
        {"RSS 2.0, dc:date ignored",
         rss("2.0",
             "<title>Channel</title><lastBuildDate>Mon</lastBuildDate><dc:date>2026-01-01</dc:date>"
             "<image><url>http://e.example/logo.png</url></image>"
             "<item><title>One</title><link>http://e.example/1</link><description>&lt;b&gt;bold&lt;/b&gt;"
             "</description><pubDate>Tue</pubDate></item>"
             "<item><title>Two</title></item>"),
         FeedContent::Kind::Rss,
         "Channel",
         "http://e.example/logo.png",
         "",
         "Mon",
         {{"One", "http://e.example/1", "<b>bold</b>", "Tue"}, {"Two", "", "", ""}}},
        {"RSS 0.91 takes dc:date when pubDate is empty",
         rss("0.91", "<title>Old</title><pubDate></pubDate><dc:date>2026-01-01</dc:date>"),
         FeedContent::Kind::Rss,
         "Old",
         "",
         "2026-01-01",
         "",
         {}},
        {"RSS 0.91 keeps its pubDate",
         rss("0.91", "<title>Old</title><pubDate>Wed</pubDate><dc:date>2026-01-01</dc:date>"),
         FeedContent::Kind::Rss,
         "Old",
         "",
         "Wed",
         "",
         {}},
        {"CDATA and child elements give their text",
         rss("2.0",
             "<title>T <i>x</i></title><item><description><![CDATA[<p>para</p>]]></description></item>"),
         FeedContent::Kind::Rss,
         "T x",
         "",
         "",
         "",
         {{"", "", "<p>para</p>", ""}}},
        {"RSS without channel",
         "<rss version='2.0'><item><title>Lost</title></item></rss>",
         FeedContent::Kind::Rss,
         "",
         "",
         "",
         "",
         {}},
        {"RSS channel without title reads as empty",
         rss("2.0", "<item><title>One</title></item>"),
         FeedContent::Kind::Rss,
         "",
         "",
         "",
         "",
         {{"One", "", "", ""}}},
        {"RDF items beside the channel",
         "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' xmlns='http://purl.org/rss/1.0/'>"
         "<channel><title>Rdf</title><image "
         "rdf:resource='http://e.example/r.png'/><dc:date>d</dc:date></channel>"
         "<item><title>A</title><link>http://e.example/a</link><description>About a</description>"
         "<dc:date>d</dc:date></item></rdf:RDF>",
         FeedContent::Kind::Rdf,
         "Rdf",
         "http://e.example/r.png",
         "",
         "",
         {{"A", "http://e.example/a", "About a", ""}}},
        {"RDF items inside the channel are not read",
         "<rdf:RDF><channel><title>Rdf</title><item><title>Inside</title></item></channel></rdf:RDF>",
         FeedContent::Kind::Rdf,
         "Rdf",
         "",
         "",
         "",
         {}},
        {"RDF under another prefix is no RDF",
         "<r:RDF "
         "xmlns:r='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><channel><title>X</title></channel></r:RDF>",
         FeedContent::Kind::UnknownType,
         "",
         "",
         "",
         "",
         {}},
        {"Atom: content, else summary, and link href; no updated",
         "<feed xmlns='http://www.w3.org/2005/Atom'><title>Atom</title><updated>2026</updated>"
         "<entry><title>E</title><summary>Sum</summary><updated>2026</updated>"
         "<link rel='alternate' href='http://e.example/e'/><link href='http://e.example/second'/></entry>"
         "<entry><title>Bare</title><content type='html'>&lt;i&gt;c&lt;/i&gt;</content><link "
         "rel='x'/></entry>"
         "<entry><title>Both</title><summary>Short</summary><content>Long</content></entry>"
         "<entry><title>Out of line</title><summary type='html'>&lt;b&gt;s&lt;/b&gt;</summary>"
         "<content src='http://e.example/full'/></entry>"
         "<entry><title>None</title></entry>"
         "</feed>",
         FeedContent::Kind::Atom,
         "Atom",
         "",
         "",
         "",
         {{"E", "http://e.example/e", "Sum", ""},
          {"Bare", "", "<i>c</i>", ""},
          {"Both", "", "Long", ""},
          {"Out of line", "", "<b>s</b>", ""},
          {"None", "", "", ""}}},
        {"Atom titles of type html read as their text, others as written",
         "<feed xmlns='http://www.w3.org/2005/Atom'><title type='html'>Atom &lt;b&gt;feed&lt;/b&gt; "
         "&amp;amp; "
         "more</title><entry><title type='html'>&lt;i&gt;Entry&lt;/i&gt; &lt;script&gt;x()&lt;/script&gt;"
         "</title></entry><entry><title type='text'>a &lt;b&gt; b</title></entry>"
         "<entry><title type='xhtml'><div xmlns='http://www.w3.org/1999/xhtml'><b>X</b>html</div></title>"
         "</entry></feed>",
         FeedContent::Kind::Atom,
         "Atom feed & more",
         "",
         "",
         "",
         {{"Entry", "", "", ""}, {"a <b> b", "", "", ""}, {"Xhtml", "", "", ""}}},
        {"Atom 0.3 modified",
         "<feed version='0.3'><title>Old atom</title><modified>2004</modified></feed>",
         FeedContent::Kind::Atom,
         "Old atom",
         "",
         "",
         "2004",
         {}},
        {"Unknown root",
         "<html><title>Page</title></html>",
         FeedContent::Kind::UnknownType,
         "",
         "",
         "",
         "",
         {}},
    };
    for (const Case& c : cases) {
        // The checks below do not stop at a failure, so the trace is what ties each message to its
        // row.
        SCOPED_TRACE(c.name);
        const FeedContent feed = readFeed(c.xml);
        EXPECT_EQ(feed.kind, c.kind);
        EXPECT_EQ(feed.title, c.title);
        EXPECT_EQ(feed.imageUrl, c.imageUrl);
        EXPECT_EQ(feed.publicationDate, c.publicationDate);
        EXPECT_EQ(feed.modifiedDate, c.modifiedDate);
        // Flattening the items into string lists lets one comparison cover their number, order and
        // four fields. A null QString equals "", so it makes no difference which of the two the
        // reader leaves for a missing element.
        QList<QStringList> items;
        for (const FeedItem& item : feed.items)
            items << QStringList{item.title, item.link, item.description, item.date};
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(FeedReaderTest, ADocumentThatDidNotParseKeepsWhyWhereAndFromWhere)
{
    const FeedContent feed = readFeed("<rss>\n<channel>\n<title>x</channel></rss>");
    EXPECT_EQ(feed.kind, FeedContent::Kind::ParseError);
    // Just its presence is checked, which leaves the wording of the reason free to change.
    EXPECT_FALSE(feed.errorReason.isEmpty());
    EXPECT_EQ(feed.errorLine, 3);
    EXPECT_EQ(feed.errorUrl, kFeedAddress);

    // An empty document that reports no error is an empty page.
    EXPECT_EQ(FeedReader::Read(XmlDocument(), kFeedAddress).kind, FeedContent::Kind::Empty);
}

TEST_F(FeedPageTest, TheDatesShownFollowTheFormatsRules)
{
    // One channel serves both versions, so the version attribute alone decides whether its dc:date
    // is shown.
    const QString dcDate = "<title>C</title><dc:date>2026-03-04</dc:date><item><title>I</title></item>";
    EXPECT_FALSE(pageOf(rss("2.0", dcDate)).contains("Publication date:"));
    // Looking for the date itself as well as the label makes sure it does not turn up elsewhere on
    // the page.
    EXPECT_FALSE(pageOf(rss("2.0", dcDate)).contains("2026-03-04"));
    EXPECT_TRUE(renderedText(pageOf(rss("0.91", dcDate))).contains("Publication date:2026-03-04"));

    // The reader decodes this date to "P <1>" and the builder has to escape it again: the markup
    // must hold "P &lt;1&gt;" while the rendered text shows "P <1>".
    const QString both =
        pageOf(rss("2.0", "<title>C</title><pubDate>P &lt;1&gt;</pubDate><lastBuildDate>M</lastBuildDate>"));
    // indexOf gives -1 for a missing label, which would also be the smaller number. The rendered
    // text checked below is what proves that both labels are there.
    EXPECT_LT(both.indexOf("Publication date:"), both.indexOf("Modified:"));
    EXPECT_TRUE(both.contains("P &lt;1&gt;"));
    EXPECT_TRUE(renderedText(both).contains("Publication date:P <1>Modified:M"));

    // The root has no namespace here, so the element name feed is enough for the format. Neither
    // updated nor published may reach the page, whether from the feed or from its entry.
    const QString atom = pageOf("<feed><title>A</title><updated>2026</updated><entry><title>E</title>"
                                "<updated>2026</updated><published>2025</published></entry></feed>");
    EXPECT_FALSE(atom.contains("Modified:"));
    EXPECT_FALSE(atom.contains("2026"));
    EXPECT_FALSE(atom.contains("2025"));
}

// Numbers start at 1 and tie an item's parts together: di1 is its toggle, dr1 its description row
// and ifr1 the box inside that row.
TEST_F(FeedPageTest, EveryItemGetsItsNumberedBlockWithoutLimit)
{
    QString items;
    for (int i = 1; i <= 40; ++i)
        items += QString("<item><title>Item %1</title><description>Text %1</description></item>").arg(i);
    const QString page = pageOf(rss("2.0", "<title>Many</title>" + items));
    QList<int> expected;
    for (int i = 1; i <= 40; ++i)
        expected << i;
    // Comparing the whole list catches a gap, a repeated number and a wrong order at once.
    EXPECT_EQ(toggleNumbers(page), expected);
    EXPECT_TRUE(page.contains("<tr unselectable='on' id='dr40'>"));
    // The descriptions are cleaned side by side; each lands in its own item's block.
    for (int i = 1; i <= 40; ++i)
        EXPECT_TRUE(page.contains(QString("id='ifr%1' >Text %1</div>").arg(i))) << i;
    EXPECT_FALSE(page.contains("id=di41 "));

    // RDF items inside the channel are none.
    EXPECT_EQ(toggleNumbers(pageOf("<rdf:RDF><channel><title>R</title><item><title>In</title></item>"
                                   "</channel></rdf:RDF>")),
              QList<int>());
}

// The FeedContent holds the decoded title "A & B". PageTitle hands it on unchanged because a
// window title is no markup, while the page needs it escaped exactly once, in the title element
// and in the heading.
TEST_F(FeedPageTest, TheTitleIsEscapedOnThePageAndPlainForTheWindow)
{
    const FeedContent feed = readFeed(rss("2.0", "<title>A &amp; B</title>"));
    const QString page = FeedPageBuilder::BuildPage(feed, imageLook());
    EXPECT_EQ(FeedPageBuilder::PageTitle(feed), "A & B");
    EXPECT_TRUE(page.contains("<title>A &amp; B</title>"));
    EXPECT_TRUE(page.contains("<div class='mainhdr' unselectable='on' >A &amp; B</div>"));
    EXPECT_FALSE(page.contains("A & B"));
}

TEST_F(FeedPageTest, TheSpecialPagesSayWhatWentWrong)
{
    // The root decides the format, so the title inside this HTML document must not become the
    // feed's title.
    const FeedContent unknown = readFeed("<html><head><title>No feed</title></head></html>");
    const QString unknownPage = FeedPageBuilder::BuildPage(unknown, imageLook());
    EXPECT_EQ(renderedText(unknownPage), "Feed Type unknown.");
    EXPECT_TRUE(unknownPage.contains("<title></title>"));
    EXPECT_EQ(FeedPageBuilder::PageTitle(unknown), "");

    const FeedContent broken = readFeed("<rss>\n<channel>\n<title>&lt;x</channel></rss>");
    const QString brokenPage = FeedPageBuilder::BuildPage(broken, imageLook());
    EXPECT_EQ(FeedPageBuilder::PageTitle(broken), "The XML page cannot be displayed.");
    // The message goes to the window through PageTitle and into the page's body, but the title
    // element stays empty.
    EXPECT_TRUE(brokenPage.contains("<title></title>"));
    EXPECT_TRUE(brokenPage.contains("unselectable='off'>"));
    // The reason is taken from the FeedContent, so this does not depend on the parser's wording.
    // The blank before "Source" and "Line" comes from the page, whereas heading and "Error:" join
    // without one.
    const QString expected = "The XML page cannot be displayed.Error: " + broken.errorReason +
                             " Source: " + kFeedAddress + " Line: 3";
    // As std::string both sides are printed as readable text when they differ.
    EXPECT_EQ(renderedText(brokenPage).toStdString(), expected.toStdString());

    // A FeedContent that no reader has filled must still build a page, with no text on it and no
    // window title.
    const QString empty = FeedPageBuilder::BuildPage(FeedContent{}, imageLook());
    EXPECT_EQ(renderedText(empty), "");
    EXPECT_EQ(FeedPageBuilder::PageTitle(FeedContent{}), "");
}

TEST_F(FeedPageTest, TheTogglesArePicturesOrTextMarkers)
{
    const QString feed =
        rss("2.0", "<title>C</title><item><title>I</title><description>D</description></item>");
    const QString pictures = pageOf(feed);
    EXPECT_TRUE(pictures.contains("<img unselectable='on' id=di1 src=\"vantrel://misc/minus.gif\">"));
    // The page holds a second minus picture besides the item's own. It carries no id, so
    // toggleNumbers does not count it.
    EXPECT_TRUE(pictures.contains("<img unselectable='on' src=\"vantrel://misc/minus.gif\" >"));
    EXPECT_TRUE(pictures.contains("<noscript>"));
    EXPECT_FALSE(pictures.contains("class='toggle'>"));

    // Changing this one field must switch both toggles and drop the noscript part, and leave the
    // rest of the look alone.
    FeedPageLook textLook = imageLook();
    textLook.toggleImages = false;
    const QString text = pageOf(feed, textLook);
    EXPECT_TRUE(text.contains("<div unselectable='on' id=di1 class='toggle'>-</div>"));
    EXPECT_TRUE(text.contains("<div unselectable='on' class='toggle' unselectable='on'>-</div>"));
    EXPECT_FALSE(text.contains("minus.gif"));
    EXPECT_FALSE(text.contains("<noscript>"));
    // The frame's pictures stay.
    EXPECT_TRUE(text.contains("src='vantrel://misc/lo.gif'"));
}

// Whatever the feed says, the page holds no script, no event attribute and no address that
// would run one, and its head begins with the policy that forbids them.
TEST_F(FeedPageTest, ThePageRunsNothingOfItsOwnWhateverTheFeedHolds)
{
    // Each field tries another way into the markup: a whole element, a quote that ends an
    // attribute, an event attribute, a javascript: address. The entities are decoded by the
    // reader, so the builder receives real tags and quotes and has to deal with them itself.
    const QString hostile = rss(
        "2.0", "<title>&lt;script&gt;alert(1)&lt;/script&gt;</title>"
               "<image><url>http://e.example/a.png' onerror='alert(1)</url></image>"
               "<pubDate>&lt;img src=x onerror=alert(1)&gt;</pubDate>"
               "<item><title>&lt;b onclick=alert(1)&gt;</title><link>javascript:alert(1)</link>"
               "<description>&lt;script&gt;alert(1)&lt;/script&gt;&lt;p onmouseover='alert(1)'&gt;p&lt;/p&gt;"
               "&lt;a href='javascript:alert(1)'&gt;a&lt;/a&gt;</description>"
               "<pubDate>\"&gt;&lt;script&gt;</pubDate></item>");
    // Both kinds of toggle write different markup, so the page is checked with each. The ASSERT
    // inside leaves just this lambda, so a page that does not parse ends its own row.
    forEachRow({true, false}, [&](const bool images) {
        FeedPageLook look = imageLook();
        look.toggleImages = images;
        // Set flags let more of the feed through, as cleaning.images does for pictures in the
        // policy test below. The page must stay free of scripts even with them on.
        look.cleaning = {true, true, true};
        const QString page = pageOf(hostile, look);
        // The position matters as much as the content: a policy in a meta element does not govern
        // what stands before it, so nothing but the opening tags may precede it.
        EXPECT_TRUE(page.startsWith("<html>\r\n<head>" +
                                    FeedPageBuilder::ContentSecurityPolicy(look, "http://e.example/a.png' "
                                                                                 "onerror='alert(1)") +
                                    "<title>"));
        // The string cannot simply be searched for "onerror" or "script", since escaped text may
        // rightly contain them. Parsing shows what became an element or attribute and what stayed
        // text.
        const std::optional<HtmlDocument> document = HtmlDocument::Parse(page);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->root().descendantElements(u"SCRIPT").empty());
        for (const HtmlNode* element : document->root().descendantElements()) {
            for (const auto& attribute : element->attributes()) {
                // Matching the prefix instead of a list of names covers event attributes of
                // whatever name, in upper or lower case.
                EXPECT_FALSE(attribute.name.startsWith("on", Qt::CaseInsensitive))
                    << element->tagName().toStdString() << " " << attribute.name.toStdString();
                EXPECT_FALSE(attribute.value.contains("javascript", Qt::CaseInsensitive))
                    << element->tagName().toStdString() << " " << attribute.name.toStdString();
            }
        }
    });
}

// The feed's pictures load only while they are on; its channel picture alone while it is shown.
TEST_F(FeedPageTest, ThePolicyLetsInTheFeedsPicturesOnlyWhileTheyAreOn)
{
    // The text ends inside img-src so that a row can add its sources before the closing quote. The
    // vantrel: source keeps the page's own pictures, such as minus.gif, working, and inline styles
    // are allowed because the page writes style attributes.
    const QString fixed = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                          "script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'; "
                          "form-action 'none'; style-src 'unsafe-inline'; img-src vantrel:";
    struct Case
    {
        bool pictures;
        bool channelPicture;
        QString channelAddress;
        // What must follow "vantrel:", with its leading blank; empty when no further source is
        // allowed.
        QString sources;
    };
    // With pictures on, both web schemes are open and the channel's address adds nothing. With
    // them off, the source is that one address: trimmed, scheme and host in lower case, without
    // its query. A semicolon or comma would end the directive or the policy and a double quote the
    // attribute, so "a;b,c'd\"e.png" becomes "a%3Bb%2Cc%27d%22e.png". An address without a path,
    // or with one ending in "/", is refused because as a source it would match more than one
    // picture.
    const Case cases[] = {
        {true, true, "http://e.example/c.png", " http: https:"},
        {true, false, "", " http: https:"},
        {false, true, "http://e.example:8080/c.png?x=1", " http://e.example:8080/c.png"},
        {false, true, " HTTPS://E.example/a;b,c'd\"e.png ", " https://e.example/a%3Bb%2Cc%27d%22e.png"},
        {false, false, "http://e.example/c.png", ""},
        // Nothing that would let more than the one picture in, or break out of the policy.
        {false, true, "http://e.example/pictures/", ""},
        {false, true, "http://e.example", ""},
        {false, true, "http://user:pw@e.example/c.png", ""},
        {false, true, "http://e.example; img-src *", ""},
        {false, true, "ftp://e.example/c.png", ""},
        {false, true, "/c.png", ""},
        {false, true, "", ""},
    };
    for (const Case& c : cases) {
        FeedPageLook look = imageLook();
        look.cleaning.images = c.pictures;
        look.showChannelImage = c.channelPicture;
        EXPECT_EQ(FeedPageBuilder::ContentSecurityPolicy(look, c.channelAddress), fixed + c.sources + "\">")
            << c.channelAddress.toStdString();
    }
}

// The same address is tried as channel picture and as item link, since the two follow different
// rules: a picture needs http or https, a link may also be ftp, news or mailto.
TEST_F(FeedPageTest, OnlyWebAddressesBecomeTheChannelPictureAndOnlyLinkSchemesBecomeLinks)
{
    struct Case
    {
        QString address;
        bool picture;
        bool link;
    };
    // The scheme is judged after resolving, so "e.example/a.png" passes as a path on the feed's
    // own host, not as another site. Surrounding blanks and upper-case schemes do not matter, but
    // an empty address gives neither picture nor link, although it could be resolved to the feed
    // itself.
    const Case cases[] = {
        {"http://e.example/a.png", true, true},
        {"HTTPS://e.example/a.png?x=1&y='2'", true, true},
        {"ftp://e.example/a", false, true},
        {"news:comp.lang", false, true},
        {"mailto:a@e.example", false, true},
        {"  http://e.example/blank  ", true, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"data:image/png;base64,AAAA", false, false},
        {"vantrel://written/x", false, false},
        {"view-source:http://e.example/a.png", false, false},
        {"view-source:file:///etc/passwd", false, false},
        {"view-source: JavaScript:alert(1)", false, false},
        // A served feed's addresses are read against it, as the engine reads a page's.
        {"/relative.png", true, true},
        {"e.example/a.png", true, true},
        {"x/../../../../canary.mp3", true, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // The address must be escaped to get through the XML: the bare "&" in "?x=1&y='2'" would
        // otherwise make the feed a parse error and the row would test the wrong page.
        const QString page = pageOf(rss("2.0", "<title>C</title><image><url>" + c.address.toHtmlEscaped() +
                                                   "</url></image><item><title>I</title><link>" +
                                                   c.address.toHtmlEscaped() + "</link></item>"));
        EXPECT_EQ(page.contains("id='ImgID'"), c.picture);
        EXPECT_EQ(page.contains("class='lnka'"), c.link);
    }
    // A picture's address with quotes stays inside its single-quoted value: as written in a feed
    // of this machine, its double quote percent-encoded as the engine resolves it in a served one.
    XmlDocument document;
    // Loaded by hand because readFeed always passes the served address, and this check needs a
    // file: address.
    document.loadXML(rss("2.0", "<title>C</title><image><url>http://e.example/a'b\".png</url></image>"));
    const QString quoted =
        FeedPageBuilder::BuildPage(FeedReader::Read(document, "file:///home/u/feed.xml"), imageLook());
    EXPECT_TRUE(quoted.contains("src='http://e.example/a&#39;b&quot;.png'"));
    EXPECT_TRUE(pageOf(rss("2.0", "<title>C</title><image><url>http://e.example/a'b\".png</url></image>"))
                    .contains("src='http://e.example/a&#39;b%22.png'"));

    // The address is one that gives a picture in the table above, so its absence here comes from
    // the look alone.
    FeedPageLook withoutPicture = imageLook();
    withoutPicture.showChannelImage = false;
    EXPECT_FALSE(
        pageOf(rss("2.0", "<title>C</title><image><url>http://e.example/a.png</url></image>"), withoutPicture)
            .contains("ImgID"));
}

TEST_F(FeedPageTest, AnItemShowsItsTitleLinkDateAndCleanedDescription)
{
    FeedPageLook look = imageLook();
    // Keeps the anchor in the first item's description, which is expected below with a target
    // added.
    look.cleaning.links = true;
    const QString page = pageOf(
        rss("2.0",
            "<title>C</title><item><title>One</title><link>http://e.example/1?a=1&amp;b=\"2\"</link>"
            "<description>&lt;a href='http://e.example/more'&gt;more&lt;/a&gt;&lt;script&gt;x"
            "&lt;/script&gt;</description><pubDate>Tue</pubDate></item>"
            "<item><title>Two</title></item>"
            "<item><title>Three</title><description>&lt;script&gt;x&lt;/script&gt;</description></item>"),
        look);
    // Two encodings meet in this address: the quotes around 2 are percent-encoded, giving
    // "%222%22", and the "&" is escaped for the attribute as "&amp;". The 42 in the target is the
    // look's window number.
    EXPECT_TRUE(
        page.contains("<div class='itemhdr' unselectable='off' >One <a unselectable='on' class='lnka' "
                      "href=\"http://e.example/1?a=1&amp;b=%222%22\" target=\"frm42_1\">"
                      " \u2022\u2022\u2022</a></div>"));
    EXPECT_TRUE(page.contains("style='font-size: xx-small'>Tue</td></tr>"));
    // The script goes together with its text: no "x" is left between the anchor and the end of the
    // box.
    EXPECT_TRUE(page.contains("<div unselectable='off' class='scroll' id='ifr1' >"
                              "<a href=\"http://e.example/more\" target=\"frm42_1\">more</a></div>"));
    // An item without link or description keeps its toggle and its empty description row.
    EXPECT_TRUE(page.contains("<div class='itemhdr' unselectable='off' >Two</div>"));
    EXPECT_TRUE(page.contains("id=di2 "));
    // The cell holds no ifr2 box, unlike item 3 below, whose description is also empty once
    // cleaned. What counts is whether the feed gave a description, not what cleaning left of it.
    EXPECT_TRUE(
        page.contains("<tr unselectable='on' id='dr2'><td unselectable='on' class='dfont' height='0px' "
                      "width='320' colspan=2></td></tr>"));
    // One whose description cleans to nothing keeps the description's box.
    EXPECT_TRUE(page.contains("<div unselectable='off' class='scroll' id='ifr3' ></div>"));
}

} // namespace
