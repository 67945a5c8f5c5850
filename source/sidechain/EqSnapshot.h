#pragma once

#include "sidechain/SidechainEQ.h"

#include <array>
#include <cstddef>

namespace varncomp
{

// The 36 raw equaliser parameter values a bank is built from, compared value
// by value with float equality (so a NaN never matches). Choices contribute
// their index as a float. Band-major for the four band values, then the six
// extended shapes, then the six slopes; bands count from 0.
using EqSnapshot = std::array<float, 36>;

// Where a band's values sit in the key.
constexpr std::size_t eqKeyLegacyShape (std::size_t band) noexcept
{
    return 4 * band;
}
constexpr std::size_t eqKeyFrequency (std::size_t band) noexcept
{
    return 4 * band + 1;
}
constexpr std::size_t eqKeyGain (std::size_t band) noexcept
{
    return 4 * band + 2;
}
constexpr std::size_t eqKeyQ (std::size_t band) noexcept
{
    return 4 * band + 3;
}
constexpr std::size_t eqKeyExtendedShape (std::size_t band) noexcept
{
    return 24 + band;
}
constexpr std::size_t eqKeySlope (std::size_t band) noexcept
{
    return 30 + band;
}

// The six bands a key asks for: shape from the extended or legacy choice,
// frequency, gain and Q widened as they are (the design clamps them), slope
// from the slope choice (never the elliptic cut).
std::array<SidechainEQ::Settings, SidechainEQ::numBands> eqBandSettings (const EqSnapshot& key) noexcept;

// Designs the bank a key asks for. Returns false, leaving `bank` untouched,
// when the design refuses the rate or a band.
bool prepareEqBank (double sampleRate, const EqSnapshot& key, SidechainEQ::PreparedBank& bank) noexcept;

} // namespace varncomp
