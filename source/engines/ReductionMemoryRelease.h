#pragma once

#include "engines/EngineTiming.h"
#include "engines/ReleaseRules.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace varncomp
{

// A release that slows down while the channel has been reducing much: a
// 200 ms average of the reduction (dB) scales the set release time through
// Scale::factor (currentReductionDb, memoryDb).
template <typename Scale>
class ReductionMemoryRelease
{
public:
    double reductionMemory[2] {}; // dB of reduction, 0 .. 120
    double reductionMemoryCoeff = onePoleCoefficient (0.2, defaultEngineSampleRate);

    void prepare (double sampleRate) noexcept { reductionMemoryCoeff = onePoleCoefficient (0.2, sampleRate); }

    void clear() noexcept
    {
        clearChannel (0);
        clearChannel (1);
    }

    void clearChannel (int channel) noexcept { reductionMemory[channel] = 0.0; }

    void beginBlock (float releaseMs, double sampleRate) noexcept
    {
        baseMs = static_cast<double> (releaseMs);
        rate = sampleRate;
    }

    void beginGainStep (int channel, double gainStateDb) noexcept
    {
        const double remembered =
            reductionMemoryCoeff * reductionMemory[channel] + (1.0 - reductionMemoryCoeff) * reductionOf (gainStateDb);
        reductionMemory[channel] = std::clamp (remembered, 0.0, 120.0);
    }

    double coefficient (int channel, double gainStateDb) noexcept
    {
        return memo.coefficient (baseMs * Scale::factor (reductionOf (gainStateDb), reductionMemory[channel]), rate);
    }

    // Linked channels keep the deeper memory, as they keep the deeper gain.
    void mergeChannels() noexcept { reductionMemory[0] = reductionMemory[1] = std::max (reductionMemory[0], reductionMemory[1]); }

    bool channelsAgree() const noexcept
    {
        return std::bit_cast<std::uint64_t> (reductionMemory[0]) == std::bit_cast<std::uint64_t> (reductionMemory[1]);
    }

    void copyFirstChannel() noexcept { reductionMemory[1] = reductionMemory[0]; }

private:
    static double reductionOf (double gainStateDb) noexcept { return std::max (0.0, -gainStateDb); }

    double baseMs = 100.0;
    double rate = defaultEngineSampleRate;
    ScaledReleaseMemo memo;
};

// Opto and Smooth: up to twice the set time after 12 dB or more of reduction.
struct DoublingMemoryScale
{
    static double factor (double, double memoryDb) noexcept { return 1.0 + std::clamp (memoryDb / 12.0, 0.0, 1.0); }
};

// Bus: up to one and a half times the set time.
struct HalfAgainMemoryScale
{
    static double factor (double, double memoryDb) noexcept { return 1.0 + 0.5 * std::clamp (memoryDb / 12.0, 0.0, 1.0); }
};

} // namespace varncomp
