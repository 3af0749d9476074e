#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    if (g_writeEnd != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    m_readEnd = ends[0];
    g_writeEnd = ends[1];
    // A request counts for this watch: one an earlier instance took was acted on there.
    g_arrived = 0;
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        struct sigaction previous = {};
        if (::sigaction(kWatched[i], nullptr, &previous) != 0) {
            stopWatching();
            return;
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
            stopWatching();
            return;
        }
        m_previous[i] = previous;
    }
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier)
        stopWatching();
}

void TerminationSignals::stopWatching()
{
    // The handling each signal had before comes back; an ignored one was never changed.
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
        if (m_previous[i])
            ::sigaction(kWatched[i], &*m_previous[i], nullptr);
        m_previous[i].reset();
    }
    ::close(g_writeEnd);
    g_writeEnd = -1;
    g_arrived = 0;
    ::close(m_readEnd);
    m_readEnd = -1;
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
    const ssize_t count = ::read(m_readEnd, numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i)
        Q_EMIT terminationRequested(numbers[i]);
}
