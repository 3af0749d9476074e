#include "HeadlessDefaults.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The processes this one started, and theirs, as /proc tells them.
std::vector<pid_t> descendants()
{
    std::multimap<pid_t, pid_t> childrenOf;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        QFile stat("/proc/" + entry + "/stat");
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1)
            childrenOf.emplace(after.at(1).toInt(), pid);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> toVisit = {getpid()};
    while (!toVisit.empty()) {
        const pid_t parent = toVisit.back();
        toVisit.pop_back();
        const auto [first, last] = childrenOf.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            found.push_back(child->second);
            toVisit.push_back(child->second);
        }
    }
    return found;
}

// The case that runs, read by the thread that ends a program past its limit.
std::atomic<const ::testing::TestInfo*> g_runningCase = nullptr;

// Each case starts with the whole budget of waits that run out (WaitFor.h): a case that spent
// its own on a busy machine leaves the cases after it their full limits.
class EachCaseItsOwnWaits : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        startCaseWaitBudget();
        g_runningCase = &test;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_runningCase = nullptr; }
};

// " in Suite.Case" of the case that runs; empty between cases.
std::string inTheRunningCase()
{
    const ::testing::TestInfo* test = g_runningCase;
    return test ? std::string(" in ") + test->test_suite_name() + "." + test->name() : std::string();
}

// A test program never outlives the limit ctest gives it, whatever handling of SIGTERM it took
// from the program it tests (a request to end that no event loop answers, so that a SIGTERM from
// outside leaves it running): at that limit it ends the processes it started and itself with
// SIGKILL.
void endAtTheProgramsLimit()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(programLimitMs()));
        std::fprintf(stderr, "The test program ran past its limit of %lld s%s: it ends with its children.\n",
                     static_cast<long long>(programLimitMs() / 1000), inTheRunningCase().c_str());
        for (const pid_t child : descendants())
            kill(child, SIGKILL);
        kill(getpid(), SIGKILL);
    }).detach();
}

} // namespace

// Every test executable runs with a QApplication, so widget code can be reached; without a
// display it uses the offscreen platform.
int main(int argc, char** argv)
{
    setHeadlessDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The listeners own what is appended.
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachCaseItsOwnWaits);
    endAtTheProgramsLimit();
    return RUN_ALL_TESTS();
}
