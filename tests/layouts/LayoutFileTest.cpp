#include "layouts/Layout.h"

#include "AppFixture.h"
#include "ScriptTexts.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "WorkingFolder.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QUrl>

#include <csignal>
#include <functional>

namespace {

// Records each window the reader opens as one line, and the normal-state flag around them.
class RecordingLayoutOpener : public LayoutWindowOpener
{
public:
    void SetNormalWinState(bool normal) override { normalStates << normal; }
    void OpenLayoutItem(const QString& sUrl, bool bAdress, bool bToolb, qint16 nLeft, qint16 nTop,
                        qint16 nWidth, qint16 nHeight, qint16 nState, const QString& sTit,
                        bool bNoPlay) override
    {
        opened << QStringLiteral("%1|a%2|t%3|%4,%5,%6,%7|s%8|%9|%10")
                      .arg(sUrl)
                      .arg(bAdress)
                      .arg(bToolb)
                      .arg(nLeft)
                      .arg(nTop)
                      .arg(nWidth)
                      .arg(nHeight)
                      .arg(nState)
                      .arg(sTit.trimmed())
                      .arg(bNoPlay ? "noplay" : "play");
        captionWidths << sTit.size();
        if (opened.size() == endAfter && end)
            end();
    }

    QStringList opened;
    QList<bool> normalStates;
    // Once this many windows are open, the program is asked to end this way.
    int endAfter = -1;
    std::function<void()> end;
    QList<qsizetype> captionWidths;
};

LayoutFileWindow layoutWindow(qint16 nr, qint16 left, qint16 top, qint16 width, qint16 height, qint16 state,
                              bool toolb, bool addressb, const QString& caption, const QString& url)
{
    LayoutFileWindow window;
    window.nr = nr;
    window.left = left;
    window.top = top;
    window.width = width;
    window.height = height;
    window.windowstate = state;
    window.toolb = toolb;
    window.addressb = addressb;
    window.setCaption(caption);
    window.setUrl(url);
    return window;
}

// The three windows of the golden file: a page with both bars, a minimised page whose caption
// and address are longer than their fields, and a feed window.
QList<LayoutFileWindow> threeWindows()
{
    return {
        layoutWindow(1, 150, 300, 6000, 4500, 0, true, true, "Page one", "http://127.0.0.1:8080/one.html"),
        layoutWindow(2, -32768, 0, 32767, 1000, 1, false, true,
                     QString::fromUtf8("Ünïcode ") + QString(600, 'x'),
                     "http://127.0.0.1:8080/long?" + QString(1100, 'q')),
        layoutWindow(3, 0, 0, 5830, 3000, 0, false, false, "<FEED />Daily news",
                     "http://127.0.0.1:8080/feed.xml")};
}

class LayoutFileTest : public AppFixture
{
protected:
    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // Writes the text as a layout file and reads it.
    Layout::LoadResult load(const QByteArray& xml)
    {
        writeFile(path("test.vtlt"), xml);
        return Layout().LoadLayout(path("test.vtlt"), opener);
    }

    RecordingLayoutOpener opener;
};

TEST_F(LayoutFileTest, TheWriterGivesTheGoldenFile)
{
    ASSERT_EQ(Layout().SaveLayout(path("three.vtlt"), threeWindows()), QString());
    EXPECT_TRUE(sameText(readAll(path("three.vtlt")), readAll(":/golden/three-windows.vtlt")))
        << "three.vtlt";
}

TEST_F(LayoutFileTest, TheGoldenFileOpensItsWindowsInOrderWithOnlyTheFirstPlaying)
{
    const Layout::LoadResult result = load(readAll(":/golden/three-windows.vtlt"));
    EXPECT_EQ(result.kind, Layout::LoadResult::Loaded);
    EXPECT_EQ(opener.opened,
              (QStringList{
                  "http://127.0.0.1:8080/one.html|a1|t1|150,300,6000,4500|s0|Page one|play",
                  "http://127.0.0.1:8080/long?" + QString(1024 - 27, 'q') + "|a1|t0|-32768,0,32767,1000|s1|" +
                      QString::fromUtf8("Ünïcode ") + QString(516 - 8, 'x') + "|noplay",
                  "http://127.0.0.1:8080/feed.xml|a0|t0|0,0,5830,3000|s0|<FEED />Daily news|noplay",
              }));
    EXPECT_EQ(opener.captionWidths, (QList<qsizetype>{516, 516, 516}));
    EXPECT_EQ(opener.normalStates, (QList<bool>{true, true, true, false}));
}

// Captions and addresses in any script come back whole; a caption cut at its field's width
// never keeps half of a character.
TEST_F(LayoutFileTest, CaptionsAndAddressesInEveryScriptComeBackWhole)
{
    QList<LayoutFileWindow> windows;
    QStringList expected;
    qint16 nr = 0;
    for (const QString& text : scriptTexts()) {
        ++nr;
        windows << layoutWindow(nr, 0, 0, 100, 100, 0, true, true, text, "http://127.0.0.1/" + text);
        expected << "http://127.0.0.1/" + text + "|a1|t1|0,0,100,100|s0|" + text.trimmed() +
                        (nr == 1 ? "|play" : "|noplay");
    }
    windows << layoutWindow(++nr, 0, 0, 100, 100, 0, true, true, QString(515, 'x') + QString::fromUtf8("😀"),
                            "http://127.0.0.1/");
    expected << "http://127.0.0.1/|a1|t1|0,0,100,100|s0|" + QString(515, 'x') + "|noplay";
    ASSERT_EQ(Layout().SaveLayout(path("scripts.vtlt"), windows), QString());
    EXPECT_EQ(Layout().LoadLayout(path("scripts.vtlt"), opener).kind, Layout::LoadResult::Loaded);
    EXPECT_EQ(opener.opened, expected);
}

TEST_F(LayoutFileTest, NoWindowsGiveAnEmptyLayoutThatOpensNothing)
{
    ASSERT_EQ(Layout().SaveLayout(path("empty.vtlt"), {}), QString());
    EXPECT_EQ(readAll(path("empty.vtlt")),
              "<?xml version='1.0'?>\n<vtxlayout version=\"1.0\"><layout state=\"0\"/></vtxlayout>");
    EXPECT_EQ(Layout().LoadLayout(path("empty.vtlt"), opener).kind, Layout::LoadResult::Loaded);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(LayoutFileTest, OneMaximisedWindowMaximisesEveryWindowOnReading)
{
    QList<LayoutFileWindow> windows = threeWindows();
    windows[1].windowstate = 2;
    ASSERT_EQ(Layout().SaveLayout(path("max.vtlt"), windows), QString());
    EXPECT_TRUE(readAll(path("max.vtlt")).contains("<layout state=\"2\">"));

    Layout().LoadLayout(path("max.vtlt"), opener);
    ASSERT_EQ(opener.opened.size(), 3);
    for (const QString& line : opener.opened)
        EXPECT_TRUE(line.contains("|s2|")) << line.toStdString();
    EXPECT_EQ(opener.normalStates, (QList<bool>{false, false, false, false}));
}

// A file is read and checked whole before any window opens: one bad window anywhere refuses it
// with nothing opened, and what it says names the file.
TEST_F(LayoutFileTest, TheReaderTakesWhatTheFormatAllowsAndRefusesAFileWithABadWindowWhole)
{
    struct Case
    {
        const char* name;
        QByteArray xml;
        Layout::LoadResult::Kind kind;
        QStringList opened;  // the addresses opened, in order
        QString description; // a part of the failure's description
    };
    const QByteArray head = "<?xml version='1.0'?>\n";
    const QList<Case> cases = {
        {"root in capitals",
         head + "<VTXLAYOUT><layout><window url='http://h/a'/></layout></VTXLAYOUT>",
         Layout::LoadResult::Loaded,
         {"http://h/a"},
         {}},
        {"wrong root",
         head + "<layout><window url='http://h/a'/></layout>",
         Layout::LoadResult::WrongRoot,
         {},
         {}},
        {"window names in any case, other elements skipped",
         head + "<vtxlayout>\n  <layout>\n    <Window url='http://h/a'/>\n    <item url='http://h/x'/>\n    "
                "<WINDOW url='http://h/b'/>\n"
                "  </layout>\n</vtxlayout>",
         Layout::LoadResult::Loaded,
         {"http://h/a", "http://h/b"},
         {}},
        {"a position outside 16 bits",
         head + "<vtxlayout><layout><window url='http://h/a' left='32767'/><window url='http://h/b' "
                "left='40000'/>"
                "<window url='http://h/c'/></layout></vtxlayout>",
         Layout::LoadResult::Failed,
         {},
         "Overflow"},
        {"a width far outside 16 bits after good windows",
         head + "<vtxlayout><layout><window url='http://h/a'/><window url='http://h/b'/>"
                "<window url='http://h/c' width='99999999'/></layout></vtxlayout>",
         Layout::LoadResult::Failed,
         {},
         "Overflow"},
        {"a bar flag that is a word",
         head + "<vtxlayout><layout><window url='http://h/a'/><window url='http://h/b' toolb='yes'/>"
                "</layout></vtxlayout>",
         Layout::LoadResult::Failed,
         {},
         "Type mismatch"},
        {"a state that is no number",
         head + "<vtxlayout><layout state='x'><window url='http://h/a'/></layout></vtxlayout>",
         Layout::LoadResult::Failed,
         {},
         "Type mismatch"},
        {"no layout element", head + "<vtxlayout/>", Layout::LoadResult::Failed, {}, "no layout"},
        {"not well formed", head + "<vtxlayout><layout></vtxlayout>", Layout::LoadResult::Failed, {}, "line"},
        {"plain text", "Not a layout\nat all\n", Layout::LoadResult::Failed, {}, "line"},
        {"empty", "", Layout::LoadResult::Failed, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener = RecordingLayoutOpener();
        const Layout::LoadResult result = load(c.xml);
        EXPECT_EQ(result.kind, c.kind);
        QStringList addresses;
        for (const QString& line : opener.opened)
            addresses << line.section('|', 0, 0);
        EXPECT_EQ(addresses, c.opened);
        EXPECT_TRUE(result.description.contains(c.description)) << result.description.toStdString();
        if (c.kind == Layout::LoadResult::Failed) {
            EXPECT_TRUE(result.description.contains(path("test.vtlt"))) << result.description.toStdString();
        }
        EXPECT_FALSE(opener.normalStates.isEmpty() || opener.normalStates.last())
            << "the flag is cleared at the end";
    }
}

TEST_F(LayoutFileTest, BooleansAreNumbersOrTheWordsTrueAndFalse)
{
    load("<vtxlayout><layout><window toolb='true' addressb='FALSE'/><window toolb='0' addressb='-1'/>"
         "<window toolb=' 2 ' addressb='0.0'/></layout></vtxlayout>");
    ASSERT_EQ(opener.opened.size(), 3);
    EXPECT_TRUE(opener.opened[0].contains("|a0|t1|"));
    EXPECT_TRUE(opener.opened[1].contains("|a1|t0|"));
    EXPECT_TRUE(opener.opened[2].contains("|a0|t1|"));
}

// One record serves the whole file, as hand-written layouts expect: an attribute a window leaves
// out keeps what the window before it had, and the first window starts from empty fields. Only a
// windowstate written in a maximised layout becomes 2; one left out keeps the previous state.
TEST_F(LayoutFileTest, AnAttributeLeftOutKeepsThePreviousWindowsValue)
{
    struct Case
    {
        const char* name;
        QByteArray layout;
        QStringList opened;
    };
    const Case cases[] = {
        {"every attribute carried, then two replaced",
         "<layout><window/>"
         "<window url='http://a/' left='100' top='200' width='3000' height='4000' windowstate='1' toolb='1' "
         "addressb='true' caption='&lt;FEED /&gt;x'/>"
         "<window/><window url='http://b/' toolb='0'/></layout>",
         {"|a0|t0|0,0,0,0|s0||play", "http://a/|a1|t1|100,200,3000,4000|s1|<FEED />x|noplay",
          "http://a/|a1|t1|100,200,3000,4000|s1|<FEED />x|noplay",
          "http://b/|a1|t0|100,200,3000,4000|s1|<FEED />x|noplay"}},
        {"a maximised layout",
         "<layout state='2'><window url='http://a/'/><window windowstate='0'/><window/></layout>",
         {"http://a/|a0|t0|0,0,0,0|s0||play", "http://a/|a0|t0|0,0,0,0|s2||noplay",
          "http://a/|a0|t0|0,0,0,0|s2||noplay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener = RecordingLayoutOpener();
        EXPECT_EQ(load("<vtxlayout>" + c.layout + "</vtxlayout>").kind, Layout::LoadResult::Loaded);
        EXPECT_EQ(opener.opened, c.opened);
        // A carried caption keeps its padding.
        for (qsizetype width : opener.captionWidths)
            EXPECT_EQ(width, LayoutFileWindow::kCaptionWidth);
    }
}

// A relative address written as a path, or naming something that is there beside the layout
// file, opens as read against the layout file's own folder, whatever window it opens in (a media
// window's page lies in TMP, a feed is read by the program itself); any other relative address
// reaches the window as written, which reads it as a typed address ("127.0.0.1:8080/song.mp3" is a
// web address), page, feed and media alike. The folder the program was started in counts for
// nothing, though it holds every one of those files too. An address with a scheme, an absolute
// path and an empty address stay as written.
TEST_F(LayoutFileTest, AddressesAreReadBesideTheLayoutWhereWrittenAsAPathOrThereElseAsTyped)
{
    const QString folder = path("layouts/here");
    const auto fileUrl = [&](const QString& relativeToHome) {
        return QUrl::fromLocalFile(QDir(home.path()).filePath(relativeToHome)).toString();
    };
    const QStringList beside = {"sub/feed.xml", "music/tone.wav", "page.html", "a b.mp3"};
    const QStringList inTheWorkingFolder = beside + QStringList{"other/feed.xml", "127.0.0.1:8080/song.mp3",
                                                                "www.example.com/song.mp3", "song.mp3"};
    for (const QString& name : beside)
        writeFile(QDir(folder).filePath(name), "beside the layout");
    for (const QString& name : inTheWorkingFolder)
        writeFile(path("started/" + name), "in the working folder");
    struct Case
    {
        QByteArray url; // the attribute as the file writes it
        QString opened;
    };
    const QList<Case> cases = {
        {"www.example.com", "www.example.com"},
        {"  sub/feed.xml ", fileUrl("layouts/here/sub/feed.xml")},
        {"other/feed.xml", "other/feed.xml"},
        {"page.html", fileUrl("layouts/here/page.html")},
        {"missing.html", "missing.html"},
        {"localhost:8080/a.html", "localhost:8080/a.html"},
        {"./page.html", fileUrl("layouts/here/page.html")},
        {"./missing.html", fileUrl("layouts/here/missing.html")},
        {"../x.html", fileUrl("layouts/x.html")},
        {" ./sub/../b.html", fileUrl("layouts/here/b.html")},
        {"../../../../../../../../../../../../../../../../up.html", fileUrl("/up.html")},
        {"music/tone.wav", fileUrl("layouts/here/music/tone.wav")},
        {"song.mp3", "song.mp3"},
        {"127.0.0.1:8080/song.mp3", "127.0.0.1:8080/song.mp3"},
        {"www.example.com/song.mp3", "www.example.com/song.mp3"},
        {"x/../../canary.mp3", "x/../../canary.mp3"},
        {"./a b.mp3", fileUrl("layouts/here/a b.mp3")},
        {"a b.mp3", fileUrl("layouts/here/a b.mp3")},
        {"http://127.0.0.1:8080/x/../a.html", "http://127.0.0.1:8080/x/../a.html"},
        {"http://127.0.0.1:8080/song.mp3", "http://127.0.0.1:8080/song.mp3"},
        {"file:///tmp/x.mp3", "file:///tmp/x.mp3"},
        {"/tmp/y#1.mp3", "/tmp/y#1.mp3"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"jav&#9;ascript:alert(2)", "jav\tascript:alert(2)"},
        {"", ""},
    };
    QByteArray windows;
    for (const Case& c : cases)
        windows += "<window url='" + c.url + "' caption='&lt;FEED /&gt;Feed'/>";
    const QString file = QDir(folder).filePath("relative.vtlt");
    writeFile(file, "<vtxlayout><layout>" + windows + "</layout></vtxlayout>");
    const WorkingFolder started(path("started"));
    ASSERT_TRUE(started.entered());
    ASSERT_EQ(Layout().LoadLayout(file, opener).kind, Layout::LoadResult::Loaded);
    ASSERT_EQ(opener.opened.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(opener.opened.at(i).section(u'|', 0, 0), cases.at(i).opened)
            << cases.at(i).url.toStdString();
}

TEST_F(LayoutFileTest, AFileThatCannotBeReadOrWrittenSaysWhy)
{
    const Layout::LoadResult missing = Layout().LoadLayout(path("none.vtlt"), opener);
    EXPECT_EQ(missing.kind, Layout::LoadResult::Failed);
    EXPECT_FALSE(missing.description.isEmpty());

    const QString reason = Layout().SaveLayout(path("no/such/folder/x.vtlt"), threeWindows());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[Layout.SaveLayout()]"));
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[Layout.LoadLayout()]"));
}

TEST_F(LayoutFileTest, TheWrongRootIsLoggedInTheFormatsOwnWords)
{
    EXPECT_EQ(load("<layout/>").kind, Layout::LoadResult::WrongRoot);
    EXPECT_TRUE(
        readAll(AppInit::ErrorLogPath()).contains("[Fehler in Layout-Datei !] [1] [Layout.LoadLayout()]"));
}

} // namespace

// A program asked to end or to close meanwhile opens no more of a layout: one of thousands of
// windows, each beyond the window limit with its own message, or hundreds of pages, would hold
// the end up.
TEST_F(LayoutFileTest, ALayoutStopsOpeningWindowsOnceTheProgramIsAskedToEndOrToClose)
{
    const TerminationSignals watcher;
    ASSERT_TRUE(watcher.isWatching());
    const struct
    {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"a close (File > Exit) while the layout keeps the program busy",
         [] { AppInit::State().bAppClosing = true; }},
        // Last: the signal stays taken for the rest of this program.
        {"SIGTERM", [] { ::raise(SIGTERM); }},
    };
    QByteArray windows;
    for (int i = 0; i < 10000; ++i)
        windows += "<window url=\"http://example.test/" + QByteArray::number(i) + "\"/>";
    for (const auto& way : ends) {
        SCOPED_TRACE(way.name);
        AppInit::State().bAppClosing = false;
        opener.opened.clear();
        opener.endAfter = 3;
        opener.end = way.end;
        EXPECT_EQ(load("<vtxlayout><layout>" + windows + "</layout></vtxlayout>").kind,
                  Layout::LoadResult::Loaded);
        EXPECT_EQ(opener.opened.size(), 3) << "windows opened once the program was asked to end at the third";
        EXPECT_TRUE(AppInit::ProgramEnding());
    }
}
