/*
 * Runs the picture list, page source, send link and home page commands on pages loaded from a
 * local server. FakeDesktopTools takes the place of the desktop's programs and keeps the arguments
 * each was started with, so a test can see what was handed over. The commands finish after the
 * call returns, so tests wait for a visible result such as a window, a log file or a program's
 * arguments before checking details. Most tests start a command through the main form, as its
 * menus would; some use the browser window's own command.
 */
#include "../WebMainWindowFixture.h"
#include "FakeDesktopTools.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WindowProbes.h"
#include "app/ErrorLog.h"
#include "app/settings/Prefer.h"
#include "platform/ui/CommandBars.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/pagetools/PageSourceWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

namespace {

class PageToolsWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        // Built here rather than with the fixture because it needs a folder below the test's home.
        desktop.emplace(QDir(home.path()).filePath("desktop"));
    }

    void TearDown() override
    {
        // The form goes first and its pending events are run while the fake desktop still exists;
        // the other way round, a late start of a program could find it gone.
        form.reset();
        settle();
        desktop.reset();
    }

    // The picture list window the command made, once its page is written: what it shows.
    QVariantMap pictureList()
    {
        // Expects exactly one window before the command, since it waits for a count of 2 and reads
        // Item(2). On a timeout the map is empty, which is why callers assert that it is not
        // before using it.
        const BrowserRegistry& registry = form->Registry();
        if (!waitFor([&] { return registry.Browser.Count() == 2; }))
            return {};
        frmBrowser* list = registry.Browser.Item(2);
        QVariantMap shown;
        waitFor([&] {
            // Until the list's own page is complete the script yields false, which becomes an
            // empty map, and the wait goes on. The properties src and href give full addresses
            // whatever the page has written.
            shown =
                pageValue(list, "location.protocol === 'vantrel:' && document.readyState === 'complete' && "
                                "({title: document.title, text: document.body.innerText, "
                                "previews: Array.from(document.querySelectorAll('ol img')).map(i => i.src), "
                                "sorted: Array.from(document.querySelectorAll('ul a')).map(a => a.href)})")
                    .toMap();
            return !shown.isEmpty();
        });
        return shown;
    }

    // The desktop's programs, none until a test adds them.
    std::optional<FakeDesktopTools> desktop;
};

TEST_F(PageToolsWebTest, ThePictureListShowsEachPictureOnceInFirstUseAndSortedOrder)
{
    // Pictures come from image tags and from the backgrounds of the body and the table. b.png is
    // used twice to test that it is listed once, and the background on the div must not count.
    server.setPage("/dir/page.html",
                   "<html><head><title>Pics</title></head><body background='bg.gif'>"
                   "<img src='b.png'><table background='/t.gif'><tr><td><img src='a.png'></td></tr></table>"
                   "<img src='b.png'><div background='no.gif'></div></body></html>");
    for (const char* picture : {"/dir/bg.gif", "/dir/b.png", "/t.gif", "/dir/a.png"})
        server.setFile(picture, pictureBytes(Qt::red), "image/png");
    frmBrowser* window = openLoaded("/dir/page.html");
    ASSERT_TRUE(window);
    form->MDICommandBars_Execute(MainCommand::PictureList);
    const QVariantMap shown = pictureList();
    ASSERT_FALSE(shown.isEmpty());

    frmBrowser* list = form->Registry().Browser.Item(2);
    EXPECT_EQ(shown["title"].toString(), "Picture List");
    EXPECT_TRUE(shown["text"].toString().contains("Picture count:\t4"))
        << shown["text"].toString().toStdString();
    const QString root = server.url("/");
    // Order of first use: the body's background, b.png, the table's background, then a.png inside
    // the table. The second b.png adds nothing.
    EXPECT_EQ(shown["previews"].toStringList(),
              QStringList({root + "dir/bg.gif", root + "dir/b.png", root + "t.gif", root + "dir/a.png"}));
    // Not plain alphabetical order: t.gif from the root stands before the pictures in /dir, and
    // there the gif comes before the two png files, which follow by name.
    EXPECT_EQ(shown["sorted"].toStringList(),
              QStringList({root + "t.gif", root + "dir/bg.gif", root + "dir/a.png", root + "dir/b.png"}));
    // The previews come from the page's server.
    EXPECT_TRUE(waitFor([&] {
        // A picture that failed to load also reports itself complete, so the width is checked too;
        // a failed one has a natural width of 0.
        return pageValue(list, "Array.from(document.querySelectorAll('ol img'))"
                               ".every(function (i) { return i.complete && i.naturalWidth === 16; })")
            .toBool();
    }));
    EXPECT_TRUE(list->bIsPicList);
    EXPECT_EQ(list->sPicListUrl, server.url("/dir/page.html"));
    EXPECT_EQ(list->sFormCaption, "Picture List");
    EXPECT_EQ(WindowProbes::tabText(*form, list), "Picture List");
    EXPECT_FALSE(list->CMDToolbar->isVisibleTo(list));
    EXPECT_FALSE(form->IsCloneable(list));
    // The contrast with the ordinary page shows that cloning is refused for the list alone, not
    // switched off in general.
    EXPECT_TRUE(form->IsCloneable(window));

    // The next start could not write the list again: it keeps no session entry, so a restore
    // leaves it out rather than bringing back a blank window. A page it goes on to is kept.
    EXPECT_FALSE(QFile::exists(list->SessionFilePath()));
    EXPECT_TRUE(QFile::exists(window->SessionFilePath()));
    // Cleared by hand because the finished list had set the window's state; the wait below is
    // meant for the load that the click starts.
    list->bPageDone = false;
    clickInPage(list, "a", 0);
    ASSERT_TRUE(loaded(list, server.url("/dir/page.html")));
    // Once the window has moved on to the page, it has a session entry that names the page's
    // address and no longer stands for the list.
    EXPECT_TRUE(readAll(list->SessionFilePath())
                    .contains(("URL=" + server.url("/dir/page.html") + "\r\n").toLatin1()))
        << readAll(list->SessionFilePath()).toStdString();
}

TEST_F(PageToolsWebTest, AServedPageListsPicturesOfTheProgramOrOfThisMachineAsTextOnly)
{
    // Three pictures: a local file as background, one of the program's own and one from the
    // server. The link to the local file is no picture and must not raise the count to 4.
    server.setPage("/dir/page.html",
                   "<html><head><title>Pics</title></head><body background='file:///etc/hostname'>"
                   "<img src='vantrel://misc/lo.gif'><img src='ok.png'>"
                   "<a href='file:///etc/hostname'>file</a></body></html>");
    server.setFile("/dir/ok.png", pictureBytes(Qt::red), "image/png");
    ASSERT_TRUE(openLoaded("/dir/page.html"));
    form->MDICommandBars_Execute(MainCommand::PictureList);
    const QVariantMap shown = pictureList();
    ASSERT_FALSE(shown.isEmpty());

    const QString text = shown["text"].toString();
    EXPECT_TRUE(text.contains("Picture count:\t3")) << text.toStdString();
    EXPECT_TRUE(text.contains("vantrel://misc/lo.gif")) << text.toStdString();
    EXPECT_TRUE(text.contains("file:///etc/hostname")) << text.toStdString();
    // All three are counted and named in the text, but only the server's picture becomes an image
    // or a link, so opening the list loads nothing from the other two.
    EXPECT_EQ(shown["previews"].toStringList(), QStringList({server.url("/dir/ok.png")}));
    EXPECT_EQ(shown["sorted"].toStringList(), QStringList({server.url("/dir/ok.png")}));
}

TEST_F(PageToolsWebTest, APageWithoutPicturesListsNone)
{
    server.setPage("/plain", LocalPageServer::titledPage("Plain", "Nothing to see"));
    ASSERT_TRUE(openLoaded("/plain"));
    form->MDICommandBars_Execute(MainCommand::PictureList);
    const QVariantMap shown = pictureList();
    ASSERT_FALSE(shown.isEmpty());
    // The list window is made and written even with nothing to show, so pictureList succeeds and
    // the count reads 0.
    EXPECT_TRUE(shown["text"].toString().contains("Picture count:\t0"));
    EXPECT_TRUE(shown["previews"].toStringList().isEmpty());
    EXPECT_TRUE(shown["sorted"].toStringList().isEmpty());
}

TEST_F(PageToolsWebTest, AFocusedFrameOfAnotherOriginLeavesTheListBlankAndIsLogged)
{
    LocalPageServer other;
    ASSERT_TRUE(other.listen());
    other.setPage("/inner", LocalPageServer::titledPage("Inner", "<img src='x.png'>"));
    // The same server under another host name is another origin.
    const QString inner = other.url("/inner").replace("127.0.0.1", "localhost");
    server.setPage("/frames", "<html><frameset cols='50%,50%'><frame src='" + inner.toUtf8() +
                                  "'><frame src='/x'></frameset></html>");
    frmBrowser* window = openLoaded("/frames");
    ASSERT_TRUE(window);
    // The inner page must have been asked for before focus is tried; until then the frame has no
    // document of the other origin.
    ASSERT_TRUE(waitFor([&] { return other.requests().contains("/inner"); }));
    // Focus is set again on each try, since a call made while the frames are still loading may
    // have no effect.
    ASSERT_TRUE(waitFor([&] {
        runInPage(window, "window.frames[0].focus()");
        return pageValue(window, "document.activeElement && document.activeElement.tagName").toString() ==
               "FRAME";
    }));

    form->MDICommandBars_Execute(MainCommand::PictureList);
    // The log file is the sign that the command is done. pictureList would not do here, as it
    // waits for a written list that does not come.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(AppInit::ErrorLogPath()); }));
    const QList<QByteArray> lines = readAll(AppInit::ErrorLogPath()).trimmed().split('\n');
    // One failure must give one line, even though the frameset has a second frame.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("[Permission denied - Pos: 5]] [70] [frmBrowser_CollectPicSrc()]"))
        << lines[0].toStdString();
    frmBrowser* list = form->Registry().Browser.Item(2);
    EXPECT_TRUE(list->bIsPicList);
    // The window was made and marked as a picture list before the pictures were collected, so it
    // stays behind without the list's page in it.
    EXPECT_NE(pageValue(list, "location.protocol").toString(), "vantrel:");
}

TEST_F(PageToolsWebTest, TheSourceOpensInTheDesktopsTextViewerAndIsListedForDeletion)
{
    desktop->addProgram("viewer", "text/plain", true);
    const QByteArray source = "<html><head><title>Src</title></head><body>The source</body></html>";
    server.setPage("/dir/page.php", source);
    ASSERT_TRUE(openLoaded("/dir/page.php?id=1"));
    form->MDICommandBars_Execute(MainCommand::Source);

    ASSERT_TRUE(waitFor([&] { return !desktop->argumentsOf("viewer").isEmpty(); }));
    // The program gets the path of the saved copy as its one argument, not the page's address.
    const QStringList arguments = desktop->argumentsOf("viewer");
    ASSERT_EQ(arguments.size(), 1);
    const QString file = arguments[0];
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(AppInit::State().sTmpFolder).absoluteFilePath());
    // The name starts with the page's own, without its ending or its query: page.php?id=1 gives
    // page- and something more.
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("page-")) << file.toStdString();
    EXPECT_EQ(readAll(file), source);
    // One path to a line, each closed by a carriage return and line feed. CleanupDownloadTempFiles
    // works from this list, so a file missing from it would be left on the disk.
    EXPECT_EQ(readAll(AppInit::DownloadTempListPath()), file.toUtf8() + "\r\n");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The next start deletes the file and the list.
    AppInit::CleanupDownloadTempFiles();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(AppInit::DownloadTempListPath()));
}

// A served frameset names what it likes as a frame's source; the program fetches the focused
// frame's source itself, so a local file named there is never read.
TEST_F(PageToolsWebTest, TheSourceOfAServedFramesFocusedFrameIsFetchedOnlyFromTheWeb)
{
    desktop->addProgram("viewer", "text/plain", true);
    // A real file with known content. If the program read it for the first frame, a copy named
    // after it would turn up in the temporary folder.
    const QString canary = QDir(home.path()).filePath("canary.html");
    {
        QFile file(canary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("canary");
    }
    const QByteArray frameSource = LocalPageServer::titledPage("Frame", "Frame");
    server.setPage("/d/f.html", frameSource);
    // The first frame names the local file; the second is written with a detour, x/../f.html,
    // which has to resolve to /d/f.html before it is fetched.
    server.setPage("/d/frames.html", "<html><frameset cols='50%,50%'><frame src='" +
                                         QUrl::fromLocalFile(canary).toEncoded() +
                                         "'><frame src='x/../f.html'></frameset></html>");
    frmBrowser* window = openLoaded("/d/frames.html");
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return server.requests().contains("/d/f.html"); }));
    // The local frame goes first, then the served one. The second command is certain to end in a
    // viewer start, which gives the test something to wait for, while the first is expected to
    // leave no trace.
    forEachRow({0, 1}, [&](int frame) {
        ASSERT_TRUE(waitFor([&] {
            // The focus is requested again on each try until the page names exactly this frame as
            // active, because the command works on the focused frame.
            runInPage(window, QString("window.frames[%1].focus()").arg(frame));
            return pageValue(window,
                             QString("document.activeElement === document.querySelectorAll('frame')[%1]")
                                 .arg(frame))
                .toBool();
        }));
        form->MDICommandBars_Execute(MainCommand::Source);
    });

    ASSERT_TRUE(waitFor([&] { return !desktop->argumentsOf("viewer").isEmpty(); }));
    EXPECT_EQ(readAll(desktop->argumentsOf("viewer").value(0)), frameSource);
    // Gives a late second download time to show up before the listed files are counted.
    settle();
    EXPECT_EQ(readAll(AppInit::DownloadTempListPath()).count("\r\n"), 1) << "one source fetched";
    EXPECT_EQ(QDir(AppInit::State().sTmpFolder).entryList({"canary*"}, QDir::Files), QStringList());
}

TEST_F(PageToolsWebTest, ASecondSourceCommandCancelsTheFirstSoThatOneFileIsListed)
{
    desktop->addProgram("viewer", "text/plain", true);
    server.setPage("/slow.html", LocalPageServer::titledPage("Slow", "Slow"));
    const QByteArray fastSource = LocalPageServer::titledPage("Fast", "Fast");
    server.setPage("/fast.html", fastSource);
    ASSERT_TRUE(openLoaded("/slow.html"));
    // The page is shown; its source is fetched anew and that answer waits.
    server.holdAnswers("/slow.html");
    form->MDICommandBars_Execute(MainCommand::Source);
    // The first request loaded the page and the second is the source download. Waiting for it
    // makes sure that a download is really under way when the next command comes.
    ASSERT_TRUE(waitFor([&] { return server.requests().count("/slow.html") == 2; }));

    ASSERT_TRUE(openLoaded("/fast.html"));
    form->MDICommandBars_Execute(MainCommand::Source);
    ASSERT_TRUE(waitFor([&] { return !desktop->argumentsOf("viewer").isEmpty(); }));
    const QString file = desktop->argumentsOf("viewer").value(0);
    EXPECT_EQ(readAll(file), fastSource);

    // The first download was given up, not left waiting.
    EXPECT_TRUE(waitFor([&] { return server.openHeldRequests("/slow.html") == 0; }));
    // Only the second file is listed, and no part of the first is left in the folder under its
    // name.
    EXPECT_EQ(readAll(AppInit::DownloadTempListPath()), file.toUtf8() + "\r\n");
    EXPECT_EQ(QDir(AppInit::State().sTmpFolder).entryList({"slow*"}, QDir::Files), QStringList());
}

// A text viewer that runs in a terminal would end at once without one: the next one that needs
// none gets the source, and with none left the program shows the source in a window of its own,
// in the encoding its page declares.
TEST_F(PageToolsWebTest,
       ATextViewerThatNeedsATerminalIsPassedOverAndWithoutAnotherTheSourceShowsInItsOwnWindow)
{
    desktop->addProgram("terminal-editor", "text/plain", true, FakeDesktopTools::Start::InTerminal);
    // The last letters stand in a literal of their own because a hex escape takes every hex digit
    // that follows: joined up, the e would become part of the second escape.
    const QByteArray source = "<html><head><meta charset='windows-1252'><title>Src</title></head>"
                              "<body>Gr\xfc\xdf"
                              "e</body></html>";
    server.setPage("/page.html", source);
    frmBrowser* window = openLoaded("/page.html");
    ASSERT_TRUE(window);
    // Closed windows may exist for a while longer, so only visible ones count; the wait after
    // close relies on that.
    const auto sourceWindows = [] {
        QList<PageSourceWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<PageSourceWindow*>(widget); window && window->isVisible())
                windows << window;
        }
        return windows;
    };

    form->MDICommandBars_Execute(MainCommand::Source);
    ASSERT_TRUE(waitFor([&] { return sourceWindows().size() == 1; }));
    PageSourceWindow* shown = sourceWindows()[0];
    EXPECT_EQ(shown->toPlainText(), QString::fromLatin1(source)); // the two letters are the same in Latin-1
    EXPECT_EQ(shown->windowTitle(), "Source of " + server.url("/page.html"));
    EXPECT_TRUE(shown->isReadOnly());
    // It stands centred on the window the page is in, as far as the screen lets it. The page's
    // window may still settle by a pixel or two after the source window was placed over it (its
    // frame and bars lay out on a busy machine), so centred means within a few pixels.
    const QRect available = shown->screen()->availableGeometry();
    const QRect placed = shown->geometry();
    EXPECT_TRUE(available.contains(placed));
    const QPoint pageCentre = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).center();
    // The wanted centre is the page window's, kept half a source window away from each edge. On a
    // screen from 0 to 1023 with a source window 400 wide, x may run from 200 to 823, so a page
    // centred at 100 gives 200. The limits are in order as long as the window fits the screen.
    const QPoint expected(std::clamp(pageCentre.x(), available.left() + placed.width() / 2,
                                     available.right() - placed.width() / 2),
                          std::clamp(pageCentre.y(), available.top() + placed.height() / 2,
                                     available.bottom() - placed.height() / 2));
    // The Manhattan length adds both distances, so 8 allows for example 4 across and 4 down.
    EXPECT_LE((placed.center() - expected).manhattanLength(), 8)
        << placed.center().x() << "," << placed.center().y() << " for " << expected.x() << ","
        << expected.y();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(desktop->argumentsOf("terminal-editor").isEmpty());
    // Closed and waited for, so that an empty list at the end means the next command opened no
    // window of its own.
    shown->close();
    ASSERT_TRUE(waitFor([&] { return sourceWindows().isEmpty(); }));

    // The terminal program stays installed, so the source must reach the reader by passing over it
    // and not because it is the only one left.
    desktop->addProgram("reader", "text/plain", false);
    form->MDICommandBars_Execute(MainCommand::Source);
    ASSERT_TRUE(waitFor([&] { return desktop->argumentsOf("reader").size() == 1; }));
    // Compared as bytes: the saved copy keeps the page's own encoding, whereas the source window
    // showed decoded text.
    EXPECT_EQ(readAll(desktop->argumentsOf("reader")[0]), source);
    EXPECT_TRUE(sourceWindows().isEmpty());
    EXPECT_TRUE(desktop->argumentsOf("terminal-editor").isEmpty());
}

// The desktop's mailto: handler gets the link of the main window's command and of the browser
// window's own.
TEST_F(PageToolsWebTest, AMailedLinkKeepsTitleAndAddressIntactAndAPictureSendsItsBodyOnly)
{
    desktop->addProgram("mailer", "x-scheme-handler/mailto", true);
    // The title is written with an entity and reads A&B in the page. In a mailto link a bare
    // ampersand would end the subject after the A, so this tests the encoding.
    server.setPage("/p", LocalPageServer::titledPage("A&amp;B", "Page"));
    server.setFile("/pic.png",
                   QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8"
                                          "BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
                   "image/png");
    // The link the mail program was last given.
    const auto mailed = [&] { return QUrlQuery(QUrl(desktop->argumentsOf("mailer").value(0))); };
    // The query has an ampersand and equals signs of its own, which would cut the body short or
    // add a stray field if they were not encoded.
    const QString page = server.url("/p?a=1&b=2");
    frmBrowser* window = open(page);
    ASSERT_TRUE(loaded(window, page));
    form->MDICommandBars_Execute(MainCommand::SendLink);
    // Before the program has been started there is no argument, so the query is empty and the wait
    // goes on.
    ASSERT_TRUE(waitFor([&] { return mailed().hasQueryItem("subject"); }));
    EXPECT_EQ(mailed().queryItemValue("subject", QUrl::FullyDecoded), "A&B");
    EXPECT_EQ(mailed().queryItemValue("body", QUrl::FullyDecoded), page);

    frmBrowser* picture = open(server.url("/pic.png"));
    ASSERT_TRUE(loaded(picture, server.url("/pic.png")));
    picture->CommandBars_Execute(BrowserCommand::SendLink);
    // The arguments of the first mail had a subject, so its absence marks the arrival of the
    // second one. The body is read only after that, or it could still be the page's.
    ASSERT_TRUE(waitFor([&] { return !mailed().hasQueryItem("subject"); }));
    EXPECT_EQ(mailed().queryItemValue("body", QUrl::FullyDecoded), server.url("/pic.png"));
    // The whole link arrives as a single argument, not split at its separators.
    EXPECT_EQ(desktop->argumentsOf("mailer").size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PageToolsWebTest, SetAsHomePageStoresAFeedWithItsMarkerAndAnyOtherPageAsItIs)
{
    server.setPage("/news", LocalPageServer::titledPage("News", "News"));
    frmBrowser* window = openLoaded("/news");
    ASSERT_TRUE(window);
    // Set by hand, this makes the window count as showing a feed while its control stays on the
    // served page.
    window->sXmlFeedUrl = server.url("/feed.xml");
    window->CommandBars_Execute(BrowserCommand::SetAsHome);
    EXPECT_EQ(prefer->HomeUrl(), server.url("/feed.xml"));
    // For a feed the title field holds the marker followed by the address of the window's page,
    // while the feed's own address is stored as the home address.
    EXPECT_EQ(prefer->HomeTitle(), "<FEED />" + server.url("/news"));
    EXPECT_EQ(CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::Home)->toolTip(),
              server.url("/feed.xml"));
    // A second object that reads the stored settings shows that the command saved them and did not
    // only change the ones in memory.
    Prefer stored;
    stored.LoadPref();
    EXPECT_EQ(stored.HomeUrl(), server.url("/feed.xml"));

    // With no feed the page itself is stored, and the title must be emptied: a marker left from
    // before would make an ordinary page look like a feed.
    window->sXmlFeedUrl.clear();
    form->MDICommandBars_Execute(MainCommand::SetAsHome);
    EXPECT_EQ(prefer->HomeUrl(), server.url("/news"));
    EXPECT_EQ(prefer->HomeTitle(), "");

    window->sXmlFeedUrl = server.url("/feed.xml");
    window->CommandBars_Execute(BrowserCommand::SetAsHome);
    // Installed only now, because the checks above need no recording; from here on the feed
    // request is noted as a call. Going home must then collect the stored feed, exactly once.
    recorder.install(wiring.services());
    window->GoToHome();
    EXPECT_EQ(recorder.callsStartingWith("CollectXmlFeed"),
              QStringList({"CollectXmlFeed " + server.url("/feed.xml")}));
}

} // namespace
