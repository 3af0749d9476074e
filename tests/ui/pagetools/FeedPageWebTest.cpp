/*
 * Checks the page made from a feed: its toggles, header picture, captions and window size, the
 * error page for a broken document, and what a feed's markup may load or run. Most tests let a new
 * window finish its own failing load in openFeedWindow and then hand a document straight to the
 * feed service with writeFeed, so the result depends on that document alone. The page is inspected
 * by scripts, with waits because it is built and changes in the web engine. HostileFeedPageWebTest
 * adds a feed full of outside references and uses the server's list of requests to tell which of
 * them were fetched.
 */
#include "../WebMainWindowFixture.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WindowProbes.h"
#include "app/UiText.h"
#include "platform/XmlDocument.h"
#include "platform/ui/TabWorkspace.h"
#include "platform/ui/Twips.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/browser/WindowSizing.h"
#include "ui/mainwindow/BrowserRegistry.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

namespace {

// Only the first item has a link, so only its header gets the bullets. Its description carries an
// escaped script that would change the document's title to "ran", which the title checks would
// notice. The ampersand in the channel title must be escaped differently in each place where the
// title is stored.
const QString kFeedDocument = "<rss version='2.0'><channel><title>A &amp; B</title>"
                              "<item><title>First</title><link>http://127.0.0.1:9/first</link>"
                              "<description>&lt;p&gt;First text&lt;/p&gt;&lt;script&gt;document.title = "
                              "'ran'&lt;/script&gt;</description></item>"
                              "<item><title>Second</title><description>Second text</description></item>"
                              "<item><title>Third</title><description>Third text</description></item>"
                              "</channel></rss>";

class FeedPageWebTest : public WebMainWindowFixture
{
protected:
    // A new feed window, as the main window opens one for the feed's address, once it has shown
    // what it loaded itself (the error page: the server has no feed), still in no feed's state;
    // the test then writes its own document.
    frmBrowser* openFeedWindow()
    {
        feedUrl = server.url("/feed.xml");
        form->OpenXmlFeedBkm(feedUrl);
        frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
        // All of these must hold before a test writes its document, since a load or timer still at
        // work could put the window's own result over it.
        EXPECT_TRUE(waitFor([&] {
            return window->LocationURL() == "about:blank" && !window->brwWebBrowser->Busy() &&
                   !window->timTimer.isActive() && window->bFeedWritten && !window->timTimer2.isActive();
        })) << window->LocationURL().toStdString()
            << " " << window->sFormCaption.toStdString();
        return window;
    }

    // The result of loadXML is not looked at, so a document that does not parse is handed on too;
    // the test of the error page relies on this. The address is the one the window was opened
    // with.
    void writeFeed(frmBrowser* window, const QString& xml)
    {
        XmlDocument document;
        document.loadXML(xml);
        wiring.services().feeds().WriteXmlFeed(*window, document, window->sXmlFeedUrl);
    }

    // The item toggles have ids that begin with "di", and at least one must be there, which tells
    // a feed page from the error page shown before it. It cannot tell one feed page from the next,
    // so a test that writes several into one window has to wait for something else, such as the
    // title.
    static bool showsFeedPage(frmBrowser* window)
    {
        return waitFor([&] {
            return pageValue(window,
                             "location.protocol === 'vantrel:' && document.readyState === 'complete' && "
                             "document.querySelectorAll('[id^=di]').length > 0")
                .toBool();
        });
    }

    // Which descriptions show, "1" for each shown and "0" for each folded, and the toggles'
    // pictures or markers, "-" open and "+" folded; the collapse-all toggle first.
    static QString foldState(frmBrowser* window)
    {
        // The marks are collected in document order, with pictures and text markers treated alike,
        // and the file name filter leaves out other images such as the channel's. A folded row has
        // no height. With three items and the second folded the result is "--+- 101": collapse-all
        // and item 1 open, item 2 folded, item 3 open, then the rows.
        return pageValue(
                   window,
                   "var marks = Array.from(document.querySelectorAll('img, div.toggle'))"
                   "  .filter(function (e) { return e.tagName === 'DIV' || "
                   "/(minus|plus)\\.gif$/.test(e.src); })"
                   "  .map(function (e) { return e.tagName === 'DIV' ? e.innerText : (/minus/.test(e.src) ? "
                   "'-' : '+'); }).join('');"
                   "var shown = Array.from(document.querySelectorAll('tr[id^=dr]'))"
                   "  .map(function (r) { return r.offsetHeight > 0 ? '1' : '0'; }).join('');"
                   "marks + ' ' + shown")
            .toString();
    }

    QString feedUrl;
};

TEST_F(FeedPageWebTest, AFeedShowsItsItemsWhoseTogglesFoldAndUnfoldThem)
{
    frmBrowser* window = openFeedWindow();
    QWidget* frame = window->parentWidget();
    // Smaller than a feed window should be, so that the size checks at the end can only pass if
    // writing the feed has enlarged it.
    frame->resize(300, 200);
    writeFeed(window, kFeedDocument);
    ASSERT_TRUE(showsFeedPage(window));

    EXPECT_TRUE(window->bToggleImages);
    EXPECT_EQ(pageValue(window, "document.title").toString(), "A & B");
    EXPECT_EQ(pageValue(window, "document.querySelector('.mainhdr').textContent").toString(), "A & B");
    EXPECT_EQ(pageValue(window, "Array.from(document.querySelectorAll('.itemhdr')).map(function (e) { "
                                "return e.textContent; }).join('|')")
                  .toString(),
              "First  \u2022\u2022\u2022|Second|Third");
    // The pictures come from the program's folder.
    EXPECT_TRUE(waitFor([&] {
        // An image that failed to load also counts as complete, so its natural width is what
        // proves that it has arrived.
        return pageValue(window, "Array.from(document.images).every(function (i) { return i.complete && "
                                 "i.naturalWidth > 0; })")
            .toBool();
    }));
    EXPECT_EQ(foldState(window), "---- 111");

    // The toggles are numbered like the items, from 1, so di2 folds the second description and
    // leaves the others open.
    clickInPage(window, "#di2");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "--+- 101"; })) << foldState(window).toStdString();
    clickInPage(window, "#di2");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "---- 111"; })) << foldState(window).toStdString();

    // Collapse-all folds every open description, then unfolds every folded one.
    clickInPage(window, "#di3");
    ASSERT_TRUE(waitFor([&] { return foldState(window) == "---+ 110"; })) << foldState(window).toStdString();
    // The first picture in the body is the collapse-all toggle. One item is already folded, so the
    // click must fold the two open ones without unfolding the third.
    clickInPage(window, "div.newsbody img");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "++++ 000"; })) << foldState(window).toStdString();
    clickInPage(window, "div.newsbody img");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "---- 111"; })) << foldState(window).toStdString();

    // The description's script never ran; nor did the page's F5 key handler, which it has none of.
    EXPECT_EQ(pageValue(window, "document.title").toString(), "A & B");

    // The window shows the feed as its page.
    EXPECT_EQ(window->sFormCaption, "A & B");
    // A tab bar takes a single ampersand as the mark of a shortcut key, so the text has to hold
    // two for one to be seen.
    EXPECT_EQ(form->Workspace()->tabBar()->tabText(0), "A && B") << "the tab shows \"A & B\"";
    EXPECT_EQ(window->txtAdresstext->currentText(), feedUrl);
    EXPECT_TRUE(window->bIsXmlFeed);
    // The whole file is compared, so a changed order, line ending or extra entry fails here. The
    // title stands in it unescaped, unlike in the history below.
    EXPECT_EQ(
        readAll(window->SessionFilePath()),
        ("[InternetShortcut]\r\nURL=" + feedUrl + "\r\nTitle=A & B\r\nIsRSS=1\r\nIsPopup=0\r\n").toLatin1());
    // The history has to be written to disk before its files can be read.
    wiring.services().history().SaveHistoryAndSearchTerms();
    QByteArray history;
    // The files of all days are joined, so the test need not know which of them holds the entry.
    for (const QString& day : QDir(AppInit::State().sHistFolder).entryList({"*.xml"}, QDir::Files))
        history += readAll(AppInit::State().sHistFolder + '/' + day);
    EXPECT_TRUE(history.contains(QByteArray("type=\"application/rss+xml\">" + feedUrl.toUtf8() + "</link>")))
        << history.toStdString();
    EXPECT_TRUE(history.contains("<title>A &amp; B</title>")) << history.toStdString();

    // A normal window takes the feed width and at least half the main window's height.
    EXPECT_EQ(frame->width(), TwipsToPixels(WindowSizing::kFeedWidthTwips, frame));
    EXPECT_GE(frame->height(), form->height() / 2);
}

// The first entry has only a summary, which must step in for the content. The second has both, and
// its content must win, so "Short" may not appear.
TEST_F(FeedPageWebTest, AnAtomEntryWithoutContentShowsItsSummary)
{
    server.setFile("/atom.xml",
                   "<?xml version='1.0' encoding='utf-8'?><feed xmlns='http://www.w3.org/2005/Atom'>"
                   "<title>Atom news</title><updated>2026-12-15T10:00:00Z</updated>"
                   "<entry><title>One</title><link href='http://127.0.0.1:9/one'/>"
                   "<updated>2026-12-15T10:00:00Z</updated><summary>Summary of one</summary></entry>"
                   "<entry><title>Two</title><summary>Short</summary>"
                   "<content type='text'>Content of two</content></entry></feed>",
                   "application/atom+xml");
    const QString url = server.url("/atom.xml");
    form->OpenXmlFeedBkm(url);
    frmBrowser* window = form->Registry().Browser.Item(form->Registry().Browser.Count());
    ASSERT_TRUE(showsFeedPage(window));
    ASSERT_TRUE(waitFor([&] { return window->sFormCaption == "Atom news"; }));
    EXPECT_EQ(pageValue(window, "Array.from(document.querySelectorAll('div.scroll')).map(function (e) { "
                                "return e.textContent.trim(); }).join('|')")
                  .toString(),
              "Summary of one|Content of two");
}

// The header shows the channel's picture when it loads, and nothing in its place when it does not
// or when the feed has none: neither the engine's broken-picture sign nor an empty box.
TEST_F(FeedPageWebTest, TheChannelPictureShowsWhenItLoadsAndNothingShowsInItsPlaceOtherwise)
{
    // The first file is a real picture. The second is delivered with a picture's type but holds
    // plain text, so it arrives and cannot be decoded, while /missing.png is not on the server at
    // all.
    server.setFile("/logo.png", pictureBytes(Qt::red), "image/png");
    server.setFile("/broken.png", "no picture", "image/png");
    const struct
    {
        const char* name;
        QString picture; // "" for none
        // The final state of the header: "shown" for a loaded picture, "none" when the page has no
        // picture element left.
        const char* shown;
    } cases[] = {
        {"A picture", server.url("/logo.png"), "shown"},
        {"A broken picture", server.url("/broken.png"), "none"},
        {"A missing picture", server.url("/missing.png"), "none"},
        {"No picture", "", "none"},
    };
    frmBrowser* window = openFeedWindow();
    forEachRow(cases, [&](const auto& c) {
        const QString image = c.picture.isEmpty() ? QString() : "<image><url>" + c.picture + "</url></image>";
        // Both values are filled in by one call, which replaces the markers in a single pass, so a
        // percent sign in the picture's address is not taken for a marker.
        writeFeed(window, QString("<rss version='2.0'><channel><title>%1</title>%2<item><title>One</title>"
                                  "<description>Text</description></item></channel></rss>")
                              .arg(c.name, image));
        // The rows share one window, so the title is what tells this row's page from the one
        // before. While the document is loading, the script gives false, which matches no name.
        ASSERT_TRUE(waitFor([&] {
            return pageValue(window, "document.readyState === 'complete' && document.title").toString() ==
                   c.name;
        })) << c.name;
        // "loading" is a passing state that no row expects, so the wait goes on until the picture
        // is drawn or its element has been taken out. Hiding a broken picture would not be enough.
        EXPECT_TRUE(waitFor([&] {
            return pageValue(window, "var i = document.querySelector('#ImgID');"
                                     "i ? (i.complete && i.naturalWidth > 0 ? 'shown' : 'loading') : 'none'")
                       .toString() == c.shown;
        })) << c.name;
        // No empty cell is drawn with a border.
        EXPECT_EQ(pageValue(window,
                            "Array.from(document.querySelectorAll('td')).filter(function (td) {"
                            "  var style = getComputedStyle(td);"
                            "  return td.textContent.trim() === '' && !td.querySelector('img') &&"
                            "    style.visibility === 'visible' && style.borderTopStyle !== 'none' &&"
                            "    parseFloat(style.borderTopWidth) > 0 && td.offsetWidth > 0; }).length")
                      .toInt(),
                  0)
            << c.name;
    });
}

TEST_F(FeedPageWebTest, WithoutTheTogglePicturesTheMarkersFoldAndAMaximisedWindowKeepsItsSize)
{
    frmBrowser* window = openFeedWindow();
    // Has to be set before the feed is written, because the page is built with either pictures or
    // text markers.
    window->bToggleImages = false;
    BrowserRegistry::SetWindowState(window, 2);
    // Taken after the window was maximised and before the feed is written. A normal window would
    // be given the feed width at that point, and this one must not be.
    const QSize maximised = window->parentWidget()->size();
    writeFeed(window, kFeedDocument);
    ASSERT_TRUE(showsFeedPage(window));
    EXPECT_EQ(foldState(window), "---- 111");
    clickInPage(window, "#di1");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "-+-- 011"; })) << foldState(window).toStdString();
    // Without pictures the first div.toggle in the body is the collapse-all marker. As in the test
    // with pictures, the click starts from a mixed state and must fold everything.
    clickInPage(window, "div.newsbody div.toggle");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "++++ 000"; })) << foldState(window).toStdString();
    clickInPage(window, "div.newsbody div.toggle");
    EXPECT_TRUE(waitFor([&] { return foldState(window) == "---- 111"; })) << foldState(window).toStdString();
    EXPECT_EQ(window->parentWidget()->size(), maximised);
}

TEST_F(FeedPageWebTest, AFeedThatDoesNotParseGetsTheErrorPageAndLeavesTheFeedStateAlone)
{
    frmBrowser* window = openFeedWindow();
    writeFeed(window, "<rss>\n<channel><title>Broken</channel>");
    ASSERT_TRUE(waitFor([&] {
        // The script gives false until a heading exists and the page's text after that. An error
        // page from the window's own load was there already, so the wait looks for the source
        // together with the position.
        return pageValue(window,
                         "location.protocol === 'vantrel:' && document.querySelector('h1') !== null && "
                         "document.body.innerText")
            .toString()
            .contains("Source: " + feedUrl + "\n\nLine: 2");
    }));
    EXPECT_EQ(window->sFormCaption, "The XML page cannot be displayed.");
    // The window has shown no feed yet, so the flag stays false, while its session file goes on
    // marking it as a feed window.
    EXPECT_FALSE(window->bIsXmlFeed);
    EXPECT_TRUE(readAll(window->SessionFilePath()).contains("IsRSS=1"));
}

// A feed whose item would fetch from the feed's server everything a page can fetch by itself,
// and would run a script when a picture loads.
class HostileFeedPageWebTest : public FeedPageWebTest
{
protected:
    void SetUp() override
    {
        FeedPageWebTest::SetUp();
        // These addresses deliver a real picture, so one that is requested also loads, and a load
        // handler left in the page would really run. The sound, video and style sheet addresses
        // have no file, as the request alone would give them away.
        for (const char* picture : {"/channel.png", "/picture.png", "/srcset.png", "/poster.png",
                                    "/source.png", "/background.png", "/style.png"})
            server.setFile(picture, png(), "image/png");
    }

    // A small picture encoded in memory, so the tests need no picture file on disk.
    static QByteArray png()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Builds a description that refers to the server through picture and media sources, srcset,
    // poster, table backgrounds, an inline style and a style sheet. Each kind has a path of its
    // own, so an unexpected request names the element it came from. The xmp element at the end
    // checks that markup meant to be read as text still is.
    QString hostileFeed() const
    {
        const QString description =
            "<p>Text</p>"
            "<img src='" +
            server.url("/picture.png") + "' srcset='" + server.url("/srcset.png") +
            " 1x' onload=\"document.title='ran'\">"
            "<video poster='" +
            server.url("/poster.png") + "' src='" + server.url("/video.mp4") +
            "' autoplay></video>"
            "<audio src='" +
            server.url("/audio.mp3") + "' autoplay><source src='" + server.url("/source.ogg") +
            "'></audio>"
            "<picture><source srcset='" +
            server.url("/source.png") +
            "'></picture>"
            "<table background='" +
            server.url("/background.png") + "'><tr><td background='" + server.url("/background.png") +
            "'>cell</td></tr></table>"
            "<div style=\"background-image:url('" +
            server.url("/style.png") +
            "')\">styled</div>"
            "<link rel=stylesheet href='" +
            server.url("/style.css") +
            "'>"
            "<xmp><b>as written</b></xmp>";
        // The description is escaped to make it plain text inside the XML. Its unclosed img and
        // link elements would otherwise keep the feed from parsing.
        return "<rss version='2.0'><channel><title>Hostile</title><image><url>" + server.url("/channel.png") +
               "</url></image><item><title>One</title><description>" + description.toHtmlEscaped() +
               "</description></item></channel></rss>";
    }

    // The paths the page asked for: not the feed's own address, nor the site icon the window
    // fetches for it.
    QStringList requestsBeyondTheFeed() const
    {
        // Works on a copy and drops only these two paths, so a picture fetched twice stays in the
        // list twice and fails the comparison.
        QStringList requests = server.requests();
        requests.removeAll("/feed.xml");
        requests.removeAll("/favicon.ico");
        return requests;
    }

    // One matching picture that has loaded is enough, and a failed one does not count, as its
    // natural width is 0. The selector is placed between single quotes in the script, so it must
    // not contain any itself.
    static bool pictureShown(frmBrowser* window, const QString& selector)
    {
        return waitFor([&] {
            return pageValue(window,
                             "document.readyState === 'complete' && Array.from(document.querySelectorAll('" +
                                 selector +
                                 "')).some(function (i) { return i.complete && "
                                 "i.naturalWidth > 0; })")
                .toBool();
        });
    }
};

TEST_F(HostileFeedPageWebTest, WithPicturesOffTheFeedsServerHearsOfNothingButTheChannelPicture)
{
    // The test relies on the setting's default, 0 for off, and stops here if that ever changes.
    ASSERT_EQ(preferExt->ActiveRSSImages(), 0);
    frmBrowser* window = openFeedWindow();
    writeFeed(window, hostileFeed());
    ASSERT_TRUE(showsFeedPage(window));
    // The channel picture, which its own setting shows, is the one thing the page may load.
    ASSERT_TRUE(pictureShown(window, "#ImgID"));
    // Read only after the channel picture has shown, so its request is certain to be in the list.
    EXPECT_EQ(requestsBeyondTheFeed(), QStringList{"/channel.png"});
    // Counts the elements that could load something and takes off the program's own pictures and
    // the channel's. Zero means that the description's elements are gone from the page and not
    // merely idle.
    EXPECT_EQ(pageValue(window,
                        "document.querySelectorAll('img, video, audio, source, picture, link').length - "
                        "document.querySelectorAll('img[src^=\"vantrel:\"], #ImgID').length")
                  .toInt(),
              0);
    // The xmp element has become a pre, and the tags inside it are still text and not a bold
    // element.
    EXPECT_EQ(pageValue(window, "document.querySelector('pre').textContent").toString(), "<b>as written</b>");
    EXPECT_EQ(pageValue(window, "document.title").toString(), "Hostile");
}

TEST_F(HostileFeedPageWebTest, WithPicturesOnOnlyThePicturesLoadAndNothingRuns)
{
    // Any setting must be in place before the feed is written, since that is when the description
    // is turned into the page. Here -1 stands for on.
    preferExt->setActiveRSSImages(-1);
    frmBrowser* window = openFeedWindow();
    writeFeed(window, hostileFeed());
    ASSERT_TRUE(showsFeedPage(window));
    ASSERT_TRUE(pictureShown(window, "#ImgID"));
    // The description's picture must really have loaded, since only then would its load handler
    // have had a chance to change the title checked below.
    ASSERT_TRUE(pictureShown(window, "div.scroll img"));
    QStringList requests = requestsBeyondTheFeed();
    // The two pictures may be asked for in either order, so the list is sorted before it is
    // compared.
    requests.sort();
    // With the srcset kept, the engine would fetch /srcset.png for its 1x entry, so the list also
    // shows that only the plain source was left on the picture.
    EXPECT_EQ(requests, (QStringList{"/channel.png", "/picture.png"}));
    EXPECT_EQ(pageValue(window, "document.title").toString(), "Hostile");
    EXPECT_EQ(window->sFormCaption, "Hostile");
}

} // namespace
