/*
 * Counts, per thread, heap calls, mutex locks and yields or sleeps made while a RealtimeProbe is
 * open on that thread, by defining malloc, free, pthread_mutex_lock, sched_yield, nanosleep and
 * related symbols in the test executable. Each definition notes the call and forwards to glibc's
 * own entry point; allocating calls also report their size to noteHeapAllocation. A probe
 * snapshots the thread's totals when it opens, and counted() returns the differences. Under a
 * thread or address sanitizer nothing is interposed and available() returns false.
 */
#include "support/RealtimeProbe.h"

#include "support/AllocationCounter.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define VARN_PROBE_INTERPOSES 0
#else
#define VARN_PROBE_INTERPOSES 1
#endif

namespace
{
// The counters grow for the thread's whole life; openProbes counts nested open probes, and calls
// are noted only while it is above zero.
struct ProbeTally
{
    std::size_t heapCalls;
    std::size_t mutexWaits;
    std::size_t yieldsOrSleeps;
    int openProbes;
};

// Constant-initialised: the interposed functions may run before any
// constructor of this file.
thread_local ProbeTally tally {};

// A member pointer lets one function bump whichever counter the caller names.
void note (std::size_t ProbeTally::*field) noexcept
{
    if (tally.openProbes > 0)
        ++(tally.*field);
}
} // namespace

namespace varncomp::test
{

RealtimeProbe::RealtimeProbe() noexcept
{
    ++tally.openProbes;
    // counted() subtracts this snapshot, so calls seen by earlier or enclosing probes do not leak
    // into this one.
    atOpening = { tally.heapCalls, tally.mutexWaits, tally.yieldsOrSleeps };
}

RealtimeProbe::~RealtimeProbe()
{
    // Closing leaves the totals as they are; a later probe starts from its own snapshot.
    --tally.openProbes;
}

RealtimeViolations RealtimeProbe::counted() const noexcept
{
    // Reads the calling thread's tally, so it must be called on the thread that opened the probe.
    return { tally.heapCalls - atOpening.heapCalls, tally.mutexWaits - atOpening.mutexWaits,
             tally.yieldsOrSleeps - atOpening.yieldsOrSleeps };
}

bool RealtimeProbe::available() noexcept
{
    return VARN_PROBE_INTERPOSES != 0;
}

} // namespace varncomp::test

#if VARN_PROBE_INTERPOSES

// glibc's own entry points, which the interposed functions forward to.
extern "C" void* __libc_malloc (std::size_t);
// Calling these instead of the public names keeps the definitions below from recursing into
// themselves.
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void __libc_free (void*);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" int __sched_yield();
extern "C" int __nanosleep (const timespec*, timespec*);

namespace
{
using MutexLock = int (*) (pthread_mutex_t*);

// With no internal name declared for it, the next pthread_mutex_lock in lookup order is found with
// dlsym and cached after the first call.
MutexLock realMutexLock() noexcept
{
    static MutexLock resolved = nullptr;
    if (resolved == nullptr)
        resolved = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return resolved;
}

std::size_t ProbeTally::*const heap = &ProbeTally::heapCalls;
std::size_t ProbeTally::*const waits = &ProbeTally::mutexWaits;
std::size_t ProbeTally::*const yields = &ProbeTally::yieldsOrSleeps;
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        note (heap);
        varncomp::test::noteHeapAllocation (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note (heap);
        varncomp::test::noteHeapAllocation (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size)
    {
        note (heap);
        varncomp::test::noteHeapAllocation (size);
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer)
    {
        // Freeing null does nothing in the C library, so it is not counted.
        if (pointer != nullptr)
            note (heap);
        __libc_free (pointer);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        note (heap);
        varncomp::test::noteHeapAllocation (size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        note (heap);
        varncomp::test::noteHeapAllocation (size);
        // Served by memalign; either form counts as one heap call.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        note (heap);
        varncomp::test::noteHeapAllocation (size);
        // The alignment must be a power of two and a multiple of sizeof (void*); a refused call is
        // still counted, and *out stays unchanged on failure.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        void* pointer = __libc_memalign (alignment, size);
        if (pointer == nullptr)
            return 12; // ENOMEM
        *out = pointer;
        return 0;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        note (waits);
        // Only the blocking lock is counted; trylock passes through untouched.
        return realMutexLock() (mutex);
    }

    int sched_yield()
    {
        note (yields);
        return __sched_yield();
    }

    int nanosleep (const timespec* requested, timespec* remaining)
    {
        note (yields);
        return __nanosleep (requested, remaining);
    }
}

#endif
