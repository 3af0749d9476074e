/*
 * Runs the document structure command against real pages from a local server and inspects the page
 * it writes. The command opens a new window at once, the source document is read and built into a
 * tree while events go on, and only then is the page written and bIsDocStruct set. structureWindow
 * waits for that whole path, and attributes and fold read the finished page back as short strings.
 * Frames of another origin, documents without a root and windows closed in mid-build are covered
 * too.
 */
#include "../WebMainWindowFixture.h"
#include "TestFiles.h"
#include "WindowProbes.h"
#include "app/ErrorLog.h"
#include "platform/ui/CommandBars.h"
#include "ui/browser/BrowserCommandIds.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainCommandIds.h"
#include "ui/mainwindow/frmWindowList.h"

#include <QFile>
#include <QToolBar>

namespace {

class DocumentStructureWebTest : public WebMainWindowFixture
{
protected:
    // Destroys the main window while the rest of the fixture still exists, then lets pending
    // events run, so that nothing left over from its windows reaches the next test.
    void TearDown() override
    {
        form.reset();
        settle();
    }

    // The newest window once the structure page is written into it and has loaded.
    frmBrowser* structureWindow(int windows = 2)
    {
        // The registry counts from 1, so `windows` is both the expected number of windows and the
        // index of the newest. The count is tested first, which keeps Item from being asked for a
        // window that does not exist yet. A timeout gives null, which callers must assert on.
        const BrowserRegistry& registry = form->Registry();
        if (!waitFor([&] {
                return registry.Browser.Count() == windows && registry.Browser.Item(windows)->bIsDocStruct;
            }))
            return nullptr;
        frmBrowser* window = registry.Browser.Item(windows);
        // The flag says that the page was handed over, not that it can be queried. The second wait
        // therefore asks the page itself for its scheme and its load state.
        const bool ready = waitFor([&] {
            return pageValue(window, "location.protocol === 'vantrel:' && document.readyState === 'complete'")
                .toBool();
        });
        return ready ? window : nullptr;
    }

    // Each attribute text as "LABEL=" and the value shown, or "*" while the value is hidden.
    static QString attributes(frmBrowser* window)
    {
        // Each element named toggle follows its label and holds the value as its second child. A
        // value hidden by its inline style is given as a star, so one string covers both the order
        // of the attributes and their state, as in "ID='outer' CLASS=*".
        return pageValue(window,
                         "Array.from(document.getElementsByName('toggle')).map(function (t) {"
                         "  return t.previousSibling.innerText + "
                         "    (t.children[1].style.display === 'none' ? '*' : t.children[1].innerText); })"
                         ".join(' ')")
            .toString();
    }

    // The fold mark of the n-th element with children (0 the root) and whether its block shows.
    static QString fold(frmBrowser* window, int n)
    {
        // The mark's onclick text names the block it folds, and the pattern takes the first such
        // id out of it, for instance d0 for the root. The computed style is read because a block
        // that was never folded need not have an inline one. The result looks like "- block" when
        // open and "+ none" when folded.
        return pageValue(window, QString("var m = document.querySelectorAll('span.pm')[%1];"
                                         "var block = document.getElementById(m.getAttribute('onclick')"
                                         "  .match(/d-?\\d+/)[0]);"
                                         "m.innerText + ' ' + getComputedStyle(block).display")
                                     .arg(n))
            .toString();
    }
};

TEST_F(DocumentStructureWebTest, TheTreeOpensInABarlessWindowWhoseBlocksFoldAndAttributesSwitch)
{
    // Gives four attributes in document order: ID and CLASS on the DIV, TITLE on the paragraph and
    // SRC on the image. Their positions 0 to 3 are the indexes used for the toggles below.
    server.setPage("/dir/page.html",
                   "<html><head><title>Tree</title></head><body>"
                   "<div id='outer' class='box'><p title='Hello'>x</p><img src='a.png'></div>"
                   "</body></html>");
    frmBrowser* source = openLoaded("/dir/page.html");
    ASSERT_TRUE(source);
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    frmBrowser* window = structureWindow();
    ASSERT_TRUE(window);

    EXPECT_EQ(window->sFormCaption, "HTML Document Structure");
    EXPECT_EQ(WindowProbes::tabText(*form, window), "HTML Document Structure");
    EXPECT_FALSE(window->CMDToolbar->isVisibleTo(window));
    EXPECT_FALSE(window->CMDAdressbar->isVisibleTo(window));
    // Cloning is refused in both places, by the disabled button and by the main window's own test.
    EXPECT_FALSE(CommandBars::FindControlIn(window->CMDToolbar, BrowserCommand::CloneWindow)->isEnabled());
    EXPECT_FALSE(form->IsCloneable(window));
    // The busy animation ran while the tree was built and must have ended by the time the page is
    // shown.
    EXPECT_FALSE(window->timTimer2.isActive());
    EXPECT_EQ(window->sDocStructUrl, server.url("/dir/page.html"));
    EXPECT_EQ(frmWindowList::AddressOf(*window, false), server.url("/dir/page.html"));
    // A restore could not build the tree again: the window is left out of the session.
    EXPECT_FALSE(QFile::exists(window->SessionFilePath()));
    // The first link in the structure page leads back to the page it describes.
    EXPECT_EQ(pageValue(window, "document.querySelector('a').href").toString(), server.url("/dir/page.html"));

    // HTML, HEAD, BODY and the DIV have blocks; the DIV's is the last.
    EXPECT_EQ(fold(window, 3), "- block");
    // Clicks act inside the page and their effect is not there on return, so the new state is
    // waited for and the last one read is printed on failure.
    clickInPage(window, "span.pm", 3);
    EXPECT_TRUE(waitFor([&] { return fold(window, 3) == "+ none"; })) << fold(window, 3).toStdString();
    // The paragraph inside the folded block is hidden with it.
    EXPECT_TRUE(
        pageValue(window, "document.querySelectorAll('span.toggle')[2].offsetParent === null").toBool());
    clickInPage(window, "span.pm", 3);
    // An unfolded block comes back as inline, not as the block it was at first, so the expected
    // text differs from the one before the fold.
    EXPECT_TRUE(waitFor([&] { return fold(window, 3) == "- inline"; })) << fold(window, 3).toStdString();

    // At first ID and TITLE show their values while CLASS and SRC are hidden.
    EXPECT_EQ(attributes(window), "ID='outer' CLASS=* TITLE='Hello' SRC=*");
    // Toggle 1 is CLASS. The other three must keep their state, which the full string proves.
    clickInPage(window, "span.toggle", 1);
    EXPECT_TRUE(waitFor([&] { return attributes(window) == "ID='outer' CLASS='box' TITLE='Hello' SRC=*"; }))
        << attributes(window).toStdString();

    // "Show Attributes", then "Hide Attributes".
    clickInPage(window, "input", 0);
    EXPECT_TRUE(waitFor([&] {
        return attributes(window) == "ID='outer' CLASS='box' TITLE='Hello' SRC='a.png'";
    })) << attributes(window).toStdString();
    // The second button also hides ID and TITLE, which were visible from the start, so it does not
    // merely go back to the first state.
    clickInPage(window, "input", 1);
    EXPECT_TRUE(waitFor([&] { return attributes(window) == "ID=* CLASS=* TITLE=* SRC=*"; }))
        << attributes(window).toStdString();
    // The page's cursor has to end as default after the switching. It is waited for, since it may
    // be set later than the attributes.
    EXPECT_TRUE(
        waitFor([&] { return pageValue(window, "document.body.style.cursor").toString() == "default"; }));
}

TEST_F(DocumentStructureWebTest, ALargePageIsBuiltWhileTheWindowsKeepAnsweringAndShownWhole)
{
    // The source is only about 140,000 bytes, but each element takes a marked-up line in the
    // structure page, which grows to more than 2 MiB, over 104 characters per element.
    constexpr int elements = 20000;
    QByteArray body;
    for (int i = 0; i < elements; ++i)
        body += "<b></b>";
    server.setPage("/large.html", "<html><head><title>Large</title></head><body>" + body + "</body></html>");
    ASSERT_TRUE(openLoaded("/large.html"));

    // A timer of the main thread ticks while the page is read and built.
    int ticksWhileBuilding = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const BrowserRegistry& registry = form->Registry();
        // Counts only the span between the creation of the new window and the writing of its page.
        // Ticks before the command or after the result would prove nothing about the build.
        if (registry.Browser.Count() == 2 && !registry.Browser.Item(2)->bIsDocStruct)
            ++ticksWhileBuilding;
    });
    ticker.start();
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    frmBrowser* window = structureWindow();
    ticker.stop();
    ASSERT_TRUE(window);
    // A build that held the main thread from start to end would leave no tick in that span.
    EXPECT_GT(ticksWhileBuilding, 0);

    // Every element is listed, and the root's closing line, written last, is there.
    const QVariantList shown =
        pageValue(window, "[document.documentElement.outerHTML.length,"
                          " document.body.textContent.split('<B/>').length - 1,"
                          " document.getElementById('d0').lastElementChild.textContent]")
            .toList();
    // The three values are the length of the page, the number of B elements and the root's closing
    // line. Splitting text at a mark gives one piece more than there are marks, hence the minus
    // one in the query. A page cut off anywhere would miss the count or the last line.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_GT(shown[0].toInt(), 2 * 1024 * 1024);
    EXPECT_EQ(shown[1].toInt(), elements);
    EXPECT_EQ(shown[2].toString().trimmed(), "</HTML>");
}

TEST_F(DocumentStructureWebTest, AFocusedFrameShowsItsDocumentAndOneOfAnotherOriginIsLogged)
{
    LocalPageServer other;
    ASSERT_TRUE(other.listen());
    other.setPage("/inner", LocalPageServer::titledPage("Inner", "<p id='other'>x</p>"));
    // The same server under another host name is another origin.
    const QString foreign = other.url("/inner").replace("127.0.0.1", "localhost");
    server.setPage("/left", LocalPageServer::titledPage("Left", "<p id='left'>x</p>"));
    // Three frames: 0 and 2 come from the page's own server, 1 from the other origin.
    server.setPage("/frames", "<html><frameset cols='33%,33%,*'><frame src='/left'><frame src='" +
                                  foreign.toUtf8() + "'><frame src='/left'></frameset></html>");
    frmBrowser* source = openLoaded("/frames");
    ASSERT_TRUE(source);
    ASSERT_TRUE(waitFor([&] { return other.requests().contains("/inner"); }));
    // Focus may not take effect at the first try, so each round of the wait asks for it again and
    // then checks that the frameset document names that frame as its active element.
    const auto focusFrame = [&](int n) {
        return waitFor([&] {
            runInPage(source, QString("window.frames[%1].focus()").arg(n));
            return pageValue(source,
                             QString("document.activeElement === document.getElementsByTagName('frame')[%1]")
                                 .arg(n))
                .toBool();
        });
    };

    ASSERT_TRUE(focusFrame(0));
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    frmBrowser* window = structureWindow();
    ASSERT_TRUE(window);
    // The address is that of the focused frame, not that of the frameset page around it.
    EXPECT_EQ(window->sDocStructUrl, server.url("/left"));
    EXPECT_EQ(attributes(window), "ID='left'");

    // The structure window came to the front when it was made, and the command works on the active
    // window, so the source has to be brought back first.
    WindowProbes::activate(*form, source);
    ASSERT_TRUE(focusFrame(1));
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    // No structure page will come this time, so the appearance of the log file is the sign that
    // the answer was handled.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(AppInit::ErrorLogPath()); }));
    const QList<QByteArray> lines = readAll(AppInit::ErrorLogPath()).trimmed().split('\n');
    // Exactly one line: the successful run before it logged nothing, and the refusal is logged
    // once.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("[Permission denied] [70] [frmBrowser_ShowHtmlStruct()]"))
        << lines[0].toStdString();
    // Window 1 is the source and 2 the first structure. The third was made before the refusal was
    // known and stays open, without a structure page and with its animation stopped.
    frmBrowser* blank = form->Registry().Browser.Item(3);
    EXPECT_FALSE(blank->bIsDocStruct);
    EXPECT_FALSE(blank->timTimer2.isActive());
    EXPECT_NE(pageValue(blank, "location.protocol").toString(), "vantrel:");
}

TEST_F(DocumentStructureWebTest, ADocumentWithoutRootGivesTheFramePageOrAMessage)
{
    // The page's own script takes its root away once it has loaded.
    server.setPage("/rootless",
                   "<html><body onload='document.removeChild(document.documentElement)'>x</body></html>");
    server.setPage(
        "/frames",
        "<html><frameset cols='50%,*'><frame src='/rootless'><frame src='/rootless'></frameset></html>");
    frmBrowser* frames = openLoaded("/frames");
    ASSERT_TRUE(frames);
    // Two things must be true before the command: the first frame has the focus, and its onload
    // script has removed its root. The active element is tested before its tag name is read, as it
    // can be null.
    ASSERT_TRUE(waitFor([&] {
        runInPage(frames, "window.frames[0].focus()");
        return pageValue(frames, "document.activeElement && document.activeElement.tagName").toString() ==
                   "FRAME" &&
               pageValue(frames, "!document.getElementsByTagName('frame')[0].contentDocument.documentElement")
                   .toBool();
    }));
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    frmBrowser* window = structureWindow();
    ASSERT_TRUE(window);
    // The same caption appears although both frames come from the page's own server: a build that
    // fails while a frame is focused always ends in this page, which links to the frame's address.
    EXPECT_EQ(window->sFormCaption, "Cross-Domain Reference");
    EXPECT_EQ(pageValue(window, "document.querySelector('a').href").toString(), server.url("/rootless"));

    frmBrowser* rootless = openLoaded("/rootless");
    ASSERT_TRUE(rootless);
    // Here the rootless document is the page itself. Its root goes in the load handler, so its
    // absence is waited for.
    ASSERT_TRUE(waitFor([&] { return pageValue(rootless, "!document.documentElement").toBool(); }));
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown().isEmpty(); }));
    EXPECT_EQ(dialogs.shown().first().title, "Error message");
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.shown().first().text, "The document has no root element [0] - CreateHtmlStruct()");
    // Frameset page, its structure window, the rootless page and this one make four. The window
    // still gets a structure page, only one without text.
    frmBrowser* empty = structureWindow(4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(pageValue(empty, "document.documentElement.innerText").toString(), "");
}

TEST_F(DocumentStructureWebTest, ClosingEitherWindowDuringTheBuildLosesNothingElse)
{
    server.setPage("/page", LocalPageServer::titledPage("Page", "<p id='here'>x</p>"));
    frmBrowser* source = openLoaded("/page");
    ASSERT_TRUE(source);

    // The first structure window goes before its page is written; the second outlives its source.
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    // Closed straight after the command, with no events processed in between, so the answer for
    // this window arrives when it is gone.
    form->Registry().Browser.Item(2)->Frame()->close();
    form->MDICommandBars_Execute(MainCommand::DocumentStructure);
    source->Frame()->close();
    // Of the three windows made, the source and the first structure window are closed, so the
    // remaining one is number 1.
    frmBrowser* window = structureWindow(1);
    ASSERT_TRUE(window);
    EXPECT_EQ(attributes(window), "ID='here'");
    // Gives late answers for the closed windows time to arrive before the log is checked, since an
    // error from them would only show up then.
    settle();
    EXPECT_FALSE(QFile::exists(AppInit::ErrorLogPath()));
}

} // namespace
