#pragma once

#include "processor/DetectorSpectrum.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace varncomp::test
{

// A continuous sine on both channels, one detector frame at a time.
struct SineFrames
{
    double frequencyHz = 1000.0;
    double sampleRate = 48000.0;
    double amplitude = 1.0;
    std::uint64_t position = 0;

    DetectorFrame next()
    {
        const auto phase = 2.0 * std::numbers::pi * frequencyHz * static_cast<double> (position++) / sampleRate;
        const auto value = static_cast<float> (amplitude * std::sin (phase));
        return { value, value };
    }
};

// The frequency at the centre of analysis bin k: k x rate / 2048.
inline double binCentreHz (double bin, double sampleRate)
{
    return bin * sampleRate / 2048.0;
}

} // namespace varncomp::test
