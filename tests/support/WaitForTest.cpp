#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

// The answer that ends a wait is the one returned: a condition that holds once and no more after
// (a page asked about a state that passes) is not asked again.
TEST(WaitForTest, ReturnsTheAnswerThatEndedTheWaitWithoutAskingAgain)
{
    int asked = 0;
    EXPECT_TRUE(waitFor([&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
}

// A wait runs what the event loop would while it waits: queued calls and deferred deletions.
TEST(WaitForTest, RunsQueuedCallsAndDeferredDeletionsUntilTheConditionHolds)
{
    bool called = false;
    QTimer::singleShot(0, [&called] { called = true; });
    EXPECT_TRUE(waitFor([&called] { return called; }));

    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    EXPECT_TRUE(waitFor([&doomed] { return doomed.isNull(); }));
}

TEST(WaitForTest, AnswersFalseOnceItsLimitHasPassed)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitFor([] { return false; }, 100));
    EXPECT_GE(clock.elapsed(), waitLimit(100));
}

namespace {

// The probe cases run only in a program of their own that the test below starts with every
// limit stretched by this factor (the shared limit is 1.2 s there, the program's 18 s): one case runs out its
// waits, the next looks at the limit it is given.
constexpr auto kProbeVariable = "VANTREL_WAIT_BUDGET_PROBE";
constexpr auto kProbeFactor = "0.02";
constexpr int kProbeWaitMs = kWaitMs / 50;

bool probing()
{
    return qEnvironmentVariableIsSet(kProbeVariable);
}

} // namespace

TEST(WaitBudgetProbe, ACaseRunsOutItsWaitsUntilTheyAreCut)
{
    if (!probing())
        GTEST_SKIP() << "a probe of WaitForTest.ACaseThatRanOutItsWaitsLeavesTheCasesAfterItTheirFullLimits";
    ASSERT_EQ(waitLimit(), kProbeWaitMs) << "the probe's factor was not taken";
    for (int i = 0; i < 20 && waitLimit() == kProbeWaitMs; ++i)
        EXPECT_FALSE(waitFor([] { return false; }));
    EXPECT_LT(waitLimit(), kProbeWaitMs) << "twenty waits ran out and the next still got its full limit";
}

TEST(WaitBudgetProbe, TheNextCaseWaitsInFull)
{
    if (!probing())
        GTEST_SKIP() << "a probe of WaitForTest.ACaseThatRanOutItsWaitsLeavesTheCasesAfterItTheirFullLimits";
    EXPECT_EQ(waitLimit(), kProbeWaitMs) << "a case after one that ran out its waits was left a limit of "
                                         << waitLimit() << " ms, not the full " << kProbeWaitMs << " ms";
}

// A case whose waits ran out on a busy machine leaves the cases after it their full limits: one
// slow case does not make the rest of its program fail.
TEST(WaitForTest, ACaseThatRanOutItsWaitsLeavesTheCasesAfterItTheirFullLimits)
{
    if (probing())
        GTEST_SKIP() << "the probes' own program";
    QProcess probes;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProbeVariable, "1");
    environment.insert("VANTREL_TEST_WAIT_FACTOR", kProbeFactor);
    probes.setProcessEnvironment(environment);
    probes.setProcessChannelMode(QProcess::MergedChannels);
    probes.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WaitBudgetProbe.*"});
    ASSERT_TRUE(probes.waitForFinished(waitLimit()))
        << "the probes' program had not ended after " << waitLimit() / 1000 << " s";
    const QString output = QString::fromLocal8Bit(probes.readAll());
    EXPECT_TRUE(probes.exitStatus() == QProcess::NormalExit && probes.exitCode() == 0)
        << "the probe cases failed:\n"
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << "the probe cases did not both run:\n"
                                                         << output.toStdString();
}
