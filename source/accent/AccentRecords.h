#pragma once

// Records the accent memory exchanges with the block pipeline. Positions and
// lengths on the bar grid are in quarter notes, levels in dB.

#include <cstdint>

namespace varncomp::accent
{

// The longest bar the accent memory follows, remembers and stores: 16/2, the
// largest numerator over the smallest denominator the groove clock takes.
inline constexpr double longestBarQuarters = 32.0;

// The host transport for one chunk of at most 256 samples, as the block
// pipeline read it from the play head and advanced it to the chunk's first
// sample. Every value is 0 (and the metre 4/4) when its flag is false.
struct Transport
{
    bool playing = false;
    bool hasBpm = false;
    double bpm = 0.0; // quarters per minute
    bool hasPpq = false;
    double ppqPosition = 0.0; // quarters at the chunk's first sample
    bool hasBarStart = false;
    double barStartPpq = 0.0; // quarters at the last bar line
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
};

// How far apart two hits may be before they stop matching: a difference at or
// below the near value is no mismatch, at or beyond the far value a full one,
// linear in between.
struct SurpriseWindows
{
    double timingNearMs = 10.0;
    double timingFarMs = 30.0;
    double levelNearDb = 2.5;
    double levelFarDb = 7.0;
};

} // namespace varncomp::accent
