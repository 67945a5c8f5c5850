#pragma once

#include <cmath>

namespace varncomp
{

// 10^((gainDb + makeupDb) / 20): the linear factor an engine applies to its
// wet part. Computed once per sample and channel; the engine's own output and
// the processor's mix both use this one value.
inline double wetGainFactor (double gainDb, double makeupDb) noexcept
{
    return std::pow (10.0, (gainDb + makeupDb) / 20.0);
}

} // namespace varncomp
