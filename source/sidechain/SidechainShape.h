#pragma once

#include <cstdint>

namespace varncomp
{

// Band shape codes of the detector equaliser. Codes travel as 32-bit integers
// (band records, parameters); a value outside 0..10 is no shape at all.
enum class SidechainShape : std::int32_t
{
    off = 0,
    bell = 1,
    lowShelf = 2,
    lowCut = 3,
    highShelf = 4,
    highCut = 5,
    notch = 6,
    bandPass = 7,
    tiltShelf = 8,
    flatTilt = 9,
    allPass = 10
};

} // namespace varncomp
