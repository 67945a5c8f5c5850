#pragma once

// Stand-in records of the accent memory: enough for the processor to build,
// publish and store them until the accent memory is built.

#include <cstdint>

namespace varncomp::accent
{

struct Transport
{
    bool playing = false;
    bool hasBpm = false;
    double bpm = 0.0;
    bool hasPpq = false;
    double ppqPosition = 0.0;
    bool hasBarStart = false;
    double barStartPpq = 0.0;
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
};

struct SurpriseWindows
{
    double timingNearMs = 10.0;
    double timingFarMs = 30.0;
    double levelNearDb = 2.5;
    double levelFarDb = 7.0;
};

} // namespace varncomp::accent
