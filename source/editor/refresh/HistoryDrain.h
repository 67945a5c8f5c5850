#pragma once

#include "editor/refresh/AccentHistoryRing.h"
#include "editor/refresh/ConsumerClaim.h"
#include "processor/HistoryCollector.h"

#include <cstddef>

namespace varncomp
{

// A linear peak as the history shows it: dB, never below -100.
float historyLevelDb (float linear) noexcept;

// The editor's record of one history point.
AccentHistoryPoint toAccentHistoryPoint (const HistoryPoint& point) noexcept;

// At most this many entries of a ring are read per tick, so a stalled editor
// catches up in bounded time (8.5 s of history at 120 points per second).
inline constexpr std::size_t maxEntriesPerTick = 1024;

enum class HistoryDrainResult
{
    claimRefused, // another editor drains this ring
    drained,
};

// One tick's reading of the history ring into the editor's six seconds.
// Anything that breaks the run of points (a reset, lost points, a point with
// no samples, a gap or overlap) empties the history, so the display never
// joins points across a discontinuity.
template <typename Collector>
HistoryDrainResult drainHistory (Collector& collector, ConsumerClaim& claim, AccentHistoryRing& history) noexcept
{
    if (! tryTakeClaim (collector, claim))
        return HistoryDrainResult::claimRefused;

    if (resynchronise (collector, claim))
        history.clear();

    HistoryPoint point;
    for (std::size_t taken = 0; taken < maxEntriesPerTick && collector.tryPop (point); ++taken)
    {
        const auto generation = collector.currentGeneration();
        if (generation != claim.seenGeneration)
        {
            history.clear();
            claim.seenGeneration = generation;
        }
        if (point.generation != claim.seenGeneration)
            continue;
        if (point.sampleCount == 0 || point.endSample < point.sampleCount)
        {
            history.clear();
            continue;
        }
        if (history.newestEndSample() != 0 && point.endSample - point.sampleCount != history.newestEndSample())
            history.clear();
        history.store (toAccentHistoryPoint (point));
    }
    return HistoryDrainResult::drained;
}

} // namespace varncomp
