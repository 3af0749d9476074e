#include "pagetools/LinkCollection.h"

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
    const QList<LinkEntry> entries = LinkCollection::TourEntries(links, kPage, kPath);
    EXPECT_EQ(entries,
              (QList<LinkEntry>{
                  {"http://h/a.htm", "A"}, {"http://h/d/page.html", "part"}, {"http://h/a.htm", "A again"}}));
    EXPECT_EQ(LinkCollection::OpenAllEntries(links, kPage, kPath), entries);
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
    const QStringList web = {"view-source:http://h/v.htm", "ftp://o/x", "sub/f.htm"};
    EXPECT_EQ(urls(LinkCollection::TourEntries(links, kPage, kPath)), web);
    EXPECT_EQ(urls(LinkCollection::OpenAllEntries(links, kPage, kPath)), web);
    // A page of this machine is no web document: its links stay as they are.
    EXPECT_EQ(LinkCollection::TourEntries(links, "file:///d/p.htm", kPath).size(), links.size());
}

TEST(LinkCollectionTest, FrameSourcesAreCompletedAgainstThePageAndAnEmptyOneIsNoEntry)
{
    const QList<PageLink> frames = {
        frame("./f.htm"), frame("f.htm"),          frame("../f.htm"),  frame("/f.htm"),
        frame(""),        frame("javascript:x()"), frame("sub/f.htm"), frame("http://o/f.htm")};
    const QStringList expected = {"http://h/d/f.htm", "http://h/d/f.htm", "http://h/d/../f.htm",
                                  "http://h/f.htm",   "sub/f.htm",        "http://o/f.htm"};
    const QList<LinkEntry> tour = LinkCollection::TourEntries(frames, kPage, kPath);
    EXPECT_EQ(urls(tour), expected);
    EXPECT_EQ(urls(LinkCollection::OpenAllEntries(frames, kPage, kPath)), expected);
    EXPECT_EQ(tour.first().title, "http://h/d/f.htm") << "a frame is titled with its address";
    // On a local page "/x" stays as written.
    EXPECT_EQ(urls(LinkCollection::TourEntries({frame("/f.htm")}, "file:///d/p.htm", "/d/p.htm")),
              QStringList{"/f.htm"});
}

TEST(LinkCollectionTest, RelativeLinksWaitForTheVisitOnATourAndGoBehindThePageBaseWhenOpened)
{
    struct Case
    {
        QString page;
        QString href;
        QString tour;
        QString openAll;
    };
    const Case cases[] = {
        {kPage, "x.htm", "x.htm", "http://h/d/x.htm"},
        {kPage, "/x.htm", "http://h/x.htm", "http://h/x.htm"},
        {"http://h:8080/d/p.htm?q=1/2", "/x.htm", "http://h:8080/x.htm", "http://h:8080/x.htm"},
        {kPage, "ftp://o/x", "ftp://o/x", "ftp://o/x"},
        // A page without a site has nothing to put before "/x": no entry.
        {"about:blank", "/x.htm", "", ""},
    };
    for (const Case& c : cases) {
        const QList<PageLink> links = {anchor(c.href, "t")};
        EXPECT_EQ(urls(LinkCollection::TourEntries(links, c.page, kPath)).value(0), c.tour)
            << qPrintable(c.page + " " + c.href);
        EXPECT_EQ(urls(LinkCollection::OpenAllEntries(links, c.page, kPath)).value(0), c.openAll)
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
    ASSERT_EQ(read.links.size(), 2);
    EXPECT_FALSE(read.links[0].isFrame);
    EXPECT_EQ(read.links[0].protocol, "http:");
    EXPECT_TRUE(read.links[1].isFrame);
    EXPECT_EQ(read.links[1].address, "f.htm");

    EXPECT_FALSE(LinkCollection::FromAnswer(QVariant()).valid) << "a control without a page answers nothing";
    EXPECT_EQ(LinkCollection::FromAnswer(QVariantMap{{"error", "boom"}}).error, "boom");
}

} // namespace
