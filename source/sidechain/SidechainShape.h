#pragma once

namespace varncomp
{

// Band shape codes of the detector equaliser.
enum class SidechainShape : int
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
