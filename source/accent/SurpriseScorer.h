#pragma once

#include "accent/AccentRecords.h"
#include "accent/GrooveMemory.h"

#include <cstdint>

namespace varncomp::accent
{

// How surprising a finished hit is against the remembered groove: 0 when the
// remembered bars had a same-lane hit at nearly the same place in the bar
// with nearly the same level, 1 when they had nothing comparable, -1 when too
// few bars are remembered to judge.
//
// Each candidate bar (the newest memoryBars, newest first) gives a mismatch:
// the lowest, over its same-lane hits within the far timing window, of the
// worse of the timing and level mismatches; 1 without such a hit. Bars of
// another length give nothing but still use up a candidate place. The result
// is the lower median of all mismatches, lowered to the upper median of the
// bars whose number has the hit's parity when there are two or more of those,
// so that a pattern that comes back every other bar counts as expected.
//
// Stateless; audio thread. Reads the memory only; allocates nothing.
class SurpriseScorer
{
public:
    // A finished hit as placed on the bar grid.
    struct Query
    {
        std::int64_t barNumber = 0; // the next bar for an early hit
        double position = 0.0;      // quarters from that bar's start, negative for an early hit
        double barLength = 4.0;     // quarters per bar at the onset
        double msPerQuarter = 500.0;
        std::int32_t lane = 0; // 0..3
        float levelDb = -120.0f;
        float prominence = 1.0f; // carried for the caller; not scored
    };

    // The surprise 0..1, or -1.
    static float score (const Query& query, const GrooveMemory& memory, int memoryBars, const SurpriseWindows& windows) noexcept;
};

} // namespace varncomp::accent
