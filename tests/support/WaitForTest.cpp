#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <source_location>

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

// The probe cases run only in a program of their own that a test below starts with every limit
// stretched by this factor (the shared limit is 1.2 s there, the program's own limit 16.8 s);
// the variable names the probes that run.
constexpr auto kProbeVariable = "VANTREL_WAIT_PROBE";
constexpr auto kProbeFactor = "0.02";
constexpr int kProbeWaitMs = kWaitMs / 50;

bool probing(const char* probes)
{
    return qEnvironmentVariable(kProbeVariable) == QLatin1String(probes);
}

// The probes' program run to its end (within the shared limit), and what it printed.
struct ProbesRun
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QString output;
};

ProbesRun runProbes(const char* probes, const char* filter)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProbeVariable, probes);
    environment.insert("VANTREL_TEST_WAIT_FACTOR", kProbeFactor);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ProbesRun run;
    run.ended = program.waitForFinished(waitLimit());
    run.status = program.exitStatus();
    run.exitCode = program.exitCode();
    run.output = QString::fromLocal8Bit(program.readAll());
    return run;
}

// Where the probe that never ends waits: the test below looks for this place in what the program
// said.
std::source_location endlessWaitPlace()
{
    return std::source_location::current();
}

} // namespace

TEST(WaitBudgetProbe, ACaseRunsOutItsWaitsUntilTheyAreCut)
{
    if (!probing("budget"))
        GTEST_SKIP() << "a probe of WaitForTest.ACaseThatRanOutItsWaitsLeavesTheCasesAfterItTheirFullLimits";
    ASSERT_EQ(waitLimit(), kProbeWaitMs) << "the probe's factor was not taken";
    for (int i = 0; i < 20 && waitLimit() == kProbeWaitMs; ++i)
        EXPECT_FALSE(waitFor([] { return false; }));
    EXPECT_LT(waitLimit(), kProbeWaitMs) << "twenty waits ran out and the next still got its full limit";
}

TEST(WaitBudgetProbe, TheNextCaseWaitsInFull)
{
    if (!probing("budget"))
        GTEST_SKIP() << "a probe of WaitForTest.ACaseThatRanOutItsWaitsLeavesTheCasesAfterItTheirFullLimits";
    EXPECT_EQ(waitLimit(), kProbeWaitMs) << "a case after one that ran out its waits was left a limit of "
                                         << waitLimit() << " ms, not the full " << kProbeWaitMs << " ms";
}

// A case whose waits ran out on a busy machine leaves the cases after it their full limits: one
// slow case does not make the rest of its program fail.
TEST(WaitForTest, ACaseThatRanOutItsWaitsLeavesTheCasesAfterItTheirFullLimits)
{
    if (!qEnvironmentVariableIsEmpty(kProbeVariable))
        GTEST_SKIP() << "the probes' own program";
    const ProbesRun run = runProbes("budget", "WaitBudgetProbe.*");
    ASSERT_TRUE(run.ended) << "the probes' program had not ended after " << waitLimit() / 1000 << " s";
    EXPECT_TRUE(run.status == QProcess::NormalExit && run.exitCode == 0) << "the probe cases failed:\n"
                                                                         << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 2 tests")) << "the probe cases did not both run:\n"
                                                             << run.output.toStdString();
}

TEST(WaitLimitProbe, ACaseThatFails)
{
    if (!probing("limit"))
        GTEST_SKIP() << "a probe of WaitForTest.AProgramPastItsOwnLimitSaysWhichCaseRanAndWhatItWaitedFor";
    ADD_FAILURE() << "the probe's failing case";
}

TEST(WaitLimitProbe, ACaseThatNeverEnds)
{
    if (!probing("limit"))
        GTEST_SKIP() << "a probe of WaitForTest.AProgramPastItsOwnLimitSaysWhichCaseRanAndWhatItWaitedFor";
    for (;;)
        waitFor([] { return false; }, kWaitMs, endlessWaitPlace());
}

// A program that runs past its own limit, which comes before ctest's, ends itself and its
// children, saying which case ran and for how long, what it was waiting for and which cases
// failed before: ctest would say only that it ran out of time.
TEST(WaitForTest, AProgramPastItsOwnLimitSaysWhichCaseRanAndWhatItWaitedFor)
{
    if (!qEnvironmentVariableIsEmpty(kProbeVariable))
        GTEST_SKIP() << "the probes' own program";
    const ProbesRun run = runProbes("limit", "WaitLimitProbe.*");
    ASSERT_TRUE(run.ended) << "the probes' program had not ended itself after " << waitLimit() / 1000 << " s";
    EXPECT_EQ(run.status, QProcess::CrashExit) << "it ended with exit code " << run.exitCode;
    const std::source_location place = endlessWaitPlace();
    const QString waitedAt = QStringLiteral("%1:%2").arg(QLatin1String(place.file_name())).arg(place.line());
    for (const QString& said :
         {QStringLiteral("The test program ran past its own limit of 16 s (ctest's is %1 s) in "
                         "WaitLimitProbe.ACaseThatNeverEnds, which had run ")
              .arg(ctestLimitMs() / 1000),
          waitedAt, QStringLiteral("of the 1 cases that ran before, 1 failed: WaitLimitProbe.ACaseThatFails"),
          QStringLiteral(". It ends with its children.")})
        EXPECT_TRUE(run.output.contains(said)) << "it did not say \"" << said.toStdString() << "\":\n"
                                               << run.output.toStdString();
}
