#pragma once

#include "sidechain/SidechainShape.h"

namespace varncomp
{

// Stand-in: leaves the detector signal as it is.
class SidechainEQ
{
public:
    void prepare (double) noexcept {}
    bool configure (int, SidechainShape, double, double, double, int) noexcept { return true; }
    void reset() noexcept {}
    void resetRightChannel() noexcept {}
    void process (float* const*, int, int) noexcept {}
};

} // namespace varncomp
