#pragma once

#include "engines/CoefficientMemo.h"
#include "engines/EngineTiming.h"

#include <algorithm>

namespace varncomp
{

// Release rules of the signature-A engines. The engine core asks a rule for
// the release coefficient only on samples that take the release branch, with
// the channel's gain state as the previous sample left it; rules that keep a
// reduction memory update it at the start of every gain step. channelsAgree
// tells whether both channels' memories are bit-equal, and copyFirstChannel
// makes them so: two channels in the very same state with the same target
// then take one gain step between them.

// A release time the engine has scaled itself never runs faster than 5 ms nor
// slower than 10 s.
inline double scaledReleaseCoefficient (double releaseMs, double sampleRate) noexcept
{
    const double timeMs = std::max (5.0, std::min (10000.0, releaseMs));
    return onePoleCoefficient (timeMs * 0.001, sampleRate);
}

// scaledReleaseCoefficient with its last answer kept.
using ScaledReleaseMemo = CoefficientMemo<scaledReleaseCoefficient>;

// Shared no-op hooks of the rules that remember nothing between samples.
struct MemorylessRelease
{
    void prepare (double) noexcept {}
    void clear() noexcept {}
    void clearChannel (int) noexcept {}
    void beginGainStep (int, double) noexcept {}
    void mergeChannels() noexcept {}
    bool channelsAgree() const noexcept { return true; }
    void copyFirstChannel() noexcept {}
};

// The set release time, one coefficient per block (Clean, Mastering).
class FixedRelease : public MemorylessRelease
{
public:
    void beginBlock (float releaseMs, double sampleRate) noexcept
    {
        blockCoefficient = onePoleCoefficient (static_cast<double> (releaseMs) * 0.001, sampleRate);
    }

    double coefficient (int, double) const noexcept { return blockCoefficient; }

private:
    double blockCoefficient = 0.0;
};

} // namespace varncomp
