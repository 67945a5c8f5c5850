#pragma once

namespace varncomp
{

// The style mix's per-sample sums, worked column by column over a chunk so
// that the compiler can run many samples at once; each sample still gets the
// same single-precision operations in the same engine order.

// out[i] = weights[0][i] * values[0][i] + ... + weights[count - 1][i] * values[count - 1][i],
// added from +0 in that order.
void weightedSums (const float* const* weights, const float* const* values, int count, int length, float* out) noexcept;

// The engine whose weight at sample i is 1 or more, looking at the engines in
// `order` one after the other; -1 when there is none.
int firstFullWeight (const float* const* weights, const int* order, int count, int i) noexcept;

} // namespace varncomp
