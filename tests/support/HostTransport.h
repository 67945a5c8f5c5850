#pragma once

// Host transports as the block pipeline hands them to the accent memory.

#include "accent/AccentRecords.h"

#include <cstdint>

namespace varntest
{

// A playing host with tempo, position and metre, without a bar start.
inline varncomp::accent::Transport playingAt (double ppq, double bpm = 120.0, std::int32_t numerator = 4, std::int32_t denominator = 4)
{
    varncomp::accent::Transport t;
    t.playing = true;
    t.hasBpm = true;
    t.bpm = bpm;
    t.hasPpq = true;
    t.ppqPosition = ppq;
    t.numerator = numerator;
    t.denominator = denominator;
    return t;
}

} // namespace varntest
