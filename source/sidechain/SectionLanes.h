#pragma once

#include "sidechain/SidechainEQ.h"

namespace varncomp
{

// The running sections of a bank laid out for SIMD lanes: lane j * channels + c
// is section j on channel c. Coefficients repeat per channel so that one load
// fills a register with several sections side by side.
struct SectionLanes
{
    static constexpr int maxSections = SidechainEQ::numBands * SidechainEQ::maxSections;
    // The widest register holds eight sections (mono AVX-512); a register that
    // reaches past the last section works on this spare room.
    static constexpr int spareSections = 8;
    static constexpr int capacity = (maxSections + spareSections) * 2;

    alignas (64) double b0[capacity] {};
    alignas (64) double b1[capacity] {};
    alignas (64) double b2[capacity] {};
    alignas (64) double a1[capacity] {};
    alignas (64) double a2[capacity] {};
    alignas (64) double z1[capacity] {};
    alignas (64) double z2[capacity] {};
    // What each section hears at the next step: the sanitised input sample for
    // section 0, section j - 1's output for section j (so the chain's output
    // sits past the last section). Kept as floats in memory on purpose: GCC 12
    // folds a vectorised double -> float -> double round trip into nothing.
    alignas (64) float feed[capacity + 2] {};
    int sections = 0;
    int channels = 1;
};

// Runs the overlapped pass over one chunk in place: at step t section j works
// on sample t - j. One entry per instruction set, each compiled in its own
// file; the sections' arithmetic is the same in all of them, lane by lane.
using SectionLanesPass = void (*) (SectionLanes& lanes, float* const* audio, int numSamples) noexcept;

void runSectionLanesSse2 (SectionLanes& lanes, float* const* audio, int numSamples) noexcept;
void runSectionLanesAvx2 (SectionLanes& lanes, float* const* audio, int numSamples) noexcept;
void runSectionLanesAvx512 (SectionLanes& lanes, float* const* audio, int numSamples) noexcept;

} // namespace varncomp
