#pragma once

#include "accent/AccentRecords.h"
#include "accent/GrooveMemory.h"

#include <cmath>
#include <cstdint>

namespace varncomp::accent
{

// Stand-in: hears the detector, finds no hits and keeps the envelope at 0;
// it already reports the look-ahead the real memory will need.
class AccentMemory
{
public:
    struct DetectorConfig
    {
        double windowMs = 10.0;
        double refractoryMs = 25.0;
        double onsetRatioDb = 6.0;
        double floorDb = -60.0;
        double lowSplitHz = 120.0;
        double midSplitHz = 500.0;
        double highSplitHz = 4000.0;
    };

    struct Config
    {
        DetectorConfig detector;
        double envelopeRampMs = 1.5;
        double releaseShare = 0.4;
        double minEnvelopeMs = 80.0;
        double maxEnvelopeMs = 200.0;
        SurpriseWindows windows;
        std::int32_t delaySamples = -1;
        double prominenceFullScale = 0.25;
        double earlyWindowMs = 50.0;
    };

    struct Marker
    {
        std::int64_t onsetSample = 0;
        std::int64_t barNumber = 0;
        float position = 0.0f;
        float barLength = 4.0f;
        float score = 0.0f;
        float amount = 0.0f;
        std::int32_t lane = 0;
        float levelDb = -120.0f;
        float prominence = 0.0f;
    };

    struct ClockSample
    {
        std::int64_t barIndex = 0;
        double positionInBar = 0.0;
        double barLength = 4.0;
    };

    Config config;
    std::int32_t memoryBars = 4;
    float surprise = 0.0f;
    float tolerance = 0.5f;
    bool hold = false;
    SurpriseWindows workingWindows;
    GrooveMemory grooveMemory;
    std::int32_t delaySamples = 0;
    Marker markers[128] {};
    std::int32_t markerCount = 0;
    bool clockLocked = false;
    ClockSample clockLastSample;

    void prepare (double sampleRate, const Config& newConfig) noexcept
    {
        config = newConfig;
        const double rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 48000.0;
        delaySamples = newConfig.delaySamples >= 0
                           ? newConfig.delaySamples
                           : static_cast<std::int32_t> (std::llround (newConfig.envelopeRampMs * 0.001 * rate)
                                                        + std::llround (newConfig.detector.windowMs * 0.001 * rate));
        grooveMemory.clear();
        reset();
    }

    void reset() noexcept { markerCount = 0; }

    void process (const float* const*, int, int numSamples, const Transport&, float* accentOut) noexcept
    {
        markerCount = 0;
        for (int i = 0; i < numSamples; ++i)
            accentOut[i] = 0.0f;
    }
};

} // namespace varncomp::accent
