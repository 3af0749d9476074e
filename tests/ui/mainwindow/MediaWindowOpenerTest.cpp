/*
 * Opens media windows over fake browser controls and checks what that leaves behind: the page and
 * playlist files, the list of temporary paths, the window's fields and the requests its bridge
 * sends out. No page is really loaded here, so a test that needs a player sets the control's
 * address with showPage and feeds the bridge a state with report. Both must be done before the
 * opener is told to pause or a window is closed, since the fixture's calls list records bridge
 * requests only from report onwards.
 */
#include "ui/mainwindow/MediaWindowOpener.h"
#include "MainWindowFixture.h"
#include "Recorded.h"
#include "TestFiles.h"
#include "app/ErrorLog.h"
#include "media/MediaNodes.h"
#include "media/MediaPageBridge.h"
#include "media/MediaPageFiles.h"
#include "media/MediaPlaylist.h"
#include "media/MediaTree.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

namespace {

// The program's media windows over fake controls: what the opener writes, where it sends the
// window, and how it drives the players through their bridges.
class MediaWindowOpenerTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeForm();
    }

    MediaWindows& media() { return wiring.services().media(); }

    // The collection counts from 1, so the item at Count() is the last one. Ask again after each
    // opening, as the answer changes with it.
    frmBrowser* newest() const { return form->Registry().Browser.Item(form->Registry().Browser.Count()); }

    // The window shows its page, as the engine would report once the page is loaded.
    static void showPage(frmBrowser* window)
    {
        fakeControl(window).locationUrl = QUrl::fromLocalFile(window->MediaPageFile()).toString();
    }

    // The player of the window's page reports this state; its requests are recorded in calls.
    void report(frmBrowser* window, int playState)
    {
        // Call this once per window: each call adds two more connections, so a second call would
        // record every later request twice. The assertion below leaves only this helper, and the
        // test itself runs on.
        MediaPageBridge* bridge = MediaPageBridge::Of(*window);
        ASSERT_NE(bridge, nullptr);
        // Copied so that the handlers don't touch the window, which may be closing when the stop
        // request arrives.
        const QString name = window->sVideoUrl;
        QObject::connect(bridge, &MediaPageBridge::pauseRequested, bridge,
                         [this, name] { calls << "pause " + name; });
        QObject::connect(bridge, &MediaPageBridge::stopRequested, bridge,
                         [this, name] { calls << "stop " + name; });
        // Pushed after connecting, so a request raised by the new state itself would be recorded
        // too.
        bridge->pushState({{"playState", playState}, {"status", "ResizeReady"}});
    }

    QStringList calls;
};

TEST_F(MediaWindowOpenerTest, AMediaWindowShowsItsOwnListedPageWithItsBridge)
{
    media().OpenWMPWindowWithOptions("\"http://127.0.0.1/a.mp3\"", true, true, nullptr, "Album");
    frmBrowser* window = newest();
    ASSERT_NE(window, nullptr);
    const QString page = window->MediaPageFile();
    EXPECT_EQ(navigatedTo(window), page);
    EXPECT_EQ(window->sVideoUrl, "\"http://127.0.0.1/a.mp3\""); // quotes kept here
    EXPECT_EQ(window->sAlbumTitle, "Album");
    // A true flag holds the start back: the page written for this window has no autoplay
    // attribute, as checked below.
    EXPECT_TRUE(window->bWMAutoStart);
    EXPECT_TRUE(window->bIsVideoWindow);
    EXPECT_FALSE(shown(window, window->CMDToolbar));
    const QByteArray html = readAll(page);
    EXPECT_TRUE(html.contains("<TITLE ID='Title'>http://127.0.0.1/a.mp3</TITLE>")); // without quotes
    EXPECT_FALSE(html.contains(" autoplay"));
    // Compared whole, not searched: after one opening the list holds exactly one path, ended by CR
    // LF.
    EXPECT_EQ(readAll(AppInit::WmpTempListPath()), (page + "\r\n").toUtf8());

    const FakeWebBrowserControl& control = fakeControl(window);
    EXPECT_EQ(control.ownPagePath, page);
    ASSERT_TRUE(control.ownPageObjects.contains(MediaPageBridge::ChannelName()));
    EXPECT_TRUE(control.ownPageObjects.value(MediaPageBridge::ChannelName()) == MediaPageBridge::Of(*window))
        << "the page's channel does not offer the window's own media bridge";
    EXPECT_EQ(control.ownPageScripts, QStringList{MediaPageBridge::PlayerScript()});
    EXPECT_TRUE(MediaPageBridge::PlayerScript().contains("webChannelTransport"));

    media().OpenWMPWindowWithOptions("http://127.0.0.1/a.mp3", false, false);
    frmBrowser* second = newest();
    // Had no second window opened, newest() would return the first again and the checks below
    // would look at the wrong one.
    ASSERT_NE(second, window);
    EXPECT_NE(second->MediaPageFile(), page); // two windows, two pages
    EXPECT_TRUE(shown(second, second->CMDToolbar));
}

TEST_F(MediaWindowOpenerTest, AtTheWindowLimitNoPageIsWritten)
{
    // Lowered so that one ordinary window already reaches the limit. The message still says 250,
    // because its number does not follow this setting.
    form->Registry().MaxBrowser = 1;
    open();
    media().OpenWMPWindow("http://127.0.0.1/a.mp3");
    EXPECT_EQ(form->Registry().Browser.Count(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, "Only 250 open Windows are possible !");
    EXPECT_FALSE(QFile::exists(AppInit::WmpTempListPath()));
    EXPECT_TRUE(QDir(AppInit::State().sTmpFolder).entryList({"*.htm"}).isEmpty());
}

// The page's path belongs to a window, so the window is opened first and its path then blocked.
// The failure must give an empty path and a log entry, and leave neither a listed file nor a page
// registered with the control.
TEST_F(MediaWindowOpenerTest, APageThatCannotBeWrittenLeavesTheWindowBlank)
{
    frmBrowser* window = open("about:blank");
    // A folder where the page file would go: the page cannot be written there.
    ASSERT_TRUE(QDir().mkpath(window->MediaPageFile()));
    const QString path = media().CreateLocalWMPFile("http://127.0.0.1/a.mp3", window->WindowHandle(), false);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).contains("[MDIForm_WriteWMPDocToFile()]"));
    EXPECT_FALSE(QFile::exists(AppInit::WmpTempListPath()));
    EXPECT_TRUE(fakeControl(window).ownPagePath.isEmpty());
}

// A library group with two songs: the window plays the playlist the node writes for it, titled
// with the album, and that playlist is listed for deletion.
TEST_F(MediaWindowOpenerTest, ALibraryGroupPlaysThePlaylistItsNodeWritesForTheWindow)
{
    // Each path is both the song's text and the tag of its "(...)" child, so this test does not
    // tell which of the two ends up in the playlist.
    MediaTree tree;
    const int album = tree.AddChild(MediaTree::kRoot, "Open Road", MediaNodes::KindTag(mntItemGroup), 0);
    for (const QString url : {"/music/a.mp3", "/music/b.mp3"}) {
        const int song = tree.AddChild(album, url, MediaNodes::ItemTag(0, mntAudioIt), 0);
        tree.AddChild(song, "(...)", url, 0);
    }
    // The playlist's name is derived from the window's handle, so the node hands over a function
    // that writes to a given file instead of a finished file. The function holds the tree and the
    // album by reference, and both must outlive the opening call.
    MediaLibraryNode node{
        "Music\\Album\\Open Road", true,
        [&](const QString& file) { return form->WriteTreeNodeToWPL(file, tree, album, tree.Text(album)); },
        "Open Road"};
    // The address given here loses to the node: sVideoUrl becomes the playlist's path.
    media().OpenWMPWindowWithOptions("ignored.mp3", false, true, &node, "Open Road");
    frmBrowser* window = newest();
    ASSERT_NE(window, nullptr);
    const QString playlist = MediaPageFiles::PlaylistFilename(window->WindowHandle());
    EXPECT_EQ(window->sVideoUrl, playlist);
    EXPECT_EQ(window->sAlbumTitle, "Open Road");
    const MediaPlaylist written = MediaPlaylist::Read(playlist);
    EXPECT_EQ(written.title, "Open Road");
    ASSERT_EQ(written.entries.size(), 2);
    EXPECT_EQ(written.entries[0].url, "/music/a.mp3");
    EXPECT_EQ(written.entries[1].url, "/music/b.mp3");
    EXPECT_TRUE(readAll(AppInit::WmpTempListPath()).contains(QByteArray(playlist.toUtf8() + "\r\n")));
    EXPECT_TRUE(readAll(window->MediaPageFile()).contains(playlist.toUtf8()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Captioned with the album at once; the page's title, the temporary file's path, never
    // shows as the window's caption.
    EXPECT_EQ(window->sFormCaption, "Playlist: Open Road");
    Q_EMIT window->brwWebBrowser->TitleChange(playlist);
    EXPECT_EQ(window->windowTitle(), "Playlist: Open Road");
}

// A playlist that cannot be saved says why under "Message" and reports the failure.
TEST_F(MediaWindowOpenerTest, APlaylistThatCannotBeSavedSaysWhyAndFails)
{
    MediaTree tree;
    const int album = tree.AddChild(MediaTree::kRoot, "Album", MediaNodes::KindTag(mntItemGroup), 0);
    // The folders "missing/folder" are not created, so the file cannot be opened for writing.
    const QString target = QDir(AppInit::State().sTmpFolder).filePath("missing/folder/a.wpl");
    EXPECT_FALSE(form->WriteTreeNodeToWPL(target, tree, album, "Album"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().title, "Message");
    EXPECT_EQ(dialogs.shown().first().icon, QMessageBox::Warning);
    EXPECT_FALSE(dialogs.shown().first().text.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}

// The windows are listed in the order they were opened, so states 3, 2 and 1 go to the playing,
// paused and stopped addresses. Comparing the whole calls list also proves that the other two
// players were sent nothing.
TEST_F(MediaWindowOpenerTest, PausingTouchesOnlyPlayingPlayers)
{
    for (const char* url : {"/m/playing.mp3", "/m/paused.mp3", "/m/stopped.mp3"}) {
        media().OpenWMPWindowWithOptions(url, false, true);
        showPage(newest());
    }
    const QList<frmBrowser*> windows = form->BrowserWindows();
    ASSERT_TRUE(holdsEntries(windows, 3, "open window"));
    report(windows[0], 3);
    report(windows[1], 2);
    report(windows[2], 1);
    open("about:blank"); // no player at all

    media().PauseMediaPlaying(false);
    EXPECT_EQ(calls, QStringList{"pause /m/playing.mp3"});
    calls.clear();
    // Nothing answers the pause request with a new state, so the first window still counts as
    // playing (3) and now gets a stop.
    media().PauseMediaPlaying(true);
    EXPECT_EQ(calls, QStringList{"stop /m/playing.mp3"});
    calls.clear();

    // A window that has left its page is no player any more, whatever its page said last.
    fakeControl(windows[0]).locationUrl = "http://127.0.0.1/other";
    media().PauseMediaPlaying(false);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MediaWindowOpenerTest, ClosingAWindowStopsItsPlayerAndDeletesItsFiles)
{
    media().OpenWMPWindowWithOptions("/m/a.mp3", false, true);
    QPointer<frmBrowser> window = newest();
    showPage(window);
    report(window, 3);
    // Both paths are read while the window exists, as it is gone by the time they are checked.
    const QString page = window->MediaPageFile();
    const QString playlist = MediaPageFiles::PlaylistFilename(window->WindowHandle());
    // A window opened on a plain address gets no playlist from this test's opening call, so one is
    // put under the name that belongs to its handle.
    writeFile(playlist, "<smil/>");
    frmBrowser* other = open("about:blank");
    const QString otherPage = other->MediaPageFile();
    writeFile(otherPage, "kept");

    window->CloseWithReason(frmBrowser::CloseCommand);
    // The window may be destroyed only after the close call returns. The QPointer turns null at
    // that moment, and the files are checked after it.
    ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_EQ(calls, QStringList{"stop /m/a.mp3"});
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_FALSE(QFile::exists(playlist));
    EXPECT_TRUE(QFile::exists(otherPage)); // only the window's own files
}

TEST_F(MediaWindowOpenerTest, AnOrdinaryWindowSentToMediaBecomesAMediaWindow)
{
    frmBrowser* window = open("about:blank");
    // Drops what opening the blank page recorded on the control. This is the control's own list,
    // not the fixture's.
    fakeControl(window).calls.clear();
    EXPECT_TRUE(fakeControl(window).raiseBeforeNavigate2("http://127.0.0.1/song.mp3"));
    EXPECT_EQ(navigatedTo(window), window->MediaPageFile());
    EXPECT_TRUE(window->bIsVideoWindow);
    EXPECT_EQ(window->sVideoUrl, "http://127.0.0.1/song.mp3");
    EXPECT_EQ(fakeControl(window).ownPagePath, window->MediaPageFile());
    EXPECT_TRUE(readAll(window->MediaPageFile()).contains(" autoplay"));
}

TEST_F(MediaWindowOpenerTest, TheMediaTestsAnswerFromTheAddressEndings)
{
    // Only the end of the address counts: "/m/a.mp3?x" ends in "?x" and so is no media address,
    // although its path names an mp3.
    EXPECT_TRUE(media().IsWMPUrl("/m/a.mp3"));
    EXPECT_FALSE(media().IsWMPUrl("/m/a.mp3?x"));
    // Starts false, so a true value can only come from the call. The form's version below is also
    // asked with a null pointer in this place.
    bool photo = false;
    EXPECT_TRUE(media().IsWMPUrlWithOptions("/p/a.png", false, true, &photo));
    EXPECT_TRUE(photo);
    EXPECT_TRUE(media().IsAudioUrl("/m/a.wav"));
    EXPECT_TRUE(form->IsWMPUrl("/v/a.wmv", true, false, nullptr));
    EXPECT_FALSE(form->IsAudioUrl("/v/a.wmv"));
}

} // namespace
