#pragma once

#include <cstdint>

namespace varncomp::accent
{

// One scored hit as the editor shows it: the accent memory's marker, stamped
// with the marker ring's generation and the position where the hit's onset
// leaves the plug-in.
struct VisualMarker
{
    std::uint64_t generation = 0;  // marker ring's producer generation when pushed
    std::int64_t outputSample = 0; // onsetSample + accent delay + saturation latency

    std::int64_t onsetSample = 0; // the accent memory's running sample count at the onset
    std::int64_t barNumber = 0;   // the next bar for an early hit
    float position = 0.0f;        // quarters from that bar's start, negative for an early hit
    float barLength = 0.0f;       // quarters
    float score = 0.0f;           // surprise 0..1, -1 when too few bars were remembered
    float amount = 0.0f;          // treatment 0..1
    std::int32_t lane = 0;        // 0..3
    float levelDb = 0.0f;         // the hit's level
    float prominence = 0.0f;      // 0..1
};

} // namespace varncomp::accent
