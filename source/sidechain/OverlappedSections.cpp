#include "sidechain/OverlappedSections.h"

#include "engines/InstructionSets.h"
#include "sidechain/SectionLanes.h"

#include <xsimd/xsimd.hpp>

namespace varncomp
{
namespace
{
using RunningSections = std::array<SidechainEQ::Section*, SectionLanes::maxSections>;

// The sections that run, in signal order; none when every band is off.
int collectRunningSections (SidechainEQ::Bank& bank, RunningSections& running) noexcept
{
    int count = 0;
    for (auto& slot : bank)
    {
        if (slot.shape == 0)
            continue;
        for (std::size_t s = 0; s < slot.sectionsInUse(); ++s)
            running[static_cast<std::size_t> (count++)] = &slot.sections[s];
    }
    return count;
}

void loadLanes (SectionLanes& lanes, const RunningSections& running, int count, int channels) noexcept
{
    lanes.sections = count;
    lanes.channels = channels;
    for (int j = 0; j < count; ++j)
    {
        const auto& section = *running[static_cast<std::size_t> (j)];
        for (int c = 0; c < channels; ++c)
        {
            const int lane = j * channels + c;
            lanes.b0[lane] = section.b0;
            lanes.b1[lane] = section.b1;
            lanes.b2[lane] = section.b2;
            lanes.a1[lane] = section.a1;
            lanes.a2[lane] = section.a2;
            lanes.z1[lane] = section.state[static_cast<std::size_t> (2 * c)];
            lanes.z2[lane] = section.state[static_cast<std::size_t> (2 * c + 1)];
        }
    }
}

void storeStates (const SectionLanes& lanes, const RunningSections& running) noexcept
{
    for (int j = 0; j < lanes.sections; ++j)
        for (int c = 0; c < lanes.channels; ++c)
        {
            const int lane = j * lanes.channels + c;
            running[static_cast<std::size_t> (j)]->state[static_cast<std::size_t> (2 * c)] = lanes.z1[lane];
            running[static_cast<std::size_t> (j)]->state[static_cast<std::size_t> (2 * c + 1)] = lanes.z2[lane];
        }
}

template <SectionLanesPass runLanes>
void runOverlapped (SidechainEQ::Bank& bank, float* const* channels, int numChannels, int numSamples) noexcept
{
    RunningSections running {};
    const int count = collectRunningSections (bank, running);
    if (count == 0)
        return;

    SectionLanes lanes;
    loadLanes (lanes, running, count, numChannels);
    runLanes (lanes, channels, numSamples);
    storeStates (lanes, running);
}

} // namespace

// xsimd reads the CPU's feature bits only; GCC's check also asks whether the
// OS saves the wide registers, without which they must not be touched.
bool cpuRuns (SectionLaneSet set) noexcept
{
    __builtin_cpu_init();
    const auto cpu = xsimd::available_architectures();
    switch (set)
    {
        case SectionLaneSet::sse2:
            return true;
        case SectionLaneSet::avx2:
            return cpu.avx2 && cpuRunsAvx2();
        case SectionLaneSet::avx512:
            return cpu.avx512f && __builtin_cpu_supports ("avx512f");
    }
    return false;
}

// Wider registers run the pass itself two to three times faster, but on the
// Skylake-class Xeons this plug-in is built and measured on, heavy AVX-512
// multiplies lower the core's clock for everything that follows: the whole
// processor ran up to 30 % slower with AVX-512. AVX2 pays now that the
// engines' level conversion runs AVX2 in every chunk anyway (six steep bands
// 1.08-1.27x, worst case 1.01-1.15x over SSE2, builds alternated). AVX-512
// stays built and tested for CPUs that keep their clock.
SectionLaneSet preferredSectionLaneSet() noexcept
{
    return cpuRuns (SectionLaneSet::avx2) ? SectionLaneSet::avx2 : SectionLaneSet::sse2;
}

OverlappedPass overlappedPassFor (SectionLaneSet set) noexcept
{
    switch (set)
    {
        case SectionLaneSet::avx2:
            return runOverlapped<runSectionLanesAvx2>;
        case SectionLaneSet::avx512:
            return runOverlapped<runSectionLanesAvx512>;
        case SectionLaneSet::sse2:
            break;
    }
    return runOverlapped<runSectionLanesSse2>;
}

} // namespace varncomp
