#include "ui/mainwindow/LayoutCommands.h"
#include "NamedPipe.h"

#include "../WindowsInWords.h"
#include "MainWindowFixture.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "TextAssertions.h"
#include "WaitFor.h"
#include "WorkingFolder.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "layouts/LayoutItem.h"
#include "platform/XmlDocument.h"
#include "platform/ui/Twips.h"
#include "ui/mainwindow/BrowserRegistry.h"
#include "ui/mainwindow/MainWindowDrops.h"
#include "ui/mainwindow/WindowOpenQueue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <functional>

namespace {

class LayoutCommandsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm(QSize(1400, 900));
    }

    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }
    QList<frmBrowser*> windows() const { return form->Registry().Windows(); }
    static QMdiSubWindow* frameOf(const frmBrowser* window) { return BrowserRegistry::SubWindowOf(window); }

    frmBrowser* openPage(const QString& url, const QString& caption)
    {
        frmBrowser* window = open(url);
        fakeControl(window).locationUrl = url;
        window->SetFormCaption(caption);
        return window;
    }

    // The geometry a window's frame has, as the layout stores it (twips).
    static QRect twipsOf(const QRect& pixels, const QWidget* widget)
    {
        return {PixelsToTwips(pixels.x(), widget), PixelsToTwips(pixels.y(), widget),
                PixelsToTwips(pixels.width(), widget), PixelsToTwips(pixels.height(), widget)};
    }

    void saveAs(const QString& path)
    {
        dialogs.answerSaveFile(path);
        form->MDICommandBars_Execute(MainCommand::SaveLayout);
    }

    // The load command with the file chosen; waits until the layout's windows are open.
    void loadLayoutFile(const QString& path, int windowsExpected)
    {
        dialogs.answerOpenFile(path);
        form->MDICommandBars_Execute(MainCommand::LoadLayout);
        waitFor([&] { return windows().size() == windowsExpected && !form->TimerWait.isActive(); });
        ASSERT_EQ(windows().size(), windowsExpected) << "windows open after loading " << path.toStdString();
        ASSERT_FALSE(form->TimerWait.isActive()) << "the layout's windows are still opening";
    }

    // The window elements of a layout file, each attribute by name.
    static QList<QMap<QString, QString>> windowElementsOf(const QString& path)
    {
        XmlDocument document;
        EXPECT_TRUE(document.load(path));
        QList<QMap<QString, QString>> elements;
        for (const pugi::xml_node& element : document.selectNodes("/vtxlayout/layout/window")) {
            QMap<QString, QString> attributes;
            for (const pugi::xml_attribute& attribute : element.attributes())
                attributes[attribute.name()] = QString::fromUtf8(attribute.value());
            elements << attributes;
        }
        return elements;
    }

    static QString layoutStateOf(const QString& path)
    {
        XmlDocument document;
        document.load(path);
        return XmlDocument::attribute(document.selectSingleNode("/vtxlayout/layout"), "state");
    }

    void writeLayoutFile(const QString& path, const QByteArray& windowElements, const QByteArray& state = "0")
    {
        writeFile(path, "<?xml version='1.0'?>\n<vtxlayout version=\"1.0\"><layout state=\"" + state + "\">" +
                            windowElements + "</layout></vtxlayout>");
    }

    // Saves the archived layout of the sequence number ("WL<n>.vtw") with a window on each address.
    static void saveArchivedLayout(int sequence, const QStringList& addresses)
    {
        LayoutItem archived(AppInit::State().sWltFolder);
        archived.Sequenz = sequence;
        for (const QString& url : addresses) {
            FensterInfo window;
            window.URL = url;
            archived.colFensterInfo << window;
        }
        ASSERT_EQ(archived.SaveAllFensterInfos(), QString());
    }
};

TEST_F(LayoutCommandsTest, ThreeWindowsAreSavedAndComeBackWithAddressesBarsGeometryAndFeedMode)
{
    QPointer<frmBrowser> page = openPage("http://127.0.0.1:8080/page.html", "Page");
    frameOf(page)->setGeometry(10, 20, 400, 300);
    const QRect pageTwips = twipsOf(frameOf(page)->geometry(), page);

    form->OpenXmlFeedBkm("http://127.0.0.1:8080/feed.xml");
    ASSERT_TRUE(holdsEntries(windows(), 2, "open window")) << "the page's and the feed's";
    frmBrowser* feed = windows().last();
    feed->SetFormCaption("Daily news");
    frameOf(feed)->setGeometry(420, 20, 350, 280);
    const QRect feedTwips = twipsOf(frameOf(feed)->geometry(), feed);

    frmBrowser* minimised = openPage("http://127.0.0.1:8080/min.html", "Minimised");
    minimised->CMDToolbar->setVisible(false);
    frameOf(minimised)->setGeometry(50, 360, 300, 200);
    const QRect minimisedTwips = twipsOf(frameOf(minimised)->geometry(), minimised);
    frameOf(minimised)->showMinimized();

    const QString path = file("three.vtlt");
    saveAs(path);
    ASSERT_EQ(dialogs.saveFileDialogs().size(), 1);
    EXPECT_EQ(dialogs.saveFileDialogs()[0].title, "Save Window Layout");
    EXPECT_EQ(dialogs.saveFileDialogs()[0].filter, "Window Layout File (*.vtlt)|*.vtlt");
    EXPECT_EQ(QFileInfo(dialogs.saveFileDialogs()[0].path).path(), AppInit::State().sDocumentsFolder);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_TRUE(frameOf(minimised)->isMinimized()) << "measured in the normal state, then minimised again";

    const auto elements = windowElementsOf(path);
    ASSERT_EQ(elements.size(), 3);
    EXPECT_EQ(layoutStateOf(path), "0");
    EXPECT_EQ(elements[0]["url"].trimmed(), "http://127.0.0.1:8080/page.html");
    EXPECT_EQ(elements[0]["caption"].trimmed(), "Page");
    EXPECT_EQ(elements[0]["url"].size(), 1024);
    EXPECT_EQ(elements[0]["caption"].size(), 516);
    EXPECT_EQ(elements[1]["caption"].trimmed(), "<FEED />Daily news");
    EXPECT_EQ(elements[1]["url"].trimmed(), "http://127.0.0.1:8080/feed.xml");
    EXPECT_EQ(elements[2]["windowstate"], "1");
    EXPECT_EQ(elements[2]["toolb"], "0");
    EXPECT_EQ(elements[2]["addressb"], "1");
    EXPECT_EQ(elements[2]["left"], QString::number(minimisedTwips.x()));
    EXPECT_EQ(elements[2]["width"], QString::number(minimisedTwips.width()));

    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 3));
    const QList<frmBrowser*> loaded = windows();
    EXPECT_TRUE(page.isNull()) << "the windows open before the load were closed";
    EXPECT_EQ(loaded[0]->StartingAddress, "http://127.0.0.1:8080/page.html");
    EXPECT_TRUE(shown(loaded[0], loaded[0]->CMDToolbar));
    EXPECT_TRUE(shown(loaded[0], loaded[0]->CMDAdressbar));
    EXPECT_EQ(twipsOf(frameOf(loaded[0])->geometry(), loaded[0]), pageTwips);

    EXPECT_EQ(loaded[1]->sXmlFeedUrl, "http://127.0.0.1:8080/feed.xml");
    EXPECT_EQ(loaded[1]->StartingAddress, "about:blank");
    EXPECT_FALSE(shown(loaded[1], loaded[1]->CMDToolbar));
    EXPECT_FALSE(shown(loaded[1], loaded[1]->CMDAnim));
    EXPECT_EQ(twipsOf(frameOf(loaded[1])->geometry(), loaded[1]), feedTwips);

    EXPECT_EQ(loaded[2]->StartingAddress, "http://127.0.0.1:8080/min.html");
    EXPECT_FALSE(shown(loaded[2], loaded[2]->CMDToolbar));
    EXPECT_TRUE(shown(loaded[2], loaded[2]->CMDAdressbar));
    EXPECT_TRUE(frameOf(loaded[2])->isMinimized());
    frameOf(loaded[2])->showNormal();
    EXPECT_EQ(twipsOf(frameOf(loaded[2])->geometry(), loaded[2]), minimisedTwips);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

// The marker alone marks nothing: a feed window without a caption yet is saved with its address
// after the marker, so that it comes back as a feed window.
TEST_F(LayoutCommandsTest, AFeedWindowWithoutACaptionIsSavedAsAFeed)
{
    form->OpenXmlFeedBkm("http://127.0.0.1:8080/feed.xml");
    ASSERT_TRUE(holdsEntries(windows(), 1, "open window")) << "the feed's";
    windows().last()->SetFormCaption("");
    const QString path = file("feed.vtlt");
    saveAs(path);
    const auto elements = windowElementsOf(path);
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements[0]["caption"].trimmed(), "<FEED />http://127.0.0.1:8080/feed.xml");
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 1));
    EXPECT_EQ(windows()[0]->sXmlFeedUrl, "http://127.0.0.1:8080/feed.xml");
}

TEST_F(LayoutCommandsTest, OneMaximisedWindowBringsEveryWindowBackMaximised)
{
    openPage("http://127.0.0.1:8080/a.html", "A");
    frmBrowser* second = openPage("http://127.0.0.1:8080/b.html", "B");
    BrowserRegistry::SetWindowState(second, 2);
    const QString path = file("max.vtlt");
    saveAs(path);
    EXPECT_EQ(layoutStateOf(path), "2");

    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 2));
    // As in any multiple-document frame, the active window shows maximised and hands that on to
    // the window activated next.
    for (frmBrowser* window : windows()) {
        form->Registry().BringToFront(window);
        EXPECT_EQ(window->WindowState(), 2) << window->StartingAddress.toStdString();
    }
}

TEST_F(LayoutCommandsTest, AWindowBeyondTheFieldsRangeIsSavedAtItsEdge)
{
    frmBrowser* window = openPage("http://127.0.0.1:8080/far.html", "Far");
    frameOf(window)->setGeometry(3000, 10, 300, 200);
    const QString path = file("far.vtlt");
    saveAs(path);
    ASSERT_GT(PixelsToTwips(frameOf(window)->x(), window), 32767);
    ASSERT_EQ(windowElementsOf(path).size(), 1);
    EXPECT_EQ(windowElementsOf(path)[0]["left"], "32767");
}

TEST_F(LayoutCommandsTest, LoadingClosesEveryWindowAndOpensTheLayoutAfterTheDelay)
{
    openPage("http://127.0.0.1:8080/old.html", "Old");
    const QString path = file("one.vtlt");
    writeLayoutFile(path, "<window width=\"6000\" height=\"4000\" url=\"http://127.0.0.1:8080/new.html\"/>");
    dialogs.answerOpenFile(path);
    form->MDICommandBars_Execute(MainCommand::LoadLayout);

    EXPECT_EQ(dialogs.openFileAsked().size(), 1);
    EXPECT_EQ(dialogs.openFileAsked()[0].title, "Load Window Layout");
    EXPECT_EQ(dialogs.openFileAsked()[0].filter, "Window Layout File (*.vtlt)|*.vtlt");
    EXPECT_EQ(dialogs.openFileAsked()[0].folder, AppInit::State().sDocumentsFolder);
    EXPECT_TRUE(form->TimerWait.isActive());
    EXPECT_EQ(form->TimerWait.interval(), LayoutCommands::kLoadDelayMs);
    EXPECT_EQ(form->sWaitFile, path);
    EXPECT_FALSE(AppInit::State().bAcceptInput) << "input stays refused until the deferred load";
    ASSERT_TRUE(waitFor([&] { return windows().isEmpty(); }));

    ASSERT_TRUE(waitFor([&] { return windows().size() == 1; }));
    EXPECT_EQ(windows()[0]->StartingAddress, "http://127.0.0.1:8080/new.html");
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_TRUE(form->sWaitFile.isEmpty());
}

TEST_F(LayoutCommandsTest, ACancelledLoadDialogChangesNothingAndTakesInputAgainAtOnce)
{
    frmBrowser* window = openPage("http://127.0.0.1:8080/stay.html", "Stay");
    dialogs.answerOpenFile(QString());
    form->MDICommandBars_Execute(MainCommand::LoadLayout);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_FALSE(form->TimerWait.isActive());
    EXPECT_EQ(windowsInWords(windows(), {{window, "the open window"}}), QStringList{"the open window"});

    dialogs.answerSaveFile(QString());
    form->MDICommandBars_Execute(MainCommand::SaveLayout);
    EXPECT_TRUE(AppInit::State().bAcceptInput);
}

TEST_F(LayoutCommandsTest, AWindowSavedWithoutWidthOpensAsANewWindowDoes)
{
    const QString path = file("nowidth.vtlt");
    writeLayoutFile(
        path, "<window left=\"1500\" top=\"1500\" width=\"0\" height=\"3000\" toolb=\"0\" addressb=\"0\" "
              "url=\"http://127.0.0.1:8080/p.html\"/>");
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 1));
    frmBrowser* window = windows()[0];
    EXPECT_TRUE(shown(window, window->CMDToolbar)) << "the bars of a new window";
    EXPECT_TRUE(shown(window, window->CMDAdressbar));
    EXPECT_NE(frameOf(window)->geometry().topLeft(),
              QPoint(TwipsToPixels(1500, window), TwipsToPixels(1500, window)));
}

TEST_F(LayoutCommandsTest, AddressesThatWouldRunScriptAreNotOpenedAndTheOthersAre)
{
    const QString path = file("script.vtlt");
    writeLayoutFile(
        path,
        "<window url=\"javascript:alert(1)\"/><window url=\" VBScript:x\"/>"
        "<window url=\"JAVASCRIPT:alert(2)\"/><window url=\"jav&#9;ascript:alert(3)\"/>"
        "<window url=\"java&#10;script:alert(4)\"/><window url=\"view-source:&#9;JavaScript:alert(5)\"/>"
        "<window url=\"data:text/html,x\"/><window url=\"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\"/>"
        "<window url=\"http://127.0.0.1:8080/ok.html\"/>");
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 1));
    EXPECT_EQ(windows()[0]->StartingAddress, "http://127.0.0.1:8080/ok.html");
    const QByteArray log = readAll(AppInit::ErrorLogPath());
    EXPECT_EQ(log.count("[MDIForm1.OpenLayoutItem()]"), 8);
    for (const char* address :
         {"javascript:alert(1)", "VBScript:x", "JAVASCRIPT:alert(2)", "jav ascript:alert(3)",
          "java script:alert(4)", "view-source: JavaScript:alert(5)", "data:text/html,x"})
        EXPECT_TRUE(log.contains(QByteArray("Not opened: the address could run a script: ").append(address)))
            << address;
    EXPECT_TRUE(log.contains("Not opened: the address names a shell item: ::{20D04FE0"));
}

// A layout file that cannot be read is refused before any window closes for it: the open windows
// stay, nothing is deferred, outside input is taken again, and the message names the file. A
// good file still closes them first and opens its own after the delay.
TEST_F(LayoutCommandsTest, AFileThatCannotBeReadClosesNoWindowAndItsMessageNamesTheFile)
{
    const QPointer<frmBrowser> first = openPage("http://127.0.0.1:8080/a.html", "A");
    const QPointer<frmBrowser> second = openPage("http://127.0.0.1:8080/b.html", "B");
    const QString pipe = file("pipe.vtlt");
    ASSERT_TRUE(makeNamedPipe(pipe));
    ASSERT_TRUE(QDir().mkpath(file("folder.vtlt")));
    struct Case
    {
        const char* name;
        QByteArray content; // none: the path is there already, or nowhere
        QString path;
        QString message;
    };
    const QList<Case> cases = {
        {"no layout", "<layout><window url='http://a/'/></layout>", file("root.vtlt"),
         "Error while loading the File !"},
        {"a width far outside 16 bits after a good window",
         "<vtxlayout><layout><window url='http://a/'/><window width='99999999'/></layout></vtxlayout>",
         file("width.vtlt"), "Overflow"},
        {"plain text", "Not a layout\nat all\n", file("text.vtlt"), "No document element found"},
        {"missing", {}, file("none.vtlt"), "does not exist"},
        {"a pipe", {}, pipe, "not a regular file"},
        {"a folder", {}, file("folder.vtlt"), "is a folder"},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        if (!c.content.isNull())
            writeFile(c.path, c.content);
        dialogs.answerOpenFile(c.path);
        const qsizetype shownBefore = dialogs.shown().size();
        form->MDICommandBars_Execute(MainCommand::LoadLayout);
        ASSERT_TRUE(waitFor([&] { return dialogs.shown().size() > shownBefore; }));
        EXPECT_EQ(dialogs.shown().last().title, "Error message");
        EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Warning);
        EXPECT_TRUE(dialogs.shown().last().text.contains(c.message))
            << dialogs.shown().last().text.toStdString();
        EXPECT_TRUE(dialogs.shown().last().text.contains(c.path))
            << dialogs.shown().last().text.toStdString();
        EXPECT_FALSE(form->TimerWait.isActive());
        EXPECT_TRUE(AppInit::State().bAcceptInput);
        EXPECT_TRUE(first && second);
        EXPECT_EQ(windowsInWords(windows(), {{first, "the first window"}, {second, "the second window"}}),
                  (QStringList{"the first window", "the second window"}));
    });
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains(file("width.vtlt").toUtf8()));

    const QString good = file("good.vtlt");
    writeLayoutFile(good, "<window url=\"http://127.0.0.1:8080/new.html\"/>");
    // Read whole, but every window of it is refused: it would close the windows and open none.
    const QString allRefused = file("all refused.vtlt");
    writeLayoutFile(allRefused,
                    "<window url=\"javascript:alert(1)\"/><window url=\"java%73cript:alert(1)\"/>");
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(good, 1));
    EXPECT_FALSE(first || second);
    EXPECT_EQ(windows()[0]->StartingAddress, "http://127.0.0.1:8080/new.html");
}

TEST_F(LayoutCommandsTest, ALayoutFileThatCannotBeWrittenSaysWhy)
{
    openPage("http://127.0.0.1:8080/a.html", "A");
    saveAs(file("no/such/folder/x.vtlt"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, "Error message");
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[Layout.SaveLayout()]"));
}

TEST_F(LayoutCommandsTest, OnlyTheFirstMediaWindowOfAnArchivedLayoutPlays)
{
    QList<bool> noAutoStart;
    recorder.isMedia = [](const QString& url) { return url.endsWith(".mp3"); };
    recorder.mediaPage = [&](const QString&, qint64, bool noAutoStartGiven) {
        noAutoStart << noAutoStartGiven;
        return QString();
    };
    wiring.services().Use(recorder.media);

    LayoutItem archived(AppInit::State().sWltFolder);
    archived.Sequenz = 3;
    for (const char* url :
         {"http://127.0.0.1:8080/page.html", "http://127.0.0.1:8080/a.mp3", "http://127.0.0.1:8080/b.mp3"}) {
        FensterInfo window;
        window.URL = url;
        window.Titel = "<FEED />"; // a feed window without a caption: opens as a page
        archived.colFensterInfo << window;
    }
    ASSERT_EQ(archived.SaveAllFensterInfos(), QString());

    form->services().layouts().ArchivAnordnungLaden("WL3.vtw", "Media");
    EXPECT_EQ(form->TimerWait.interval(), LayoutCommands::kLoadDelayMs);
    ASSERT_TRUE(waitFor([&] { return windows().size() == 3 && !form->TimerWait.isActive(); }));
    EXPECT_EQ(noAutoStart, (QList<bool>{false, true}));
    EXPECT_TRUE(windows()[0]->sXmlFeedUrl.isEmpty());
    EXPECT_TRUE(windows()[1]->bIsVideoWindow);
    EXPECT_EQ(windows()[1]->sVideoUrl, "http://127.0.0.1:8080/a.mp3");

    // The same windows from a layout file: none plays, since only the first window may.
    noAutoStart.clear();
    const QString path = file("media.vtlt");
    writeLayoutFile(
        path, "<window url=\"http://127.0.0.1:8080/page.html\"/><window url=\"http://127.0.0.1:8080/a.mp3\"/>"
              "<window url=\"http://127.0.0.1:8080/b.mp3\"/>");
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 3));
    EXPECT_EQ(noAutoStart, (QList<bool>{true, true}));
}

// A hand-written layout's relative addresses name the file beside the layout where they are
// written as a path or name a file that is there, whatever the window: a page, a feed the program
// reads itself, a media window whose page lies in TMP. Any other reaches the window as written,
// which reads it as a typed address: "www.example.com" is a web page, "127.0.0.1:8080/song.mp3" a
// web address the media page plays. The folder the program was started in, which holds every one
// of those files too, counts for nothing.
TEST_F(LayoutCommandsTest, AHandWrittenLayoutsAddressesOpenBesideTheLayoutOrAsTypedNeverFromTheWorkingFolder)
{
    const QString path = file("layouts/here/typed.vtlt");
    for (const char* name : {"sub/feed.xml", "music/tone.wav"})
        writeFile(file(QStringLiteral("layouts/here/") + name), "beside");
    for (const char* name : {"sub/feed.xml", "other/feed.xml", "music/tone.wav", "127.0.0.1:8080/song.mp3",
                             "www.example.com", "page.html"})
        writeFile(file(QStringLiteral("started/") + name), "in the working folder");
    writeLayoutFile(path, "<window url=\"www.example.com\"/><window url=\"./page.html\"/>"
                          "<window url=\"../x.html\"/>"
                          "<window url=\"sub/feed.xml\" caption=\"&lt;FEED /&gt;Beside\"/>"
                          "<window url=\"other/feed.xml\" caption=\"&lt;FEED /&gt;Typed\"/>"
                          "<window url=\"music/tone.wav\"/><window url=\"127.0.0.1:8080/song.mp3\"/>"
                          "<window url=\"localhost:8080/song.wav\"/>"
                          "<window url=\"www.example.com:8080/song.mp3\"/><window url=\"~/m.wav\"/>");
    const WorkingFolder started(file("started"));
    ASSERT_TRUE(started.entered());
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(path, 10));
    const auto beside = [&](const QString& name) {
        return QUrl::fromLocalFile(file("layouts/here/" + name)).toString();
    };
    const QStringList pages = {"www.example.com", beside("page.html"),
                               QUrl::fromLocalFile(file("layouts/x.html")).toString()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(navigatedTo(windows()[i]), pages[i]);
        EXPECT_FALSE(windows()[i]->bIsVideoWindow);
    }
    EXPECT_EQ(windows()[3]->sXmlFeedUrl, beside("sub/feed.xml"));
    EXPECT_EQ(windows()[4]->sXmlFeedUrl, "other/feed.xml");

    const struct
    {
        frmBrowser* window;
        QString address;
        QString played;
    } media[] = {{windows()[5], beside("music/tone.wav"), beside("music/tone.wav")},
                 {windows()[6], "127.0.0.1:8080/song.mp3", "http://127.0.0.1:8080/song.mp3"},
                 // A name before a port is the server's, as in a page or a feed window.
                 {windows()[7], "localhost:8080/song.wav", "http://localhost:8080/song.wav"},
                 {windows()[8], "www.example.com:8080/song.mp3", "http://www.example.com:8080/song.mp3"}};
    for (const auto& m : media) {
        EXPECT_TRUE(m.window->bIsVideoWindow);
        EXPECT_EQ(m.window->sVideoUrl, m.address);
        const QByteArray page = readAll(m.window->MediaPageFile());
        EXPECT_TRUE(page.contains(QByteArray("src='" + m.played.toUtf8() + "'"))) << page.toStdString();
    }
    // No shell reads "~" for the program: the media window says why it plays nothing.
    EXPECT_TRUE(windows()[9]->bIsVideoWindow);
    const QString page = QString::fromUtf8(readAll(windows()[9]->MediaPageFile()));
    EXPECT_TRUE(page.contains("Not opened: &quot;~/m.wav&quot; names neither a file nor a web address"))
        << page.toStdString();
}

// An archived layout that holds no window to open leaves the open windows as they are: the
// ones it would close would be lost for nothing.
TEST_F(LayoutCommandsTest, AnArchivedLayoutWithoutItsWindowFileOpensNothingClosesNothingAndMakesNoFile)
{
    const QPointer<frmBrowser> open = openPage("http://127.0.0.1:8080/a.html", "A");
    form->services().layouts().ArchivAnordnungLaden("WL9.vtw", "Gone");
    EXPECT_FALSE(form->TimerWait.isActive());
    EXPECT_TRUE(AppInit::State().bAcceptInput);
    EXPECT_EQ(windowsInWords(windows(), {{open, "the open window"}}), QStringList{"the open window"});
    EXPECT_FALSE(QFileInfo::exists(QDir(AppInit::State().sWltFolder).filePath("WL9.vtw")));
}

TEST_F(LayoutCommandsTest, AnArchivedLayoutOutsideTheArchiveIsNotRead)
{
    const QPointer<frmBrowser> open = openPage("http://127.0.0.1:8080/a.html", "A");
    writeFile(QDir(AppInit::State().sDataFolder).filePath("x.vtw"), QByteArray(LayoutItem::kRecordSize, ' '));
    form->services().layouts().ArchivAnordnungLaden("../x.vtw", "Outside");
    EXPECT_FALSE(form->TimerWait.isActive());
    EXPECT_EQ(windowsInWords(windows(), {{open, "the open window"}}), QStringList{"the open window"});
}

} // namespace

namespace {

class LayoutDoorsTest : public LayoutCommandsTest
{
protected:
    // The session entries of the open windows, each entry's whole text.
    QStringList sessionEntries() const
    {
        QStringList entries;
        const QDir folder(AppInit::State().sSessionFolder);
        for (const QString& name : folder.entryList({"*.url"}, QDir::Files))
            entries << QString::fromUtf8(readAll(folder.filePath(name)));
        return entries;
    }

    // Waits until the main window has told something more, or has made a window where a layout
    // file is not read as one, and returns what it told last; "" when it told nothing.
    QString nextMessage(qsizetype shownBefore, qsizetype windowsBefore)
    {
        waitFor([&] { return dialogs.shown().size() > shownBefore || windows().size() > windowsBefore; });
        return dialogs.shown().size() > shownBefore ? dialogs.shown().last().text : QString();
    }
};

// A layout file reaches the main window by other doors than the load command: a later start's
// text in the open queue (quoted or not, a path or a file: address), a file or its address dropped
// onto the main window, an address opened in a new window (a bookmark, the start folder, a quick
// address). Each door reads it as a layout before any window is made for it: one that cannot be
// read adds no window and no session entry, closes none, and its message names the file; a good
// one closes the windows and opens its own.
TEST_F(LayoutDoorsTest, ALayoutFileIsReadAsALayoutBeforeAnyWindowIsMadeForItWhateverTheDoor)
{
    const QString pipe = file("pipe.vtlt");
    ASSERT_TRUE(makeNamedPipe(pipe));
    ASSERT_TRUE(QDir().mkpath(file("folder.vtlt")));
    const QString text = file("text.vtlt");
    writeFile(text, "Not a layout\n");
    const QString root = file("root.vtlt");
    writeFile(root, "<layout><window url='http://a/'/></layout>");
    const QString oneBad = file("one bad window.vtlt");
    writeLayoutFile(oneBad, "<window url=\"http://127.0.0.1:8080/x.html\"/><window left=\"many\"/>");
    const QString good = file("good.vtlt");
    writeLayoutFile(good, "<window url=\"http://127.0.0.1:8080/new.html\"/>");
    // Read whole, but every window of it is refused: it would close the windows and open none.
    const QString allRefused = file("all refused.vtlt");
    writeLayoutFile(allRefused,
                    "<window url=\"javascript:alert(1)\"/><window url=\"java%73cript:alert(1)\"/>");

    struct Door
    {
        const char* name;
        std::function<void(const QString&)> hand;
    };
    const auto queued = [this](const QString& queuedText) {
        form->OpenQueue().AddWndUrl(queuedText);
        form->OpenQueue().StartWndOpenTimer();
    };
    const QList<Door> doors = {
        {"a later start's path", [&](const QString& path) { queued(path); }},
        {"a later start's quoted path", [&](const QString& path) { queued('"' + path + '"'); }},
        {"a later start's file: address",
         [&](const QString& path) { queued(QUrl::fromLocalFile(path).toString()); }},
        {"a dropped file",
         [&](const QString& path) {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(path)});
             form->Drops().OLEDragDrop(&data);
         }},
        {"a dropped text",
         [&](const QString& path) {
             QMimeData data;
             data.setText(path);
             form->Drops().OLEDragDrop(&data);
         }},
        {"an address opened in a new window", [&](const QString& path) { form->VisitUrl(path, true, true); }},
        {"a new window on an address", [&](const QString& path) { form->NewBrowser(path); }},
    };
    const QPointer<frmBrowser> first = openPage("http://127.0.0.1:8080/a.html", "A");
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        for (const QString& path :
             {pipe, file("folder.vtlt"), text, root, oneBad, file("none.vtlt"), allRefused}) {
            SCOPED_TRACE(path.toStdString());
            const qsizetype shownBefore = dialogs.shown().size();
            const qsizetype windowsBefore = windows().size();
            door.hand(path);
            const QString message = nextMessage(shownBefore, windowsBefore);
            EXPECT_TRUE(holdsText(message, path));
            EXPECT_EQ(dialogs.shown().last().title, "Error message");
            EXPECT_TRUE(waitFor([&] { return form->OpenQueue().WndUrlColl().Count() == 0; }));
            EXPECT_FALSE(form->TimerWait.isActive());
            EXPECT_EQ(windowsInWords(windows(), {{first, "the first window"}}),
                      QStringList{"the first window"});
            for (const QString& entry : sessionEntries())
                EXPECT_FALSE(entry.contains(".vtlt")) << entry.toStdString();
        }
    }

    // A good file by each door replaces the windows open then by its own.
    forEachRow(doors, [&](const Door& door) {
        SCOPED_TRACE(door.name);
        const QPointer<frmBrowser> before = windows().value(0);
        door.hand(good);
        ASSERT_TRUE(waitFor([&] { return !before && windows().size() == 1 && !form->TimerWait.isActive(); }));
        EXPECT_EQ(windows()[0]->StartingAddress, "http://127.0.0.1:8080/new.html");
        EXPECT_EQ(form->OpenQueue().WndUrlColl().Count(), 0);
    });
}

// An archived layout is read whole before any window closes for it, as a layout file is: a window
// file that is missing, not a file, cut inside a window after a whole one, or holding a record no
// save writes after a whole one closes nothing, opens nothing, and says so in a box that names the
// layout and the file. An empty one is a layout of no window. A whole one closes the windows and
// opens its own, as they were read when it was asked for.
TEST_F(LayoutCommandsTest,
       AnArchivedLayoutThatCannotBeReadWholeClosesNothingAndSaysSoOneOfNoWindowClosesTheWindows)
{
    const QString folder = AppInit::State().sWltFolder;
    saveArchivedLayout(4, {"http://127.0.0.1:8080/one.html", "http://127.0.0.1:8080/two.html"});
    if (HasFatalFailure())
        return;
    const QString windowFile = QDir(folder).filePath("WL4.vtw");
    const QByteArray whole = readAll(windowFile);
    const QByteArray firstRecord = whole.left(LayoutItem::kRecordSize);

    const QPointer<frmBrowser> open = openPage("http://127.0.0.1:8080/a.html", "A");
    // A whole window file of which every window would be refused closes nothing: the box names the
    // layout.
    saveArchivedLayout(5, {"javascript:alert(1)", "java%73cript:alert(1)"});
    if (HasFatalFailure())
        return;
    const qsizetype shownBeforeScripts = dialogs.shown().size();
    form->services().layouts().ArchivAnordnungLaden("WL5.vtw", "Scripts");
    ASSERT_EQ(dialogs.shown().size(), shownBeforeScripts + 1);
    EXPECT_EQ(dialogs.shown().last().title, "Error message");
    EXPECT_EQ(
        dialogs.shown().last().text,
        "The layout \"Scripts\" is not opened: none of its windows would open (the first one: Not opened: "
        "the address could run a script: javascript:alert(1)).");
    EXPECT_FALSE(form->TimerWait.isActive());
    EXPECT_EQ(windowsInWords(windows(), {{open, "the open window"}}), QStringList{"the open window"});

    struct Case
    {
        const char* name;
        std::function<void()> make;
        QString file;
        QString why;
    };
    const QList<Case> cases = {
        {"missing", [&] { QFile::remove(windowFile); }, "WL4.vtw", "it is not there"},
        {"a folder", [&] { QDir().mkpath(windowFile); }, "WL4.vtw", "it is a folder, not a file"},
        {"a named pipe",
         [&] {
             QDir(windowFile).removeRecursively();
             ASSERT_TRUE(makeNamedPipe(windowFile));
         },
         "WL4.vtw", "it is a named pipe, not a file"},
        {"a whole window and a cut one",
         [&] {
             QFile::remove(windowFile);
             writeFile(windowFile, firstRecord + whole.mid(firstRecord.size(), 100));
         },
         "WL4.vtw", "it ends part way through record 2"},
        {"a whole window and a record of zeros",
         [&] { writeFile(windowFile, firstRecord + QByteArray(LayoutItem::kRecordSize, '\0')); }, "WL4.vtw",
         "its record 2 holds no window a save writes"},
        // What a save with no window open writes is no damage: a layout of no window, which
        // closes the open windows and opens none (last, as it leaves no window for the others).
        {"empty", [&] { writeFile(windowFile, {}); }, "WL4.vtw", {}},
    };
    forEachRow(cases, [&](const Case& c) {
        SCOPED_TRACE(c.name);
        c.make();
        const qsizetype shownBefore = dialogs.shown().size();
        form->services().layouts().ArchivAnordnungLaden(c.file, "Work");
        if (c.why.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return !open && windows().isEmpty() && !form->TimerWait.isActive(); }))
                << "the open window closed and none opened; windows open: " << windows().size();
            EXPECT_EQ(dialogs.shown().size(), shownBefore) << "nothing is told";
            EXPECT_TRUE(AppInit::State().bAcceptInput);
            return;
        }
        ASSERT_EQ(dialogs.shown().size(), shownBefore + 1);
        EXPECT_EQ(dialogs.shown().last().title, "Error message");
        EXPECT_EQ(dialogs.shown().last().icon, QMessageBox::Warning);
        EXPECT_EQ(dialogs.shown().last().text, "The layout \"Work\" is not opened: its window file \"" +
                                                   windowFile + "\" cannot be read whole; " + c.why + ".");
        EXPECT_FALSE(form->TimerWait.isActive());
        EXPECT_TRUE(AppInit::State().bAcceptInput);
        EXPECT_EQ(windowsInWords(windows(), {{open, "the open window"}}), QStringList{"the open window"});
    });
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[MDIForm1.ArchivAnordnungLaden()]"));

    // The windows open as the request read them, though the file is gone by the deferred load.
    writeFile(windowFile, whole);
    form->services().layouts().ArchivAnordnungLaden("WL4.vtw", "Work");
    ASSERT_TRUE(QFile::remove(windowFile));
    ASSERT_TRUE(waitFor([&] { return !open && windows().size() == 2 && !form->TimerWait.isActive(); }));
    EXPECT_EQ(windows()[0]->StartingAddress, "http://127.0.0.1:8080/one.html");
    EXPECT_EQ(windows()[1]->StartingAddress, "http://127.0.0.1:8080/two.html");
}

// A layout file is no window of a layout: a layout that names itself, or another layout file,
// opens its other windows and loads nothing more, which for itself would go on without end.
TEST_F(LayoutCommandsTest, AWindowOfALayoutThatNamesALayoutFileIsNotOpened)
{
    const QString self = file("self.vtlt");
    writeLayoutFile(self, "<window url=\"http://127.0.0.1:8080/page.html\"/><window url=\"" + self.toUtf8() +
                              "\"/><window url=\"" + QUrl::fromLocalFile(file("other.vtlt")).toEncoded() +
                              "\"/>");
    ASSERT_NO_FATAL_FAILURE(loadLayoutFile(self, 1));
    EXPECT_EQ(windows()[0]->StartingAddress, "http://127.0.0.1:8080/page.html");
    EXPECT_FALSE(form->TimerWait.isActive());
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("names a layout file"));
}

} // namespace

namespace {

// The ways a layout's windows are opened: the load command (as a dropped layout file, one a
// window navigates to and a later start's are, through the deferred load), an archived layout
// from the layout page, and the start's layout (the command line's and the start layout).
enum class LayoutDoor
{
    LoadCommand,
    ArchivedLayout,
    StartLayout
};

const char* nameOf(LayoutDoor door)
{
    switch (door) {
    case LayoutDoor::LoadCommand:
        return "LoadCommand";
    case LayoutDoor::ArchivedLayout:
        return "ArchivedLayout";
    case LayoutDoor::StartLayout:
        break;
    }
    return "StartLayout";
}

void PrintTo(LayoutDoor door, std::ostream* os)
{
    *os << nameOf(door);
}

// A layout of many windows and something that comes while its windows are being made: the main
// window's event loop turns between them, so it is taken then, not once the last window is made.
class LayoutWhileItsWindowsOpen : public LayoutCommandsTest, public ::testing::WithParamInterface<LayoutDoor>
{
protected:
    static constexpr int kWindows = 20;
    // The window after which the event comes.
    static constexpr int kComesAfter = 3;

    void SetUp() override
    {
        LayoutCommandsTest::SetUp();
        for (int i = 1; i <= kWindows; ++i)
            addresses << QString("http://127.0.0.1:8080/layout%1.html").arg(i);
        // Each window made is counted; after the chosen one the event is posted, which the
        // main window's event loop delivers at its next turn.
        frmBrowser::setControlFactory([this](QWidget* parent) {
            if (++windowsMade == kComesAfter && comes)
                QTimer::singleShot(0, form.get(), comes);
            return new FakeWebBrowserControl(parent);
        });
    }

    // Opens the layout of the addresses through the door of the row, and waits until its load
    // has ended, or the main window has closed.
    void openLayout(const QStringList& layoutAddresses)
    {
        switch (GetParam()) {
        case LayoutDoor::LoadCommand:
            writeLayout("many.vtlt", layoutAddresses);
            dialogs.answerOpenFile(file("many.vtlt"));
            form->MDICommandBars_Execute(MainCommand::LoadLayout);
            break;
        case LayoutDoor::ArchivedLayout:
            saveArchivedLayout(7, layoutAddresses);
            form->services().layouts().ArchivAnordnungLaden("WL7.vtw", "Many");
            break;
        case LayoutDoor::StartLayout:
            writeLayout("many.vtlt", layoutAddresses);
            form->services().layouts().LoadLayout(file("many.vtlt"));
            break;
        }
        waitFor([&] { return !form->TimerWait.isActive() && !AppInit::IsAppBusy(); });
    }

    void writeLayout(const QString& name, const QStringList& layoutAddresses)
    {
        QByteArray elements;
        for (const QString& address : layoutAddresses)
            elements += "<window url=\"" + address.toUtf8() + "\"/>";
        writeLayoutFile(file(name), elements);
    }

    QStringList windowsAt(const QStringList& starting) const
    {
        QStringList words;
        for (const QString& address : starting)
            words << windowOpenedOnInWords(address);
        return words;
    }

    QStringList addresses;
    int windowsMade = 0;
    std::function<void()> comes;
};

// File > Exit, or the close the system's request to end becomes, while a layout opens its
// windows: the windows not yet made are left, and the main window closes within a window or two,
// not once the whole layout is open.
TEST_P(LayoutWhileItsWindowsOpen, ACloseLeavesTheRestOfTheLayoutAndTheProgramEnds)
{
    comes = [this] { form->close(); };
    openLayout(addresses);
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); })) << "the main window did not close";
    EXPECT_LE(windowsMade, kComesAfter + 1)
        << "the close was asked once " << kComesAfter << " windows of the layout were made; " << windowsMade
        << " of its " << kWindows << " were made before the program ended";
}

// A later start's address handed over while a layout opens is taken at once and waits for the
// layout: it opens after the layout's last window, and the layout's windows stay in their order.
TEST_P(LayoutWhileItsWindowsOpen, AnAddressHandedOverMeanwhileOpensAfterTheLayoutsLastWindow)
{
    const QString handed = "http://127.0.0.1:8080/handed.html";
    qsizetype layoutWindowsWhenQueued = -1;
    comes = [&] {
        form->OpenQueue().AddWndUrl(handed);
        form->OpenQueue().StartWndOpenTimer();
        layoutWindowsWhenQueued = windows().size();
    };
    openLayout(addresses);
    ASSERT_TRUE(waitFor([&] {
        return layoutWindowsWhenQueued >= 0 && form->OpenQueue().WndUrlColl().Count() == 0;
    })) << "the handed address was not opened";
    EXPECT_LT(layoutWindowsWhenQueued, kWindows)
        << "the address was handed over only once every window of the layout was made";
    EXPECT_EQ(windowsInWords(windows()), windowsAt(addresses + QStringList{handed}));
}

// A load asked for while a layout opens its windows (the load command, a dropped layout, the
// layout page) closes them and takes its place: the first layout opens no more windows after it.
TEST_P(LayoutWhileItsWindowsOpen, ALoadAskedMeanwhileTakesTheLayoutsPlace)
{
    const QStringList second = {"http://127.0.0.1:8080/second1.html", "http://127.0.0.1:8080/second2.html"};
    writeLayout("second.vtlt", second);
    bool asked = false;
    comes = [&] {
        form->services().layouts().LoadWindowLayout(file("second.vtlt"));
        asked = true;
    };
    openLayout(addresses);
    ASSERT_TRUE(waitFor([&] { return asked && !form->TimerWait.isActive() && !AppInit::IsAppBusy(); }));
    EXPECT_EQ(windowsInWords(windows()), windowsAt(second));
}

INSTANTIATE_TEST_SUITE_P(Doors, LayoutWhileItsWindowsOpen,
                         ::testing::Values(LayoutDoor::LoadCommand, LayoutDoor::ArchivedLayout,
                                           LayoutDoor::StartLayout),
                         [](const ::testing::TestParamInfo<LayoutDoor>& info) {
                             return std::string(nameOf(info.param));
                         });

} // namespace
