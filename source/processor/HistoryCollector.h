#pragma once

#include "processor/RowPeaks.h"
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

// What the history takes in for a run of output samples, one row per
// quantity: the levels are linear magnitudes by HistoryPoint::Level; the
// reductions are dB (>= 0 counts), the RXL action is signed dB (negative cuts,
// positive boosts); a bypass mix of 1 means fully bypassed, which contributes
// no reduction. Non-finite values count as 0.
struct HistoryRows
{
    std::array<const float*, 4> levels {};
    const float* styleReductionDb = nullptr;
    const float* appliedReductionDb = nullptr;
    const float* rxlActionDb = nullptr;
    const float* bypassMix = nullptr;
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

    // `length` consecutive output samples, one row per quantity (see
    // HistoryRows).
    void accumulate (const HistoryRows& rows, int length) noexcept
    {
        const double rate = samplesPerPoint.load (std::memory_order_relaxed);
        for (int from = 0; from < length;)
        {
            // The samples up to the one that closes the pending point, if any.
            int to = from;
            bool closes = false;
            while (to < length && ! closes)
            {
                ++to;
                accumulator += pointsPerSecond;
                closes = accumulator >= rate;
            }

            holdPeaks (rows, from, to - from);
            pending.sampleCount += static_cast<std::uint32_t> (to - from);
            sampleCounter += static_cast<std::uint64_t> (to - from);
            if (closes)
            {
                accumulator -= rate; // the remainder carries over, so points average rate / 120 samples
                closePendingPoint();
            }
            from = to;
        }
    }

    // One output sample; see the rows' form.
    void accumulate (const std::array<float, 4>& levels, float styleReductionDb, float appliedReductionDb, float rxlActionDb,
                     float bypassMix) noexcept
    {
        const HistoryRows rows {
            { &levels[0], &levels[1], &levels[2], &levels[3] }, &styleReductionDb, &appliedReductionDb, &rxlActionDb, &bypassMix
        };
        accumulate (rows, 1);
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
    static float finiteOrZero (float value) noexcept { return isFiniteValue (value) ? value : 0.0f; }
    static float positiveOrZero (float value) noexcept { return value > 0.0f && isFiniteValue (value) ? value : 0.0f; }

    // Every value held is +0 or more and never NaN, as largestOf needs.
    void holdPeaks (const HistoryRows& rows, int from, int count) noexcept
    {
        for (std::size_t j = 0; j < rows.levels.size(); ++j)
        {
            const float* level = rows.levels[j] + from;
            pending.levels[j] = largestOf (count, pending.levels[j], [level] (int i) { return finiteOrZero (level[i]); });
        }

        const float* bypass = rows.bypassMix + from;
        const float* style = rows.styleReductionDb + from;
        const float* applied = rows.appliedReductionDb + from;
        const float* action = rows.rxlActionDb + from;
        const auto effect = [bypass] (int i) { return 1.0f - bypass[i]; };
        const auto actionAt = [action, &effect] (int i) { return finiteOrZero (action[i] * effect (i)); };

        holdReduction (Point::styleReduction, count, [&] (int i) { return positiveOrZero (style[i] * effect (i)); });
        holdReduction (Point::appliedReduction, count, [&] (int i) { return positiveOrZero (applied[i] * effect (i)); });
        holdReduction (Point::rxlCut, count,
                       [&] (int i)
                       {
                           const float a = actionAt (i);
                           return a < 0.0f ? -a : 0.0f;
                       });
        holdReduction (Point::rxlBoost, count,
                       [&] (int i)
                       {
                           const float a = actionAt (i);
                           return a > 0.0f ? a : 0.0f;
                       });
    }

    template <typename ValueAt>
    void holdReduction (Point::Reduction which, int count, ValueAt&& valueAt) noexcept
    {
        pending.reductions[which] = largestOf (count, pending.reductions[which], valueAt);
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
