/*
 * Prepares and runs the four-lane hit detector. prepare turns the Config's milliseconds, decibels
 * and split frequencies into sample counts, one-pole coefficients, power ratios and Butterworth
 * sections, then calls reset. process sends one sample through analyse, which runs the lane
 * filters and envelopes with the analyser picked at load by cpuRunsAvx2, and then through step,
 * which applies the onset and window rules. finishWindow turns a closed window's summed energies
 * into the lane's Hit.
 */
#include "accent/HitDetector.h"

#include "accent/HitDetectorPaths.h"
#include "accent/SampleRate.h"
#include "engines/InstructionSets.h"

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

// Chosen once, when the library loads, never on the audio thread.
const AnalyseHits widestAnalyse = cpuRunsAvx2() ? analyseHitsAvx2 : analyseHitsSse2;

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
    // Clamps the split into the design range, e.g. 20000 Hz at 44100 Hz becomes 0.45 × 44100 =
    // 19845 Hz.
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

// Rounds to the nearest sample, e.g. 10 ms at 48 kHz gives 480.
std::int64_t samplesFor (double ms, double rate) noexcept
{
    return std::llround (ms * rate / 1000.0);
}

// Gain of a one-pole smoother whose time constant is `seconds`, e.g. 1 ms at 48 kHz gives 1 -
// exp(-1/48) ≈ 0.0206.
double onePoleCoefficient (double seconds, double rate) noexcept
{
    return 1.0 - std::exp (-1.0 / (seconds * rate));
}

// Decibels to a power ratio, e.g. 6 dB gives about 3.98.
double powerRatio (double db) noexcept
{
    return std::pow (10.0, db / 10.0);
}

} // namespace

// z1 and z2 carry the section's state from one sample to the next.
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
    // Never shorter than the window, so a lane's onsets are at least one window apart.
    refractorySamples = std::max (windowSamples, samplesFor (config.refractoryMs, sampleRate));
    fastCoeff = onePoleCoefficient (fastSeconds, sampleRate);
    slowCoeff = onePoleCoefficient (slowSeconds, sampleRate);
    onsetRatio = powerRatio (config.onsetRatioDb);
    floorPower = powerRatio (config.floorDb);

    const std::array<double, laneCount - 1> splits { config.lowSplitHz, config.midSplitHz, config.highSplitHz };
    // Lane 0 only low-passes at the first split and lane 3 only high-passes at the last; lane 1,
    // for example, keeps 120..500 Hz with the defaults.
    for (int k = 0; k < laneCount; ++k)
    {
        auto& lane = lanes[static_cast<size_t> (k)];
        lane.highPass = k > 0 ? butterworth (Pass::high, splits[static_cast<size_t> (k - 1)], sampleRate) : Biquad {};
        lane.lowPass = k < laneCount - 1 ? butterworth (Pass::low, splits[static_cast<size_t> (k)], sampleRate) : Biquad {};
    }

    // Must come after refractorySamples is set, because reset copies it into every lane.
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
        // Counts as fully recovered, so an onset may start at the next sample.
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
    widestAnalyse (*this, x, count, analysis);
}

void HitDetector::finishWindow (Lane& lane, int k) const noexcept
{
    lane.measuring = false;
    const double meanPower = lane.bandEnergy / static_cast<double> (windowSamples);
    const double share = lane.bandEnergy / (lane.broadEnergy + energyGuard);
    lane.hit.onsetSample = lane.onsetSample;
    lane.hit.lane = k;
    // The guard keeps a silent window finite, at -150 dB.
    lane.hit.levelDb = static_cast<float> (10.0 * std::log10 (meanPower + energyGuard));
    lane.hit.prominence = static_cast<float> (std::clamp (share, 0.0, 1.0));
}

} // namespace varncomp::accent
