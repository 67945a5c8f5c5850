#include "processor/RowPeaks.h"

#include <xsimd/xsimd.hpp>

namespace varncomp
{

float largestOf (const float* values, int count, float start) noexcept
{
    // The baseline instruction set: the lanes hold what a running maximum
    // would, on every CPU.
    using Lanes = xsimd::batch<float, xsimd::sse2>;
    constexpr int width = static_cast<int> (Lanes::size);

    Lanes lanes (start);
    int i = 0;
    for (; i + width <= count; i += width)
    {
        const auto next = Lanes::load_unaligned (values + i);
        lanes = xsimd::select (lanes < next, next, lanes);
    }

    alignas (Lanes::arch_type::alignment()) float lane[width];
    lanes.store_aligned (lane);
    float largest = start;
    for (const float value : lane)
        largest = std::max (largest, value);
    for (; i < count; ++i)
        largest = std::max (largest, values[i]);
    return largest;
}

} // namespace varncomp
