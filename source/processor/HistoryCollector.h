#pragma once

#include "processor/StampedCollector.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace varncomp
{

// One step of the level and gain-reduction history: the peaks and largest
// reductions over 1/120 s of output-aligned samples.
struct HistoryPoint
{
    enum Level : std::size_t
    {
        rawInput, // before the input gain
        finalOutput,
        accentInput,  // before the accent gain
        accentOutput, // after the accent gain
    };

    enum Reduction : std::size_t
    {
        styleReduction,
        appliedReduction, // after the accent gain
        rxlCut,
        rxlBoost,
    };

    std::uint64_t generation = 0; // producer generation when pushed
    std::uint64_t endSample = 0;  // running sample count at the point's last sample
    std::uint32_t sampleCount = 0;
    std::array<float, 4> levels {};     // linear peaks, by Level
    std::array<float, 4> reductions {}; // dB >= 0, weighted by (1 - bypass mix), by Reduction
};

// Collects 120 history points per second of audio on the audio thread and
// hands them to one display consumer (see StampedCollector and ExchangeRing
// for the consumer side). With no consumer attached the ring fills up and
// every further point is counted as dropped; the audio is never affected.
//
// Threads: accumulate() on the audio thread; resetProducer() on the host's
// control thread while no block runs.
template <std::size_t capacity>
class HistoryCollector : public StampedCollector<HistoryPoint, capacity>
{
public:
    using Point = HistoryPoint;

    static constexpr double pointsPerSecond = 120.0;

    // Once per output sample. `levels` are linear magnitudes by
    // Point::Level; the reductions are dB (>= 0 counts), the RXL action is
    // signed dB (negative cuts, positive boosts); `bypassMix` 1 means fully
    // bypassed, which contributes no reduction. Non-finite values count as 0.
    void accumulate (const std::array<float, 4>& levels, float styleReductionDb, float appliedReductionDb, float rxlActionDb,
                     float bypassMix) noexcept
    {
        for (std::size_t j = 0; j < levels.size(); ++j)
            pending.levels[j] = std::max (pending.levels[j], finiteOrZero (levels[j]));

        const float effect = 1.0f - bypassMix;
        const float action = finiteOrZero (rxlActionDb * effect);
        holdReduction (Point::styleReduction, positiveOrZero (styleReductionDb * effect));
        holdReduction (Point::appliedReduction, positiveOrZero (appliedReductionDb * effect));
        holdReduction (Point::rxlCut, action < 0.0f ? -action : 0.0f);
        holdReduction (Point::rxlBoost, action > 0.0f ? action : 0.0f);

        ++pending.sampleCount;
        ++sampleCounter;
        accumulator += pointsPerSecond;

        const double rate = samplesPerPoint.load (std::memory_order_relaxed);
        if (accumulator >= rate)
        {
            accumulator -= rate; // the remainder carries over, so points average rate / 120 samples
            closePendingPoint();
        }
    }

    // Restarts the point clock at sample 0 in a new generation. Rates outside
    // 120 Hz .. 1.536 MHz (or not finite) run the clock at 48 kHz. The ring,
    // its indices and the dropped count stay as they are: the consumer sees
    // the new generation and discards what it held.
    void resetProducer (double currentSampleRate) noexcept
    {
        const bool usable = currentSampleRate >= 120.0 && currentSampleRate <= 1536000.0;
        samplesPerPoint.store (usable ? currentSampleRate : 48000.0, std::memory_order_relaxed);
        accumulator = 0.0;
        sampleCounter = 0;
        pending = {};
        this->startNewGeneration();
    }

private:
    static float finiteOrZero (float value) noexcept { return std::isfinite (value) ? value : 0.0f; }
    static float positiveOrZero (float value) noexcept { return std::isfinite (value) && value > 0.0f ? value : 0.0f; }

    void holdReduction (Point::Reduction which, float reductionDb) noexcept
    {
        pending.reductions[which] = std::max (pending.reductions[which], reductionDb);
    }

    void closePendingPoint() noexcept
    {
        pending.generation = this->generationToStamp();
        pending.endSample = sampleCounter;
        this->tryPush (pending);
        pending = {};
    }

    // The rate the point clock runs at: a point closes every samplesPerPoint / 120 samples.
    std::atomic<double> samplesPerPoint { 48000.0 };
    double accumulator = 0.0;
    std::uint64_t sampleCounter = 0;
    Point pending {};
};

} // namespace varncomp
