/*
 * Computes an in-place forward FFT of a power-of-two span: a bit-reversal reorder, then log2(n)
 * butterfly stages.
 */
#include "editor/sidechain/RadixTwoFft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace varncomp
{
namespace
{
bool isPowerOfTwo (std::size_t n) noexcept
{
    // n & (n - 1) clears the lowest set bit, which leaves zero only when a single bit was set.
    return n > 0 && (n & (n - 1)) == 0;
}

void bitReversePermute (std::span<std::complex<double>> data) noexcept
{
    const auto n = data.size();
    // j holds i bit-reversed, advanced by adding one from the top bit down. For n = 8, i = 1 gives
    // j = 4, and each pair is swapped once since i < j.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }
}
} // namespace

void radixTwoFft (std::span<std::complex<double>> data) noexcept
{
    const auto n = data.size();
    if (! isPowerOfTwo (n))
        return;

    bitReversePermute (data);
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        // The twiddle is e^(-2πi/len); the negative sign makes this the forward transform.
        const double angle = -2.0 * std::numbers::pi / static_cast<double> (len);
        const std::complex<double> step { std::cos (angle), std::sin (angle) };
        const auto half = len / 2;
        for (std::size_t start = 0; start < n; start += len)
        {
            std::complex<double> w { 1.0, 0.0 };
            for (std::size_t k = start; k < start + half; ++k)
            {
                const auto u = data[k];
                const auto v = data[k + half] * w;
                data[k] = u + v;
                data[k + half] = u - v;
                // Stepping w by multiplication avoids a cos/sin per butterfly.
                w *= step;
            }
        }
    }
}

} // namespace varncomp
