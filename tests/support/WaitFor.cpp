#include "WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// The limit ctest gives the program, before the factor stretches it.
constexpr qint64 kCtestLimitMs = qint64(VANTREL_TEST_TIMEOUT_SECONDS) * 1000;

// The budget of the waits of one case that run out: a quarter of the program's limit.
constexpr qint64 kCaseBudgetMs = kCtestLimitMs / 4;

// A minute short of ctest's limit: time for a runner to start the program (an X server, a window
// manager) and for the program to say what it was doing.
constexpr qint64 kOwnLimitMarginMs = 60 * 1000;

// The time the waits of the running case that ran out have taken, in milliseconds.
qint64 g_runOutMs = 0;

// The waits of the running case, for the thread that ends a program past its limit: the waits
// under way (waitFor, whose condition may wait in turn), outermost first, and the last limit
// taken, which a signal, a process or a socket may be waiting with.
class CaseWaits
{
public:
    void took(const std::source_location& where, qint64 limitMs)
    {
        const std::lock_guard lock(m_mutex);
        m_lastTaken = {where, limitMs, std::chrono::steady_clock::now()};
        m_taken = true;
    }
    void began(const std::source_location& where, qint64 limitMs)
    {
        const std::lock_guard lock(m_mutex);
        m_running.push_back({where, limitMs, std::chrono::steady_clock::now()});
    }
    void ended()
    {
        const std::lock_guard lock(m_mutex);
        if (!m_running.empty())
            m_running.pop_back();
    }
    void forget()
    {
        const std::lock_guard lock(m_mutex);
        m_running.clear();
        m_taken = false;
    }
    std::string inWords() const
    {
        const std::lock_guard lock(m_mutex);
        if (!m_running.empty()) {
            std::string words = "it was waiting at " + m_running.front().inWords();
            if (m_running.size() > 1)
                words += " (inside that wait, at " + m_running.back().inWords() + ")";
            return words;
        }
        if (m_taken)
            return "it was in no wait of the test support; the last limit it took was at " +
                   m_lastTaken.inWords();
        return "it had taken no wait limit";
    }

private:
    struct Wait
    {
        std::source_location where;
        qint64 limitMs = 0;
        std::chrono::steady_clock::time_point since;

        std::string inWords() const
        {
            const auto elapsed = std::chrono::steady_clock::now() - since;
            return std::string(where.file_name()) + ":" + std::to_string(where.line()) + ", " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()) +
                   " s ago, with a limit of " +
                   (limitMs < 1000 ? std::to_string(limitMs) + " ms" : std::to_string(limitMs / 1000) + " s");
        }
    };

    mutable std::mutex m_mutex;
    std::vector<Wait> m_running;
    Wait m_lastTaken;
    bool m_taken = false;
};

CaseWaits g_caseWaits;

double waitFactor()
{
    static const double factor = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("VANTREL_TEST_WAIT_FACTOR").toDouble(&ok);
        return ok && value > 0 ? value : 1.0;
    }();
    return factor;
}

qint64 stretched(qint64 limitMs)
{
    return static_cast<qint64>(std::min<double>(limitMs * waitFactor(), std::numeric_limits<int>::max()));
}

} // namespace

int waitLimit(int limitMs, std::source_location where)
{
    const qint64 whole = stretched(limitMs);
    const qint64 budgetLeft = stretched(kCaseBudgetMs) - g_runOutMs;
    const int limit = static_cast<int>(std::min(whole, std::max(budgetLeft, stretched(kWaitMs / 10))));
    g_caseWaits.took(where, limit);
    return limit;
}

void startCaseWaitBudget()
{
    g_runOutMs = 0;
    g_caseWaits.forget();
}

qint64 ctestLimitMs()
{
    // As the build reads the factor for ctest: a fraction counts as the next whole number, and
    // a factor below 1 keeps the limit.
    return kCtestLimitMs * std::max<qint64>(1, static_cast<qint64>(std::ceil(waitFactor())));
}

qint64 programLimitMs()
{
    return static_cast<qint64>((kCtestLimitMs - kOwnLimitMarginMs) * waitFactor());
}

std::string waitInWords()
{
    return g_caseWaits.inWords();
}

bool waitFor(const std::function<bool()>& condition, int limitMs, std::source_location where)
{
    const int limit = waitLimit(limitMs, where);
    g_caseWaits.began(where, limit);
    const auto ended = qScopeGuard([] { g_caseWaits.ended(); });
    QElapsedTimer clock;
    clock.start();
    // The answer that ends the wait is the one returned: a condition that asks a page may answer
    // otherwise when asked once more.
    bool held = false;
    while (!(held = condition())) {
        if (clock.elapsed() >= limit) {
            // A short wait that runs out on purpose (time let pass) spends none of the budget.
            if (limitMs >= kWaitMs)
                g_runOutMs += clock.elapsed();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return held;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
