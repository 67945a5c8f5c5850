#pragma once

// Included only by the per-instruction-set files: each compiles the loop with
// its own flags, and `Arch` keeps their copies apart.

namespace varncomp::row_swap_lanes
{

template <class Arch>
void swapFloats (float* a, float* b, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float kept = a[i];
        a[i] = b[i];
        b[i] = kept;
    }
}

} // namespace varncomp::row_swap_lanes
