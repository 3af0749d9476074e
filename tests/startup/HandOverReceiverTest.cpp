#include "startup/HandOverReceiver.h"
#include "AppFixture.h"
#include "StartupTestSupport.h"
#include "TestFiles.h"
#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "startup/KeptHandOvers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Writes down what the receiver asks of the main window.
class RecordingTarget : public HandOverTarget
{
public:
    QStringList calls;
    void AddWndUrl(const QString& text) override { calls.append("queue " + text); }
    void StartWndOpenTimer() override { calls.append("timer"); }
    void RaiseMainWindow() override { calls.append("raise"); }
    void TellNotOpened(const QString& reason) override { calls.append("tell " + reason); }
};

class HandOverReceiverTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AppInit::LockExternalInput(false);
    }

    RecordingTarget target;
    QStringList& calls = target.calls;
    // Beside the data folder SetUp makes: where the texts are kept is the test's choice.
    KeptHandOvers kept{home.path() + "/handed-over.txt"};
    HandOverReceiver receiver{target, kept};
};

TEST_F(HandOverReceiverTest, ATextIsQueuedAndTheQueueStarted)
{
    receiver.IWndMessageHandler("http://a.test/");
    EXPECT_EQ(calls, (QStringList{"queue http://a.test/", "timer"}));
}

TEST_F(HandOverReceiverTest, ALaterStartRaisesTheWindowAndABlankTextOnlyRaises)
{
    receiver.ReceiveFromSecondStart("http://a.test/");
    receiver.ReceiveFromSecondStart("   ");
    receiver.ReceiveFromSecondStart(QString());
    EXPECT_EQ(calls, (QStringList{"raise", "queue http://a.test/", "timer", "raise", "raise"}));
}

// A later start's text too long to hand over is told by the running program, whose window comes
// to the front: the later start's own words reach no one when a desktop launcher started it.
TEST_F(HandOverReceiverTest, ATextTooLongToHandOverIsToldByTheRunningProgram)
{
    receiver.TextTooLong(70000);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], "raise");
    EXPECT_EQ(calls[1],
              "tell Not opened: a later start handed over a text of 70000 bytes; at most 65536 bytes "
              "of one address or file name are taken.");
}

TEST_F(HandOverReceiverTest, TextsArrivingWhileADialogIsOpenAreKeptAndQueuedInOrderAfterIt)
{
    AppInit::LockExternalInput(true);
    receiver.ReceiveFromSecondStart("http://one.test/");
    receiver.ReceiveFromSecondStart("   ");
    receiver.IWndMessageHandler("http://two.test/");
    EXPECT_EQ(calls, QStringList{"raise"} + QStringList{"raise"});
    EXPECT_EQ(receiver.pending(), (QStringList{"http://one.test/", "http://two.test/"}));

    AppInit::LockExternalInput(false);
    ASSERT_TRUE(::waitFor([&] { return receiver.pending().isEmpty(); }));
    EXPECT_EQ(calls.mid(2),
              (QStringList{"queue http://one.test/", "timer", "queue http://two.test/", "timer"}));
}

TEST_F(HandOverReceiverTest, KeptTextsGoBeforeANewOneWhenInputIsAcceptedAgain)
{
    AppInit::LockExternalInput(true);
    receiver.IWndMessageHandler("http://kept.test/");
    AppInit::LockExternalInput(false);
    receiver.IWndMessageHandler("http://new.test/");
    EXPECT_EQ(calls, (QStringList{"queue http://kept.test/", "timer", "queue http://new.test/", "timer"}));
    EXPECT_TRUE(receiver.pending().isEmpty());
}

// A later start's text is kept before it is answered as taken, until the queue has opened it; one
// that cannot be kept (a folder stands where the texts are kept) is refused, and the running
// program says why, as the later start's own words reach no one from a desktop launcher.
TEST_F(HandOverReceiverTest, ALaterStartsTextIsKeptUntilItOpensOrRefusedWhenItCannotBe)
{
    EXPECT_TRUE(receiver.KeepTaken("http://a.test/"));
    EXPECT_TRUE(receiver.KeepTaken("   ")); // only raises the window: nothing to keep
    EXPECT_EQ(readAll(kept.path()), "http://a.test/\n")
        << "the text was not kept before it was answered as taken";
    receiver.TextDone("HTTP://A.TEST/");
    EXPECT_FALSE(QFileInfo::exists(kept.path()))
        << "kept after it opened: " << readAll(kept.path()).constData();

    ASSERT_TRUE(QDir().mkdir(kept.path()));
    EXPECT_FALSE(receiver.KeepTaken("http://b.test/")) << "a text that could not be kept was taken";
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], "raise");
    EXPECT_TRUE(
        calls[1].startsWith("tell Not opened: \"http://b.test/\", which a later start handed over, could "
                            "not be kept until it opens: "))
        << calls[1].toStdString();
}

TEST_F(HandOverReceiverTest, AFailingQueueIsLoggedWithTheHandlersTag)
{
    struct FailingTarget : RecordingTarget
    {
        void AddWndUrl(const QString&) override { throw AppError("queue broken", 5); }
    } failingTarget;
    HandOverReceiver failing{failingTarget, kept};
    failing.ReceiveFromSecondStart("http://a.test/");
    EXPECT_TRUE(readAll(AppInit::ErrorLogPath()).startsWith("[queue broken] [5] [IWndMessageHandler()] ["));
}

} // namespace
