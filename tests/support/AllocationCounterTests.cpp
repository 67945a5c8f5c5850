/*
 * Tests the replacement allocation operators and AllocationCounter. It checks that each new/delete
 * form counts exactly one allocation and one deallocation, that aligned forms honour their
 * alignment, and that failed requests are counted and reported as nullptr or bad_alloc as the form
 * requires. It also checks that counting happens only while a counter is open, with nesting, and
 * ignores other threads. Pointers go through the volatile global escaped, so the operator calls
 * cannot be removed.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <thread>

namespace
{
using varncomp::test::AllocationCount;
using varncomp::test::AllocationCounter;
using varncomp::test::countAllocations;

// Calls go through a volatile pointer so that the compiler cannot drop a
// matched new/delete pair.
void* volatile escaped = nullptr;

// 256 is larger than max_align_t, so these calls take the rounding path; 24 bytes become one
// 256-byte block.
constexpr auto wide = std::align_val_t { 256 };

struct FormCase
{
    const char* name;
    // The std::function objects are built before any counter opens. Calling one through the const
    // reference in countAllocations allocates nothing, so only the lambda's own calls are counted.
    std::function<void()> allocateAndFree;
};

TEST (AllocationCounter, CountsEveryFormOfNewAndDelete)
{
    const FormCase cases[] {
        { "new / delete",
          []
          {
              escaped = ::operator new (24);
              ::operator delete (escaped);
          } },
        { "new / sized delete",
          []
          {
              escaped = ::operator new (24);
              ::operator delete (escaped, 24);
          } },
        { "new[] / delete[]",
          []
          {
              escaped = ::operator new[] (24);
              ::operator delete[] (escaped);
          } },
        { "new[] / sized delete[]",
          []
          {
              escaped = ::operator new[] (24);
              ::operator delete[] (escaped, 24);
          } },
        { "nothrow new / nothrow delete",
          []
          {
              escaped = ::operator new (24, std::nothrow);
              ::operator delete (escaped, std::nothrow);
          } },
        { "nothrow new[] / nothrow delete[]",
          []
          {
              escaped = ::operator new[] (24, std::nothrow);
              ::operator delete[] (escaped, std::nothrow);
          } },
        { "aligned new / aligned delete",
          []
          {
              escaped = ::operator new (24, wide);
              ::operator delete (escaped, wide);
          } },
        { "aligned new / sized aligned delete",
          []
          {
              escaped = ::operator new (24, wide);
              ::operator delete (escaped, 24, wide);
          } },
        { "aligned new[] / aligned delete[]",
          []
          {
              escaped = ::operator new[] (24, wide);
              ::operator delete[] (escaped, wide);
          } },
        { "aligned new[] / sized aligned delete[]",
          []
          {
              escaped = ::operator new[] (24, wide);
              ::operator delete[] (escaped, 24, wide);
          } },
        { "aligned nothrow new / aligned nothrow delete",
          []
          {
              escaped = ::operator new (24, wide, std::nothrow);
              ::operator delete (escaped, wide, std::nothrow);
          } },
        { "aligned nothrow new[] / aligned nothrow delete[]",
          []
          {
              escaped = ::operator new[] (24, wide, std::nothrow);
              ::operator delete[] (escaped, wide, std::nothrow);
          } },
        { "new of zero bytes",
          []
          {
              // A zero-byte request still counts once and returns a distinct non-null block,
              // because one byte is asked of malloc.
              escaped = ::operator new (0);
              ::operator delete (escaped);
          } },
        { "new-expression of an over-aligned type",
          []
          {
              // An alignment of 128 exceeds the default new alignment on common platforms, so the
              // new-expression picks the aligned operator new and the matching aligned delete.
              struct alignas (128) Wide
              {
                  char bytes[128];
              };
              auto* wideObject = new Wide {};
              escaped = wideObject;
              delete wideObject;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const AllocationCount count = countAllocations (c.allocateAndFree);
        EXPECT_EQ (count.allocations, 1u);
        EXPECT_EQ (count.deallocations, 1u);
        // A non-null pointer shows that each case really allocated, not just counted.
        EXPECT_NE (escaped, nullptr);
    }
}

TEST (AllocationCounter, AlignedFormsHonourTheAlignment)
{
    for (const auto alignment : { 32, 64, 256, 4096 })
    {
        SCOPED_TRACE (alignment);
        const auto align = static_cast<std::align_val_t> (alignment);
        // 3 bytes at alignment 32 round up to one 32-byte block.
        void* single = ::operator new (3, align);
        // 5000 bytes at alignment 4096 round to (5000 + 4095) / 4096 × 4096 = 8192.
        void* array = ::operator new[] (5000, align, std::nothrow);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (single) % static_cast<std::uintptr_t> (alignment), 0u);
        ASSERT_NE (array, nullptr);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (array) % static_cast<std::uintptr_t> (alignment), 0u);
        ::operator delete (single, align);
        ::operator delete[] (array, align);
    }
}

// Read at run time, so that the compiler does not reject the impossible size.
volatile std::size_t impossibleSize = std::numeric_limits<std::size_t>::max() - 64;

TEST (AllocationCounter, FailedAllocationsAreCountedAndReportedAsTheFormRequires)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stops the process on an impossible size";
#endif
    // Copied once from the volatile, so all four calls ask for the same size.
    const std::size_t huge = impossibleSize;
    const AllocationCount count = countAllocations (
        [huge]
        {
            EXPECT_EQ (::operator new (huge, std::nothrow), nullptr);
            // Rounding to 256 overflows, so tryAllocate returns null without calling
            // aligned_alloc.
            EXPECT_EQ (::operator new[] (huge, wide, std::nothrow), nullptr);
            // No new-handler is installed in the test, so the throwing forms throw at once instead
            // of looping.
            EXPECT_THROW (escaped = ::operator new (huge), std::bad_alloc);
            EXPECT_THROW (escaped = ::operator new[] (huge, wide), std::bad_alloc);
        });
    // All four count because noteAllocation runs before each attempt; none produced a block, so
    // nothing is freed.
    EXPECT_EQ (count.allocations, 4u);
    EXPECT_EQ (count.deallocations, 0u);
}

TEST (AllocationCounter, CountsOnlyWhileOpenAndNestedCountersSeeEverythingSinceTheirOpening)
{
    // Made before any counter is open, so this pair appears in neither count below.
    escaped = ::operator new (8);
    ::operator delete (escaped);

    const AllocationCounter outer;
    escaped = ::operator new (8);
    AllocationCount inner;
    {
        // Opens after the outer counter's new(8), so it sees only the delete of that block.
        const AllocationCounter innerCounter;
        ::operator delete (escaped);
        ::operator delete (nullptr); // freeing nothing is no deallocation
        inner = innerCounter.counted();
    }
    escaped = ::operator new[] (8);
    ::operator delete[] (escaped);
    const AllocationCount total = outer.counted();

    EXPECT_EQ (inner.allocations, 0u);
    EXPECT_EQ (inner.deallocations, 1u);
    // The outer counter sees new(8) and new[](8), and the deallocations from both delete and
    // delete[], including the one made inside the inner scope.
    EXPECT_EQ (total.allocations, 2u);
    EXPECT_EQ (total.deallocations, 2u);
}

TEST (AllocationCounter, IgnoresOtherThreads)
{
    // Steps are handed over through an atomic so that the waiting itself
    // allocates nothing on the counting thread.
    std::atomic<int> step { 0 };
    std::thread other (
        [&step]
        {
            // The other thread waits until the counter below is open, so its 100 pairs happen
            // while counting is on.
            while (step.load() != 1)
                std::this_thread::yield();
            for (int i = 0; i < 100; ++i)
            {
                void* volatile pointer = ::operator new (32);
                ::operator delete (pointer);
            }
            step.store (2);
        });

    AllocationCount count;
    {
        const AllocationCounter counter;
        // Opening the counter first and only then releasing the other thread proves the tally is
        // per thread and not merely closed.
        step.store (1);
        while (step.load() != 2)
            std::this_thread::yield();
        // Read while still open, after the other thread has signalled that it finished.
        count = counter.counted();
    }
    // Joined after the counter closes, so the join itself is outside the count.
    other.join();

    EXPECT_EQ (count.allocations, 0u);
    EXPECT_EQ (count.deallocations, 0u);
}

} // namespace
