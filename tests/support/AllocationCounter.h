#pragma once

#include <cstddef>

namespace varncomp::test
{

// What the calling thread allocated and freed through the global operators
// new and delete while a counter was open.
struct AllocationCount
{
    std::size_t allocations = 0;   // calls of any operator new, failed nothrow calls included
    std::size_t deallocations = 0; // calls of any operator delete with a non-null pointer
    std::size_t bytes = 0;         // bytes asked of operator new
    // Blocks taken from the C heap (malloc and its family, which also serve
    // operator new) and the bytes asked for, where the executable interposes
    // the C heap (RealtimeProbe.cpp linked and available); 0 elsewhere.
    std::size_t heapAllocations = 0;
    std::size_t heapBytes = 0;
};

// Counts the global operator new and delete calls (every form: single and
// array, sized, aligned and nothrow) that the thread which opened it makes
// until it closes. Other threads are not counted. Counters nest: each one sees
// everything since its own opening. Memory taken with malloc and friends
// directly (JUCE's HeapBlock, hence AudioBuffer, edge tables and images) is
// seen only in the heap fields, through the C heap interposed by
// RealtimeProbe.cpp.
//
// The replacement operators live in AllocationCounter.cpp, which must be
// linked into the test executable. Opening, reading and closing a counter
// allocate nothing themselves.
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    AllocationCount counted() const noexcept;

private:
    AllocationCount atOpening;
};

// Runs work on the calling thread and returns what it allocated and freed.
// Called by the interposed C heap for every block it hands out.
void noteHeapAllocation (std::size_t bytes) noexcept;

template <typename Work>
AllocationCount countAllocations (Work&& work)
{
    const AllocationCounter counter;
    work();
    return counter.counted();
}

} // namespace varncomp::test
