/*
 * Replaces every global operator new and delete, forwarding them to malloc, aligned_alloc and
 * free. While at least one AllocationCounter is open on a thread, the calls are tallied in that
 * thread's thread_local record. A counter snapshots the tally when it opens and reports
 * differences from that snapshot, so nested counters each see everything since their own opening.
 * The heap fields change only through noteHeapAllocation, which the interposed C heap calls.
 * Throwing forms go through the new-handler loop; nothrow forms wrap them and turn any exception
 * into nullptr.
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so that touching it from operator new never needs
// an initialiser of its own (which could allocate).
struct ThreadTally
{
    std::size_t allocations;
    std::size_t deallocations;
    std::size_t bytes;
    std::size_t heapAllocations;
    std::size_t heapBytes;
    int openCounters;
};

thread_local ThreadTally tally {};

void noteAllocation (std::size_t size) noexcept
{
    // Nothing is counted unless a counter is open on this thread, so allocations before the first
    // counter opens or after the last one closes leave the tally unchanged.
    if (tally.openCounters > 0)
    {
        ++tally.allocations;
        tally.bytes += size;
    }
}

void noteDeallocation (const void* pointer) noexcept
{
    // Freeing a null pointer is not a deallocation, matching the nullptr delete in the nesting
    // test.
    if (pointer != nullptr && tally.openCounters > 0)
        ++tally.deallocations;
}

std::size_t atLeastOneByte (std::size_t size) noexcept
{
    // malloc(0) may legitimately return null, which would look like a failure. One byte keeps a
    // zero-byte request non-null.
    return size == 0 ? 1 : size;
}

void* tryAllocate (std::size_t size) noexcept
{
    return std::malloc (atLeastOneByte (size));
}

void* tryAllocate (std::size_t size, std::align_val_t alignment) noexcept
{
    // aligned_alloc wants a size that is a multiple of the alignment.
    const auto align = std::max (static_cast<std::size_t> (alignment), alignof (std::max_align_t));
    // Rounds up to a multiple of the alignment. For example, 24 bytes at 256 gives (24 + 255) /
    // 256 × 256 = 256.
    const std::size_t rounded = (atLeastOneByte (size) + align - 1) / align * align;
    // For a size near SIZE_MAX the rounding wraps below size. Returning null then makes the
    // request fail instead of allocating a tiny block.
    return rounded < size ? nullptr : std::aligned_alloc (align, rounded);
}

// The standard's loop for the throwing forms: give the new-handler its chance
// to free memory, and throw only when there is none.
template <typename... Alignment>
void* allocateOrThrow (std::size_t size, Alignment... alignment)
{
    // Counted before the attempt, so failed requests are counted as well.
    noteAllocation (size);
    for (;;)
    {
        if (void* pointer = tryAllocate (size, alignment...))
            return pointer;
        // If there is no handler, bad_alloc is thrown. Otherwise the handler runs and the
        // allocation is retried; the handler may also throw, or end the program.
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

template <typename... Alignment>
void* allocateOrNull (std::size_t size, Alignment... alignment) noexcept
{
    try
    {
        return allocateOrThrow (size, alignment...);
    }
    catch (...)
    {
        // Catches bad_alloc and anything a new-handler throws, as the nothrow forms must not
        // throw.
        return nullptr;
    }
}

void release (void* pointer) noexcept
{
    noteDeallocation (pointer);
    std::free (pointer);
}
} // namespace

namespace varncomp::test
{

// Copies the five counts as they stand; counted() subtracts this snapshot.
AllocationCounter::AllocationCounter() noexcept
    : atOpening { tally.allocations, tally.deallocations, tally.bytes, tally.heapAllocations, tally.heapBytes }
{
    ++tally.openCounters;
}

AllocationCounter::~AllocationCounter()
{
    // Only the gate is lowered; the tally itself is never reset, so other open counters keep their
    // totals.
    --tally.openCounters;
}

AllocationCount AllocationCounter::counted() const noexcept
{
    return { tally.allocations - atOpening.allocations, tally.deallocations - atOpening.deallocations, tally.bytes - atOpening.bytes,
             tally.heapAllocations - atOpening.heapAllocations, tally.heapBytes - atOpening.heapBytes };
}

void noteHeapAllocation (std::size_t bytes) noexcept
{
    if (tally.openCounters > 0)
    {
        ++tally.heapAllocations;
        tally.heapBytes += bytes;
    }
}

} // namespace varncomp::test

// The replaceable global allocation functions, all forwarding to the C heap.

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, alignment);
}

// Every delete form ignores size and alignment, because free accepts blocks from both malloc and
// aligned_alloc.
void operator delete (void* pointer) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, const std::nothrow_t&) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, std::size_t) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, std::size_t) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (pointer);
}
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept
{
    release (pointer);
}
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept
{
    release (pointer);
}
