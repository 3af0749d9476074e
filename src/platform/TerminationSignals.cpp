#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the socket pair and the mark that a signal came, the only things the handler
// touches.
volatile sig_atomic_t g_writeEnd = -1;
volatile sig_atomic_t g_arrived = 0;

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    g_arrived = 1;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &number, 1);
    errno = savedErrno;
}

constexpr int kWatched[] = {SIGTERM, SIGHUP, SIGINT};

// The one watch of the process: the socket pair's read end and the handling each of kWatched had
// before it was taken (none for one left alone). It may start before any object reports it
// (WatchFromNow, at the top of main) and is then taken over by the first TerminationSignals.
struct Watch
{
    int readEnd = -1;
    std::optional<struct sigaction> previous[std::size(kWatched)];
    const TerminationSignals* owner = nullptr;

    bool running() const { return readEnd != -1; }
};

Watch& watch()
{
    static Watch state;
    return state;
}

// The handling each signal had before comes back; an ignored one was never changed.
void restorePreviousHandling()
{
    Watch& w = watch();
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        if (w.previous[i])
            ::sigaction(kWatched[i], &*w.previous[i], nullptr);
        w.previous[i].reset();
    }
}

// Puts back the handling the signals had before and closes the socket pair.
void stopWatch()
{
    Watch& w = watch();
    restorePreviousHandling();
    if (g_writeEnd != -1)
        ::close(g_writeEnd);
    g_writeEnd = -1;
    g_arrived = 0;
    if (w.readEnd != -1)
        ::close(w.readEnd);
    w.readEnd = -1;
    w.owner = nullptr;
}

bool startWatch()
{
    Watch& w = watch();
    if (w.running())
        return true;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return false;
    w.readEnd = ends[0];
    g_writeEnd = ends[1];
    // A request counts for this watch: one an earlier watch took was acted on there.
    g_arrived = 0;
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        struct sigaction previous = {};
        if (::sigaction(kWatched[i], nullptr, &previous) != 0) {
            stopWatch();
            return false;
        }
        // A signal the starter chose to ignore (nohup ignores SIGHUP, a shell's background job
        // SIGINT) stays ignored: it was never meant to end the program. SIGTERM is the system's
        // own request to end (a logout, a shutdown) and is taken whoever ignored it before.
        if (previous.sa_handler == SIG_IGN && kWatched[i] != SIGTERM)
            continue;
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(kWatched[i], &action, nullptr) != 0) {
            stopWatch();
            return false;
        }
        w.previous[i] = previous;
    }
    return true;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    Watch& w = watch();
    // A second object would share the one handler: it declines.
    if (w.owner || !startWatch())
        return;
    w.owner = this;
    m_notifier = new QSocketNotifier(w.readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier)
        stopWatch();
}

bool TerminationSignals::WatchFromNow()
{
    return startWatch();
}

bool TerminationSignals::EndEarlyWatch()
{
    if (!watch().running() || watch().owner)
        return false;
    // A signal that comes until the handling is put back is still a request: read after it.
    restorePreviousHandling();
    const bool arrived = Arrived();
    stopWatch();
    return arrived;
}

void TerminationSignals::deliverPending()
{
    if (m_notifier)
        readPending();
}

bool TerminationSignals::Arrived()
{
    return g_arrived != 0;
}

void TerminationSignals::readPending()
{
    unsigned char numbers[16];
    const ssize_t count = ::read(watch().readEnd, numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i)
        Q_EMIT terminationRequested(numbers[i]);
}
