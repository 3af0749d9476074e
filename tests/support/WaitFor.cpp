#include "WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <limits>

int waitLimit(int limitMs)
{
    static const double factor = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("VANTREL_TEST_WAIT_FACTOR").toDouble(&ok);
        return ok && value > 0 ? value : 1.0;
    }();
    return static_cast<int>(std::min<double>(limitMs * factor, std::numeric_limits<int>::max()));
}

bool waitFor(const std::function<bool()>& condition, int limitMs)
{
    const int limit = waitLimit(limitMs);
    QElapsedTimer clock;
    clock.start();
    // The answer that ends the wait is the one returned: a condition that asks a page may answer
    // otherwise when asked once more.
    while (!condition()) {
        if (clock.elapsed() >= limit)
            return false;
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
