#pragma once

#include <algorithm>

namespace varncomp
{

// Walks `count` consecutive slots of a ring of `size` slots from `start` in
// contiguous runs: run (slot, offset into the walk, length).
template <typename Run>
void forEachRun (int start, int size, int count, Run&& run)
{
    for (int done = 0; done < count;)
    {
        const int slot = (start + done) % size;
        const int piece = std::min (count - done, size - slot);
        run (slot, done, piece);
        done += piece;
    }
}

// Delays `length` samples of each row by a ring of `size` slots per row, in
// place: every sample trades places with the one that entered its slot `size`
// samples earlier. Returns the slot the next sample goes to.
int delayRowsThroughRing (float* const* rows, float* const* ringRows, int rowCount, int length, int size, int start) noexcept;

} // namespace varncomp
