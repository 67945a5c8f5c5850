#pragma once

#include <cmath>

namespace varncomp
{

// A gain parameter in dB as a linear factor; -100 dB and below is silence.
inline float gainForDecibels (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}

} // namespace varncomp
