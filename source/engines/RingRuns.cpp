/*
 * Delays every row in place through a ring by swapping each contiguous run, using the widest float
 * swap this CPU offers, so rows shift by the ring size.
 */
#include "engines/RingRuns.h"

#include "engines/InstructionSets.h"
#include "engines/RowSwapPaths.h"

namespace varncomp
{
namespace
{
using SwapFloats = void (*) (float*, float*, int) noexcept;

// Chosen once, when the library loads, never on the audio thread.
const SwapFloats widestSwapFloats = cpuRunsAvx2() ? swapFloatsAvx2 : swapFloatsSse2;
} // namespace

int delayRowsThroughRing (float* const* rows, float* const* ringRows, int rowCount, int length, int size, int start) noexcept
{
    forEachRun (start, size, length,
                [&] (int slot, int from, int count)
                {
                    for (int r = 0; r < rowCount; ++r)
                        widestSwapFloats (rows[r] + from, ringRows[r] + slot, count);
                });
    // The next slot wraps around the ring: start 3, length 5, size 6 gives 2.
    return (start + length) % size;
}

} // namespace varncomp
