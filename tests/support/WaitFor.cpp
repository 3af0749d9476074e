#include "WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <limits>

namespace {

// The limit ctest gives the program, before the factor stretches it.
constexpr qint64 kProgramLimitMs = qint64(VANTREL_TEST_TIMEOUT_SECONDS) * 1000;

// The budget of the waits of one case that run out: a quarter of the program's limit.
constexpr qint64 kCaseBudgetMs = kProgramLimitMs / 4;

// The time the waits of the running case that ran out have taken, in milliseconds.
qint64 g_runOutMs = 0;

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

int waitLimit(int limitMs)
{
    const qint64 whole = stretched(limitMs);
    const qint64 budgetLeft = stretched(kCaseBudgetMs) - g_runOutMs;
    return static_cast<int>(std::min(whole, std::max(budgetLeft, stretched(kWaitMs / 10))));
}

void startCaseWaitBudget()
{
    g_runOutMs = 0;
}

qint64 programLimitMs()
{
    return static_cast<qint64>(kProgramLimitMs * waitFactor());
}

bool waitFor(const std::function<bool()>& condition, int limitMs)
{
    const int limit = waitLimit(limitMs);
    QElapsedTimer clock;
    clock.start();
    // The answer that ends the wait is the one returned: a condition that asks a page may answer
    // otherwise when asked once more.
    while (!condition()) {
        if (clock.elapsed() >= limit) {
            // A short wait that runs out on purpose (time let pass) spends none of the budget.
            if (limitMs >= kWaitMs)
                g_runOutMs += clock.elapsed();
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
