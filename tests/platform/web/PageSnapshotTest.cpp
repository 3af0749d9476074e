/*
 * Checks the path from a script's raw result to a PageSnapshot, and how long a control must live
 * while answers are pending. The first two tests need no engine: one feeds results straight to
 * fromScriptResult, the other uses a fake control. The fixture's tests load pages from a local
 * server, then take snapshots or run queries whose callbacks arrive through the event loop, so
 * they wait before checking. The last one retires controls in the middle of their answers.
 */
#include "platform/web/PageSnapshot.h"
#include "LocalPageServer.h"
#include "Recorded.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "platform/web/FakeWebBrowserControl.h"
#include "platform/web/PageSnapshotRunner.h"
#include "platform/web/WebBrowserControl.h"
#include "platform/web/WebProfileFactory.h"

#include <QPointer>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Mixes root-relative and relative addresses, an entity in the title, spaces around a link's text
// and an anchor without href, so the snapshot test can tell resolved and trimmed values from the
// raw markup.
const QByteArray kRichPage = "<html><head><title>Rich &amp; Page</title>"
                             "<link rel='alternate' type='application/rss+xml' title='News' href='/feed.xml'>"
                             "<link rel='icon' href='icon.png'></head><body>"
                             "<a href='/one'>One</a> <a href='two?x=1'> Two </a> <a name='top'></a>"
                             "<img src='/pic.png' alt='Pic'>"
                             "<iframe name='side' src='/framed'></iframe>"
                             "<form name='search' action='/find' method='post'></form>"
                             "</body></html>";

// Loads the address in the control and waits for its document.
bool loadForSnapshot(WebBrowserControl& control, const QString& url)
{
    // Recording starts before Navigate so that no completion is missed. Whichever completion comes
    // first ends the wait; its address is not compared.
    RecordedSignals complete(&control, &AbstractWebBrowserControl::DocumentComplete);
    control.Navigate(url);
    return waitFor([&] { return !complete.isEmpty(); });
}

} // namespace

TEST(PageSnapshot, OnlyTheScriptsOwnAnswerIsASnapshot)
{
    EXPECT_FALSE(PageSnapshot::fromScriptResult(QVariant()).valid);
    // A map without the "snapshot" entry is refused even though it has a title, so another
    // script's result cannot pass for a snapshot.
    EXPECT_FALSE(PageSnapshot::fromScriptResult(QVariantMap{{"title", "x"}}).valid);

    QVariantList links;
    // 6000 entries exceed the limit of 5000, so the last 1000 must be left out while the snapshot
    // stays valid.
    for (int i = 0; i < 6000; ++i)
        links.append(QVariantMap{{"href", QString("http://h.test/%1").arg(i)}, {"text", "t"}});
    const PageSnapshot snapshot =
        PageSnapshot::fromScriptResult(QVariantMap{{"snapshot", 1},
                                                   {"title", "T"},
                                                   {"contentType", "application/pdf"},
                                                   {"links", links},
                                                   {"scrollWidth", 640}});
    ASSERT_TRUE(snapshot.valid);
    EXPECT_EQ(snapshot.title, "T");
    EXPECT_FALSE(snapshot.isHtml());
    EXPECT_EQ(snapshot.links.size(), 5000); // capped
    EXPECT_EQ(snapshot.scrollWidth, 640);
}

TEST(PageSnapshot, AControlWithoutAnEngineAnswersNothing)
{
    FakeWebBrowserControl fake;
    QObject context;
    bool answered = false;
    // The callback must still run when there is no engine to ask, with an invalid snapshot, or a
    // caller waiting for it would hang.
    PageSnapshotRunner::take(&fake, &context, [&](const PageSnapshot& snapshot) {
        answered = true;
        EXPECT_FALSE(snapshot.valid);
    });
    EXPECT_TRUE(waitFor([&] { return answered; }));
    // False here, where nothing is pending in an engine; a real control with answers in flight
    // returns true in the last test.
    EXPECT_FALSE(PageSnapshotRunner::retire(&fake));
}

class PageSnapshotWebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.setPage("/rich", kRichPage);
        server.setPage("/framed", "<html><body>framed</body></html>");
    }

    // Members are initialised in declaration order, and the profile's initialiser calls
    // home.path(), so home must stay above profile.
    TempHome home;
    LocalPageServer server;
    QWebEngineProfile* profile = WebProfileFactory::sharedProfile(home.path() + QStringLiteral("/web"));
};

TEST_F(PageSnapshotWebTest, ASnapshotHoldsWhatThePageShows)
{
    WebBrowserControl control(profile);
    // The control gets a size and is shown so that the page is laid out; clientWidth is checked to
    // be above zero below.
    control.resize(800, 600);
    control.show();
    ASSERT_TRUE(loadForSnapshot(control, server.url("/rich")));
    PageSnapshot snapshot;
    QObject context;
    PageSnapshotRunner::take(&control, &context, [&](const PageSnapshot& taken) { snapshot = taken; });
    // The valid flag doubles as the sign that the answer came, which works because a default
    // PageSnapshot is not valid.
    ASSERT_TRUE(waitFor([&] { return snapshot.valid; }));

    EXPECT_EQ(snapshot.title, "Rich & Page");
    EXPECT_EQ(snapshot.contentType, "text/html");
    EXPECT_TRUE(snapshot.isHtml());
    EXPECT_EQ(snapshot.url, server.url("/rich"));
    EXPECT_EQ(snapshot.pathname, "/rich");
    // The page has three a elements, but the one with only a name has no href and is listed under
    // anchors instead.
    ASSERT_EQ(snapshot.links.size(), 2);
    EXPECT_EQ(snapshot.links[0].href, server.url("/one"));
    // Written as "two?x=1" and resolved against the address of /rich.
    EXPECT_EQ(snapshot.links[1].href, server.url("/two?x=1"));
    EXPECT_EQ(snapshot.links[1].text, "Two");
    EXPECT_EQ(snapshot.anchors, QStringList({"top"}));
    ASSERT_EQ(snapshot.images.size(), 1);
    EXPECT_EQ(snapshot.images[0].alt, "Pic");
    ASSERT_EQ(snapshot.headLinks.size(), 2);
    EXPECT_EQ(snapshot.headLinks[0].type, "application/rss+xml");
    EXPECT_EQ(snapshot.headLinks[0].href, server.url("/feed.xml"));
    // Head links keep both forms: href is resolved to a full address, hrefAsWritten is the
    // attribute's own text.
    EXPECT_EQ(snapshot.headLinks[0].hrefAsWritten, "/feed.xml");
    EXPECT_EQ(snapshot.headLinks[1].rel, "icon");
    EXPECT_EQ(snapshot.headLinks[1].href, server.url("/icon.png"));
    EXPECT_EQ(snapshot.headLinks[1].hrefAsWritten, "icon.png");
    ASSERT_EQ(snapshot.frames.size(), 1);
    EXPECT_EQ(snapshot.frames[0].name, "side");
    ASSERT_EQ(snapshot.forms.size(), 1);
    EXPECT_EQ(snapshot.forms[0].action, server.url("/find"));
    EXPECT_EQ(snapshot.forms[0].method, "post");
    EXPECT_GT(snapshot.clientWidth, 0);
    EXPECT_EQ(PageSnapshotRunner::pending(&control), 0);
}

TEST_F(PageSnapshotWebTest, ASnapshotGivesTheLaidOutSizesOfTheRootAndTheBody)
{
    // Root and body get different sizes, and the control is larger than both, so a mixed-up
    // element or the viewport's size would show in the checks.
    server.setPage("/sized", "<html style='width:800px;height:600px'><body style='margin:0;width:780px;"
                             "height:580px'>sized</body></html>");
    WebBrowserControl control(profile);
    control.resize(1000, 900);
    control.show();
    ASSERT_TRUE(loadForSnapshot(control, server.url("/sized")));
    PageSnapshot snapshot;
    QObject context;
    PageSnapshotRunner::take(&control, &context, [&](const PageSnapshot& taken) { snapshot = taken; });
    ASSERT_TRUE(waitFor([&] { return snapshot.valid; }));
    EXPECT_EQ(QSize(snapshot.rootOffsetWidth, snapshot.rootOffsetHeight), QSize(800, 600));
    EXPECT_EQ(QSize(snapshot.bodyOffsetWidth, snapshot.bodyOffsetHeight), QSize(780, 580));
    EXPECT_TRUE(snapshot.bodyInRoot);
}

TEST_F(PageSnapshotWebTest, AQueryHandsOverTheScriptsValueOnlyWhileItsContextLives)
{
    WebBrowserControl control(profile);
    ASSERT_TRUE(loadForSnapshot(control, server.url("/rich")));
    QVariant value;
    auto context = std::make_unique<QObject>();
    PageSnapshotRunner::query(&control, QStringLiteral("document.title"), context.get(),
                              [&](const QVariant& answer) { value = answer; });
    // An invalid QVariant means no answer yet; the title arrives as a valid string.
    ASSERT_TRUE(waitFor([&] { return value.isValid(); }));
    EXPECT_EQ(value.toString(), "Rich & Page");

    bool answered = false;
    PageSnapshotRunner::query(&control, QStringLiteral("document.title"), context.get(),
                              [&](const QVariant&) { answered = true; });
    // The context goes before the event loop runs again, so the query is still in flight when it
    // is destroyed.
    context.reset();
    // The pending count must fall to zero although the callback is dropped; this also shows that
    // the answer had its chance to arrive before answered is checked.
    EXPECT_TRUE(waitFor([&] { return PageSnapshotRunner::pending(&control) == 0; }));
    EXPECT_FALSE(answered);
}

// Controls let go while their page still owes answers: the page must live until every answer
// has come from it, however many are in flight, and the control must then go.
TEST_F(PageSnapshotWebTest, ControlsLetGoRightAfterALoadOutliveTheirPendingAnswers)
{
    constexpr int kControls = 12;
    constexpr int kRunsEach = 8;
    for (int round = 0; round < 3; ++round) {
        // A QPointer turns null when its object is deleted, which is how the test sees a retired
        // control go.
        QList<QPointer<WebBrowserControl>> retired;
        // Owns the controls until they are retired. The raw pointers in controls are used only to
        // connect the handlers, before the event loop runs and the first control can be retired.
        auto holder = std::make_unique<QWidget>();
        QList<WebBrowserControl*> controls;
        for (int i = 0; i < kControls; ++i) {
            auto* control = new WebBrowserControl(profile, holder.get());
            control->Navigate(server.url("/rich"));
            controls.append(control);
        }
        int answers = 0;
        // Declared after answers and retired, which the handlers capture by reference, so it is
        // destroyed before them at the end of the round and its connections end with it.
        QObject context;
        for (WebBrowserControl* control : controls) {
            // Connecting after Navigate misses nothing, because the loads complete from the event
            // loop, which has not run since.
            QObject::connect(control, &AbstractWebBrowserControl::DocumentComplete, &context, [&, control] {
                // Many runs at once, then the holder lets the control go at once.
                for (int run = 0; run < kRunsEach; ++run)
                    PageSnapshotRunner::take(control, &context, [&](const PageSnapshot& snapshot) {
                        // An answer the page gave, not one cancelled by the page's end.
                        answers += snapshot.valid ? 1 : 0;
                    });
                // Called inside the control's own signal with eight answers outstanding, so it
                // must not delete the control on the spot.
                EXPECT_TRUE(PageSnapshotRunner::retire(control));
                retired.append(control);
            });
        }
        ASSERT_TRUE(waitFor([&] { return retired.size() == kControls; }));
        holder.reset(); // deletes the window that held them: the retired controls are no longer its children
        // Deletion has to follow by itself once the answers are in; a control that stayed alive
        // would make this wait fail.
        ASSERT_TRUE(waitFor([&] {
            for (const auto& control : retired) {
                if (control)
                    return false;
            }
            return true;
        }));
        // 12 controls with 8 runs each give 96 valid answers a round. A page that ended early
        // would leave the sum lower, since cancelled answers add nothing.
        EXPECT_EQ(answers, kControls * kRunsEach);
    }
}
