#include "../WebMainWindowFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "app/ErrorLog.h"
#include "media/MediaPageBridge.h"
#include "platform/web/AbstractWebBrowserControl.h"
#include "ui/mainwindow/MediaWindowOpener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QToolBar>
#include <QUrl>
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
    }

    MediaWindows& media() { return wiring.services().media(); }

    frmBrowser* newest() const { return form->Registry().Browser.Item(form->Registry().Browser.Count()); }

    static MediaPageBridge* bridge(const frmBrowser* window) { return MediaWindowOpener::BridgeOf(*window); }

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

    // A script's value in the window's page, read in the program's world (the DOM is shared).
    static QVariant pageValue(frmBrowser* window, const QString& script)
    {
        QVariant value;
        bool answered = false;
        PageSnapshotRunner::query(window->brwWebBrowser, script, window, [&](const QVariant& v) {
            value = v;
            answered = true;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }));
        return value;
    }

    // Opens a media window without bars that starts at once.
    frmBrowser* play(const QString& url)
    {
        media().OpenWMPWindowWithOptions(url, false, true);
        return newest();
    }
};

TEST_F(MediaWindowsWebTest, ServedAndLocalMediaPlayInWindowsWithoutBars)
{
    const QString local = home.path() + "/My Music/local tone.wav";
    QDir().mkpath(home.path() + "/My Music");
    writeFile(local, mediaTestWav(30));
    for (const QString& url : {server.url("/tone.wav"), server.url("/clip.webm"), local}) {
        frmBrowser* window = play(url);
        ASSERT_TRUE(reaches(window, 3)) << url.toStdString();
        EXPECT_TRUE(window->IsPlayerWindow());
        EXPECT_FALSE(window->CMDToolbar->isVisibleTo(window));
        EXPECT_FALSE(window->CMDAdressbar->isVisibleTo(window));
        const MediaPageState& state = bridge(window)->State();
        EXPECT_EQ(state.currentMedia.sourceURL, url);
        // Playing starts straight away or after the player waited for data.
        EXPECT_TRUE(state.status == "ResizeReady" || state.status == "TransResizeReady")
            << state.status.toStdString();
        // LastStatus takes the new state once the window has been told of the change.
        EXPECT_TRUE(waitFor([&] { return bridge(window)->State().lastStatus == "3"; }));
    }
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

TEST_F(MediaWindowsWebTest, AnAddressHoldingMarkupRunsNothing)
{
    const QString url = server.url("/tone.wav") +
                        "#</title><script>document.documentElement.setAttribute('data-ran','1')</script>'\"";
    frmBrowser* window = play(url);
    ASSERT_TRUE(reaches(window, 3));
    QString shown = url;
    EXPECT_EQ(pageValue(window, "document.title").toString(), shown.remove('"')); // quotes are taken out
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
