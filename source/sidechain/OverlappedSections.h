#pragma once

#include "sidechain/SidechainEQ.h"

#include <array>

namespace varncomp
{

// Runs every active section of a bank over a chunk in one overlapping pass:
// at each step section j works on sample i - j, so the sections no longer
// wait for each other sample by sample, and several of them share a SIMD
// register. Each section still sees exactly the samples, in the order and
// with the arithmetic of running the bank sample by sample, so the output and
// the states are the same to the bit on every instruction set.
// One or two channels, in place; the caller checks the arguments.
using OverlappedPass = void (*) (SidechainEQ::Bank& bank, float* const* channels, int numChannels, int numSamples) noexcept;

// The instruction sets the pass is built for, narrowest first. Every x86-64
// CPU runs SSE2; the others only where the CPU (and its OS) offer them.
enum class SectionLaneSet
{
    sse2,
    avx2,
    avx512
};

inline constexpr std::array<SectionLaneSet, 3> allSectionLaneSets { SectionLaneSet::sse2, SectionLaneSet::avx2, SectionLaneSet::avx512 };

// Whether this CPU runs a set. The first call asks the CPU: choose while
// constructing or preparing, never on the audio thread.
bool cpuRuns (SectionLaneSet set) noexcept;

// The set the equaliser runs on this CPU.
SectionLaneSet preferredSectionLaneSet() noexcept;

// The pass for a set; only call it where cpuRuns says the set runs.
OverlappedPass overlappedPassFor (SectionLaneSet set) noexcept;

} // namespace varncomp
