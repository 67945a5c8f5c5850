/*
 * Scores how surprising a hit is against the newest remembered bars. score() walks up to
 * memoryBars bars, newest first. barMismatch turns each bar of the query's length into a 0..1
 * mismatch, using the circular distanceInBar and the linear mismatchBetween ramp. MismatchList
 * collects those values in fixed storage with no allocation. Two lists fill side by side, one for
 * every compared bar and one for bars whose number shares the query's parity. The result is a
 * median of the first, lowered by a median of the second.
 */
#include "accent/SurpriseScorer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace varncomp::accent
{
namespace
{
// Caps how many compared bars score() demands. With memoryBars 8 it needs only 4; with memoryBars
// 2 it needs both.
constexpr int mostReliableBars = 4;
// Bar lengths within this many quarters of the query's count as the same metre, so small float
// differences in the stored length do not split a metre.
constexpr double sameLengthSlack = 1.0e-4;

// 0 at or below `near`, 1 at or beyond `far`, linear in between.
double mismatchBetween (double difference, double near, double far) noexcept
{
    if (difference <= near)
        return 0.0;
    if (difference >= far)
        return 1.0;
    // Example: near 10 and far 30 with a difference of 20 give 0.5. When near equals far, one of
    // the early returns always fires, so this division never sees zero.
    return (difference - near) / (far - near);
}

// Circular, so that a hit just after the bar line matches one just before it.
double distanceInBar (double a, double b, double barLength) noexcept
{
    // fmod of the absolute gap folds whole bars away, then the shorter way round is taken. In a
    // 4-quarter bar, 3.9 and 0.1 give min(3.8, 0.2) = 0.2, and -0.1 and 0.1 also give 0.2.
    const double d = std::fmod (std::abs (a - b), barLength);
    return std::min (d, barLength - d);
}

// Nothing for a bar of another metre: it is not compared.
std::optional<float> barMismatch (const SurpriseScorer::Query& query, const GrooveMemory::Bar& bar, const SurpriseWindows& windows) noexcept
{
    if (std::abs (static_cast<double> (bar.lengthQuarters) - query.barLength) > sameLengthSlack)
        return std::nullopt;

    // Starts at 1, so a bar with no same-lane hit inside the far timing window counts as wholly
    // unlike.
    double mismatch = 1.0;
    for (int i = 0; i < bar.hitCount; ++i)
    {
        const auto& hit = bar.hits[i];
        if (hit.lane != query.lane)
            continue;

        // Converted from quarters to milliseconds so that it can be set against the windows. For
        // example, 0.05 quarters at 500 ms per quarter is 25 ms.
        const double dt = distanceInBar (query.position, hit.position, query.barLength) * query.msPerQuarter;
        if (dt > windows.timingFarMs)
            continue;

        const double timing = mismatchBetween (dt, windows.timingNearMs, windows.timingFarMs);
        const double levelDifference = std::abs (static_cast<double> (query.levelDb) - static_cast<double> (hit.levelDb));
        const double level = mismatchBetween (levelDifference, windows.levelNearDb, windows.levelFarDb);
        // A hit matches only as well as its worse dimension, and the bar keeps its best-matching
        // hit.
        mismatch = std::min (mismatch, std::max (timing, level));
    }
    return static_cast<float> (mismatch);
}

// Bar numbers may be negative before the song start; the lowest bit still
// tells the parity in two's complement.
bool sameParity (std::int64_t a, std::int64_t b) noexcept
{
    // Example: -3 & 1 and 5 & 1 are both 1, so bars -3 and 5 share parity.
    return (a & 1) == (b & 1);
}

// add() writes without a bound, so at most GrooveMemory::maxBars values may be added. score()
// keeps to this by capping its candidates at maxBars.
struct MismatchList
{
    std::array<float, GrooveMemory::maxBars> values {};
    int size = 0;

    void add (float value) noexcept { values[static_cast<size_t> (size++)] = value; }

    float sortedAt (int index) noexcept
    {
        // Sorts the filled prefix in place on each call, so insertion order is lost after the
        // first call.
        std::sort (values.begin(), values.begin() + size);
        return values[static_cast<size_t> (index)];
    }
};
} // namespace

float SurpriseScorer::score (const Query& query, const GrooveMemory& memory, int memoryBars, const SurpriseWindows& windows) noexcept
{
    // An empty memory gives the same -1 as too few comparable bars.
    if (memory.count <= 0)
        return -1.0f;

    // A memoryBars of zero or less is treated as one bar.
    const int bars = std::max (memoryBars, 1);
    const int candidates = std::min ({ bars, static_cast<int> (memory.count), GrooveMemory::maxBars });

    MismatchList all;
    MismatchList sameParityBars;
    for (int k = 0; k < candidates; ++k)
    {
        const auto& bar = memory.newest (k);
        const auto mismatch = barMismatch (query, bar, windows);
        if (! mismatch)
            continue;
        all.add (*mismatch);
        if (sameParity (bar.number, query.barNumber))
            sameParityBars.add (*mismatch);
    }

    // Example: memoryBars 8 with only 3 bars of the query's metre returns -1, while memoryBars 2
    // needs both bars to compare.
    if (all.size < std::min (bars, mostReliableBars))
        return -1.0f;

    // Lower median: index 1 of 4 values, index 2 of 5.
    float result = all.sortedAt ((all.size - 1) / 2);
    if (sameParityBars.size >= 2)
        result = std::min (result, sameParityBars.sortedAt (sameParityBars.size / 2));
    return result;
}

} // namespace varncomp::accent
