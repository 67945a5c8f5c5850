#include "accent/GrooveClock.h"

#include "accent/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace varncomp::accent
{
namespace
{
constexpr double lowestBpm = 20.0;
constexpr double highestBpm = 999.0;
constexpr std::int32_t highestNumerator = 16;
constexpr std::int32_t smallestDenominator = 2;

// Every bar the clock reports must fit the groove memory and the stored state.
static_assert (highestNumerator * 4.0 / smallestDenominator == longestBarQuarters);

// How close to a bar line, in samples, still counts as being on it.
constexpr double lineSlackSamples = 1.5;

// A chunk start the host reports this close to the running clock is the same
// moment: half a millisecond, or two samples when that is more.
constexpr double positionToleranceMs = 0.5;
constexpr double positionToleranceSamples = 2.0;

// Host positions are sums of floating-point steps; these keep a position that
// lands a rounding error short of a bar line on that line.
constexpr double gridSlack = 1.0e-9;
constexpr double lineSlackQuarters = 1.0e-12;
constexpr double relativeSlack = 1.0e-12;

bool isUsableDenominator (std::int32_t denominator) noexcept
{
    return denominator == smallestDenominator || denominator == 4 || denominator == 8 || denominator == 16;
}

bool isUsable (const Transport& t) noexcept
{
    return t.playing && t.hasBpm && t.hasPpq && std::isfinite (t.bpm) && t.bpm >= lowestBpm && t.bpm <= highestBpm &&
           std::isfinite (t.ppqPosition) && t.numerator >= 1 && t.numerator <= highestNumerator && isUsableDenominator (t.denominator);
}

bool sameValue (double a, double b) noexcept
{
    return std::abs (a - b) <= relativeSlack * std::max (std::abs (a), std::abs (b));
}

double positionTolerance (double hostBpm, double oldStep, double newStep) noexcept
{
    return std::max (positionToleranceMs / 1000.0 * hostBpm / 60.0, positionToleranceSamples * std::max (oldStep, newStep));
}

// The host's own bar start when it is plausible for this position and metre,
// otherwise the last bar line of a grid that starts at position 0.
double barStartFor (const Transport& t, double barLength) noexcept
{
    const double hostStart = t.barStartPpq;
    const bool hostStartFits =
        t.hasBarStart && std::isfinite (hostStart) && t.ppqPosition - hostStart < barLength && hostStart <= t.ppqPosition + gridSlack;
    if (hostStartFits)
        return hostStart;
    return std::floor (t.ppqPosition / barLength + gridSlack) * barLength;
}
} // namespace

void GrooveClock::prepare (double newSampleRate) noexcept
{
    sampleRate = usableSampleRate (newSampleRate);
    reset();
}

void GrooveClock::reset() noexcept
{
    locked = false;
    samplesSinceAnchor = 0;
}

bool GrooveClock::beginBlock (const Transport& transport) noexcept
{
    const double predicted = static_cast<double> (samplesSinceAnchor) * ppqPerSample + anchorPpq;
    const bool wasLocked = locked;
    reachedBarEnd = wasLocked && predicted >= barStartPpq + barLength - lineSlackSamples * ppqPerSample;

    if (! isUsable (transport))
    {
        locked = false;
        return wasLocked;
    }

    const double newStep = transport.bpm / (sampleRate * 60.0);
    const double newLength = transport.numerator * 4.0 / transport.denominator;
    const bool continuous = wasLocked &&
                            std::abs (transport.ppqPosition - predicted) <= positionTolerance (transport.bpm, ppqPerSample, newStep) &&
                            sameValue (newLength, barLength);

    if (! continuous)
    {
        lockTo (transport, newStep, newLength);
        return wasLocked;
    }

    if (! sameValue (newStep, ppqPerSample))
    {
        // Tempo change: the grid stays, the count restarts from the host's position.
        anchorPpq = transport.ppqPosition;
        samplesSinceAnchor = 0;
        ppqPerSample = newStep;
        bpm = transport.bpm;
    }
    return false;
}

void GrooveClock::lockTo (const Transport& transport, double newStep, double newLength) noexcept
{
    locked = true;
    ppqPerSample = newStep;
    bpm = transport.bpm;
    barLength = newLength;
    anchorPpq = transport.ppqPosition;
    samplesSinceAnchor = 0;
    barStartPpq = barStartFor (transport, newLength);
    barIndex = std::llround (barStartPpq / newLength);
    startedOnLine = transport.ppqPosition - barStartPpq <= lineSlackSamples * newStep;
}

GrooveClock::Sample GrooveClock::advance() noexcept
{
    if (! locked)
        return {};

    const auto n = samplesSinceAnchor++;
    const double ppq = static_cast<double> (n) * ppqPerSample + anchorPpq;

    Sample sample;
    sample.valid = true;
    const double barEnd = barStartPpq + barLength;
    if (ppq >= barEnd - lineSlackQuarters)
    {
        barStartPpq = barEnd;
        ++barIndex;
        startedOnLine = true;
        sample.newBar = true;
    }

    sample.startedOnLine = startedOnLine;
    sample.barIndex = barIndex;
    sample.positionInBar = std::max (ppq - barStartPpq, 0.0);
    sample.barLength = barLength;
    sample.msPerQuarter = 60000.0 / bpm;
    lastSample = sample;
    return sample;
}

} // namespace varncomp::accent
