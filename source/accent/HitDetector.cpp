#include "accent/HitDetector.h"

#include "accent/SampleRate.h"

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

std::uint32_t laneBit (int k) noexcept
{
    return 1u << static_cast<unsigned> (k);
}

constexpr int lanesSideBySide = HitDetector::laneCount;

// One section per lane, laid out lane by lane so that the four run as one
// vector operation; the arithmetic per lane is HitDetector::Biquad::process.
struct LaneSections
{
    double b0[lanesSideBySide], b1[lanesSideBySide], b2[lanesSideBySide], a1[lanesSideBySide], a2[lanesSideBySide];
    double z1[lanesSideBySide], z2[lanesSideBySide];

    void load (int k, const HitDetector::Biquad& section) noexcept
    {
        b0[k] = section.b0;
        b1[k] = section.b1;
        b2[k] = section.b2;
        a1[k] = section.a1;
        a2[k] = section.a2;
        z1[k] = section.z1;
        z2[k] = section.z2;
    }

    void store (int k, HitDetector::Biquad& section) const noexcept
    {
        section.z1 = z1[k];
        section.z2 = z2[k];
    }

    void process (double (&v)[lanesSideBySide]) noexcept
    {
        for (int k = 0; k < lanesSideBySide; ++k)
        {
            const double y = b0[k] * v[k] + z1[k];
            z1[k] = b1[k] * v[k] - a1[k] * y + z2[k];
            z2[k] = b2[k] * v[k] - a2[k] * y;
            v[k] = y;
        }
    }
};

struct LaneEnvelopes
{
    double fast[lanesSideBySide];
    double slow[lanesSideBySide];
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
    analyse (&x, 1);
    return step (0, sampleIndex);
}

void HitDetector::analyse (const float* x, int count) noexcept
{
    // Every lane runs both sections: the identity section of lanes 0 and 3
    // gives back its input up to the sign of a zero, which the band power
    // (a square) and every later sum wash out.
    LaneSections highPass, lowPass;
    LaneEnvelopes envelopes;
    for (int k = 0; k < laneCount; ++k)
    {
        const auto& lane = lanes[static_cast<size_t> (k)];
        highPass.load (k, lane.highPass);
        lowPass.load (k, lane.lowPass);
        envelopes.fast[k] = lane.fastEnvelope;
        envelopes.slow[k] = lane.slowEnvelope;
    }

    for (int i = 0; i < std::min (count, maxRun); ++i)
    {
        const double u = std::isfinite (x[i]) ? static_cast<double> (x[i]) : 0.0;
        analysis.inputPower[i] = u * u;

        double y[laneCount] { u, u, u, u };
        highPass.process (y);
        lowPass.process (y);
        for (int k = 0; k < laneCount; ++k)
        {
            const double e = y[k] * y[k];
            envelopes.fast[k] += (e - envelopes.fast[k]) * fastCoeff;
            envelopes.slow[k] += (envelopes.fast[k] - envelopes.slow[k]) * slowCoeff;
            analysis.bandPower[i][k] = e;
            analysis.fastEnvelope[i][k] = envelopes.fast[k];
            analysis.slowEnvelope[i][k] = envelopes.slow[k];
        }
    }

    for (int k = 0; k < laneCount; ++k)
    {
        auto& lane = lanes[static_cast<size_t> (k)];
        highPass.store (k, lane.highPass);
        lowPass.store (k, lane.lowPass);
        lane.fastEnvelope = envelopes.fast[k];
        lane.slowEnvelope = envelopes.slow[k];
    }
}

HitDetector::Masks HitDetector::step (int i, std::int64_t sampleIndex) noexcept
{
    Masks masks;
    for (int k = 0; k < laneCount; ++k)
    {
        auto& lane = lanes[static_cast<size_t> (k)];
        if (lane.samplesSinceOnset < refractorySamples)
            ++lane.samplesSinceOnset;

        if (! lane.measuring && onsetDue (lane, analysis.fastEnvelope[i][k], analysis.slowEnvelope[i][k]))
        {
            openWindow (lane, sampleIndex);
            masks.onsets |= laneBit (k);
        }

        if (lane.measuring && measure (lane, k, analysis.bandPower[i][k], analysis.inputPower[i]))
            masks.finished |= laneBit (k);
    }
    return masks;
}

bool HitDetector::onsetDue (const Lane& lane, double fast, double slow) const noexcept
{
    return lane.samplesSinceOnset >= refractorySamples && fast > floorPower && fast > slow * onsetRatio;
}

void HitDetector::openWindow (Lane& lane, std::int64_t sampleIndex) noexcept
{
    lane.measuring = true;
    lane.measuredSamples = 0;
    lane.samplesSinceOnset = 0;
    lane.onsetSample = sampleIndex;
    lane.bandEnergy = 0.0;
    lane.broadEnergy = 0.0;
}

bool HitDetector::measure (Lane& lane, int k, double e, double uu) const noexcept
{
    lane.bandEnergy += e;
    lane.broadEnergy += uu;
    lane.measuredSamples += 1;
    if (lane.measuredSamples < windowSamples)
        return false;

    lane.measuring = false;
    const double meanPower = lane.bandEnergy / static_cast<double> (windowSamples);
    const double share = lane.bandEnergy / (lane.broadEnergy + energyGuard);
    lane.hit.onsetSample = lane.onsetSample;
    lane.hit.lane = k;
    lane.hit.levelDb = static_cast<float> (10.0 * std::log10 (meanPower + energyGuard));
    lane.hit.prominence = static_cast<float> (std::clamp (share, 0.0, 1.0));
    return true;
}

} // namespace varncomp::accent
