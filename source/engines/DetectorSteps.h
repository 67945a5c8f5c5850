#pragma once

#include <xsimd/xsimd.hpp>

namespace varncomp
{

// One step of a one-pole mean square; Value is double or a batch of doubles,
// each lane taking exactly the scalar operations in the scalar order.
template <typename Value>
Value meanSquareStep (const Value& meanSquare, const Value& magnitude, const Value& coefficient) noexcept
{
    return coefficient * meanSquare + (Value (1.0) - coefficient) * (magnitude * magnitude);
}

// One step of decaying peaks, a lane each: the select keeps std::max's choice
// of its first argument (the decayed peak) on ties.
template <typename Lanes>
Lanes peakLanesStep (const Lanes& peak, const Lanes& magnitude, const Lanes& coefficient) noexcept
{
    const Lanes decayed = coefficient * peak;
    return xsimd::select (decayed < magnitude, magnitude, decayed);
}

} // namespace varncomp
