#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varncomp::accent
{

// Finds drum-like onsets in the mono detector signal, separately in four
// frequency lanes (LOW, LO-MID, HI-MID, HIGH), and measures every hit over a
// fixed window that starts at its onset sample.
//
// A hit is reported windowSamples - 1 samples after its onset, with the mean
// band power over the window as its level and the band's share of the
// broadband power over the same samples as its prominence. While a lane
// measures, it looks for no new onset, and its onsets are at least
// refractorySamples apart.
//
// Thread: process(), or analyse() and step(), on the audio thread; prepare()
// and reset() outside block processing. Nothing here allocates, locks or throws.
// The members are public so that the accent memory can see and drop the
// lanes' open windows.
class HitDetector
{
public:
    static constexpr int laneCount = 4;

    struct Config
    {
        double windowMs = 10.0;      // measuring window that follows an onset
        double refractoryMs = 25.0;  // minimum spacing of onsets in one lane
        double onsetRatioDb = 6.0;   // fast over slow envelope power that marks an onset
        double floorDb = -60.0;      // lowest fast-envelope power that can start an onset
        double lowSplitHz = 120.0;   // between lanes 0 and 1
        double midSplitHz = 500.0;   // between lanes 1 and 2
        double highSplitHz = 4000.0; // between lanes 2 and 3
    };

    // Second-order section in transposed direct form II, a0 normalised to 1.
    // The default is the identity.
    struct Biquad
    {
        double b0 = 1.0;
        double b1 = 0.0;
        double b2 = 0.0;
        double a1 = 0.0;
        double a2 = 0.0;
        double z1 = 0.0;
        double z2 = 0.0;

        double process (double v) noexcept;
    };

    struct Hit
    {
        std::int64_t onsetSample = 0; // the caller's running count at the onset
        std::int32_t lane = 0;        // 0..3
        float levelDb = -120.0f;      // mean band power over the window
        float prominence = 1.0f;      // band power over broadband power, 0..1
    };

    struct Lane
    {
        Biquad highPass;                    // identity and unused in lane 0
        Biquad lowPass;                     // identity and unused in lane 3
        double fastEnvelope = 0.0;          // band power, 1 ms
        double slowEnvelope = 0.0;          // fast envelope, 25 ms
        bool measuring = false;             // a hit window is open
        std::int64_t measuredSamples = 0;   // samples summed in the open window
        std::int64_t samplesSinceOnset = 0; // saturates at refractorySamples
        std::int64_t onsetSample = 0;       // onset of the open window
        double bandEnergy = 0.0;            // band power summed over the window
        double broadEnergy = 0.0;           // input power summed over the window
        Hit hit;                            // the lane's last finished hit
    };

    // Bit k stands for lane k.
    struct Masks
    {
        std::uint32_t onsets = 0;   // lane k opened a hit window at this sample
        std::uint32_t finished = 0; // lane k completed a hit at this sample; lanes[k].hit holds it
    };

    // Derives every constant for the rate (48 kHz when it is not finite and
    // positive) and clears the running state.
    void prepare (double sampleRate, const Config& config) noexcept;

    // Clears filters, envelopes and open windows; a lane may start an onset at
    // the next sample.
    void reset() noexcept;

    // One sample of the detector signal; a non-finite sample counts as
    // silence. sampleIndex is only stored as the onset of a new window.
    Masks process (float x, std::int64_t sampleIndex) noexcept;

    // The same for a run of samples in two passes: analyse() runs the lane
    // filters and envelopes over up to maxRun samples at once (the four lanes
    // side by side) into the caller's Analysis, then step (analysis, i, ...)
    // for i = 0, 1, ... in order applies the onset and window rules to sample
    // i, exactly as process() would. The Analysis is scratch that the caller
    // keeps on its stack.
    static constexpr int maxRun = 64;
    struct Analysis
    {
        double bandPower[maxRun][laneCount];
        double fastEnvelope[maxRun][laneCount];
        double slowEnvelope[maxRun][laneCount];
        double inputPower[maxRun];
    };
    void analyse (const float* x, int count, Analysis& analysis) noexcept;
    Masks step (const Analysis& analysis, int i, std::int64_t sampleIndex) noexcept;

    double sampleRate = 48000.0;
    std::int64_t windowSamples = 480;
    std::int64_t refractorySamples = 1200;
    double fastCoeff = 0.0;
    double slowCoeff = 0.0;
    double onsetRatio = 4.0; // power ratio
    double floorPower = 1.0e-6;
    std::array<Lane, laneCount> lanes {};

private:
    bool onsetDue (const Lane& lane, double fast, double slow) const noexcept
    {
        return lane.samplesSinceOnset >= refractorySamples && fast > floorPower && fast > slow * onsetRatio;
    }

    static void openWindow (Lane& lane, std::int64_t sampleIndex) noexcept
    {
        lane.measuring = true;
        lane.measuredSamples = 0;
        lane.samplesSinceOnset = 0;
        lane.onsetSample = sampleIndex;
        lane.bandEnergy = 0.0;
        lane.broadEnergy = 0.0;
    }

    // Adds one sample to the lane's open window; true when that closes it.
    bool measure (Lane& lane, int k, double e, double uu) const noexcept
    {
        lane.bandEnergy += e;
        lane.broadEnergy += uu;
        lane.measuredSamples += 1;
        if (lane.measuredSamples < windowSamples)
            return false;
        finishWindow (lane, k);
        return true;
    }

    void finishWindow (Lane& lane, int k) const noexcept;

    static constexpr std::uint32_t laneBit (int k) noexcept { return 1u << static_cast<unsigned> (k); }
};

// Once per sample, so inline where the accent memory runs it.
inline HitDetector::Masks HitDetector::step (const Analysis& analysis, int i, std::int64_t sampleIndex) noexcept
{
    Masks masks;
    for (int k = 0; k < laneCount; ++k)
    {
        auto& lane = lanes[static_cast<std::size_t> (k)];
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

} // namespace varncomp::accent
