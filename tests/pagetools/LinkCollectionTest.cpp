#include "pagetools/LinkCollection.h"
#include "Recorded.h"

#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

const QString kPage = "http://h/d/p.htm";
const QString kPath = "/d/p.htm";

PageLink anchor(const QString& href, const QString& text = QString(), const QString& protocol = "http:")
{
    return {false, href, text, protocol};
}

PageLink frame(const QString& src)
{
    return {true, src, QString(), QString()};
}

// The page's answer with these links, read from the document at `base` ("" as the answers of
// earlier scripts: the window's address then stands for it).
PageLinkAnswer pageOf(const QList<PageLink>& links, const QString& pathname = kPath, const QString& base = {})
{
    PageLinkAnswer page;
    page.valid = true;
    page.html = true;
    page.pathname = pathname;
    page.base = base;
    page.links = links;
    return page;
}

QList<LinkEntry> tourEntries(const QList<PageLink>& links, const QString& pageAddress)
{
    return LinkCollection::TourEntries(pageOf(links), pageAddress);
}

QList<LinkEntry> openAllEntries(const QList<PageLink>& links, const QString& pageAddress)
{
    return LinkCollection::OpenAllEntries(pageOf(links), pageAddress);
}

QStringList urls(const QList<LinkEntry>& entries)
{
    QStringList list;
    for (const LinkEntry& entry : entries)
        list << entry.url;
    return list;
}

TEST(LinkCollectionTest, LinksToScriptMailAndLocalFilesAreNoEntriesAndAPlaceInAPageIsThePage)
{
    const QList<PageLink> links = {
        anchor("http://h/a.htm", "A"),
        anchor("javascript:void(0)", "script", "javascript:"),
        anchor("http://h/x?go=JavaScript:alert(1)", "script inside"),
        anchor("mailto:a@h", "mail", "mailto:"),
        anchor("http://h/x?to=MAILTO:b", "mail inside"),
        anchor("file:///etc/passwd", "local", "file:"),
        anchor("", "no address"),
        anchor("http://h/d/page.html#part", "part"),
        anchor("http://h/a.htm", "A again"),
    };
    const QList<LinkEntry> entries = tourEntries(links, kPage);
    EXPECT_EQ(entries,
              (QList<LinkEntry>{
                  {"http://h/a.htm", "A"}, {"http://h/d/page.html", "part"}, {"http://h/a.htm", "A again"}}));
    EXPECT_EQ(openAllEntries(links, kPage), entries);
    // The same rules on a page of this machine.
    EXPECT_EQ(tourEntries(links, "file:///d/p.htm"), entries);
}

// The program opens the entries itself, where the engine's own pages would open: from a served
// page only what a web page may link to is an entry, judged as the window loads it.
TEST(LinkCollectionTest, AServedPageGivesOnlyEntriesAWebPageMayLinkTo)
{
    const QList<PageLink> links = {
        anchor("chrome://inducebrowsercrashforrealz", "crash", "chrome:"),
        anchor("chrome://kill", "kill", "chrome:"),
        anchor("devtools://devtools/bundled/inspector.html", "tools", "devtools:"),
        anchor("qrc:/vantrel/pagescripts/zoom.js", "built-in", "qrc:"),
        anchor("vantrel://misc/lo.gif", "own", "vantrel:"),
        anchor("view-source:%66ile:///etc/passwd", "source", "view-source:"),
        anchor("about:blank", "blank", "about:"),
        anchor("view-source:http://h/v.htm", "source", "view-source:"),
        anchor("ftp://o/x", "ftp", "ftp:"),
        frame("chrome://kill"),
        frame("sub/f.htm"),
    };
    const QStringList web = {"view-source:http://h/v.htm", "ftp://o/x", "http://h/d/sub/f.htm"};
    EXPECT_EQ(urls(tourEntries(links, kPage)), web);
    EXPECT_EQ(urls(openAllEntries(links, kPage)), web);
    // A page of this machine is no web document: its links stay as they are.
    EXPECT_EQ(tourEntries(links, "file:///d/p.htm").size(), links.size());
}

TEST(LinkCollectionTest, FrameSourcesOfALocalPageAreCompletedAgainstItAndAnEmptyOneIsNoEntry)
{
    const QString page = "file:///d/p.htm";
    const QList<PageLink> frames = {
        frame("./f.htm"), frame("f.htm"),          frame("../f.htm"),  frame("/f.htm"),
        frame(""),        frame("javascript:x()"), frame("sub/f.htm"), frame("http://o/f.htm")};
    const QStringList expected = {"file:///d/f.htm", "file:///d/f.htm", "file:///d/../f.htm",
                                  "/f.htm",          "sub/f.htm",       "http://o/f.htm"};
    const QList<LinkEntry> tour = tourEntries(frames, page);
    EXPECT_EQ(urls(tour), expected);
    EXPECT_EQ(urls(openAllEntries(frames, page)), expected);
    ASSERT_TRUE(holdsEntries(tour, 1, "tour entry"));
    EXPECT_EQ(tour.first().title, "file:///d/f.htm") << "a frame is titled with its address";
}

// A served page's addresses are opened by the program, in windows that stand elsewhere (a media
// window's page lies in the data folder): each is resolved against the document it was read
// from, as the engine resolves it, and is then an absolute web address or no entry.
TEST(LinkCollectionTest, AServedPagesAddressesAreResolvedAgainstItsDocument)
{
    const QString page = "http://127.0.0.1:8000/d/frames.html";
    struct Case
    {
        PageLink link;
        QString base; // the document's base, "" for the window's address
        QString entry;
    };
    const Case cases[] = {
        {frame("x/../../../../canary.mp3"), "", "http://127.0.0.1:8000/canary.mp3"},
        {frame("x/../../../../canary.mp3"), page, "http://127.0.0.1:8000/canary.mp3"},
        {frame("./f.htm"), "", "http://127.0.0.1:8000/d/f.htm"},
        {frame("../f.htm#top"), "", "http://127.0.0.1:8000/f.htm"},
        {frame("/f.htm"), "", "http://127.0.0.1:8000/f.htm"},
        {frame("..\\..\\f.htm"), "", "http://127.0.0.1:8000/f.htm"},
        {frame("//o/f.htm"), "", "http://o/f.htm"},
        {frame("f.htm"), "http://127.0.0.1:8000/other/", "http://127.0.0.1:8000/other/f.htm"},
        {anchor("x.htm", "t"), "", "http://127.0.0.1:8000/d/x.htm"},
        {anchor("/x.htm", "t"), "", "http://127.0.0.1:8000/x.htm"},
        // What resolves to no web address is no entry.
        {frame("f.htm"), "file:///home/u/", ""},
        {frame("qrc:/vantrel/pagescripts/zoom.js"), "", ""},
        {frame("view-source:file:///etc/passwd"), "", ""},
        {frame("file:canary.mp3"), "", ""},
        {anchor("~/canary.mp3", "t", "file:"), "", ""},
    };
    for (const Case& c : cases) {
        const PageLinkAnswer answer = pageOf({c.link}, "/d/frames.html", c.base);
        const QStringList expected = c.entry.isEmpty() ? QStringList() : QStringList{c.entry};
        EXPECT_EQ(urls(LinkCollection::TourEntries(answer, page)), expected) << qPrintable(c.link.address);
        EXPECT_EQ(urls(LinkCollection::OpenAllEntries(answer, page)), expected) << qPrintable(c.link.address);
    }
    // A page of this machine framing a served document: the document's base decides.
    EXPECT_EQ(urls(LinkCollection::TourEntries(
                  pageOf({frame("x/../../../../canary.mp3")}, "/d/frames.html", "http://127.0.0.1:8000/d/"),
                  "file:///d/frames.html")),
              QStringList{"http://127.0.0.1:8000/canary.mp3"});
}

// A served page may make documents whose addresses have no web scheme (it moves itself to a
// blob: address it made, writes into a blank window, frames a data: or srcdoc document): where
// they came from decides, which their origins and their top-level page tell. Only the program's
// own pages and local files the user opened hand on other addresses.
TEST(LinkCollectionTest, ADocumentAServedPageMadeIsReadFromTheWebWhateverItsAddress)
{
    const QString blob = "blob:http://127.0.0.1:8000/5e2c7a51-0d1f-4a55-9e7c-2b8d1f3c6a90";
    const QString site = "http://127.0.0.1:8000";
    const QList<PageLink> links = {
        anchor("qrc:/vantrel/bookmarks/Url.png", "built-in", "qrc:"),
        anchor("vantrel://misc/search.html", "own", "vantrel:"),
        anchor("view-source:file:///tmp/canary.html", "source", "view-source:"),
        anchor("about:blank", "blank", "about:"),
        anchor("x.html", "relative, which the engine could not resolve", ":"),
        anchor(site + "/d/ok.html", "served", "http:"),
        frame("f.html"),
        frame("/d/f.html"),
    };
    struct Case
    {
        const char* what;
        QString window;    // the window's address
        QString location;  // the top document's address, as the page reports it
        QString base;      // the base of the document read
        QString origin;    // its origin
        QString topOrigin; // the top document's
        QStringList entries;
    };
    const QStringList onlyTheServedLink{site + "/d/ok.html"};
    const QStringList resolvedAgainstTheBase{site + "/d/x.html", site + "/d/ok.html", site + "/d/f.html",
                                             site + "/d/f.html"};
    const Case cases[] = {
        {"a blob: page a served page moved to", blob, blob, blob, site, site, onlyTheServedLink},
        {"a data: frame of that page", blob, blob, "data:text/html,<a>", "null", site, onlyTheServedLink},
        {"a sandboxed srcdoc frame of that page", blob, blob, blob, "null", site, onlyTheServedLink},
        {"an srcdoc frame of a served page", site + "/d/p.html", site + "/d/p.html", site + "/d/p.html", site,
         site, resolvedAgainstTheBase},
        {"a blank window a served page wrote into", "about:blank", "about:blank", site + "/d/", site, site,
         resolvedAgainstTheBase},
        {"a blank window with no base", "about:blank", "about:blank", "about:blank", "null", "null",
         onlyTheServedLink},
        {"a window whose address is a local file a moment longer", "file:///tmp/p.htm", blob, blob, site,
         site, onlyTheServedLink},
        {"a local page whose origin the engine reports as a site's", "file:///tmp/p.htm", "file:///tmp/p.htm",
         "file:///tmp/p.htm", site, site, onlyTheServedLink},
    };
    for (const Case& c : cases) {
        PageLinkAnswer page = pageOf(links, QUrl(c.location).path(), c.base);
        page.location = c.location;
        page.origin = c.origin;
        page.topOrigin = c.topOrigin;
        EXPECT_EQ(urls(LinkCollection::TourEntries(page, c.window)), c.entries) << c.what;
        EXPECT_EQ(urls(LinkCollection::OpenAllEntries(page, c.window)), c.entries) << c.what;
    }

    // The program's own page and a local file the user opened keep their links as written,
    // whatever opaque origin a frame of theirs has.
    const struct
    {
        QString window;
        QString origin;
    } own[] = {{"file:///tmp/p.htm", "null"},
               {"file:///tmp/p.htm", "file://"},
               {"vantrel://misc/search.html", "vantrel://misc"},
               {"qrc:/vantrel/pages/x.html", "qrc:"}};
    for (const auto& o : own) {
        PageLinkAnswer page = pageOf({anchor("vantrel://misc/search.html", "own", "vantrel:")}, "/tmp/p.htm");
        page.location = o.window;
        page.origin = o.origin;
        page.topOrigin = o.origin;
        EXPECT_EQ(urls(LinkCollection::OpenAllEntries(page, o.window)),
                  QStringList{"vantrel://misc/search.html"})
            << qPrintable(o.window + " " + o.origin);
    }
}

TEST(LinkCollectionTest, RelativeLinksOfALocalPageWaitForTheVisitOnATourAndGoBehindItsBaseWhenOpened)
{
    struct Case
    {
        QString page;
        QString href;
        QString tour;
        QString openAll;
    };
    const Case cases[] = {
        {"file:///d/p.htm", "x.htm", "x.htm", "file:///d/x.htm"},
        {"file:///d/p.htm", "/x.htm", "file:///x.htm", "file:///x.htm"},
        {"file:///d/p.htm", "ftp://o/x", "ftp://o/x", "ftp://o/x"},
        // A served page's are resolved at once, the same for both.
        {kPage, "x.htm", "http://h/d/x.htm", "http://h/d/x.htm"},
        {"http://h:8080/d/p.htm?q=1/2", "/x.htm", "http://h:8080/x.htm", "http://h:8080/x.htm"},
        // A page without a site has nothing to put before "/x": no entry.
        {"about:blank", "/x.htm", "", ""},
    };
    for (const Case& c : cases) {
        const QList<PageLink> links = {anchor(c.href, "t")};
        EXPECT_EQ(urls(tourEntries(links, c.page)).value(0), c.tour) << qPrintable(c.page + " " + c.href);
        EXPECT_EQ(urls(openAllEntries(links, c.page)).value(0), c.openAll)
            << qPrintable(c.page + " " + c.href);
    }
}

TEST(LinkCollectionTest, ATourCompletesRelativeEntriesOnlyFromAFolderAddress)
{
    struct Case
    {
        QString start;
        QString basePath;
    };
    const Case bases[] = {
        {"http://h/d/p.htm", "http://h/d/"},
        {"http://h/", "http://h/"},
        {"about:blank", ""},
        {"a:/b", ""},                // the last "/" before position 9
        {"abcdefg/x", ""},           // position 8
        {"abcdefgh/x", "abcdefgh/"}, // position 9
    };
    for (const Case& c : bases)
        EXPECT_EQ(LinkCollection::TourBasePath(c.start), c.basePath) << qPrintable(c.start);

    EXPECT_EQ(LinkCollection::TourVisitAddress("x.htm", "http://h/d/"), "http://h/d/x.htm");
    EXPECT_EQ(LinkCollection::TourVisitAddress("http://o/y", "http://h/d/"), "http://o/y");
    EXPECT_EQ(LinkCollection::TourVisitAddress("http://o/y", ""), "http://o/y");
    EXPECT_EQ(LinkCollection::TourVisitAddress("x.htm", ""), "") << "never sent to another tour's site";
}

TEST(LinkCollectionTest, TheScriptAnswerIsReadInOrder)
{
    const QVariantMap answer{
        {"html", true},
        {"frame", true},
        {"denied", false},
        {"location", kPage},
        {"pathname", kPath},
        {"base", "http://h/b/"},
        {"origin", "null"},
        {"topOrigin", "http://h"},
        {"elements", QVariantList{QVariantList{"A", "http://h/a", "A", "http:"},
                                  QVariantList{"FRAME", "f.htm", "", ""}, QVariantList{"A", "broken"}}},
    };
    const PageLinkAnswer read = LinkCollection::FromAnswer(answer);
    EXPECT_TRUE(read.valid);
    EXPECT_TRUE(read.html);
    EXPECT_TRUE(read.frame);
    EXPECT_FALSE(read.denied);
    EXPECT_EQ(read.location, kPage);
    EXPECT_EQ(read.pathname, kPath);
    EXPECT_EQ(read.base, "http://h/b/");
    EXPECT_EQ(read.origin, "null");
    EXPECT_EQ(read.topOrigin, "http://h");
    ASSERT_EQ(read.links.size(), 2);
    EXPECT_FALSE(read.links[0].isFrame);
    EXPECT_EQ(read.links[0].protocol, "http:");
    EXPECT_TRUE(read.links[1].isFrame);
    EXPECT_EQ(read.links[1].address, "f.htm");

    EXPECT_FALSE(LinkCollection::FromAnswer(QVariant()).valid) << "a control without a page answers nothing";
    EXPECT_EQ(LinkCollection::FromAnswer(QVariantMap{{"error", "boom"}}).error, "boom");
}

} // namespace
