/*
 * Two-lane peak and mean-square detector whose coefficients come from the shape's time constants
 * at the prepared rate. Preparing also clears both lanes.
 */
#include "engines/LevelDetector.h"

#include "engines/OnePole.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varncomp
{

LevelDetector::LevelDetector (const LevelDetectorShape& shapeToUse) noexcept : shape (shapeToUse)
{
    // Starts prepared at 48 kHz, so process works before any prepare.
    prepare (48000.0);
}

void LevelDetector::prepare (double sampleRate) noexcept
{
    meanSquareCoeff = onePoleCoefficient (shape.meanSquareSeconds, sampleRate);
    peakDecayCoeff = onePoleCoefficient (shape.peakDecaySeconds, sampleRate);
    clear();
}

void LevelDetector::clear() noexcept
{
    std::fill (std::begin (meanSquare), std::end (meanSquare), 0.0);
    std::fill (std::begin (peak), std::end (peak), 0.0);
}

double LevelDetector::process (int lane, double sample) noexcept
{
    auto& ms = meanSquare[lane];
    auto& pk = peak[lane];
    ms = meanSquareCoeff * ms + (1.0 - meanSquareCoeff) * (sample * sample);
    pk = std::max (peakDecayCoeff * pk, std::abs (sample));
    // lane must be 0 or 1. The max keeps the square root off a negative mean square.
    return (shape.peakWeight * pk + shape.rmsWeight * std::sqrt (std::max (0.0, ms))) * shape.scale;
}

} // namespace varncomp
