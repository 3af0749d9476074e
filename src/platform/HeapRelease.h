#pragma once

#include <QTimer>

#include <functional>

// The start-up reads files, builds windows and starts the web engine, and closing windows tears
// down their pages; both free much of what was allocated on the way, and the C library keeps
// those freed pages in the process unless asked to give them back.
namespace HeapRelease {

void ReturnFreedMemory();

// Returns the freed memory once a burst of freeing has settled: each Arm starts the wait afresh,
// so a batch of closing windows returns it once, after the last of them, and a run of single
// closes once each.
class AfterSettling
{
public:
    explicit AfterSettling(int settleMs, std::function<void()> release = ReturnFreedMemory);

    void Arm() { m_wait.start(); }
    // Armed, and the wait not over yet.
    bool isPending() const { return m_wait.isActive(); }
    // How often the memory was returned so far.
    int releases() const { return m_releases; }

private:
    QTimer m_wait;
    int m_releases = 0;
};

} // namespace HeapRelease
