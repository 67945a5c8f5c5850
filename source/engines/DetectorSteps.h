#pragma once

namespace varncomp
{

// One step of a one-pole mean square; Value is double or a batch of doubles,
// each lane taking exactly the scalar operations in the scalar order.
template <typename Value>
Value meanSquareStep (const Value& meanSquare, const Value& magnitude, const Value& coefficient) noexcept
{
    return coefficient * meanSquare + (Value (1.0) - coefficient) * (magnitude * magnitude);
}

} // namespace varncomp
