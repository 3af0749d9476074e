#include "../RecordingServices.h"
#include "../WebMainWindowFixture.h"
#include "MediaFixtures.h"
#include "Recorded.h"
#include "TableRows.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "media/MediaPageBridge.h"
#include "media/MediaPlaylist.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/mainwindow/MediaWindowOpener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineView>
#include <QtEndian>

#include <cmath>

namespace {

// A WAV file of a soft tone (8 kHz, 8 bits, mono), long enough to stay playing through a test.
QByteArray mediaTestWav(int seconds)
{
    const int rate = 8000;
    QByteArray samples;
    for (int i = 0; i < rate * seconds; ++i)
        samples.append(static_cast<char>(128 + static_cast<int>(20 * std::sin(i * 2 * M_PI * 440 / rate))));
    auto le32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    auto le16 = [](quint16 value) {
        QByteArray bytes(2, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    return "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
           le32(rate) + le16(1) + le16(8) + "data" + le32(samples.size()) + samples;
}

// Media windows on the real engine, their media served on 127.0.0.1 or read from the test's HOME.
class MediaWindowsWebTest : public WebMainWindowFixture
{
protected:
    void SetUp() override
    {
        WebMainWindowFixture::SetUp();
        server.setFile("/tone.wav", mediaTestWav(60), "audio/wav");
        server.setFile("/clip.webm", readAll(":/media-clips/clip-320x240.webm"), "video/webm");
        server.setFile("/narrow.webm", readAll(":/media-clips/clip-200x150.webm"), "video/webm");
    }

    MediaWindows& media() { return wiring.services().media(); }

    frmBrowser* newest() const { return form->Registry().Browser.Item(form->Registry().Browser.Count()); }

    static MediaPageBridge* bridge(const frmBrowser* window) { return MediaPageBridge::Of(*window); }

    static ::testing::AssertionResult reaches(const frmBrowser* window, int playState)
    {
        if (waitFor([&] { return bridge(window) && bridge(window)->State().playState == playState; }))
            return ::testing::AssertionSuccess();
        if (!bridge(window))
            return ::testing::AssertionFailure() << "no bridge";
        const MediaPageState& state = bridge(window)->State();
        return ::testing::AssertionFailure()
               << "play state " << state.playState << ", status \"" << state.status.toStdString()
               << "\", reported " << state.reported;
    }

    // Opens a media window without bars that starts at once.
    frmBrowser* play(const QString& url)
    {
        media().OpenWMPWindowWithOptions(url, false, true);
        return newest();
    }

    // Opens a media window in the normal state.
    frmBrowser* playInNormalWindow(const QString& url)
    {
        media().OpenWMPWindowWithOptions(url, false, true);
        frmBrowser* window = newest();
        window->Frame()->showNormal();
        return window;
    }

    static ::testing::AssertionResult resized(const frmBrowser* window)
    {
        if (waitFor([&] { return bridge(window) && bridge(window)->State().status == "Resized"; }))
            return ::testing::AssertionSuccess();
        if (!bridge(window))
            return ::testing::AssertionFailure() << "no bridge";
        const MediaPageState& state = bridge(window)->State();
        return ::testing::AssertionFailure()
               << "status \"" << state.status.toStdString() << "\", window state " << window->WindowState()
               << ", media " << state.currentMedia.imageSourceWidth << "x"
               << state.currentMedia.imageSourceHeight;
    }

    // The window's client area (its bars and its page) comes to the size.
    static ::testing::AssertionResult clientComesTo(const frmBrowser* window, const QSize& size)
    {
        if (waitFor([&] { return window->size() == size; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << window->width() << "x" << window->height();
    }

    // The span of the window's visible bars.
    static int barBand(const frmBrowser* window)
    {
        return window->CMDAnim->geometry().bottom() + 1 -
               std::min(window->CMDAdressbar->geometry().top(), window->CMDToolbar->geometry().top());
    }

    // Where the window's player is in its media, in seconds.
    static double playedSeconds(frmBrowser* window)
    {
        const QString id = "Player" + QString::number(window->WindowHandle());
        return pageValue(window, "document.getElementById('" + id + "').currentTime").toDouble();
    }

    // Presses a key on the window's page, as the user would.
    static void pressOnPage(frmBrowser* window, Qt::Key key)
    {
        QWebEngineView* view = window->brwWebBrowser->findChild<QWebEngineView*>();
        QWidget* target = view && view->focusProxy() ? view->focusProxy() : window->brwWebBrowser;
        QTest::keyClick(target, key);
    }
};

TEST_F(MediaWindowsWebTest, ServedAndLocalMediaPlayInWindowsWithoutBars)
{
    const QString local = home.path() + "/My Music/local tone.wav";
    QDir().mkpath(home.path() + "/My Music");
    writeFile(local, mediaTestWav(30));
    forEachRow({server.url("/tone.wav"), server.url("/clip.webm"), local}, [&](const QString& url) {
        frmBrowser* window = play(url);
        ASSERT_TRUE(reaches(window, 3)) << url.toStdString();
        EXPECT_TRUE(window->IsPlayerWindow());
        EXPECT_FALSE(window->CMDToolbar->isVisibleTo(window));
        EXPECT_FALSE(window->CMDAdressbar->isVisibleTo(window));
        const MediaPageState& state = bridge(window)->State();
        EXPECT_EQ(state.currentMedia.sourceURL, url);
        // Playing starts straight away or after the player waited for data; a window in the
        // normal state has fitted itself to it since.
        EXPECT_TRUE(state.status == "ResizeReady" || state.status == "TransResizeReady" ||
                    state.status == "Resized")
            << state.status.toStdString();
        // LastStatus takes the new state once the window has been told of the change.
        EXPECT_TRUE(waitFor([&] { return bridge(window)->State().lastStatus == "3"; }));
    });
    ASSERT_TRUE(holdsEntries(form->BrowserWindows(), 2, "open window"));
    const MediaPageState& video = bridge(form->BrowserWindows().at(1))->State();
    EXPECT_EQ(video.currentMedia.imageSourceWidth, 320);
    EXPECT_EQ(video.currentMedia.imageSourceHeight, 240);
    EXPECT_EQ(video.currentMedia.mediaType, "video");
    EXPECT_EQ(bridge(form->BrowserWindows().at(0))->State().currentMedia.mediaType, "audio");
}

TEST_F(MediaWindowsWebTest, ThePageFileIsListedAndGoesWithItsWindow)
{
    QPointer<frmBrowser> window = play(server.url("/tone.wav"));
    ASSERT_TRUE(reaches(window, 3));
    const QString page = window->MediaPageFile();
    EXPECT_EQ(page, AppInit::State().sTmpFolder + '/' + QString::number(window->WindowHandle()) + ".htm");
    EXPECT_TRUE(QFile::exists(page));
    EXPECT_TRUE(readAll(AppInit::WmpTempListPath()).contains(QByteArray(page.toUtf8() + "\r\n")));
    window->CloseWithReason(frmBrowser::CloseCommand);
    ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_FALSE(QFile::exists(page));
}

TEST_F(MediaWindowsWebTest, PausingPausesOrStopsOnlyThePlayingWindow)
{
    const QList<frmBrowser*> windows = {play(server.url("/tone.wav")), play(server.url("/tone.wav")),
                                        play(server.url("/tone.wav"))};
    for (frmBrowser* window : windows)
        ASSERT_TRUE(reaches(window, 3));
    bridge(windows[1])->Pause();
    bridge(windows[2])->Stop();
    ASSERT_TRUE(reaches(windows[1], 2));
    ASSERT_TRUE(reaches(windows[2], 1));

    media().PauseMediaPlaying(false);
    ASSERT_TRUE(reaches(windows[0], 2));
    EXPECT_EQ(bridge(windows[1])->State().playState, 2);
    EXPECT_EQ(bridge(windows[2])->State().playState, 1);

    bridge(windows[0])->Play();
    ASSERT_TRUE(reaches(windows[0], 3));
    media().PauseMediaPlaying(true);
    ASSERT_TRUE(reaches(windows[0], 1));
    EXPECT_EQ(bridge(windows[1])->State().playState, 2);
}

TEST_F(MediaWindowsWebTest, AFormatTheEngineCannotPlayIsSaidOnThePage)
{
    server.setFile("/old.wma", QByteArray(64, 'x'), "audio/x-ms-wma");
    frmBrowser* window = play(server.url("/old.wma"));
    ASSERT_TRUE(waitFor([&] { return window->IsPlayerWindow() && bridge(window)->State().reported; }));
    const QString id = "Player" + QString::number(window->WindowHandle());
    EXPECT_EQ(pageValue(window, "document.getElementById('" + id + "').textContent").toString(),
              "This format cannot be played: " + server.url("/old.wma"));
    EXPECT_EQ(bridge(window)->State().playState, 0);
    EXPECT_TRUE(server.requests().filter("/old.wma").isEmpty()); // nothing was even fetched
}

// An address without a scheme plays as the address box reads it, also when the player is given it
// anew (F5): a name before a port is the server's, which is asked. One that names nothing so ("~"
// is read by no shell for the program) has the page say why.
TEST_F(MediaWindowsWebTest, AnAddressWithoutASchemePlaysAsTypedOrIsSaidWhyNot)
{
    const QString typed = "localhost:" + QString::number(QUrl(server.url("/")).port()) + "/tone.wav";
    frmBrowser* window = play(typed);
    ASSERT_TRUE(reaches(window, 3));
    EXPECT_EQ(bridge(window)->State().currentMedia.sourceURL, typed);
    EXPECT_FALSE(server.requests().filter("/tone.wav").isEmpty());
    ASSERT_TRUE(waitFor([&] { return playedSeconds(window) > 1.5; }));
    pressOnPage(window, Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return playedSeconds(window) < 1.0; }));
    ASSERT_TRUE(reaches(window, 3));
    EXPECT_EQ(bridge(window)->State().currentMedia.sourceURL, typed);

    writeFile(home.path() + "/m.wav", mediaTestWav(30));
    frmBrowser* unread = play("~/m.wav");
    ASSERT_TRUE(waitFor([&] { return unread->IsPlayerWindow() && bridge(unread)->State().reported; }));
    EXPECT_EQ(pageValue(unread, "document.body.innerText").toString().trimmed(),
              "Not opened: \"~/m.wav\" names neither a file nor a web address (a file is named by its full "
              "path, from \"/\").");
    EXPECT_EQ(bridge(unread)->State().playState, 0);
}

TEST_F(MediaWindowsWebTest, AnAddressHoldingMarkupRunsNothing)
{
    const QString url = server.url("/tone.wav") +
                        "#</title><script>document.documentElement.setAttribute('data-ran','1')</script>'\"";
    frmBrowser* window = play(url);
    ASSERT_TRUE(reaches(window, 3));
    // Only quotes around an address are taken out: a quote inside it stays.
    EXPECT_EQ(pageValue(window, "document.title").toString(), url);
    EXPECT_EQ(pageValue(window, "String(document.documentElement.getAttribute('data-ran'))").toString(),
              "null");
}

TEST_F(MediaWindowsWebTest, AnOrdinaryWindowSentToMediaBecomesAMediaWindow)
{
    server.setFile("/song.mp3", mediaTestWav(30), "audio/mpeg");
    const QString pageUrl = server.url("/page");
    server.setPage("/page", LocalPageServer::titledPage("Page", "<a id='song' href='/song.mp3'>song</a>"));
    frmBrowser* window = open(pageUrl);
    ASSERT_TRUE(loaded(window, pageUrl));
    window->Navigate(server.url("/song.mp3"));
    ASSERT_TRUE(waitFor([&] { return window->IsPlayerWindow(); }));
    EXPECT_TRUE(window->bIsVideoWindow);
    EXPECT_EQ(window->sVideoUrl, server.url("/song.mp3"));
    ASSERT_TRUE(reaches(window, 3));
}

TEST_F(MediaWindowsWebTest, ANetworkPageInAMediaWindowCannotReachTheBridge)
{
    frmBrowser* window = play(server.url("/tone.wav"));
    ASSERT_TRUE(reaches(window, 3));

    // The page looks for the transport and the player object in its own world and says what
    // it found in its title.
    const QString probe = server.url("/probe");
    const QString id = "Player" + QString::number(window->WindowHandle());
    server.setPage("/probe", "<html><head><title>probing</title></head><body><script>"
                             "var found = [];"
                             "if (typeof qt !== 'undefined') found.push('qt');"
                             "if (typeof QWebChannel !== 'undefined') found.push('channel');"
                             "if (window['" +
                                 id.toUtf8() +
                                 "']) found.push('player');"
                                 "document.title = found.length ? found.join(',') : 'nothing';"
                                 "</script></body></html>");
    window->bPageDone = false;
    window->Navigate(probe);
    ASSERT_TRUE(loaded(window, probe));
    // What the media page said while it was being left has arrived by now; from here on the
    // bridge must hear nothing.
    MediaPageBridge* mirror = bridge(window);
    int reports = 0;
    QObject::connect(mirror, &MediaPageBridge::stateChanged, mirror, [&] { ++reports; });
    EXPECT_EQ(window->brwWebBrowser->LocationName(), "nothing");
    EXPECT_FALSE(window->IsPlayerWindow());
    // Nor does the program's world of that page hold the player's script.
    EXPECT_EQ(pageValue(window, "typeof window['" + id + "']").toString(), "undefined");
    settle();
    EXPECT_EQ(reports, 0);
}

} // namespace

TEST_F(MediaWindowsWebTest, ANormalWindowFitsItselfToItsMedia)
{
    const QString picture = home.path() + "/small.bmp";
    QImage(100, 50, QImage::Format_RGB32).save(picture, "BMP");

    // Sound: a strip 240 by 64.
    frmBrowser* sound = playInNormalWindow(server.url("/tone.wav"));
    ASSERT_TRUE(resized(sound));
    EXPECT_TRUE(clientComesTo(sound, QSize(240, 64)));

    // Video: its size and 64 for the controls, and the bars' room while they show.
    frmBrowser* video = playInNormalWindow(server.url("/clip.webm"));
    ASSERT_TRUE(resized(video));
    EXPECT_TRUE(clientComesTo(video, QSize(320, 304)));
    video->SetToolVisible(true);
    video->PubResize();
    EXPECT_TRUE(clientComesTo(video, QSize(320, 304 + barBand(video))));
    EXPECT_EQ(video->brwWebBrowser->height(), 304);

    // A video narrower than 240 keeps the window's width; it refits on every resize.
    frmBrowser* narrow = playInNormalWindow(server.url("/narrow.webm"));
    ASSERT_TRUE(resized(narrow));
    const int width = narrow->width() + 37;
    narrow->Frame()->resize(narrow->Frame()->width() + 37, narrow->Frame()->height() + 50);
    EXPECT_TRUE(clientComesTo(narrow, QSize(width, 150 + 64)));

    // A picture below both thresholds changes neither side, yet the page reads 'Resized'.
    frmBrowser* small = playInNormalWindow(picture);
    const QSize before = small->size();
    ASSERT_TRUE(resized(small));
    EXPECT_EQ(small->size(), before);
}

TEST_F(MediaWindowsWebTest, AMaximisedWindowKeepsItsSizeAndIsCaptionedAndRecorded)
{
    RecordingServices recorder;
    wiring.services().Use(recorder.history);
    media().OpenWMPWindowWithOptions(server.url("/tone.wav"), false, true);
    frmBrowser* window = newest();
    window->Frame()->showMaximized();
    const QSize size = window->Frame()->size();
    ASSERT_TRUE(reaches(window, 3));
    ASSERT_TRUE(waitFor([&] { return window->sFormCaption == "tone"; }))
        << window->sFormCaption.toStdString();
    EXPECT_TRUE(recorder.calls.contains("AddToHistory " + server.url("/tone.wav") + "|tone|000"));
    EXPECT_EQ(window->Frame()->size(), size);
    EXPECT_NE(bridge(window)->State().status, "Resized");
}

TEST_F(MediaWindowsWebTest, F5RestartsTheMediaWithoutLoadingThePageAgainAndNothingInFullScreen)
{
    frmBrowser* window = play(server.url("/tone.wav"));
    ASSERT_TRUE(reaches(window, 3));
    ASSERT_TRUE(waitFor([&] { return playedSeconds(window) > 1.5; }));
    // A mark the page would lose if it were loaded again.
    runInPage(window, "document.documentElement.setAttribute('data-mark', '1')");
    pressOnPage(window, Qt::Key_F5);
    EXPECT_TRUE(waitFor([&] { return playedSeconds(window) < 1.0; }));
    EXPECT_EQ(pageValue(window, "document.documentElement.getAttribute('data-mark')").toString(), "1");
    ASSERT_TRUE(reaches(window, 3));

    // In full screen any key only leaves it, F5 too, and so does the main window's reload.
    ASSERT_TRUE(waitFor([&] { return playedSeconds(window) > 1.5; }));
    media().SetPlayerFullScreen(window, true);
    ASSERT_TRUE(media().PlayerFullScreen(window));
    window->RefreshPage(false, false);
    pressOnPage(window, Qt::Key_F5);
    EXPECT_TRUE(waitFor([&] { return !media().PlayerFullScreen(window); }));
    settle();
    EXPECT_GT(playedSeconds(window), 1.5);
    EXPECT_EQ(bridge(window)->State().playState, 3);
}

TEST_F(MediaWindowsWebTest, APlaylistIsCaptionedWithItsTitle)
{
    writeFile(home.path() + "/tone.wav", mediaTestWav(30));
    const QString list = home.path() + "/trip.wpl";
    writeFile(list, "<?wpl version='1.0'?><smil><head><title>Road Trip</title></head>"
                    "<body><seq><media src='tone.wav'/></seq></body></smil>");
    frmBrowser* window = play(list);
    ASSERT_TRUE(reaches(window, 3));
    EXPECT_TRUE(waitFor([&] { return window->sFormCaption == "Playlist: Road Trip"; }))
        << window->sFormCaption.toStdString();
}

// A playlist with a few bytes changed, opened as the command line opens a file: its window says
// that the playlist cannot be read, and why, rather than that its format cannot be played.
TEST_F(MediaWindowsWebTest, ADamagedPlaylistOpenedAsAFileIsSaidToBeUnreadable)
{
    const QString list = home.path() + "/trip.wpl";
    writeFile(list, "<?wpl version='1.0'?><smil><head><title>Road Trip</title></head>"
                    "<body><seq><media src='tone.wav'/></s\x01q></body></smil>");
    const QString why = MediaPlaylist::Read(list).damage;
    ASSERT_FALSE(why.isEmpty());
    form->NewBrowser(list);
    frmBrowser* window = newest();
    ASSERT_TRUE(waitFor([&] { return window->IsPlayerWindow() && bridge(window)->State().reported; }));
    EXPECT_EQ(pageValue(window, "document.body.innerText").toString().trimmed(),
              "Not opened: the playlist \"" + list + "\" cannot be read: " + why + ".");
    EXPECT_EQ(bridge(window)->State().playState, 0);
}

// A local file's window takes the media's own title from its tag, not the file's name.
TEST_F(MediaWindowsWebTest, ALocalFileIsCaptionedWithItsMediasTitle)
{
    const QString song = home.path() + "/song2.wav";
    MediaFixtures::WriteWav(song, 30);
    ASSERT_TRUE(MediaFixtures::TagSound(song, {{"TITLE", "Heartbeat Drive"}}));
    frmBrowser* window = play(song);
    ASSERT_TRUE(reaches(window, 3));
    EXPECT_TRUE(waitFor([&] { return window->sFormCaption == "Heartbeat Drive"; }))
        << window->sFormCaption.toStdString();
}

TEST_F(MediaWindowsWebTest, BackToAMediaPageFromAnotherSiteGetsItsPlayerAndBridgeAgain)
{
    server.setFile("/song.mp3", mediaTestWav(30), "audio/mpeg");
    const QString other = server.url("/other");
    server.setPage("/other", LocalPageServer::titledPage("Other", "<p>other</p>"));
    frmBrowser* window = open(server.url("/song.mp3"));
    ASSERT_TRUE(waitFor([&] { return window->IsPlayerWindow(); }));
    ASSERT_TRUE(reaches(window, 3));
    window->bPageDone = false;
    window->Navigate(other);
    ASSERT_TRUE(loaded(window, other));

    bridge(window)->Reset();
    window->GoBack();
    ASSERT_TRUE(waitFor([&] { return window->IsPlayerWindow(); }));
    EXPECT_TRUE(reaches(window, 3));
    EXPECT_TRUE(window->bIsVideoWindow);
    // The forwarders reach the window again: its ready signal fits the window.
    window->Frame()->showNormal();
    EXPECT_TRUE(resized(window));
}

TEST_F(MediaWindowsWebTest, AFittedWindowMaximisedStaysSoWhenTheMainWindowIsResized)
{
    frmBrowser* sound = playInNormalWindow(server.url("/tone.wav"));
    ASSERT_TRUE(resized(sound));
    ASSERT_TRUE(clientComesTo(sound, QSize(240, 64)));
    sound->Frame()->showMaximized();
    settle();
    ASSERT_EQ(sound->WindowState(), 2);

    // The area resizes its maximised window, which lays the page out and asks for a refit.
    const QWidget* area = sound->Frame()->parentWidget();
    const QSize areaBefore = area->size();
    form->resize(form->width() - 50, form->height() - 40);
    ASSERT_TRUE(waitFor([&] { return area->size() != areaBefore; }));
    settle();
    EXPECT_EQ(sound->WindowState(), 2);
    EXPECT_EQ(sound->Frame()->size(), area->size());
}
