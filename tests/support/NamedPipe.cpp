#include "NamedPipe.h"

#include "WaitFor.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often the pipe's thread looks for a reader, and for the moment of its feed.
constexpr std::chrono::milliseconds kLook{2};

// The pipes of the running case that no object of the test holds.
class CasePipes
{
public:
    void add(std::unique_ptr<NamedPipe> pipe)
    {
        const std::lock_guard lock(m_mutex);
        m_pipes.push_back(std::move(pipe));
    }
    void end()
    {
        std::vector<std::unique_ptr<NamedPipe>> ending;
        {
            const std::lock_guard lock(m_mutex);
            ending.swap(m_pipes);
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<NamedPipe>> m_pipes;
};

CasePipes g_casePipes;

} // namespace

NamedPipe::NamedPipe(const QString& path, Feed feed)
    : m_path(QFile::encodeName(path)), m_feed(std::move(feed)),
      m_limit(m_feed.when || !m_feed.bytes.isEmpty() ? waitLimit() : 0)
{
    struct stat made = {};
    if (::mkfifo(m_path.constData(), 0600) != 0 || ::lstat(m_path.constData(), &made) != 0) {
        ADD_FAILURE() << "the named pipe " << m_path.constData()
                      << " could not be made: " << std::strerror(errno);
        return;
    }
    m_device = made.st_dev;
    m_inode = made.st_ino;
    m_thread = std::thread([this] { watch(); });
}

NamedPipe::~NamedPipe()
{
    if (!made())
        return;
    m_stop = true;
    m_thread.join();
    // Opened both ways, the pipe lets go whatever waits to open it, and what waits to read it
    // reads its end once this last writer closes; removed meanwhile, it can be opened no more.
    const int both =
        standsThere() ? ::open(m_path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1;
    if (both < 0)
        return;
    if (holdsThePipe(both))
        ::unlink(m_path.constData());
    ::close(both);
}

bool NamedPipe::standsThere() const
{
    struct stat standing = {};
    return ::lstat(m_path.constData(), &standing) == 0 && standing.st_dev == m_device &&
           standing.st_ino == m_inode;
}

bool NamedPipe::holdsThePipe(int descriptor) const
{
    struct stat opened = {};
    return ::fstat(descriptor, &opened) == 0 && S_ISFIFO(opened.st_mode) && opened.st_dev == m_device &&
           opened.st_ino == m_inode;
}

void NamedPipe::watch()
{
    // A reader that goes while bytes are on their way makes the write fail (EPIPE) here rather
    // than end the test program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    bool fed = false;
    while (!m_stop) {
        // A writer's open that does not wait succeeds only while a reader holds the pipe; what a
        // test put in the pipe's place is not opened at all.
        const int writer =
            standsThere() ? ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1;
        if (writer >= 0 && !holdsThePipe(writer)) {
            ::close(writer);
        } else if (writer >= 0) {
            m_opened = true;
            if (!fed)
                feedTheReader(writer);
            fed = true;
            ::close(writer);
        }
        std::this_thread::sleep_for(kLook);
    }
}

void NamedPipe::feedTheReader(int writer)
{
    if (m_feed.bytes.isEmpty() && !m_feed.when)
        return;
    const auto until = std::chrono::steady_clock::now() + m_limit;
    bool asked = false;
    while (!m_stop && !(asked = !m_feed.when || m_feed.when()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kLook);
    m_fedWhenAsked = asked;
    // The bytes go in as the reader takes them, for no longer than the limit.
    const auto writtenBy = std::chrono::steady_clock::now() + m_limit;
    qsizetype written = 0;
    while (!m_stop && written < m_feed.bytes.size()) {
        const ssize_t put = ::write(writer, m_feed.bytes.constData() + written,
                                    static_cast<size_t>(m_feed.bytes.size() - written));
        if (put > 0) {
            written += put;
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return; // the reader has gone
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            writtenBy - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        pollfd room = {writer, POLLOUT, 0};
        ::poll(&room, 1, static_cast<int>(std::min<qint64>(left.count(), kLook.count() * 50)));
    }
}

::testing::AssertionResult makeNamedPipe(const QString& path)
{
    auto pipe = std::make_unique<NamedPipe>(path);
    if (!pipe->made())
        return ::testing::AssertionFailure() << "no named pipe at " << path.toStdString();
    g_casePipes.add(std::move(pipe));
    return ::testing::AssertionSuccess();
}

void endCaseNamedPipes()
{
    g_casePipes.end();
}
