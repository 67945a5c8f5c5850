/*
 * Converts the processor's history points into the editor's record: linear peaks become dB with a
 * floor of -100, and reductions are copied unchanged.
 */
#include "editor/refresh/HistoryDrain.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

float historyLevelDb (float linear) noexcept
{
    // Silence and anything that is not a positive level read as the floor.
    if (! (linear > 0.0f))
        return -100.0f;
    // A peak of 0.5 gives about -6.02 dB. Anything below 1e-5 would fall under -100 and is clamped
    // to it.
    return std::max (20.0f * std::log10 (linear), -100.0f);
}

AccentHistoryPoint toAccentHistoryPoint (const HistoryPoint& point) noexcept
{
    AccentHistoryPoint converted;
    converted.generation = static_cast<std::int64_t> (point.generation);
    converted.endSample = point.endSample;
    converted.inputDb = historyLevelDb (point.levels[HistoryPoint::rawInput]);
    converted.outputDb = historyLevelDb (point.levels[HistoryPoint::finalOutput]);
    converted.accentInDb = historyLevelDb (point.levels[HistoryPoint::accentInput]);
    converted.accentOutDb = historyLevelDb (point.levels[HistoryPoint::accentOutput]);
    converted.styleReductionDb = point.reductions[HistoryPoint::styleReduction];
    converted.appliedReductionDb = point.reductions[HistoryPoint::appliedReduction];
    converted.downDb = point.reductions[HistoryPoint::rxlCut];
    converted.upDb = point.reductions[HistoryPoint::rxlBoost];
    return converted;
}

} // namespace varncomp
