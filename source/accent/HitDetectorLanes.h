#pragma once

// The SIMD body of HitDetector::analyse. Included only by the
// per-architecture source files, each of which instantiates it for its own
// instruction set. Nothing here calls a non-template inline function: code
// built for a wider instruction set must never be what baseline callers link
// against.

#include "accent/HitDetector.h"

#include <xsimd/xsimd.hpp>

#include <cstddef>

namespace varncomp::accent::hit_lanes
{

inline constexpr int laneCount = HitDetector::laneCount;

// The four lanes' values of one quantity in as many vectors as they take; each
// lane gets exactly the scalar operations of HitDetector::Biquad.
template <class Arch>
struct LaneValues
{
    using Lanes = xsimd::batch<double, Arch>;
    static constexpr int width = static_cast<int> (Lanes::size);
    static constexpr int vectors = laneCount / width;
    static_assert (vectors * width == laneCount, "the lanes fill whole vectors");

    Lanes part[vectors];

    // valueOf (k) for lane k.
    template <typename ValueOf>
    static LaneValues gather (ValueOf&& valueOf) noexcept
    {
        alignas (64) double values[laneCount];
        for (int k = 0; k < laneCount; ++k)
            values[k] = valueOf (k);
        LaneValues gathered;
        for (int p = 0; p < vectors; ++p)
            gathered.part[p] = Lanes::load_aligned (values + p * width);
        return gathered;
    }

    static LaneValues broadcast (double value) noexcept
    {
        LaneValues all;
        for (auto& p : all.part)
            p = Lanes (value);
        return all;
    }

    // Lane k to to[k].
    void scatter (double* to) const noexcept
    {
        for (int p = 0; p < vectors; ++p)
            part[p].store_unaligned (to + p * width);
    }
};

// One section per lane, all four run as one.
template <class Arch>
struct LaneSections
{
    using Values = LaneValues<Arch>;
    Values b0, b1, b2, a1, a2, z1, z2;

    template <typename SectionOf>
    void load (SectionOf&& sectionOf) noexcept
    {
        const auto field = [&] (double HitDetector::Biquad::*member)
        { return Values::gather ([&] (int k) { return sectionOf (k).*member; }); };
        b0 = field (&HitDetector::Biquad::b0);
        b1 = field (&HitDetector::Biquad::b1);
        b2 = field (&HitDetector::Biquad::b2);
        a1 = field (&HitDetector::Biquad::a1);
        a2 = field (&HitDetector::Biquad::a2);
        z1 = field (&HitDetector::Biquad::z1);
        z2 = field (&HitDetector::Biquad::z2);
    }

    template <typename SectionOf>
    void storeState (SectionOf&& sectionOf) const noexcept
    {
        double first[laneCount], second[laneCount];
        z1.scatter (first);
        z2.scatter (second);
        for (int k = 0; k < laneCount; ++k)
        {
            sectionOf (k).z1 = first[k];
            sectionOf (k).z2 = second[k];
        }
    }

    void process (Values& v) noexcept
    {
        for (int p = 0; p < Values::vectors; ++p)
        {
            const auto y = b0.part[p] * v.part[p] + z1.part[p];
            z1.part[p] = b1.part[p] * v.part[p] - a1.part[p] * y + z2.part[p];
            z2.part[p] = b2.part[p] * v.part[p] - a2.part[p] * y;
            v.part[p] = y;
        }
    }
};

// Every lane runs both sections: the identity section of lanes 0 and 3 gives
// back its input up to the sign of a zero, which the band power (a square)
// and every later sum wash out.
template <class Arch>
void analyse (HitDetector& detector, const float* x, int count, HitDetector::Analysis& analysis) noexcept
{
    using Values = LaneValues<Arch>;
    auto& lanes = detector.lanes;
    LaneSections<Arch> highPass, lowPass;
    highPass.load ([&lanes] (int k) -> const HitDetector::Biquad& { return lanes[static_cast<std::size_t> (k)].highPass; });
    lowPass.load ([&lanes] (int k) -> const HitDetector::Biquad& { return lanes[static_cast<std::size_t> (k)].lowPass; });
    Values fast = Values::gather ([&lanes] (int k) { return lanes[static_cast<std::size_t> (k)].fastEnvelope; });
    Values slow = Values::gather ([&lanes] (int k) { return lanes[static_cast<std::size_t> (k)].slowEnvelope; });
    const Values fastCoefficient = Values::broadcast (detector.fastCoeff);
    const Values slowCoefficient = Values::broadcast (detector.slowCoeff);

    const int run = count < HitDetector::maxRun ? count : HitDetector::maxRun;
    for (int i = 0; i < run; ++i)
    {
        // The builtin, not std::isfinite: nothing here may be an inline function.
        const double u = __builtin_isfinite (x[i]) ? static_cast<double> (x[i]) : 0.0;
        analysis.inputPower[i] = u * u;

        Values y = Values::broadcast (u);
        highPass.process (y);
        lowPass.process (y);

        Values power;
        for (int p = 0; p < Values::vectors; ++p)
        {
            power.part[p] = y.part[p] * y.part[p];
            fast.part[p] += (power.part[p] - fast.part[p]) * fastCoefficient.part[p];
            slow.part[p] += (fast.part[p] - slow.part[p]) * slowCoefficient.part[p];
        }
        power.scatter (analysis.bandPower[i]);
        fast.scatter (analysis.fastEnvelope[i]);
        slow.scatter (analysis.slowEnvelope[i]);
    }

    highPass.storeState ([&lanes] (int k) -> HitDetector::Biquad& { return lanes[static_cast<std::size_t> (k)].highPass; });
    lowPass.storeState ([&lanes] (int k) -> HitDetector::Biquad& { return lanes[static_cast<std::size_t> (k)].lowPass; });
    double values[laneCount];
    fast.scatter (values);
    for (int k = 0; k < laneCount; ++k)
        lanes[static_cast<std::size_t> (k)].fastEnvelope = values[k];
    slow.scatter (values);
    for (int k = 0; k < laneCount; ++k)
        lanes[static_cast<std::size_t> (k)].slowEnvelope = values[k];
}

} // namespace varncomp::accent::hit_lanes
