#include "wiring/ProgramWiring.h"
#include "../ui/RecordingServices.h"
#include "../ui/WindowsInWords.h"
#include "../ui/mainwindow/MainWindowFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "ui/services/MainWindow.h"
#include "ui/toolpanel/ToolPanelPages.h"

#include <gtest/gtest.h>

TEST(ProgramWiring, EveryToolPanelTabHasItsPage)
{
    ProgramWiring wiring;
    EXPECT_EQ(wiring.services().toolPages().TabsWithoutMaker(), QList<int>());
}

TEST(ProgramWiring, ASwappedServiceAnswersInPlaceOfTheWiredOne)
{
    ProgramWiring wiring;
    RecordingServices recorder;
    wiring.services().Use(recorder.dialogs);
    wiring.services().dialogs().ShowAbout();
    EXPECT_EQ(recorder.calls, QStringList{"ShowAbout"});
}

namespace {

// A service as the subsystems build them: made with the wiring, before any main window, it
// takes the link by constructor and asks it for the main window each time it is called.
class WindowOpeningService
{
public:
    explicit WindowOpeningService(MainWindowLink& mainWindow) : m_mainWindow(mainWindow) {}

    // Opens a window on the address and answers the active window; none without a main window.
    frmBrowser* OpenAndTellActive(const QString& url)
    {
        return m_mainWindow.Ask(QStringLiteral("OpenAndTellActive()"), nullptr, [&](MainWindow& window) {
            window.VisitUrl(url, true, true);
            return window.ActiveBrowser();
        });
    }

private:
    MainWindowLink& m_mainWindow;
};

class MainWindowLinkTest : public MainWindowFixture
{
protected:
    static QStringList logLines()
    {
        return QString::fromLatin1(readAll(AppInit::ErrorLogPath())).split("\r\n", Qt::SkipEmptyParts);
    }
};

TEST_F(MainWindowLinkTest, AServiceReachesTheMainWindowOnlyWhileItIsThere)
{
    WindowOpeningService service(wiring.services().mainWindow());

    // Before the main window is made: the "no" answer, one log line however often it is asked.
    EXPECT_FALSE(service.OpenAndTellActive("https://a.example/"));
    EXPECT_FALSE(service.OpenAndTellActive("https://a.example/"));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].startsWith("[No main window to call] [0] [OpenAndTellActive()] ["));

    makeForm();
    frmBrowser* active = service.OpenAndTellActive("https://a.example/");
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active, form->ActiveBrowser());
    EXPECT_EQ(windowsInWords(form->BrowserWindows(), {{active, "the active window"}}),
              QStringList{"the active window"});
    EXPECT_EQ(navigatedTo(active), "https://a.example/");
    EXPECT_EQ(logLines().size(), 1);

    // After the main window went: nothing opens, and the call is logged once again.
    form.reset();
    EXPECT_FALSE(service.OpenAndTellActive("https://b.example/"));
    EXPECT_EQ(logLines().size(), 2);
}

// The page tools as the program wires them: the bookmark page's "Open All" opens each bookmark
// of the folder in a window of the main window.
TEST_F(MainWindowLinkTest, ThePageToolsOpenAFoldersBookmarksInWindowsOfTheMainWindow)
{
    makeForm();
    writeFile(AppInit::State().sBookmarkFile,
              "<?xml version='1.0'?><vtx version=\"1.0\"><folder idinfo=\"1\"><title>F</title>"
              "<item idinfo=\"2\"><title>A</title><link>https://a.example/</link></item>"
              "<item idinfo=\"3\"><title>B</title><link>https://b.example/</link></item></folder></vtx>");
    CBookmarkArchiv archive;
    ASSERT_TRUE(archive.Load(AppInit::State().sBookmarkFile));
    wiring.services().pageTools().OpenAllBookmarks(archive, "1");
    const QList<frmBrowser*> windows = form->BrowserWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(navigatedTo(windows[0]), "https://a.example/");
    EXPECT_EQ(navigatedTo(windows[1]), "https://b.example/");
}

TEST_F(MainWindowLinkTest, AWindowGoingLeavesTheOneAttachedSinceAlone)
{
    makeForm();
    MDIForm1 second(prefer.get(), preferExt.get(), wiring.services());
    MainWindowLink& link = wiring.services().mainWindow();
    EXPECT_EQ(link.Window("test"), &static_cast<MainWindow&>(second));
    form.reset();
    EXPECT_EQ(link.Window("test"), &static_cast<MainWindow&>(second));
}

} // namespace
