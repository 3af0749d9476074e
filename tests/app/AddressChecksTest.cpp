#include "app/AddressChecks.h"

#include <gtest/gtest.h>

using namespace AppInit;

TEST(AddressChecks, TheSchemeIsReadAsTheEngineReadsIt)
{
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"http://127.0.0.1/", "http"},
        {u"JAVASCRIPT:alert(1)", "javascript"},
        {u"jav\tascript:alert(1)", "javascript"},
        {u"java\nscript:alert(1)", "javascript"},
        {u"j\rav\tasc\nript:x", "javascript"},
        {u" \u0001\u001f JaVaScRiPt:x", "javascript"},
        {u"\u00a0\u3000file:///etc/passwd", "file"},
        {u"view-source+x.y:z", "view-source+x.y"},
        {u"jav\u0001ascript:x", ""}, // another control inside: no scheme, a relative address
        {u"1http:x", ""},
        {u"\u0130ttp:x", ""}, // only ASCII letters make a scheme
        {u":http://x", ""},
        {u"/etc/passwd", ""},
        {u"page.html", ""},
        {u"", ""},
    };
    for (const auto& [address, scheme] : cases)
        EXPECT_EQ(AddressScheme(QString::fromUtf16(address)), QString(scheme))
            << QString::fromUtf16(address).toStdString();
}

TEST(AddressChecks, AWrappingSchemeIsLookedThroughHoweverDeepItNests)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"view-source:file:///etc/passwd", u"file:///etc/passwd"},
        {u" VIEW-SOURCE:\t view-Source:\n http://127.0.0.1/ ", u"http://127.0.0.1/"},
        {u"view-source:view-source:view-source:javascript:alert(1)", u"javascript:alert(1)"},
        {u"view-source:", u""},
        {u"view-source", u"view-source"}, // no scheme: a relative address
        {u"view-sourcex:file:///x", u"view-sourcex:file:///x"},
        {u"http://127.0.0.1/view-source:file:///x", u"http://127.0.0.1/view-source:file:///x"},
        {u"  /etc/passwd\t", u"/etc/passwd"},
        // After the wrapping scheme, percent-encoded letters, digits and "-._~" are decoded, as
        // the window's URL decodes them before the engine gets the address; nothing else is.
        {u"view-source:%66ile:///etc/passwd", u"file:///etc/passwd"},
        {u"view-source:fil%65:///x", u"file:///x"},
        {u"view-source:%46ILE:///x", u"FILE:///x"},
        {u"view-source:%76iew-source:%76antrel://x/", u"vantrel://x/"},
        {u"view-source:%2566ile:///x", u"%2566ile:///x"},
        {u"view-source:file%3A///x", u"file%3A///x"},
        {u"view-source:%6", u"%6"},
        {u"%66ile:///x", u"%66ile:///x"}, // no scheme: "%" is none of its letters
    };
    for (const auto& [address, inner] : cases)
        EXPECT_EQ(InnerAddress(QString::fromUtf16(address)), QString::fromUtf16(inner))
            << QString::fromUtf16(address).toStdString();
}

TEST(AddressChecks, RefusedAddressesSayWhyAndOthersOpen)
{
    const QString kServedPage = "http://127.0.0.1/d/page.html";
    const QString script = "Not opened: the address could run a script: ";
    const QString local = "Not opened: a link read from the web may not open a local file: ";
    const QString own = "Not opened: a link read from the web may not open a page of the program: ";
    const QString shell = "Not opened: the address names a shell item: ";
    const QString web = "Not opened: a link read from the web may open only an http, https, ftp, news or "
                        "mailto address: ";
    struct Case
    {
        QString url;
        QString fromFile;    // the reason for an address from a local file
        QString fromTheWeb;  // the reason for one from a document served on the web
        QString fromThePage; // read on kServedPage: the absolute address it opens, or "" (refused)
    };
    const Case cases[] = {
        {"javascript:alert(1)", script + "javascript:alert(1)", script + "javascript:alert(1)", ""},
        {"JAVASCRIPT:alert(1)", script + "JAVASCRIPT:alert(1)", script + "JAVASCRIPT:alert(1)", ""},
        {"jav\tascript:alert(1)", script + "jav ascript:alert(1)", script + "jav ascript:alert(1)", ""},
        {"java\nscript:alert(1)", script + "java script:alert(1)", script + "java script:alert(1)", ""},
        {"  vbscript:msgbox", script + "vbscript:msgbox", script + "vbscript:msgbox", ""},
        // A scheme spelled with percent escapes is judged as decoded; an escaped ":" or a twice
        // escaped letter makes no scheme, decoded or not. On a served page each is a path of the
        // site, as the engine reads it.
        {"java%73cript:alert(1)", script + "java%73cript:alert(1)", script + "java%73cript:alert(1)",
         "http://127.0.0.1/d/javascript:alert(1)"},
        {"%4Aava%53CRIPT:alert(1)", script + "%4Aava%53CRIPT:alert(1)", script + "%4Aava%53CRIPT:alert(1)",
         "http://127.0.0.1/d/JavaSCRIPT:alert(1)"},
        {" vb%73cript:x", script + "vb%73cript:x", script + "vb%73cript:x", "http://127.0.0.1/d/vbscript:x"},
        {"view-source:java%73cript:x", script + "view-source:java%73cript:x",
         script + "view-source:java%73cript:x", ""},
        {"javascript%3Aalert(1)", "", web + "javascript%3Aalert(1)",
         "http://127.0.0.1/d/javascript%3Aalert(1)"},
        {"java%2573cript:x", "", web + "java%2573cript:x", "http://127.0.0.1/d/java%2573cript:x"},
        {"data:text/html,x", script + "data:text/html,x", script + "data:text/html,x", ""},
        {"::{20D04FE0}", shell + "::{20D04FE0}", shell + "::{20D04FE0}",
         "http://127.0.0.1/d/::%7B20D04FE0%7D"},
        {"file:///etc/passwd", "", local + "file:///etc/passwd", ""},
        {"FI\tLE:///etc/passwd", "", local + "FI LE:///etc/passwd", ""},
        {" /etc/passwd", "", local + "/etc/passwd", "http://127.0.0.1/etc/passwd"},
        // The address a wrapping scheme shows meets the same rules, however it is written.
        {"view-source:file:///etc/passwd", "", local + "view-source:file:///etc/passwd", ""},
        {"view-source:/etc/passwd", "", local + "view-source:/etc/passwd", ""},
        {"View-Source:view-source: FILE:///etc/passwd", "",
         local + "View-Source:view-source: FILE:///etc/passwd", ""},
        {"view-source:javascript:alert(1)", script + "view-source:javascript:alert(1)",
         script + "view-source:javascript:alert(1)", ""},
        {" VIEW-source:\tJava\nScript:alert(1)", script + "VIEW-source: Java Script:alert(1)",
         script + "VIEW-source: Java Script:alert(1)", ""},
        {"view-source:view-source:data:text/html,x", script + "view-source:view-source:data:text/html,x",
         script + "view-source:view-source:data:text/html,x", ""},
        {"view-source:::{20D04FE0}", shell + "view-source:::{20D04FE0}", shell + "view-source:::{20D04FE0}",
         ""},
        // The program's own pages, and paths in the home folder, the working folder or a share.
        {"vantrel://misc/lo.gif", "", own + "vantrel://misc/lo.gif", ""},
        {"view-source:VANTREL://written/x", "", own + "view-source:VANTREL://written/x", ""},
        {"~/.bashrc", "", local + "~/.bashrc", "http://127.0.0.1/d/~/.bashrc"},
        {"~", "", local + "~", "http://127.0.0.1/d/~"},
        {"../../etc/passwd", "", local + "../../etc/passwd", "http://127.0.0.1/etc/passwd"},
        {"./notes.txt", "", local + "./notes.txt", "http://127.0.0.1/d/notes.txt"},
        {"..", "", local + "..", "http://127.0.0.1/"},
        {"..\\..\\etc\\passwd", "", local + "..\\..\\etc\\passwd", "http://127.0.0.1/etc/passwd"},
        {"\\\\127.0.0.1\\share\\file", "", local + "\\\\127.0.0.1\\share\\file",
         "http://127.0.0.1/share/file"},
        {"view-source:~/.bashrc", "", local + "view-source:~/.bashrc", ""},
        // Percent-encoded letters after a wrapping scheme, as the window decodes them.
        {"view-source:%66ile:///etc/passwd", "", local + "view-source:%66ile:///etc/passwd", ""},
        {"view-source:fil%65:///etc/passwd", "", local + "view-source:fil%65:///etc/passwd", ""},
        {"view-source:%46ILE:///etc/passwd", "", local + "view-source:%46ILE:///etc/passwd", ""},
        {"view-source:%76antrel://misc/lo.gif", "", own + "view-source:%76antrel://misc/lo.gif", ""},
        {"view-source:%6Aavascript:alert(1)", script + "view-source:%6Aavascript:alert(1)",
         script + "view-source:%6Aavascript:alert(1)", ""},
        // The engine's own pages (two of them end the program or its page), its tools, and the
        // program's built-in files.
        {"chrome://inducebrowsercrashforrealz", "", web + "chrome://inducebrowsercrashforrealz", ""},
        {"chrome://crash", "", web + "chrome://crash", ""},
        {"chrome://kill", "", web + "chrome://kill", ""},
        {"chrome://gpu", "", web + "chrome://gpu", ""},
        {"view-source:%63hrome://kill", "", web + "view-source:%63hrome://kill", ""},
        {"devtools://devtools/bundled/inspector.html", "", web + "devtools://devtools/bundled/inspector.html",
         ""},
        {"qrc:/vantrel/pagescripts/zoom.js", "", own + "qrc:/vantrel/pagescripts/zoom.js", ""},
        {"QRC:/x.png", "", own + "QRC:/x.png", ""},
        // What a hostile site's frames and redirects aimed at: the program's pictures and page
        // scripts, its served folder, and a data: frame holding them.
        {"qrc:/vantrel/icons/100.png", "", own + "qrc:/vantrel/icons/100.png", ""},
        {"qrc:/vantrel/pagescripts/shared.js", "", own + "qrc:/vantrel/pagescripts/shared.js", ""},
        {"view-source:%71rc:/vantrel/icons/100.png", "", own + "view-source:%71rc:/vantrel/icons/100.png",
         ""},
        {"data:text/html,<img src='qrc:/vantrel/icons/100.png'>",
         script + "data:text/html,<img src='qrc:/vantrel/icons/100.png'>",
         script + "data:text/html,<img src='qrc:/vantrel/icons/100.png'>", ""},
        // A path without scheme: relative to the working folder for the feed reader.
        {"Documents/feeds/x.xml", "", web + "Documents/feeds/x.xml",
         "http://127.0.0.1/d/Documents/feeds/x.xml"},
        {"%66ile:///etc/passwd", "", web + "%66ile:///etc/passwd", "http://127.0.0.1/d/file:///etc/passwd"},
        {"..page.html", "", web + "..page.html", "http://127.0.0.1/d/..page.html"},
        {".well-known/a", "", web + ".well-known/a", "http://127.0.0.1/d/.well-known/a"},
        {"about:blank", "", web + "about:blank", ""},
        {"blob:http://127.0.0.1/x", "", web + "blob:http://127.0.0.1/x", ""},
        // Read on a served page, an address without scheme is the page's: resolved as the engine
        // resolves it, dots folded away, it never climbs above the site's root.
        {"x/../../../../canary.mp3", "", web + "x/../../../../canary.mp3", "http://127.0.0.1/canary.mp3"},
        {" \t../\n../canary.mp3", "", local + "../ ../canary.mp3", "http://127.0.0.1/canary.mp3"},
        {"//evil.example/x", "", local + "//evil.example/x", "http://evil.example/x"},
        {"?q=1", "", web + "?q=1", "http://127.0.0.1/d/page.html?q=1"},
        {"#top", "", web + "#top", "http://127.0.0.1/d/page.html#top"},
        {"HTTP:next.html", "", "", "http://127.0.0.1/d/next.html"},
        {"http:/x", "", "", "http://127.0.0.1/x"},
        {"https:/127.0.0.1/a", "", "", "https://127.0.0.1/a"},
        {"file:canary.mp3", "", local + "file:canary.mp3", ""},
        // What a web page may link to opens.
        {"view-source:http://127.0.0.1/", "", "", "view-source:http://127.0.0.1/"},
        {"view-source:%68ttp://127.0.0.1/", "", "", "view-source:http://127.0.0.1/"},
        {"http://127.0.0.1/~user/../x", "", "", "http://127.0.0.1/x"},
        {"http://127.0.0.1/", "", "", "http://127.0.0.1/"},
        {"HTTPS://h/javascript:", "", "", "https://h/javascript:"},
        {"ftp://127.0.0.1/", "", "", "ftp://127.0.0.1/"},
        {"news:comp.lang", "", "", "news:comp.lang"},
        {"mailto:a@b.example", "", "", "mailto:a@b.example"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedAddressReason(c.url, false), c.fromFile) << c.url.toStdString();
        EXPECT_EQ(RefusedAddressReason(c.url, true), c.fromTheWeb) << c.url.toStdString();
        EXPECT_EQ(IsRefusedWindowAddress(c.url), c.fromFile.startsWith("Not opened: the address"))
            << c.url.toStdString();
        EXPECT_EQ(ResolvedWebLink(c.url, kServedPage).toStdString(), c.fromThePage.toStdString())
            << c.url.toStdString();
    }
    EXPECT_TRUE(
        RefusedAddressReason("javascript:" + QString(200, 'x'), false).endsWith(QString(89, 'x') + "..."));
}

TEST(AddressChecks, ADocumentIsReadFromTheWebWhenItIsServedOverHttp)
{
    for (const char* address : {"http://127.0.0.1/library.xml", " HTTPS://h/l.xml", "ht\ttp://h/l.xml"})
        EXPECT_TRUE(IsWebDocumentAddress(QString(address))) << address;
    for (const char* address : {"file:///home/u/library.xml", "/home/u/library.xml", "library.xml",
                                "ftp://h/l.xml", "vantrel://written/x", ""})
        EXPECT_FALSE(IsWebDocumentAddress(QString(address))) << address;
}

// A document a served page made (blob:, data:, about:blank, about:srcdoc) has no web address of
// its own: its origin, or for an opaque one its top-level page, tells that it came from the web.
TEST(AddressChecks, ADocumentIsReadFromTheWebUnlessItsTopPageIsTheProgramsOrALocalFile)
{
    const struct
    {
        const char* top;
        QStringList origins;
        bool fromTheWeb;
    } cases[] = {
        {"http://h/p.html", {"http://h"}, true},
        {"blob:http://h/5e2c7a51", {"http://h"}, true},
        {"blob:http://h/5e2c7a51", {"null", "http://h"}, true},
        {"blob:null/5e2c7a51", {"null"}, true},
        {"data:text/html,<a>", {"null"}, true},
        {"about:blank", {"http://h"}, true},
        {"about:blank", {}, true},
        {"about:srcdoc", {"null"}, true},
        {"", {}, true},
        {"file:///home/u/p.html", {"https://h:8443"}, true},
        {"vantrel://misc/search.html", {"http://h"}, true},
        {"file:///home/u/p.html", {"null", "file://"}, false},
        {"/home/u/p.html", {}, false},
        {"view-source:file:///home/u/p.html", {"null"}, false},
        {"vantrel://misc/search.html", {"vantrel://misc", " null "}, false},
        {"qrc:/vantrel/pages/a.html", {"qrc:", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReadFromTheWeb(QString(c.top), c.origins), c.fromTheWeb)
            << c.top << " " << c.origins.join(',').toStdString();
}
