#pragma once

#include <cstddef>

namespace varncomp::test
{

// What the calling thread did while a probe was open that the audio thread
// must never do: touch the C heap, wait on a mutex, or give up the processor.
struct RealtimeViolations
{
    std::size_t heapCalls = 0;      // malloc, calloc, realloc, free (non-null), memalign forms
    std::size_t mutexWaits = 0;     // pthread_mutex_lock (trylock is allowed)
    std::size_t yieldsOrSleeps = 0; // sched_yield, nanosleep, usleep

    bool any() const noexcept { return heapCalls + mutexWaits + yieldsOrSleeps > 0; }
};

// Counts, for the thread that opened it, the calls above until it closes.
// The C library functions are interposed in the test executable; operator new
// ends in malloc, so it is seen too. Under a sanitizer (which interposes the
// same functions) the probe is unavailable.
class RealtimeProbe
{
public:
    RealtimeProbe() noexcept;
    ~RealtimeProbe();
    RealtimeProbe (const RealtimeProbe&) = delete;
    RealtimeProbe& operator= (const RealtimeProbe&) = delete;

    RealtimeViolations counted() const noexcept;

    static bool available() noexcept;

private:
    RealtimeViolations atOpening;
};

} // namespace varncomp::test
