#pragma once

#include <algorithm>
#include <cmath>

namespace varncomp::section_arithmetic
{

// Memory this small is flushed so that decaying filters never go denormal.
inline constexpr double stateFloor = 1.0e-300;
inline constexpr double largestFloat = 3.4028234663852886e38;
inline constexpr double largestDouble = 1.7976931348623157e308;

// A new state value as stored: 0 unless finite and above the floor. Written as
// two comparisons (false for NaN) so that it compiles to a select.
inline double keptState (double value) noexcept
{
    const double size = std::abs (value);
    return size > stateFloor && size <= largestDouble ? value : 0.0;
}

// A section's output as the next section hears it: 0 when not finite,
// otherwise clamped to the float range and rounded.
inline float toFloatSample (double value) noexcept
{
    return std::abs (value) <= largestDouble ? static_cast<float> (std::clamp (value, -largestFloat, largestFloat)) : 0.0f;
}

} // namespace varncomp::section_arithmetic
