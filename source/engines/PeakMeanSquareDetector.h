#pragma once

#include "engines/EngineTiming.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

// How a detector mixes its decaying peak and its mean square into one level.
struct DetectorShape
{
    double meanSquareSeconds;
    double peakDecaySeconds;
    double peakWeight;
    double rmsWeight;
    // Scales the mix so that a steady sine reads like the Clean detector.
    double levelFactor = 1.0;
};

// Running state of a peak / mean-square detector, per detector channel.
struct PeakMeanSquareState
{
    double meanSquare[2] {}; // linear amplitude squared
    double peak[2] {};       // linear amplitude

    void clear() noexcept
    {
        clearChannel (0);
        clearChannel (1);
    }

    void clearChannel (int channel) noexcept
    {
        meanSquare[channel] = 0.0;
        peak[channel] = 0.0;
    }

    void updateMeanSquare (int channel, double magnitude, double coefficient) noexcept
    {
        meanSquare[channel] = coefficient * meanSquare[channel] + (1.0 - coefficient) * (magnitude * magnitude);
    }
};

// Level detector of the compressor core: a peak that falls with a one-pole
// decay and a one-pole mean square, per detector channel, mixed linearly.
// Levels are linear amplitudes. Audio thread only.
template <DetectorShape shape>
class PeakMeanSquareDetector : public PeakMeanSquareState
{
public:
    // Until the first preparation every engine detects with 3 ms and 30 ms
    // at the default rate, whatever its own shape.
    double meanSquareCoeff = onePoleCoefficient (0.003, defaultEngineSampleRate);
    double peakDecayCoeff = onePoleCoefficient (0.030, defaultEngineSampleRate);

    void prepare (double sampleRate) noexcept
    {
        meanSquareCoeff = onePoleCoefficient (shape.meanSquareSeconds, sampleRate);
        peakDecayCoeff = onePoleCoefficient (shape.peakDecaySeconds, sampleRate);
    }

    // Takes one rectified detector sample and returns the channel's level.
    double level (int channel, double magnitude) noexcept
    {
        updateMeanSquare (channel, magnitude, meanSquareCoeff);
        peak[channel] = std::max (peakDecayCoeff * peak[channel], magnitude);
        return (shape.peakWeight * peak[channel] + shape.rmsWeight * std::sqrt (meanSquare[channel])) * shape.levelFactor;
    }
};

} // namespace varncomp
