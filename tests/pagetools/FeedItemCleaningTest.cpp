#include "pagetools/FeedItemCleaning.h"
#include "AppFixture.h"
#include "TableRows.h"
#include "app/TextHelpers.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "platform/HtmlDocument.h"

#include <gtest/gtest.h>

using FeedItemCleaning::SanitizeFeedHtml;

namespace {

// Some text, a picture, a script and a link.
const QString kPlainItem = "News text <img src=\"http://e.example/p.png\"><script>alert(1)</script>"
                           "<a href=\"http://e.example/story\">more</a>";

// The target of item 3 in the window numbered 4711.
const QString kTarget = "frm4711_3";

class FeedItemCleaningTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        prefer.LoadPref();
        settings = std::make_unique<PreferExt>(prefer);
        settings->LoadPrefExt();
    }

    Prefer prefer;
    std::unique_ptr<PreferExt> settings;
};

std::vector<FeedItemSwitches> allSwitchCombinations()
{
    std::vector<FeedItemSwitches> combinations;
    for (int bits = 0; bits < 8; ++bits)
        combinations.push_back({(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0});
    return combinations;
}

std::string describe(const FeedItemSwitches& switches)
{
    return std::string("images ") + (switches.images ? "on" : "off") + ", objects " +
           (switches.activeX ? "on" : "off") + ", links " + (switches.links ? "on" : "off");
}

} // namespace

TEST_F(FeedItemCleaningTest, DefaultsDropPictureAndScriptAndDisarmTheLink)
{
    EXPECT_EQ(settings->ActiveRSSImages(), 0);
    EXPECT_EQ(settings->ActiveRSSActiveX(), 0);
    EXPECT_EQ(settings->ActiveRSSLinks(), 0);
    EXPECT_EQ(SanitizeFeedHtml(kPlainItem, kTarget, *settings),
              "News text <a href=\"\" title=\"http://e.example/story\" target=\"\">more</a>");
}

TEST_F(FeedItemCleaningTest, ActiveLinksKeepTheirAddressAndOpenInTheItemsWindow)
{
    settings->setActiveRSSLinks(-1);
    EXPECT_EQ(SanitizeFeedHtml(kPlainItem, kTarget, *settings),
              "News text <a href=\"http://e.example/story\" target=\"frm4711_3\">more</a>");
}

TEST_F(FeedItemCleaningTest, PicturesAndObjectsFollowTheirSettings)
{
    const QString item = "<img src=\"http://e.example/p.png\" alt=\"p\"><script>alert(1)</script>"
                         "<embed src=\"http://e.example/m.swf\"><object data=\"http://e.example/o\"><param "
                         "name=\"a\" value=\"b\"></object><applet code=\"A.class\">j</applet>";
    struct Case
    {
        bool images;
        bool activeX;
        QString cleaned;
    };
    const Case cases[] = {
        {false, false, ""},
        {true, false, "<img src=\"http://e.example/p.png\" alt=\"p\">"},
        {false, true,
         "<embed src=\"http://e.example/m.swf\"><object data=\"http://e.example/o\"><param name=\"a\" "
         "value=\"b\"></object><applet code=\"A.class\">j</applet>"},
        {true, true,
         "<img src=\"http://e.example/p.png\" alt=\"p\"><embed src=\"http://e.example/m.swf\"><object "
         "data=\"http://e.example/o\"><param name=\"a\" value=\"b\"></object><applet "
         "code=\"A.class\">j</applet>"},
    };
    for (const Case& c : cases) {
        settings->setActiveRSSImages(c.images ? -1 : 0);
        settings->setActiveRSSActiveX(c.activeX ? -1 : 0);
        EXPECT_EQ(SanitizeFeedHtml(item, kTarget, *settings), c.cleaned) << c.images << c.activeX;
    }
}

TEST(FeedItemCleaning, AttributesAndAddressesAreCleanedWhateverTheSettings)
{
    const FeedItemSwitches links{false, false, true};
    const std::pair<QString, QString> cases[] = {
        {"<a href=\"HTTPS://e.example/\">s</a>", "<a href=\"HTTPS://e.example/\" target=\"t\">s</a>"},
        {"<a href=\"ftp://f.example/x\">f</a><a href=\"news:comp.lang\">n</a><a "
         "href=\"mailto:a@b.example\">m</a>",
         "<a href=\"ftp://f.example/x\" target=\"t\">f</a><a href=\"news:comp.lang\" target=\"t\">n</a>"
         "<a href=\"mailto:a@b.example\" target=\"t\">m</a>"},
        {"<a href=\"/relative/page\">r</a><a href=\"//other.example/\">p</a><a "
         "href=\"file:///etc/passwd\">l</a><a href=\"view-source:http://e.example/\">v</a>",
         "<a target=\"t\">r</a><a target=\"t\">p</a><a target=\"t\">l</a><a target=\"t\">v</a>"},
        // Read as a browser reads it: blanks before the scheme, tabs and line breaks in it.
        {"<a href=\"&#10; &#1;HT&#9;T&#13;P://e.example/\">w</a><a href=\"mailtos:a@b.example\">x</a>"
         "<a href=\":http://e.example/\">c</a><a href=\"http\">n</a>",
         "<a href=\"\n \u0001HT\tT\rP://e.example/\" target=\"t\">w</a><a target=\"t\">x</a>"
         "<a target=\"t\">c</a><a target=\"t\">n</a>"},
        {"<a href=\"http://e.example/\" target=\"_top\">t</a>",
         "<a href=\"http://e.example/\" target=\"t\">t</a>"},
        {"<map><area href=\"http://e.example/\" shape=\"rect\"></map>",
         "<map><area href=\"http://e.example/\" shape=\"rect\" target=\"t\"></map>"},
        {"<p style=\"color:red\" class=\"c\" onclick=\"x()\" OnMouseOver=\"y()\" ALIGN=\"right\">t</p>",
         "<p align=\"right\">t</p>"},
        {"<table background=\"javascript:alert(1)\"><tbody><tr><td "
         "background=\"http://e.example/b.png\">x</td>"
         "</tr></tbody></table>",
         "<table><tbody><tr><td>x</td></tr></tbody></table>"},
        {"<b title='say \"hi\" &amp; <go>'>1 &lt; 2 &amp; 3</b>",
         "<b title=\"say &quot;hi&quot; &amp; &lt;go&gt;\">1 &lt; 2 &amp; 3</b>"},
        {"<p>a<!-- note -->b</p>", "<p>ab</p>"},
        {"<b \"onclick=alert(1) x=1 title=t>t</b>", "<b title=\"t\">t</b>"},
    };
    for (const auto& [html, cleaned] : cases)
        EXPECT_EQ(SanitizeFeedHtml(html, "t", links), cleaned) << html.toStdString();

    EXPECT_EQ(SanitizeFeedHtml("<area href=\"http://e.example/x\" title=\"old\">", "t", FeedItemSwitches{}),
              "<area href=\"\" title=\"http://e.example/x\" target=\"\">");
}

// A served feed's addresses are read against the feed as the engine reads a page's: then an
// absolute web address, or gone. A feed of this machine gives a relative address nothing to go
// behind (the feed page has no base of its own).
TEST(FeedItemCleaning, AServedFeedsAddressesAreResolvedAgainstIt)
{
    const FeedItemSwitches linksAndPictures{true, false, true};
    const QString served = "http://127.0.0.1/feeds/feed.xml";
    const std::pair<QString, QString> cases[] = {
        {"<a href=\"/relative/page\">r</a>", "<a href=\"http://127.0.0.1/relative/page\" target=\"t\">r</a>"},
        {"<a href=\"x/../../../../canary.mp3\">c</a>",
         "<a href=\"http://127.0.0.1/canary.mp3\" target=\"t\">c</a>"},
        {"<a href=\"//other.example/\">p</a>", "<a href=\"http://other.example/\" target=\"t\">p</a>"},
        {"<img src=\"pic.png\" alt=\"p\">", "<img src=\"http://127.0.0.1/feeds/pic.png\" alt=\"p\">"},
        {"<a href=\"qrc:/vantrel/pagescripts/zoom.js\">q</a><a href=\"file:///etc/passwd\">l</a>"
         "<a href=\"view-source:http://e.example/\">v</a>",
         "<a target=\"t\">q</a><a target=\"t\">l</a><a target=\"t\">v</a>"},
    };
    for (const auto& [html, cleaned] : cases) {
        EXPECT_EQ(SanitizeFeedHtml(html, "t", linksAndPictures, served), cleaned) << html.toStdString();
        EXPECT_EQ(SanitizeFeedHtml(html, "t", linksAndPictures, "file:///home/u/feed.xml"),
                  SanitizeFeedHtml(html, "t", linksAndPictures))
            << html.toStdString();
    }
    EXPECT_EQ(SanitizeFeedHtml("<a href=\"/relative/page\">r</a>", "t", linksAndPictures),
              "<a target=\"t\">r</a>");
}

// Only what is known to be harmless stays: nothing that loads, plays or restyles the page, and
// no name the page's own rules and toggles go by.
TEST(FeedItemCleaning, OnlyKnownElementsAndAttributesStay)
{
    const FeedItemSwitches off{};
    const FeedItemSwitches pictures{true, false, true};
    struct Case
    {
        QString html;
        QString withoutPictures;
        QString withPictures;
    };
    const Case cases[] = {
        {"<video poster=\"http://e.example/p.png\" src=\"http://e.example/v.mp4\" autoplay>fallback</video>"
         "<audio src=\"http://e.example/a.mp3\" autoplay><source src=\"http://e.example/a.ogg\"></audio>",
         "", ""},
        {"<picture><source srcset=\"http://e.example/a.png 1x\"><img src=\"http://e.example/b.png\" "
         "srcset=\"http://e.example/c.png 2x\" sizes=\"1px\" alt=\"b\"></picture>",
         "", "<img src=\"http://e.example/b.png\" alt=\"b\">"},
        {"<img src=\"http://e.example/a.png\" lowsrc=\"http://e.example/l.png\" "
         "dynsrc=\"http://e.example/d\" "
         "longdesc=\"http://e.example/d\" usemap=\"#m\" width=\"5\" loading=\"lazy\">",
         "", "<img src=\"http://e.example/a.png\" width=\"5\">"},
        {"<table background=\"http://e.example/t.png\" bgcolor=\"#fff\"><tbody><tr>"
         "<td background=\"http://e.example/d.png\" colspan=\"2\">x</td></tr></tbody></table>",
         "<table bgcolor=\"#fff\"><tbody><tr><td colspan=\"2\">x</td></tr></tbody></table>",
         "<table bgcolor=\"#fff\"><tbody><tr><td colspan=\"2\">x</td></tr></tbody></table>"},
        {"<div style=\"background:url(http://e.example/s.png)\" class=\"toggle\" id=\"dr1\" "
         "name=\"n\">d</div>",
         "<div>d</div>", "<div>d</div>"},
        {"<blockquote cite=\"http://e.example/q\">q</blockquote><font color=\"red\" face=\"Arial\">f</font>",
         "<blockquote>q</blockquote><font color=\"red\" face=\"Arial\">f</font>",
         "<blockquote>q</blockquote><font color=\"red\" face=\"Arial\">f</font>"},
        {"<input type=\"image\" src=\"http://e.example/i.png\"><canvas>c</canvas><bgsound "
         "src=\"http://e.example/s.wav\"><object data=\"http://e.example/o.swf\">o</object>",
         "", ""},
        // Elements it does not know give way to their content, which is cleaned in turn.
        {"<custom-tag title=\"c\"><b>x</b><img src=\"http://e.example/p.png\"></custom-tag><blink>y</blink>"
         "<label>z</label>",
         "<b>x</b>yz", "<b>x</b><img src=\"http://e.example/p.png\">yz"},
        // Text shown as written stays that text.
        {"<xmp><b>bold</b> & \"more\"</xmp><listing>a&lt;b</listing>",
         "<pre>&lt;b&gt;bold&lt;/b&gt; &amp; &quot;more&quot;</pre><pre>a&lt;b</pre>",
         "<pre>&lt;b&gt;bold&lt;/b&gt; &amp; &quot;more&quot;</pre><pre>a&lt;b</pre>"},
        {"<p>a</p><plaintext><i>b</i>", "<p>a</p><pre>&lt;i&gt;b&lt;/i&gt;</pre>",
         "<p>a</p><pre>&lt;i&gt;b&lt;/i&gt;</pre>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SanitizeFeedHtml(c.html, kTarget, off), c.withoutPictures) << c.html.toStdString();
        EXPECT_EQ(SanitizeFeedHtml(c.html, kTarget, pictures), c.withPictures) << c.html.toStdString();
    }
}

TEST(FeedItemCleaning, HostileDescriptionsLeaveNothingThatRunsInAnySetting)
{
    const QString hostile[] = {
        "<img src=\"http://e.example/p.png\" onerror=\"alert(1)\">",
        "<img src=x onerror=alert(1)>",
        "<a href=\"javascript:alert(1)\">j</a>",
        "<a href=\" JaVa&#x09;Script:alert(1)\">j</a><a href=\"jav&#x0A;ascript:alert(1)\">k</a>",
        "<a href=\"vbscript:msgbox(1)\">v</a>",
        "<a href=\"data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==\">d</a>",
        "<iframe src=\"http://evil.example/\"></iframe><frameset><frame src=\"http://evil.example/\">",
        "<meta http-equiv=\"refresh\" content=\"0;url=javascript:alert(1)\">",
        "<svg onload=\"alert(1)\"><script>alert(2)</script></svg>",
        "<math><mi xlink:href=\"javascript:alert(1)\">x</mi></math>",
        "<style>body { background: url(javascript:alert(1)) }</style>",
        "<p style=\"background:url(javascript:alert(1))\">s</p>",
        "<a href=\"http://e.example/\" title='x\" onmouseover=\"alert(1)'>q</a>",
        "<p>text</p><!-- <img src=x onerror=alert(1)> ",
        "<object data=\"javascript:alert(1)\"></object><embed src=\"javascript:alert(1)\">",
        "<form action=\"javascript:alert(1)\"><input onfocus=alert(1) autofocus><button>b</button></form>",
        "<base href=\"javascript:/\"><link rel=stylesheet href=\"http://evil.example/s.css\">",
        "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></noscript>",
        "<div onclick=alert(1) ONMOUSEOVER=alert(2)>d</div><body onload=alert(3)>",
        "<script>alert(1)</script><scr<script>ipt>alert(2)</scr</script>ipt>",
    };
    const QStringView forbiddenTags[] = {u"SCRIPT", u"IFRAME", u"FRAME",  u"FRAMESET", u"META",
                                         u"BASE",   u"LINK",   u"STYLE",  u"SVG",      u"MATH",
                                         u"FORM",   u"INPUT",  u"BUTTON", u"NOSCRIPT"};
    forEachRow(allSwitchCombinations(), [&](const FeedItemSwitches& switches) {
        forEachRow(hostile, [&](const QString& html) {
            const QString cleaned = SanitizeFeedHtml(html, kTarget, switches);
            const std::string context =
                describe(switches) + ": " + html.toStdString() + " -> " + cleaned.toStdString();
            const QString lower = cleaned.toLower();
            for (const char* address : {"javascript:", "vbscript:", "data:"})
                EXPECT_FALSE(lower.contains(address)) << context;

            const auto reread = HtmlDocument::ParseFragment(cleaned);
            ASSERT_TRUE(reread.has_value()) << context;
            for (const HtmlNode* node = &reread->root(); node; node = node->nextInDocumentOrder(nullptr)) {
                EXPECT_NE(node->kind(), HtmlNode::Kind::Comment) << context;
                for (const QStringView tag : forbiddenTags)
                    EXPECT_FALSE(node->isElement(tag)) << context;
                EXPECT_FALSE(!switches.images && node->isElement(u"IMG")) << context;
                EXPECT_FALSE(!switches.activeX && (node->isElement(u"OBJECT") || node->isElement(u"EMBED")))
                    << context;
                for (const HtmlNode::Attribute& attribute : node->attributes()) {
                    EXPECT_FALSE(attribute.name.startsWith(u"on", Qt::CaseInsensitive)) << context;
                    EXPECT_NE(attribute.name.toLower(), "style") << context;
                }
            }
        });
    });
}

TEST(FeedItemCleaning, DescriptionsBeyondTheBoundsComeBackAsEscapedText)
{
    const QString deep = QString("<div>").repeated(100000) + "deep";
    EXPECT_EQ(SanitizeFeedHtml(deep, kTarget, FeedItemSwitches{}), AppInit::HtmlEscape(deep));

    const QString manyTags = QString("<b>x</b>").repeated(4097);
    EXPECT_EQ(SanitizeFeedHtml(manyTags, kTarget, FeedItemSwitches{}), AppInit::HtmlEscape(manyTags));
    const QString fewerTags = QString("<b>x</b>").repeated(4096);
    EXPECT_EQ(SanitizeFeedHtml(fewerTags, kTarget, FeedItemSwitches{}), fewerTags);

    // One that fails the parser's own checks ends no program.
    const QString failing = "<math><html><mtext><select></select></body>";
    EXPECT_EQ(SanitizeFeedHtml(failing, kTarget, FeedItemSwitches{}), AppInit::HtmlEscape(failing));

    const QString large = "<b>big</b>" + QString(256 * 1024, 'x');
    EXPECT_EQ(SanitizeFeedHtml(large, kTarget, FeedItemSwitches{}), AppInit::HtmlEscape(large));

    // Few tags, but formatting elements left open and cloned again for every list item (fewer
    // than nest too deep, which is cut instead).
    QString clones = "<li>";
    for (int i = 0; i < 200; ++i)
        clones += QString("<b id=%1>").arg(i);
    clones += QString("</li><li>x").repeated(1000);
    EXPECT_EQ(SanitizeFeedHtml(clones, kTarget, FeedItemSwitches{}), AppInit::HtmlEscape(clones));
}

TEST(FeedItemCleaning, DescriptionsNestedTooDeepAreCutWithANote)
{
    using FeedItemCleaning::kDeepestMarkup;
    const QString note = "<p><i>(The rest of this description nests its elements more than " +
                         QString::number(kDeepestMarkup) + " levels deep and is not shown.)</i></p>";
    const auto nested = [](const QString& open, int count, const QString& close) -> QString {
        return "before " + open.repeated(count) + "inside" + close.repeated(count) + " after";
    };
    struct Case
    {
        const char* what;
        QString description;
        bool cut;
    };
    const Case cases[] = {
        {"just under the bound", nested("<div>", kDeepestMarkup - 1, "</div>"), false},
        {"at the bound", nested("<div>", kDeepestMarkup, "</div>"), false},
        {"above the bound", nested("<div>", kDeepestMarkup + 1, "</div>"), true},
        {"deep in unusual tags", nested("<blockquote><x-tag>", kDeepestMarkup / 2 + 1, ""), true},
        {"deep in unclosed formatting", nested("<b><i>", kDeepestMarkup / 2 + 1, ""), true},
        {"unclosed list items stay shallow", "before <ul>" + QString("<li>inside").repeated(1000) + " after",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cleaned = SanitizeFeedHtml(c.description, kTarget, FeedItemSwitches{});
        EXPECT_TRUE(cleaned.startsWith("before ")) << cleaned.left(80).toStdString();
        EXPECT_EQ(cleaned.endsWith(note), c.cut);
        EXPECT_EQ(cleaned.contains("inside"), !c.cut);
        EXPECT_EQ(cleaned.contains(" after"), !c.cut);
    }
}
