#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <sys/types.h>

// A named pipe a test makes, whose readers are never held. Opening a pipe to read waits for a
// writer, and reading it waits for bytes, without end: a program whose refusal of pipes is gone
// would hold the thread that opened it (the test's own, or one of the engine's that the end of
// a window or of the program waits for), and every case after it. So a thread of the object's
// own opens the other end as soon as anything opens the pipe to read, for as long as the object
// lives, and lets the reader go: with nothing, as from an empty file, or with the bytes the test
// gave, once their moment has come. Such a program then fails the test in words within its wait.
// When the object ends, whatever still waits on the pipe is let go and the pipe is removed, so
// that nothing can open it afterwards and wait. What a test puts in the pipe's place is left
// alone.
class NamedPipe
{
public:
    // Bytes for the first reader, written once `when` holds (asked on the pipe's thread) or once
    // the wait limit taken at the making has passed, whichever comes first (fedWhenAsked() says
    // which); the pipe is closed after them.
    struct Feed
    {
        QByteArray bytes;
        std::function<bool()> when;
    };

    // Makes the pipe; a pipe that cannot be made is a failure of the test that says why.
    explicit NamedPipe(const QString& path, Feed feed = {});
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return m_thread.joinable(); }
    // Whether anything opened the pipe to read.
    bool opened() const { return m_opened; }
    // Whether the feed was written because its moment came, not because its limit ran out.
    bool fedWhenAsked() const { return m_fedWhenAsked; }

private:
    void watch();
    void feedTheReader(int writer);

    // Whether the path still holds the pipe this object made, not what a test put in its place;
    // and whether what was opened there is that pipe.
    bool standsThere() const;
    bool holdsThePipe(int descriptor) const;

    QByteArray m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    Feed m_feed;
    std::chrono::milliseconds m_limit;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_fedWhenAsked{false};
    std::thread m_thread;
};

// Makes a named pipe for the running case where no object of the test can hold it (a row of a
// table, a store's damaged file): it is watched as a NamedPipe until the case ends.
::testing::AssertionResult makeNamedPipe(const QString& path);

// Ends the named pipes of the case that ended (makeNamedPipe); the test main calls it.
void endCaseNamedPipes();
