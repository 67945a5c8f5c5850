#pragma once

#include <algorithm>
#include <cmath>

namespace varncomp
{

// The engines accept any float controls: a non-finite value takes the
// engine's fallback, then the engine's limits apply.
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// Audio samples: anything non-finite is processed as silence.
inline float finiteSample (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

inline float finiteOrLimited (float value, float fallback, float lowest, float highest) noexcept
{
    return std::clamp (finiteOr (value, fallback), lowest, highest);
}

} // namespace varncomp
