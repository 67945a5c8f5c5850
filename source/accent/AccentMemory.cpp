#include "accent/AccentMemory.h"

#include "accent/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace varncomp::accent
{
namespace
{
constexpr std::int32_t fewestBars = 1;
constexpr std::int32_t mostBars = 8;
constexpr float defaultMemoryBars = 4.0f;
constexpr float defaultTolerance = 0.5f;
constexpr float surpriseDeadZone = 1.0e-6f;

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// Tolerance 0 halves every window, 0.5 keeps it, 1 doubles it.
SurpriseWindows windowsForTolerance (const SurpriseWindows& windows, float tolerance) noexcept
{
    const double factor = std::exp2 (2.0 * (std::min (static_cast<double> (tolerance), 1.0) - 0.5));
    return { windows.timingNearMs * factor, windows.timingFarMs * factor, windows.levelNearDb * factor,
             windows.levelFarDb * factor };
}
} // namespace

void AccentMemory::prepare (double sampleRate, const Config& newConfig) noexcept
{
    config = newConfig;
    clock.prepare (sampleRate);
    detector.prepare (sampleRate, config.detector);

    const double rate = usableSampleRate (sampleRate);
    const auto rampSamples = std::max<std::int64_t> (1, std::llround (rate * config.envelopeRampMs / 1000.0));
    delaySamples = config.delaySamples >= 0 ? config.delaySamples
                                            : static_cast<std::int32_t> (rampSamples + detector.windowSamples);

    grooveMemory.clear();
    limitLiveControls();
    reset();
}

void AccentMemory::reset() noexcept
{
    clock.reset();
    detector.reset();
    markerCount = 0;
}

void AccentMemory::setLiveControls (float memoryBarsValue, float surpriseValue, float tolerancePercent,
                                    float holdValue) noexcept
{
    const float bars = std::nearbyint (finiteOr (memoryBarsValue, defaultMemoryBars));
    memoryBars = static_cast<std::int32_t> (std::clamp (bars, static_cast<float> (fewestBars), static_cast<float> (mostBars)));
    surprise = std::abs (surpriseValue) < surpriseDeadZone ? 0.0f : surpriseValue;
    tolerance = tolerancePercent * 0.01f;
    hold = holdValue >= 0.5f;
    limitLiveControls();
}

void AccentMemory::limitLiveControls() noexcept
{
    memoryBars = std::clamp (memoryBars, fewestBars, mostBars);
    surprise = std::clamp (finiteOr (surprise, 0.0f), -1.0f, 1.0f);
    tolerance = std::clamp (finiteOr (tolerance, defaultTolerance), 0.0f, 1.0f);
    workingWindows = windowsForTolerance (config.windows, tolerance);
}

void AccentMemory::process (const float* const*, int, int numSamples, const Transport& transport, float* accentOut) noexcept
{
    markerCount = 0;
    clock.beginBlock (transport);
    for (int i = 0; i < numSamples; ++i)
    {
        clock.advance();
        accentOut[i] = 0.0f;
    }
}

} // namespace varncomp::accent
