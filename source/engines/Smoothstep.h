#pragma once

namespace varncomp
{

// 0 at t = 0, 1 at t = 1, flat at both ends; t must already lie in 0 .. 1.
inline double smoothstep (double t) noexcept
{
    return t * t * (3.0 - 2.0 * t);
}

} // namespace varncomp
