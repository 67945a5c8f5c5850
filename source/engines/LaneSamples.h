#pragma once

#include "engines/ControlSanitising.h"
#include "engines/EngineCallChecks.h"
#include "engines/EngineSubChunk.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

// The main and the detector input as the signature-B and RXL engines read
// them, for `count` samples from `start` on, lane by lane into main and
// detector (arrays of engineSubChunkLength floats per lane): both lanes always
// filled (a mono main or a mono sidechain repeats into the second lane),
// non-finite samples counting as 0. Each lane is one plain loop, which the
// compiler runs in SIMD registers.
inline void readLaneRun (float* const* channels, bool stereo, const float* const* sidechain, const DetectorRouting& routing, int start,
                         int count, float (*main)[engineSubChunkLength], float (*detector)[engineSubChunkLength]) noexcept
{
    const auto readFinite = [count, start] (const float* source, float* lane)
    {
        for (int i = 0; i < count; ++i)
            lane[i] = finiteSample (source[start + i]);
    };
    const auto repeat = [count] (const float* from, float* lane) { std::copy_n (from, count, lane); };

    readFinite (channels[0], main[0]);
    if (stereo)
        readFinite (channels[1], main[1]);
    else
        repeat (main[0], main[1]);

    if (! routing.useSidechain)
    {
        repeat (main[0], detector[0]);
        repeat (main[1], detector[1]);
        return;
    }
    readFinite (sidechain[0], detector[0]);
    if (routing.detectorChannels == 2)
        readFinite (sidechain[1], detector[1]);
    else
        repeat (detector[0], detector[1]);
}

} // namespace varncomp
