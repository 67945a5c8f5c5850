/*
 * Builds and reads a table of one-pole coefficients spaced evenly on a log scale of time. fill
 * pays for one exponential and one coefficient per entry, once per preparation. After that,
 * coefficientFor costs a single logarithm and a linear interpolation between neighbouring entries.
 */
#include "engines/RXLCoefficientTable.h"

#include "engines/EngineTiming.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
constexpr double logShortestMs = -5.298317366548036; // ln (0.005)
constexpr double logSpan = 14.508657738524219;       // ln (2,000,000)
// The time constant of the final entry, which the loop never writes.
constexpr double longestSeconds = 10.000000000000009;
} // namespace

void RXLCoefficientTable::fill (double sampleRate) noexcept
{
    for (int i = 0; i < steps; ++i)
    {
        // Entry i sits at 0.005 ms times 2,000,000^(i / 4096). For example, i = 2048 gives 0.005 x
        // sqrt (2,000,000), about 7.07 ms.
        const double tauMs = std::exp (logShortestMs + i * logSpan / steps);
        entries[static_cast<size_t> (i)] = onePoleCoefficient (tauMs / 1000.0, sampleRate);
    }
    // The loop stops at steps - 1, so this entry is filled separately. coefficientFor reads it as
    // the upper neighbour of entry 4095 and as the value for every clamped long time.
    entries[steps] = onePoleCoefficient (longestSeconds, sampleRate);
}

double RXLCoefficientTable::coefficientFor (double timeMs) const noexcept
{
    // A NaN fails the comparison, just as a too-short time does, so both fall back to position 0
    // rather than taking a log of an invalid value.
    const double u = timeMs >= 0.005 ? (std::log (timeMs) - logShortestMs) / logSpan : 0.0;
    const double position = std::clamp (u, 0.0, 1.0) * steps;
    const auto index = static_cast<size_t> (position);
    // Only u clamped to exactly 1 (10 s or longer) lands here. There is no entry at index + 1 to
    // interpolate with.
    if (index >= steps)
        return entries[steps];
    // For example, position 2048.25 gives 0.75 x entry 2048 + 0.25 x entry 2049.
    return entries[index] + (entries[index + 1] - entries[index]) * (position - static_cast<double> (index));
}

} // namespace varncomp
