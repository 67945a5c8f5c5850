#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace varncomp
{

// 10^((gainDb + makeupDb) / 20): the linear factor an engine applies to its
// wet part. Computed once per sample and channel; the engine's own output and
// the processor's mix both use this one value.
inline double wetGainFactor (double gainDb, double makeupDb) noexcept
{
    return std::pow (10.0, (gainDb + makeupDb) / 20.0);
}

// wetGainFactor of one or two channels' gains. Linked channels mostly carry
// the very same gain, and the second then takes the first one's factor
// instead of a second power.
inline void wetGainFactors (const double* gainsDb, int numChannels, double makeupDb, double* factors) noexcept
{
    factors[0] = wetGainFactor (gainsDb[0], makeupDb);
    if (numChannels == 2)
        factors[1] = std::bit_cast<std::uint64_t> (gainsDb[1]) == std::bit_cast<std::uint64_t> (gainsDb[0])
                         ? factors[0]
                         : wetGainFactor (gainsDb[1], makeupDb);
}

} // namespace varncomp
