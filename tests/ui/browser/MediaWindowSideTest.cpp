/*
 * Tests a browser window that plays media, with the test in the place of the page and its player.
 * A report pushes the player's state into the bridge, and what the window asks of the player comes
 * back through the bridge's signals into pageCalls. The media windows service reads the reported
 * state, fits the window and its frame to it, sets the caption and records the history entry, so a
 * state has to be reported before a fit is asked for. The page's own signals go through the
 * forwarders, which act only after the page is hooked and until they are silenced or released.
 */
#include "ui/browser/MediaWindowSide.h"
#include "../FakeControl.h"
#include "../RecordingServices.h"
#include "AppFixture.h"
#include "Recorded.h"
#include "RecordingBrowserHost.h"
#include "TestFiles.h"
#include "media/MediaPageBridge.h"
#include "media/MediaPageFiles.h"
#include "ui/browser/EventForwarder.h"
#include "ui/browser/PageLoadPoll.h"
#include "ui/browser/frmBrowser.h"
#include "wiring/ProgramWiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A media window on a fake control inside a frame that takes 8 by 28 pixels around it, showing
// its media page, with the program's media windows and a recording history. Its page's player
// is a bridge the test makes report.
class MediaWindowSideTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frmBrowser::setControlFactory([](QWidget* parent) { return new FakeWebBrowserControl(parent); });
        // The program's media windows are fetched before the recorder installs itself and put back
        // afterwards, so the real media code runs while calls such as AddToHistory are recorded.
        MediaWindows& programMedia = wiring.services().media();
        recorder.install(wiring.services());
        wiring.services().Use(programMedia);
        host.count = 1;
        host.active = true;

        frame.resize(700, 500);
        auto* layout = new QVBoxLayout(&frame);
        // The margins add 4 + 4 to the width and 24 + 4 to the height, so a window of 240 by 64
        // needs a frame of 248 by 92.
        layout->setContentsMargins(4, 24, 4, 4);
        window = new frmBrowser(&host, wiring.services(), &frame);
        // As a plain widget the window is a child inside the frame, which the layout can size; Qt
        // layouts leave top-level windows alone.
        window->setWindowFlags(Qt::Widget);
        layout->addWidget(window);
        frame.show();
        // With the bars hidden the window is exactly as high as its media; the test of the shown
        // bars turns them on again.
        window->SetToolVisible(false);
        settleLayout();

        window->sVideoUrl = kToneUrl;
        window->bIsVideoWindow = true;
        // The fake control loads nothing, so its address is set by hand to that of the window's
        // media page.
        fakeControl(window).locationUrl = QUrl::fromLocalFile(window->MediaPageFile()).toString();
        bridge = new MediaPageBridge(window);
        // Nothing hands the bridge to the media code; it is a child of the window and bears the
        // channel's name, by which it can be found.
        bridge->setObjectName(MediaPageBridge::ChannelName());
        QObject::connect(bridge, &MediaPageBridge::statusRequested, bridge,
                         [this](const QString& status) { pageCalls << "status " + status; });
        QObject::connect(bridge, &MediaPageBridge::closeRequested, bridge, [this] { pageCalls << "close"; });
        QObject::connect(bridge, &MediaPageBridge::urlRequested, bridge,
                         [this](const QString& url) { pageCalls << "url " + url; });
        QObject::connect(bridge, &MediaPageBridge::stopRequested, bridge, [this] { pageCalls << "stop"; });
    }

    // Handling one event can post another, such as a layout request after a resize, so a single
    // round may not be enough.
    static void settleLayout()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The page reports a media item and the page's Status.
    void report(const QString& status, const QVariantMap& media, int playerHeight = 64)
    {
        // The address is read from the window now; a later change of sVideoUrl reaches the bridge
        // only with the next report.
        bridge->pushState({{"status", status},
                           {"playState", 3},
                           {"url", window->sVideoUrl},
                           {"currentMedia", media},
                           {"playerHeight", playerHeight}});
    }

    // A sound has no picture size, so its window gets a width of 240 and the height of the player.
    static QVariantMap sound(const QString& url, const QString& title)
    {
        return {{"sourceURL", url}, {"title", title}, {"fileType", "wav"}, {"mediaType", "audio"}};
    }

    // For a video the window is as wide as the picture and as high as picture and player together.
    static QVariantMap video(int width, int height)
    {
        return {{"sourceURL", "http://127.0.0.1/clip.webm"},
                {"imageSourceWidth", width},
                {"imageSourceHeight", height},
                {"title", "clip"},
                {"fileType", "webm"},
                {"mediaType", "video"}};
    }

    // The page calls the window's forwarder of that name.
    void pageCalls_(const QString& name)
    {
        // The test must first fill the map from ChannelObjects. The assertion leaves only this
        // helper, not the calling test.
        QObject* forwarder = forwarders.value(name);
        ASSERT_NE(forwarder, nullptr) << name.toStdString();
        // Called by name through Qt's meta-object system, so the method has to stay a slot or be
        // marked invokable.
        QMetaObject::invokeMethod(forwarder, "My_Default_Method");
    }

    QStringList historyCalls() const { return recorder.callsStartingWith("AddToHistory"); }

    static inline const QString kToneUrl = QStringLiteral("http://127.0.0.1/tone.wav");

    // Members go in reverse order: the frame, declared after these three, is destroyed before them
    // and takes the window along while its host and services still exist.
    ProgramWiring wiring;
    RecordingServices recorder;
    RecordingBrowserHost host;
    QWidget frame;
    frmBrowser* window = nullptr;
    MediaPageBridge* bridge = nullptr;
    QMap<QString, QObject*> forwarders;
    QStringList pageCalls;
};

TEST_F(MediaWindowSideTest, TheForwardersCallTheWindowOnlyOnceItsPageIsHooked)
{
    forwarders = window->MediaForwarders().ChannelObjects();
    EXPECT_EQ(forwarders.keys(), (QStringList{"Resizer", "mybody"}));
    report("ResizeReady", sound(kToneUrl, "Tone"));
    pageCalls_("mybody");
    // The reported state is already a ready one, so the unchanged size is due to the missing hook
    // alone.
    EXPECT_EQ(frame.size(), QSize(700, 500));
    EXPECT_TRUE(pageCalls.isEmpty());

    // Hooking acts on the ready state the page reported before. The fit lays the window out,
    // which fits it again to the same size.
    wiring.services().media().HookMediaPage(*window);
    EXPECT_EQ(window->size(), QSize(240, 64));
    EXPECT_EQ(frame.size(), QSize(248, 92));
    pageCalls.removeDuplicates();
    EXPECT_EQ(pageCalls, QStringList{"status Resized"});
    EXPECT_EQ(window->sFormCaption, "Tone");
    QStringList entries = historyCalls();
    entries.removeDuplicates();
    EXPECT_EQ(entries, QStringList{"AddToHistory " + kToneUrl + "|Tone|000"});
    EXPECT_EQ(window->txtAdresstext->currentText(), kToneUrl);

    // A signal fits only for a ready state.
    report("F5ResizeReady", sound(kToneUrl, "Tone"));
    // A fit would bring the frame back to 248 by 92, so any other size shows afterwards whether
    // one took place.
    frame.resize(600, 400);
    pageCalls_("mybody");
    EXPECT_EQ(frame.size(), QSize(600, 400));
    report("TransResizeReady", sound(kToneUrl, "Tone"));
    pageCalls_("mybody");
    EXPECT_EQ(frame.size(), QSize(248, 92));

    // Another page in the window silences them.
    report("F5ResizeReady", sound(kToneUrl, "Tone"));
    // Resizing the frame lays the window out, which can fit it again in a ready state. The state
    // that is not ready is therefore reported first, and the ready one only after the resize.
    frame.resize(600, 400);
    report("ResizeReady", sound(kToneUrl, "Tone"));
    window->MediaForwarders().Silence();
    pageCalls_("mybody");
    EXPECT_EQ(frame.size(), QSize(600, 400));
}

TEST_F(MediaWindowSideTest, APlayerThatStartedBeforeItsPageFinishedLoadingKeepsItsTitleAsCaption)
{
    // The engine opens the media and starts playing before the window's page-load poll ends.
    window->InitTimer();
    // The test runs the poll's handler itself below; a timeout of the real timer must not get in
    // before the snapshot is filled.
    window->timTimer.blockSignals(true);
    report("ResizeReady", sound(kToneUrl, "Tone"));
    FakeWebBrowserControl& control = fakeControl(window);
    control.busy = false;
    // The control's name and the snapshot's title are both the bare address, so a caption taken
    // from either would differ from "Tone".
    control.locationName = kToneUrl;
    Q_EMIT control.NavigateComplete2(control.locationUrl);
    Q_EMIT control.DocumentComplete(control.locationUrl);
    QCoreApplication::sendPostedEvents();
    // The caption has to be there before the poll ends, otherwise the last check would not show
    // that it was kept.
    ASSERT_EQ(window->sFormCaption, "Tone");
    window->Snapshot.valid = true;
    window->Snapshot.contentType = "text/html";
    window->Snapshot.title = kToneUrl;
    window->Snapshot.url = control.locationUrl;
    window->timTimer_Timer();
    // Proves that the handler reached the end of the load; had it returned early, the caption
    // would be unchanged for the wrong reason.
    ASSERT_TRUE(window->bPageDone);
    EXPECT_EQ(window->sFormCaption.toStdString(), "Tone");
}

TEST_F(MediaWindowSideTest, ShownBarsKeepTheirRoomAboveTheMedia)
{
    window->SetToolVisible(true);
    settleLayout();
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the 1 added.
    // The band runs from the top of the address bar to the bottom of the lower bar.
    const int band = window->CMDAnim->geometry().bottom() + 1 - window->CMDAdressbar->geometry().top();
    ASSERT_GT(band, 0);
    report("ResizeReady", video(320, 240));
    wiring.services().media().ResizeMediaWindow(*window);
    settleLayout();
    // The picture's 240 and the player's 64 make 304; the bars come on top of that and take
    // nothing from the control.
    EXPECT_EQ(window->size(), QSize(320, 304 + band));
    EXPECT_EQ(window->brwWebBrowser->height(), 304);
}

TEST_F(MediaWindowSideTest, AMaximisedWindowKeepsItsSizeAndIsStillCaptionedAndRecorded)
{
    frame.setWindowState(Qt::WindowMaximized);
    report("ResizeReady", sound(kToneUrl, "Tone"));
    wiring.services().media().ResizeMediaWindow(*window);
    // A fit would have made the frame 248 by 92.
    EXPECT_EQ(frame.size(), QSize(700, 500));
    EXPECT_TRUE(pageCalls.isEmpty()); // never 'Resized'
    EXPECT_EQ(window->sFormCaption, "Tone");
    EXPECT_EQ(historyCalls().size(), 1);
}

TEST_F(MediaWindowSideTest, APlaylistIsNamedByItsCaptionOrItsAddressAndTheWindowsOwnIsNotRecorded)
{
    const QString list = home.path() + "/trip.wpl";
    window->sVideoUrl = list;
    // The playlist's caption is kept in the load poll, since the bridge reports the title of the
    // item that is playing, here "A".
    window->LoadPoll().sPlaylistCaption = "Playlist: Road Trip";
    window->SetFormCaption("Playlist: Road Trip");
    // A player height other than the usual 64 shows that the height comes from the report.
    report("ResizeReady", sound("/music/a.wav", "A"), 120);
    wiring.services().media().ResizeMediaWindow(*window);
    EXPECT_EQ(window->size(), QSize(240, 120)); // a playlist of sounds is as high as its player
    EXPECT_EQ(window->sFormCaption, "Playlist: Road Trip");
    // last() needs a list with entries, so the number is asserted before it is called.
    ASSERT_TRUE(holdsEntries(historyCalls(), 1, "call of the history"));
    EXPECT_EQ(historyCalls().last(), "AddToHistory " + list + "|Playlist: Road Trip|000");

    // A playlist without a title is named by its address.
    recorder.calls.clear();
    window->LoadPoll().sPlaylistCaption.clear();
    window->sVideoUrl = home.path() + "/mix.m3u";
    wiring.services().media().ResizeMediaWindow(*window);
    // The bridge still reports the item "A", which must not become the name of the list.
    EXPECT_EQ(window->sFormCaption, window->sVideoUrl);
    ASSERT_TRUE(holdsEntries(historyCalls(), 1, "call of the history"));
    EXPECT_EQ(historyCalls().last(), "AddToHistory " + window->sVideoUrl + "|" + window->sVideoUrl + "|000");

    // The window's own playlist (a library group) goes with the window: no entry.
    recorder.calls.clear();
    // The file name is derived from the window's handle, and that is how the window can tell this
    // playlist from one the user opened.
    window->sVideoUrl = MediaPageFiles::PlaylistFilename(window->WindowHandle());
    EXPECT_TRUE(window->PlaysTempPlaylist());
    wiring.services().media().ResizeMediaWindow(*window);
    // Tried without and with a caption, because either could lead to an entry under the address or
    // the title.
    window->LoadPoll().sPlaylistCaption = "Playlist: Album";
    wiring.services().media().ResizeMediaWindow(*window);
    EXPECT_TRUE(historyCalls().isEmpty());
}

TEST_F(MediaWindowSideTest, APlaylistsTitleIsItsTitleElement)
{
    writeFile(home.path() + "/trip.wpl", "<?wpl version='1.0'?><smil><head><title>Road Trip</title></head>"
                                         "<body><seq><media src='a.mp3'/></seq></body></smil>");
    // The tags are in capitals here and in small letters in the other list; both are found.
    writeFile(home.path() + "/list.asx",
              "<ASX version='3.0'><TITLE>Stream</TITLE><ENTRY><REF HREF='a.mp3'/></ENTRY></ASX>");
    writeFile(home.path() + "/mix.m3u", "#EXTM3U\na.mp3\n");
    // A local list is read by path or by file address. A list without a title element, a missing
    // file, an http address and a sound all give an empty title, not an error.
    const struct
    {
        QString url;
        QString title;
    } cases[] = {
        {home.path() + "/trip.wpl", "Road Trip"},
        {QUrl::fromLocalFile(home.path() + "/trip.wpl").toString(), "Road Trip"},
        {home.path() + "/list.asx", "Stream"},
        {home.path() + "/mix.m3u", ""},
        {home.path() + "/missing.wpl", ""},
        {"http://127.0.0.1/trip.wpl", ""},
        {kToneUrl, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wiring.services().media().PlaylistTitle(c.url), c.title) << c.url.toStdString();
}

TEST_F(MediaWindowSideTest, F5RestartsThePlayerExceptInFullScreen)
{
    forwarders = window->MediaForwarders().ChannelObjects();
    wiring.services().media().HookMediaPage(*window);
    // The quotes around the address are removed before it goes to the player, as the expected call
    // shows.
    window->sVideoUrl = "\"" + kToneUrl + "\"";
    pageCalls_("Resizer");
    // The order counts: the old media is closed before the player gets the address again.
    EXPECT_EQ(pageCalls, (QStringList{"close", "url " + kToneUrl}));

    pageCalls.clear();
    MediaWindows& media = wiring.services().media();
    media.SetPlayerFullScreen(window, true);
    EXPECT_TRUE(media.PlayerFullScreen(window));
    pageCalls_("Resizer");
    window->RefreshPage(false, false); // the main window's F5
    // Both ways of refreshing, the page's forwarder and the window's own RefreshPage, leave the
    // player alone in full screen.
    EXPECT_TRUE(pageCalls.isEmpty());
    media.SetPlayerFullScreen(window, false);
    EXPECT_FALSE(fakeControl(window).pageFullScreen);
}

TEST_F(MediaWindowSideTest, TheUnloadStopsThePlayerAndReleasesTheForwarders)
{
    forwarders = window->MediaForwarders().ChannelObjects();
    // A QPointer turns null when its object is deleted, which a plain pointer could not show.
    const QPointer<QObject> state = forwarders.value("mybody");
    const QPointer<QObject> f5 = forwarders.value("Resizer");
    // From here on the forwarders map holds pointers to deleted objects, so pageCalls_ must not be
    // used in this test any more.
    window->DisconnectEventForwarder();
    EXPECT_EQ(pageCalls, QStringList{"stop"});
    EXPECT_TRUE(window->MediaForwarders().ChannelObjects().value("mybody") !=
                nullptr); // made anew when needed
    // The call above has made new forwarders, but these pointers follow the old ones and stay
    // null.
    EXPECT_TRUE(state.isNull());
    EXPECT_TRUE(f5.isNull());
    // The unload also ends the window's role as a media window: both its flag and its address are
    // reset.
    EXPECT_FALSE(window->bIsVideoWindow);
    EXPECT_TRUE(window->sVideoUrl.isEmpty());
}

TEST(EventForwarder, CallsTheMemberItIsAimedAtOnlyWhileItHasADestination)
{
    // A timer serves as target because its start slot has an effect that isActive shows at once,
    // without an event loop.
    QTimer target;
    EventForwarder forwarder;
    forwarder.My_Default_Method(); // no destination yet
    forwarder.Set_Destination(&target, "");
    forwarder.My_Default_Method(); // the empty name
    EXPECT_FALSE(target.isActive());
    forwarder.Set_Destination(&target, "start");
    // Class_Initialize drops the destination just set, so the next call does nothing until one is
    // set again.
    forwarder.Class_Initialize();
    forwarder.My_Default_Method(); // disabled again
    EXPECT_FALSE(target.isActive());
    forwarder.Set_Destination(&target, "start");
    forwarder.My_Default_Method();
    EXPECT_TRUE(target.isActive());
}

} // namespace
