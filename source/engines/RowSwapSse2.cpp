/*
 * The SSE2 copy of the shared swap loop, used where the CPU lacks AVX2.
 */
#include "engines/RowSwapLanes.h"
#include "engines/RowSwapPaths.h"

#include <xsimd/xsimd.hpp>

namespace varncomp
{

void swapFloatsSse2 (float* a, float* b, int count) noexcept
{
    row_swap_lanes::swapFloats<xsimd::sse2> (a, b, count);
}

} // namespace varncomp
