#include "platform/HeapRelease.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// The sanitizer's allocator keeps its own pages: the C library has none to give back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif

long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

TEST(HeapReleaseTest, FreedBlocksBetweenLiveOnesGoBackToTheSystem)
{
    if (kSanitizerAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    // 48 MB in blocks too small for their own mappings, every one written, then all freed but
    // the last, which keeps the heap's top in place: only a release can return the rest.
    constexpr std::size_t kBlock = 4000;
    constexpr std::size_t kCount = 48 * 1024 * 1024 / kBlock;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        blocks.back()[kBlock - 1] = 1;
    }
    for (std::size_t i = 0; i + 1 < kCount; ++i)
        blocks[i].reset();
    const long before = residentKilobytes();

    HeapRelease::ReturnFreedMemory();

    EXPECT_LT(residentKilobytes(), before - 32 * 1024);
}

TEST(HeapReleaseTest, ABurstOfFreeingReturnsTheMemoryOnceAfterItsLast)
{
    int released = 0;
    HeapRelease::AfterSettling release(50, [&] { ++released; });
    EXPECT_FALSE(release.isPending());
    for (int i = 0; i < 5; ++i)
        release.Arm();
    EXPECT_TRUE(release.isPending());
    EXPECT_EQ(released, 0);
    ASSERT_TRUE(waitFor([&] { return !release.isPending(); }));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(release.releases(), 1);

    // A later burst returns it again.
    release.Arm();
    ASSERT_TRUE(waitFor([&] { return !release.isPending(); }));
    EXPECT_EQ(released, 2);
    EXPECT_EQ(release.releases(), 2);
}
