#pragma once

#include "engines/EngineTiming.h"
#include "engines/PeakMeanSquareDetector.h"
#include "engines/ReductionMemoryRelease.h"
#include "engines/SignatureAEngine.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

// Punch's detector: a peak-heavy mix whose peak decay follows the crest of
// the material, 30 ms on sparse transients (RMS at most 0.1 of the peak) up to
// 60 ms on dense material (RMS at least 0.4 of the peak). Audio thread only.
class PunchCrestDetector : public PeakMeanSquareState
{
public:
    // Until the first preparation both peak decays are 30 ms.
    double meanSquareCoeff = onePoleCoefficient (0.003, defaultEngineSampleRate);
    double slowPeakDecayCoeff = onePoleCoefficient (0.030, defaultEngineSampleRate);
    double fastPeakDecayCoeff = onePoleCoefficient (0.030, defaultEngineSampleRate);

    void prepare (double sampleRate) noexcept
    {
        meanSquareCoeff = onePoleCoefficient (0.003, sampleRate);
        slowPeakDecayCoeff = onePoleCoefficient (0.060, sampleRate);
        fastPeakDecayCoeff = onePoleCoefficient (0.030, sampleRate);
    }

    double level (int channel, double magnitude) noexcept { return level (channel, magnitude, DetectorFeed {}, 0); }

    // The same, taking the mean square from the feed where it has one; the
    // crest-dependent peak is always this detector's own.
    double level (int channel, double magnitude, const DetectorFeed& feed, int sample) noexcept
    {
        updateMeanSquare (channel, magnitude, meanSquareCoeff, feed, sample);
        const double rms = std::sqrt (meanSquare[channel]);

        // The crest is judged on this sample's mean square against the peak
        // as it stood before this sample.
        constexpr double crestSpan = 0.30000000000000004; // 0.4 - 0.1 in double
        const double density = std::clamp ((rms / std::max (1e-12, peak[channel]) - 0.1) / crestSpan, 0.0, 1.0);
        const double decay = fastPeakDecayCoeff + density * (slowPeakDecayCoeff - fastPeakDecayCoeff);
        peak[channel] = std::max (decay * peak[channel], magnitude);

        return 0.9 * peak[channel] + 0.1 * rms;
    }

    void levels (int channels, const double* const* magnitudes, double* const* levels, double* const* peaks, int count,
                 const DetectorFeed* feeds) noexcept
    {
        steppedLevels (*this, channels, magnitudes, levels, peaks, count, feeds);
    }

    void enlist (DetectorBank& bank, int channels) const noexcept { enlistMeanSquare (bank, channels, meanSquareCoeff); }

    DetectorFeed feed (const DetectorBank& bank, int channel, int start) const noexcept
    {
        return { sharedMeanSquare (bank, channel, meanSquareCoeff, start), nullptr, bank.stride() };
    }
};

// Punch releases at half the set time, slowing to 1.5 times it while the
// current reduction g has fallen well below its 200 ms average M after heavy
// compression (M of 12 dB or more).
struct PunchReleaseScale
{
    static double factor (double reductionDb, double memoryDb) noexcept
    {
        const double recovered = std::clamp (1.0 - reductionDb / std::max (0.1, memoryDb), 0.0, 1.0);
        return 0.5 + recovered * std::clamp (memoryDb / 12.0, 0.0, 1.0);
    }
};

struct PunchDesign
{
    static constexpr SignatureARules rules = punchRules;
    using Detector = PunchCrestDetector;
    using Release = ReductionMemoryRelease<PunchReleaseScale>;
    static constexpr bool hasResearchDetector = false;
};

extern template class SignatureAEngine<PunchDesign>;

// Engine 3 (style "Punch", the default): the core with a crest-dependent peak
// detector and a release between half and one and a half times the set time.
// Runs as processImpl<false> only.
class PunchResearch : public SignatureAEngine<PunchDesign>
{
public:
    // The static gain curve (dB, <= 0) for a steady level in dB; the same
    // curve as the Clean engine's.
    static float gainForLevelDb (float levelDb, const Parameters& params) noexcept;
};

} // namespace varncomp
