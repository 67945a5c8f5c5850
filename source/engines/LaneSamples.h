#pragma once

#include "engines/ControlSanitising.h"
#include "engines/EngineCallChecks.h"
#include "engines/EngineSubChunk.h"

#include <cmath>

namespace varncomp
{

// One sample of the main and the detector input as the signature-B and RXL
// engines read it: both lanes always filled (a mono main or a mono sidechain
// repeats into the second lane), non-finite samples counting as 0.
struct LaneSamples
{
    float main[2];
    float detector[2];
};

inline LaneSamples readLanes (float* const* channels, bool stereo, const float* const* sidechain, const DetectorRouting& routing,
                              int index) noexcept
{
    const float x0 = finiteSample (channels[0][index]);
    LaneSamples lanes { { x0, stereo ? finiteSample (channels[1][index]) : x0 }, {} };
    if (routing.useSidechain)
    {
        const float s0 = finiteSample (sidechain[0][index]);
        lanes.detector[0] = s0;
        lanes.detector[1] = routing.detectorChannels == 2 ? finiteSample (sidechain[1][index]) : s0;
    }
    else
    {
        lanes.detector[0] = lanes.main[0];
        lanes.detector[1] = lanes.main[1];
    }
    return lanes;
}

// readLanes for `count` samples from `start` on, lane by lane into main and
// detector (arrays of engineSubChunkLength floats per lane).
inline void readLaneRun (float* const* channels, bool stereo, const float* const* sidechain, const DetectorRouting& routing, int start,
                         int count, float (*main)[engineSubChunkLength], float (*detector)[engineSubChunkLength]) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto lanes = readLanes (channels, stereo, sidechain, routing, start + i);
        for (int lane = 0; lane < 2; ++lane)
        {
            main[lane][i] = lanes.main[lane];
            detector[lane][i] = lanes.detector[lane];
        }
    }
}

} // namespace varncomp
