/*
 * Sums per-engine values weighted per sample, and finds the first engine holding full weight at a
 * sample.
 */
#include "processor/WeightedSums.h"

#include <algorithm>

namespace varncomp
{

void weightedSums (const float* const* weights, const float* const* values, int count, int length, float* out) noexcept
{
    std::fill_n (out, length, 0.0f);
    for (int k = 0; k < count; ++k)
    {
        const float* w = weights[k];
        const float* v = values[k];
        for (int i = 0; i < length; ++i)
            out[i] += w[i] * v[i];
    }
}

int firstFullWeight (const float* const* weights, const int* order, int count, int i) noexcept
{
    // The order array decides which engine wins when several weights reach 1; its entries index
    // weights.
    for (int n = 0; n < count; ++n)
        if (weights[order[n]][i] >= 1.0f)
            return order[n];
    return -1;
}

} // namespace varncomp
