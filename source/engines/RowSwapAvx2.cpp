/*
 * The AVX2 copy of the shared swap loop, to be called only on CPUs with AVX2.
 */
#include "engines/RowSwapLanes.h"
#include "engines/RowSwapPaths.h"

#include <xsimd/xsimd.hpp>

namespace varncomp
{

void swapFloatsAvx2 (float* a, float* b, int count) noexcept
{
    row_swap_lanes::swapFloats<xsimd::avx2> (a, b, count);
}

} // namespace varncomp
