#pragma once

#include <bit>
#include <cstdint>

namespace varncomp
{

// A coefficient formula of (time, sample rate) with its last answer kept: a
// time that repeats (merged channels, a release factor resting at one of its
// ends) costs no second exponential. The answer depends on the two arguments
// alone, so the memo never changes a result.
template <double (*formula) (double, double) noexcept>
class CoefficientMemo
{
public:
    double coefficient (double time, double sampleRate) noexcept
    {
        const auto timeBits = std::bit_cast<std::uint64_t> (time);
        const auto rateBits = std::bit_cast<std::uint64_t> (sampleRate);
        if (! valid || timeBits != lastTimeBits || rateBits != lastRateBits)
        {
            lastCoefficient = formula (time, sampleRate);
            lastTimeBits = timeBits;
            lastRateBits = rateBits;
            valid = true;
        }
        return lastCoefficient;
    }

private:
    std::uint64_t lastTimeBits = 0;
    std::uint64_t lastRateBits = 0;
    double lastCoefficient = 0.0;
    bool valid = false;
};

} // namespace varncomp
