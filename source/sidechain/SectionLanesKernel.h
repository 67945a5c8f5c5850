#pragma once

// Included only by the per-instruction-set files: everything here is compiled
// with that file's flags, so it stays internal to each of them and calls
// nothing that another file could share.

#include "sidechain/SectionArithmetic.h"
#include "sidechain/SectionLanes.h"

#include <xsimd/xsimd.hpp>

#include <type_traits>

namespace varncomp
{
namespace
{

// One overlapped pass with several sections side by side in a register. Each
// lane does exactly what the plain section does, in the same order.
template <class Arch, int channels>
class SectionLanesKernel
{
public:
    using Lanes = xsimd::batch<double, Arch>;
    static constexpr std::size_t width = Lanes::size;
    static constexpr int sectionsPerRegister = static_cast<int> (width) / channels;

    static void run (SectionLanes& lanes, float* const* audio, int numSamples) noexcept
    {
        const Lanes sectionOfLane = laneSections();
        const int last = lanes.sections - 1;
        for (int t = 0; t < numSamples + last; ++t)
        {
            if (t < numSamples)
                feedInput (lanes, audio, t);
            const int lowest = t - numSamples + 1 > 0 ? t - numSamples + 1 : 0;
            const int highest = t < last ? t : last;
            runStep (lanes, sectionOfLane, lowest, highest);
            if (t >= last)
                for (int c = 0; c < channels; ++c)
                    audio[c][t - last] = lanes.feed[(last + 1) * channels + c];
        }
    }

private:
    static Lanes laneSections() noexcept
    {
        alignas (Arch::alignment()) double sections[width];
        for (std::size_t lane = 0; lane < width; ++lane)
            sections[lane] = static_cast<double> (lane / channels);
        return Lanes::load_aligned (sections);
    }

    // The first running band hears a non-finite sample as silence; the later
    // ones only ever hear finite section outputs. Written as two comparisons,
    // false for NaN and the infinities alike.
    static void feedInput (SectionLanes& lanes, float* const* audio, int t) noexcept
    {
        constexpr auto largest = static_cast<float> (section_arithmetic::largestFloat);
        for (int c = 0; c < channels; ++c)
        {
            const float x = audio[c][t];
            lanes.feed[c] = x >= -largest && x <= largest ? x : 0.0f;
        }
    }

    // Registers from the highest section down, each loading its inputs before
    // it stores its outputs: section j takes section j - 1's output of the step
    // before. A register that would reach above the highest running section
    // comes first and leaves the memory of its idle lanes alone.
    static void runStep (SectionLanes& lanes, Lanes sectionOfLane, int lowest, int highest) noexcept
    {
        const int partial = (highest - lowest + 1) % sectionsPerRegister;
        int first = highest + 1 - partial;
        if (partial != 0)
            runRegister<true> (lanes, first, sectionOfLane < Lanes (static_cast<double> (partial)));
        for (first -= sectionsPerRegister; first >= lowest; first -= sectionsPerRegister)
            runRegister<false> (lanes, first, {});
    }

    template <bool someIdle>
    static void runRegister (SectionLanes& lanes, int firstSection, xsimd::batch_bool<double, Arch> running) noexcept
    {
        const int at = firstSection * channels;
        const Lanes x = loadFeed (lanes.feed + at);
        const Lanes z1 = Lanes::load_unaligned (lanes.z1 + at);
        const Lanes z2 = Lanes::load_unaligned (lanes.z2 + at);
        const Lanes y = Lanes::load_unaligned (lanes.b0 + at) * x + z1;
        const Lanes nextZ1 = Lanes::load_unaligned (lanes.b1 + at) * x - Lanes::load_unaligned (lanes.a1 + at) * y + z2;
        const Lanes nextZ2 = Lanes::load_unaligned (lanes.b2 + at) * x - Lanes::load_unaligned (lanes.a2 + at) * y;
        if constexpr (someIdle)
        {
            xsimd::select (running, keptState (nextZ1), z1).store_unaligned (lanes.z1 + at);
            xsimd::select (running, keptState (nextZ2), z2).store_unaligned (lanes.z2 + at);
        }
        else
        {
            keptState (nextZ1).store_unaligned (lanes.z1 + at);
            keptState (nextZ2).store_unaligned (lanes.z2 + at);
        }
        // An idle lane's output lands where no running section reads it before
        // its own input section overwrites it.
        storeFeed (lanes.feed + at + channels, outputSample (y));
    }

    static Lanes keptState (Lanes value) noexcept
    {
        const auto size = xsimd::abs (value);
        return valueOrZero (size > Lanes (section_arithmetic::stateFloor) && size <= Lanes (section_arithmetic::largestDouble), value);
    }

    // select (keep, value, +0). Below AVX-512 the mask is a vector register
    // and this is a plain AND: GCC lowers the select to a blend and then
    // re-derives the mask with one more compare, which sits on every
    // section's recursion. AVX-512 keeps its masks in mask registers.
    static Lanes valueOrZero (xsimd::batch_bool<double, Arch> keep, Lanes value) noexcept
    {
        if constexpr (std::is_base_of_v<xsimd::avx512f, Arch>)
            return xsimd::select (keep, value, Lanes (0.0));
        else
            return value & Lanes (static_cast<typename Lanes::register_type> (keep));
    }

    // Not finite: 0; otherwise clamped to the float range (the rounding to
    // float happens on the way to memory).
    static Lanes outputSample (Lanes y) noexcept
    {
        using namespace section_arithmetic;
        const auto finite = xsimd::abs (y) <= Lanes (largestDouble);
        const auto limited = xsimd::min (xsimd::max (y, Lanes (-largestFloat)), Lanes (largestFloat));
        return valueOrZero (finite, limited);
    }

    static Lanes loadFeed (const float* feed) noexcept
    {
        alignas (Arch::alignment()) double wide[width];
        for (std::size_t lane = 0; lane < width; ++lane)
            wide[lane] = static_cast<double> (feed[lane]);
        return Lanes::load_aligned (wide);
    }

    static void storeFeed (float* feed, Lanes value) noexcept
    {
        alignas (Arch::alignment()) double wide[width];
        value.store_aligned (wide);
        for (std::size_t lane = 0; lane < width; ++lane)
            feed[lane] = static_cast<float> (wide[lane]);
    }
};

template <class Arch>
void runSectionLanesOn (SectionLanes& lanes, float* const* audio, int numSamples) noexcept
{
    if (lanes.channels == 2)
        SectionLanesKernel<Arch, 2>::run (lanes, audio, numSamples);
    else
        SectionLanesKernel<Arch, 1>::run (lanes, audio, numSamples);
}

} // namespace
} // namespace varncomp
