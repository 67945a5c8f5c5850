#include "editor/sidechain/SpectrumAnalysis.h"

#include "editor/sidechain/RadixTwoFft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varncomp
{
namespace
{
using Seconds = std::chrono::duration<double>;

constexpr double timeConstantSeconds = 0.1;
constexpr auto shortestHold = std::chrono::milliseconds (150);
// A host block longer than the detector ring cannot reach the analysis
// whole, so blocks further apart than the ring lasts are not a host's period.
constexpr auto longestWholeBlockFrames = DetectorSpectrum::ringFrames;
// 4 / 2047 undoes the Hann window's coherent gain (2047 / 2) and the halving
// of a real sine's energy between its two bins, so a unit sine reads 0 dB.
constexpr double magnitudeScale = 4.0 / 2047.0;
constexpr double magnitudeFloor = 1.0e-6;

double finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? static_cast<double> (sample) : 0.0;
}

float binDb (const std::complex<double>& leftBin, const std::complex<double>& rightBin) noexcept
{
    const double meanPower = (std::norm (leftBin) + std::norm (rightBin)) / 2.0;
    const double magnitude = std::sqrt (meanPower) * magnitudeScale;
    return static_cast<float> (
        std::max (20.0 * std::log10 (std::max (magnitude, magnitudeFloor)), static_cast<double> (SpectrumAnalysis::floorDb)));
}
} // namespace

SpectrumAnalysis::SpectrumAnalysis() noexcept
{
    // Symmetric over the 2048 points: both ends are zero.
    for (std::size_t n = 0; n < windowSize; ++n)
        hann[n] = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (n) / static_cast<double> (windowSize - 1));
    restart (48000.0, TimePoint {});
}

double SpectrumAnalysis::usableRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate >= 1000.0 ? sampleRate : 48000.0;
}

float SpectrumAnalysis::coefficientForRate (double sampleRate) noexcept
{
    return static_cast<float> (std::exp (-static_cast<double> (hopSize) / (timeConstantSeconds * usableRate (sampleRate))));
}

void SpectrumAnalysis::restart (double sampleRate, TimePoint now) noexcept
{
    smoothed.fill (floorDb);
    coefficient = coefficientForRate (sampleRate);
    const Seconds ringLasts { static_cast<double> (longestWholeBlockFrames) / usableRate (sampleRate) };
    longestHostPeriod = std::chrono::duration_cast<Clock::duration> (ringLasts);
    fill = 0;
    lastData = now;
    decayReference = now;
    hasArrival = false;
    periodLearned = false;
    arrivalInterval = {};
    idleSinceData = true;
}

bool SpectrumAnalysis::addFrame (const DetectorFrame& frame) noexcept
{
    left[fill] = frame.left;
    right[fill] = frame.right;
    if (++fill < windowSize)
        return false;

    analyseWindow();
    slideWindow();
    return true;
}

void SpectrumAnalysis::analyseWindow() noexcept
{
    for (std::size_t n = 0; n < windowSize; ++n)
    {
        leftSpectrum[n] = { finiteOrZero (left[n]) * hann[n], 0.0 };
        rightSpectrum[n] = { finiteOrZero (right[n]) * hann[n], 0.0 };
    }
    radixTwoFft (leftSpectrum);
    radixTwoFft (rightSpectrum);

    const float keep = coefficient;
    for (std::size_t k = 0; k < bins; ++k)
        smoothed[k] = smoothed[k] * keep + binDb (leftSpectrum[k], rightSpectrum[k]) * (1.0f - keep);
}

void SpectrumAnalysis::slideWindow() noexcept
{
    std::copy (left.begin() + hopSize, left.end(), left.begin());
    std::copy (right.begin() + hopSize, right.end(), right.begin());
    fill = windowSize - hopSize;
}

void SpectrumAnalysis::noteData (TimePoint now) noexcept
{
    if (idleSinceData)
        noteArrival (now);
    idleSinceData = false;
    // The decay reference moves with the data; otherwise the first decay
    // step after a long busy spell would span the whole spell and drop the
    // display to the floor at once.
    lastData = now;
    decayReference = now;
}

void SpectrumAnalysis::noteArrival (TimePoint now) noexcept
{
    const bool learns = hasArrival && endsAHostPeriod (now);
    if (learns)
        arrivalInterval = now - lastArrival;
    // Otherwise the stream starts anew, keeping the period it had for the hold.
    periodLearned = learns;
    lastArrival = now;
    hasArrival = true;
}

bool SpectrumAnalysis::endsAHostPeriod (TimePoint now) const noexcept
{
    // Judged by the silence itself, not by whether an idle pass got to decay.
    const bool paused = periodLearned && now - lastData > holdTime();
    return ! paused && now - lastArrival <= longestHostPeriod;
}

SpectrumAnalysis::Clock::duration SpectrumAnalysis::holdTime() const noexcept
{
    // Twice the interval leaves room for a host whose blocks come late.
    return std::max<Clock::duration> (shortestHold, 2 * arrivalInterval);
}

bool SpectrumAnalysis::decayWhenIdle (TimePoint now) noexcept
{
    idleSinceData = true;
    if (now - lastData <= holdTime())
        return false;

    const double elapsed = std::chrono::duration_cast<Seconds> (now - decayReference).count();
    const double g = std::exp (-elapsed / timeConstantSeconds);
    for (auto& bin : smoothed)
        bin = static_cast<float> (bin * g + static_cast<double> (floorDb) * (1.0 - g));
    fill = 0;
    decayReference = now;
    return true;
}

} // namespace varncomp
