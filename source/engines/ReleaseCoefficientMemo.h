#pragma once

#include "engines/EngineTiming.h"

#include <bit>
#include <cstdint>

namespace varncomp
{

// onePoleCoefficient (timeMs / 1000, sampleRate) with its last answer kept: a
// release time that rests (a release factor at one of its ends, or none at
// all) costs no exponential per sample. The answer depends on the two
// arguments alone, so the memo never changes a result.
class ReleaseCoefficientMemo
{
public:
    double coefficient (double timeMs, double sampleRate) noexcept
    {
        const auto msBits = std::bit_cast<std::uint64_t> (timeMs);
        const auto rateBits = std::bit_cast<std::uint64_t> (sampleRate);
        if (! valid || msBits != lastMsBits || rateBits != lastRateBits)
        {
            lastCoefficient = onePoleCoefficient (timeMs / 1000.0, sampleRate);
            lastMsBits = msBits;
            lastRateBits = rateBits;
            valid = true;
        }
        return lastCoefficient;
    }

private:
    std::uint64_t lastMsBits = 0;
    std::uint64_t lastRateBits = 0;
    double lastCoefficient = 0.0;
    bool valid = false;
};

} // namespace varncomp
