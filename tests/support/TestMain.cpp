#include "HeadlessDefaults.h"
#include "NamedPipe.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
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

// The cases as they run, for the thread that ends a program past its limit: the one running and
// since when, and how the ones before ended, which the summary GoogleTest prints at the end would
// have said.
class CasesSoFar
{
public:
    // " in Suite.Case, which had run 12 s, ..." (what it waited for, how the cases before
    // ended), or where the program was when no case runs.
    std::string inWords() const
    {
        const std::lock_guard lock(m_mutex);
        std::string words;
        if (m_running.empty()) {
            words = m_ended == 0 ? " before its first case" : " between cases";
        } else {
            const auto ran = std::chrono::steady_clock::now() - m_since;
            words = " in " + m_running + ", which had run " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(ran).count()) +
                    " s: " + waitInWords();
        }
        words += "; of the " + std::to_string(m_ended) + " cases that ran before, ";
        if (m_failed.empty())
            return words + "none failed";
        words += std::to_string(m_failed.size()) + " failed:";
        for (const std::string& name : m_failed)
            words += " " + name;
        return words;
    }

    void started(const ::testing::TestInfo& test)
    {
        const std::lock_guard lock(m_mutex);
        m_running = std::string(test.test_suite_name()) + "." + test.name();
        m_since = std::chrono::steady_clock::now();
    }
    void ended(const ::testing::TestInfo& test)
    {
        const std::lock_guard lock(m_mutex);
        ++m_ended;
        if (test.result() && test.result()->Failed())
            m_failed.push_back(m_running);
        m_running.clear();
    }

    // Never destroyed: the thread that ends a program past its limit reads it up to the last
    // moment, the end of the program included.
    static CasesSoFar& ofThisProgram()
    {
        static auto* const cases = new CasesSoFar;
        return *cases;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_running;
    std::chrono::steady_clock::time_point m_since;
    int m_ended = 0;
    std::vector<std::string> m_failed;
};

// Each case starts with the whole budget of waits that run out (WaitFor.h): a case that spent its
// own on a busy machine leaves the cases after it their full limits. The named pipes it made
// (NamedPipe.h) end with it.
class EachCaseItsOwnWaits : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        startCaseWaitBudget();
        CasesSoFar::ofThisProgram().started(test);
    }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        endCaseNamedPipes();
        CasesSoFar::ofThisProgram().ended(test);
    }
};

// How long the program has run, from its start as the system counts it (ctest's clock starts
// then too, or a little before under a runner), not from main.
std::chrono::milliseconds sinceTheProgramStarted()
{
    QFile stat("/proc/self/stat");
    QFile uptime("/proc/uptime");
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ..." and the start time, in clock ticks after the boot, is the 22nd field,
    // the 20th after the name.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    if (after.size() < 20)
        return {};
    const double startSeconds = after.at(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    return std::chrono::milliseconds(static_cast<qint64>((upSeconds - startSeconds) * 1000));
}

// Where the kernel holds the program's main thread ("wait_for_partner": the open of a named pipe
// no one writes to), or what it does.
std::string mainThreadInWords()
{
    QFile channel(QStringLiteral("/proc/self/task/%1/wchan").arg(getpid()));
    const QByteArray where = channel.open(QIODevice::ReadOnly) ? channel.readAll().trimmed() : QByteArray();
    if (where.isEmpty() || where == "0")
        return "its main thread was running";
    return "its main thread was held in the kernel at " + where.toStdString();
}

// A test program ends itself at its own limit, a minute before ctest's (WaitFor.h), saying which
// case ran, for how long and what it waited for, where ctest would say only that it timed out.
// So it never outlives its limit either, whatever handling of SIGTERM it took from the program it
// tests (a request to end that no event loop answers): it ends the processes it started and
// itself with SIGKILL.
void endAtTheProgramsLimit()
{
    const qint64 ownLimitMs = programLimitMs();
    const qint64 ctestsMs = ctestLimitMs();
    const auto left = std::chrono::milliseconds(ownLimitMs) - sinceTheProgramStarted();
    std::thread([=] {
        std::this_thread::sleep_for(left);
        const std::string words = "The test program ran past its own limit of " +
                                  std::to_string(ownLimitMs / 1000) + " s (ctest's is " +
                                  std::to_string(ctestsMs / 1000) + " s)" +
                                  CasesSoFar::ofThisProgram().inWords() + "; " + mainThreadInWords() +
                                  ". It ends with its children.\n";
        std::fputs(words.c_str(), stderr);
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
    endAtTheProgramsLimit();
    setHeadlessDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The listeners own what is appended.
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachCaseItsOwnWaits);
    return RUN_ALL_TESTS();
}
