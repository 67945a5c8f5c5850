#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace varncomp
{

inline constexpr int numStyles = 14;

// Engine index serving each style index.
inline constexpr std::array<std::int32_t, numStyles> kStyleToEngine { 0, 0, 2, 3, 9, 10, 0, 8, 0, 1, 7, 5, 4, 6 };

// A choice value rounded to the nearest integer, ties to even, as the audio
// thread reads every choice; non-finite values land outside every range.
inline long roundChoiceTiesToEven (float value) noexcept
{
    if (! std::isfinite (value) || std::abs (value) > 1.0e6f)
        return -1;
    return std::lrint (value);
}

inline std::int32_t engineForStyle (long style) noexcept
{
    return style >= 0 && style < numStyles ? kStyleToEngine[static_cast<size_t> (style)] : 0;
}

// Styles that set the Clean engine's research amount; the others keep it.
inline bool styleSetsResearchAmount (long style) noexcept
{
    return style == 0 || style == 1 || style == 6 || style == 8 || style < 0 || style >= numStyles;
}

} // namespace varncomp
