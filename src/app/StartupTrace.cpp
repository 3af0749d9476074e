#include "app/StartupTrace.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>

namespace AppInit::StartupTrace {

namespace {

struct Trace
{
    bool on = qEnvironmentVariableIsSet("VANTREL_TRACE_STARTUP");
    QElapsedTimer clock;
    qint64 lastNs = 0;
};

Trace& trace()
{
    static Trace instance;
    return instance;
}

} // namespace

void Mark(const char* step)
{
    Trace& t = trace();
    if (!t.on)
        return;
    if (!t.clock.isValid())
        t.clock.start();
    const qint64 now = t.clock.nsecsElapsed();
    std::fprintf(stderr, "startup %9.1f ms %+9.1f ms  %s\n", now / 1e6, (now - t.lastNs) / 1e6, step);
    std::fflush(stderr);
    t.lastNs = now;
}

void Finish(const char* step)
{
    Mark(step);
    trace().on = false;
}

} // namespace AppInit::StartupTrace
