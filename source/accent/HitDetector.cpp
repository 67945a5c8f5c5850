#include "accent/HitDetector.h"

#include "accent/SampleRate.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>

namespace varncomp::accent
{
namespace
{
constexpr double fastSeconds = 0.001;
constexpr double slowSeconds = 0.025;
constexpr double lowestDesignHz = 10.0;
constexpr double highestDesignShareOfRate = 0.45;
constexpr double pi = 3.14159265358979323846;

// Keeps log10 and the prominence division finite for a silent window.
constexpr double energyGuard = 1.0e-15;

enum class Pass
{
    low,
    high
};

// Second-order Butterworth (RBJ cookbook, Q = 1/sqrt 2). Split frequencies
// outside 10 Hz .. 0.45 x rate would give unstable or degenerate sections.
HitDetector::Biquad butterworth (Pass pass, double frequencyHz, double rate) noexcept
{
    const double f = frequencyHz < lowestDesignHz ? lowestDesignHz : std::min (frequencyHz, highestDesignShareOfRate * rate);
    const double w = 2.0 * pi * f / rate;
    const double cosW = std::cos (w);
    const double alpha = std::sin (w) / std::sqrt (2.0);
    const double a0 = 1.0 + alpha;
    const double side = pass == Pass::low ? 1.0 - cosW : 1.0 + cosW;

    HitDetector::Biquad section;
    section.b0 = side / 2.0 / a0;
    section.b1 = (pass == Pass::low ? side : -side) / a0;
    section.b2 = section.b0;
    section.a1 = -2.0 * cosW / a0;
    section.a2 = (1.0 - alpha) / a0;
    return section;
}

std::int64_t samplesFor (double ms, double rate) noexcept
{
    return std::llround (ms * rate / 1000.0);
}

double onePoleCoefficient (double seconds, double rate) noexcept
{
    return 1.0 - std::exp (-1.0 / (seconds * rate));
}

double powerRatio (double db) noexcept
{
    return std::pow (10.0, db / 10.0);
}

// Two lanes per vector: the baseline x86-64 vector holds two doubles, and
// each lane gets exactly the scalar operations of HitDetector::Biquad.
using LanePair = xsimd::batch<double, xsimd::sse2>;
constexpr int pairs = HitDetector::laneCount / static_cast<int> (LanePair::size);

struct LaneValues
{
    LanePair pair[pairs];
};

// The four lanes' values of one quantity, valueOf (k) for lane k.
template <typename ValueOf>
LaneValues gather (ValueOf&& valueOf) noexcept
{
    alignas (16) double values[HitDetector::laneCount];
    for (int k = 0; k < HitDetector::laneCount; ++k)
        values[k] = valueOf (k);
    LaneValues gathered;
    for (int p = 0; p < pairs; ++p)
        gathered.pair[p] = LanePair::load_aligned (values + p * static_cast<int> (LanePair::size));
    return gathered;
}

// Writes the four lanes' values, lane k to to[k].
void scatter (const LaneValues& from, double* to) noexcept
{
    for (int p = 0; p < pairs; ++p)
        from.pair[p].store_unaligned (to + p * static_cast<int> (LanePair::size));
}

// One section per lane, all four run as one.
struct LaneSections
{
    LaneValues b0, b1, b2, a1, a2, z1, z2;

    template <typename SectionOf>
    void load (SectionOf&& sectionOf) noexcept
    {
        const auto field = [&] (double HitDetector::Biquad::*member) { return gather ([&] (int k) { return sectionOf (k).*member; }); };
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
        double first[HitDetector::laneCount], second[HitDetector::laneCount];
        scatter (z1, first);
        scatter (z2, second);
        for (int k = 0; k < HitDetector::laneCount; ++k)
        {
            sectionOf (k).z1 = first[k];
            sectionOf (k).z2 = second[k];
        }
    }

    void process (LaneValues& v) noexcept
    {
        for (int p = 0; p < pairs; ++p)
        {
            const LanePair y = b0.pair[p] * v.pair[p] + z1.pair[p];
            z1.pair[p] = b1.pair[p] * v.pair[p] - a1.pair[p] * y + z2.pair[p];
            z2.pair[p] = b2.pair[p] * v.pair[p] - a2.pair[p] * y;
            v.pair[p] = y;
        }
    }
};

} // namespace

double HitDetector::Biquad::process (double v) noexcept
{
    const double y = b0 * v + z1;
    z1 = b1 * v - a1 * y + z2;
    z2 = b2 * v - a2 * y;
    return y;
}

void HitDetector::prepare (double newSampleRate, const Config& config) noexcept
{
    sampleRate = usableSampleRate (newSampleRate);
    windowSamples = std::max<std::int64_t> (1, samplesFor (config.windowMs, sampleRate));
    refractorySamples = std::max (windowSamples, samplesFor (config.refractoryMs, sampleRate));
    fastCoeff = onePoleCoefficient (fastSeconds, sampleRate);
    slowCoeff = onePoleCoefficient (slowSeconds, sampleRate);
    onsetRatio = powerRatio (config.onsetRatioDb);
    floorPower = powerRatio (config.floorDb);

    const std::array<double, laneCount - 1> splits { config.lowSplitHz, config.midSplitHz, config.highSplitHz };
    for (int k = 0; k < laneCount; ++k)
    {
        auto& lane = lanes[static_cast<size_t> (k)];
        lane.highPass = k > 0 ? butterworth (Pass::high, splits[static_cast<size_t> (k - 1)], sampleRate) : Biquad {};
        lane.lowPass = k < laneCount - 1 ? butterworth (Pass::low, splits[static_cast<size_t> (k)], sampleRate) : Biquad {};
    }

    reset();
}

void HitDetector::reset() noexcept
{
    for (auto& lane : lanes)
    {
        for (auto* section : { &lane.highPass, &lane.lowPass })
        {
            section->z1 = 0.0;
            section->z2 = 0.0;
        }
        lane.fastEnvelope = 0.0;
        lane.slowEnvelope = 0.0;
        lane.measuring = false;
        lane.samplesSinceOnset = refractorySamples;
    }
}

HitDetector::Masks HitDetector::process (float x, std::int64_t sampleIndex) noexcept
{
    Analysis analysis;
    analyse (&x, 1, analysis);
    return step (analysis, 0, sampleIndex);
}

void HitDetector::analyse (const float* x, int count, Analysis& analysis) noexcept
{
    // Every lane runs both sections: the identity section of lanes 0 and 3
    // gives back its input up to the sign of a zero, which the band power
    // (a square) and every later sum wash out.
    LaneSections highPass, lowPass;
    highPass.load ([this] (int k) -> const Biquad& { return lanes[static_cast<size_t> (k)].highPass; });
    lowPass.load ([this] (int k) -> const Biquad& { return lanes[static_cast<size_t> (k)].lowPass; });
    LaneValues fast = gather ([this] (int k) { return lanes[static_cast<size_t> (k)].fastEnvelope; });
    LaneValues slow = gather ([this] (int k) { return lanes[static_cast<size_t> (k)].slowEnvelope; });
    const LanePair fastCoefficient (fastCoeff), slowCoefficient (slowCoeff);

    for (int i = 0; i < std::min (count, maxRun); ++i)
    {
        const double u = std::isfinite (x[i]) ? static_cast<double> (x[i]) : 0.0;
        analysis.inputPower[i] = u * u;

        LaneValues y;
        for (auto& pair : y.pair)
            pair = LanePair (u);
        highPass.process (y);
        lowPass.process (y);

        LaneValues power;
        for (int p = 0; p < pairs; ++p)
        {
            power.pair[p] = y.pair[p] * y.pair[p];
            fast.pair[p] += (power.pair[p] - fast.pair[p]) * fastCoefficient;
            slow.pair[p] += (fast.pair[p] - slow.pair[p]) * slowCoefficient;
        }
        scatter (power, analysis.bandPower[i]);
        scatter (fast, analysis.fastEnvelope[i]);
        scatter (slow, analysis.slowEnvelope[i]);
    }

    highPass.storeState ([this] (int k) -> Biquad& { return lanes[static_cast<size_t> (k)].highPass; });
    lowPass.storeState ([this] (int k) -> Biquad& { return lanes[static_cast<size_t> (k)].lowPass; });
    double values[laneCount];
    scatter (fast, values);
    for (int k = 0; k < laneCount; ++k)
        lanes[static_cast<size_t> (k)].fastEnvelope = values[k];
    scatter (slow, values);
    for (int k = 0; k < laneCount; ++k)
        lanes[static_cast<size_t> (k)].slowEnvelope = values[k];
}

void HitDetector::finishWindow (Lane& lane, int k) const noexcept
{
    lane.measuring = false;
    const double meanPower = lane.bandEnergy / static_cast<double> (windowSamples);
    const double share = lane.bandEnergy / (lane.broadEnergy + energyGuard);
    lane.hit.onsetSample = lane.onsetSample;
    lane.hit.lane = k;
    lane.hit.levelDb = static_cast<float> (10.0 * std::log10 (meanPower + energyGuard));
    lane.hit.prominence = static_cast<float> (std::clamp (share, 0.0, 1.0));
}

} // namespace varncomp::accent
