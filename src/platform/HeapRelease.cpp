#include "platform/HeapRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapRelease {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    // Every arena, not only the top of the main one: the freed pages lie between live blocks.
    malloc_trim(0);
#endif
}

AfterSettling::AfterSettling(int settleMs, std::function<void()> release)
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(settleMs);
    QObject::connect(&m_wait, &QTimer::timeout, [this, release = std::move(release)] {
        ++m_releases;
        release();
    });
}

} // namespace HeapRelease
