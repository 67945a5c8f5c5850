#pragma once

// The SIMD body of shapeSamples. Included only by the per-architecture source
// files, each of which instantiates it for its own instruction set. Nothing
// here calls a non-template inline function: code built for a wider
// instruction set must never be what baseline callers link against.

#include "engines/WaveshaperLimits.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace varncomp::waveshaper_lanes
{

// ln 2 split so that k ln2High is exact for every k used here (its low 32
// bits are zero), and ln2Low what ln 2 has beyond it.
inline constexpr double ln2 = 0.693147180559945309417232121458176568;
inline constexpr double ln2High = std::bit_cast<double> (std::bit_cast<std::uint64_t> (ln2) & 0xffffffff00000000ull);
inline constexpr double ln2Low = static_cast<double> (0.693147180559945309417232121458176568L - static_cast<long double> (ln2High));

// Below this tanh (a) is a itself to double precision (a^3 / 3 is under half
// a unit in the last place); at or above the other it rounds to 1.
inline constexpr double tanhIsArgument = 0x1p-28;
inline constexpr double tanhIsOne = 20.0;

// e^y - 1 for 0 <= y <= 2 tanhIsOne: y = k ln 2 + r with |r| <= ln 2 / 2,
// e^r - 1 by its Taylor series to r^13 (the next term is about 2^-56 of the
// result), then 2^k (e^r - 1) + (2^k - 1).
template <class Arch>
xsimd::batch<double, Arch> expMinusOne (const xsimd::batch<double, Arch>& y) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    using Bits = xsimd::batch<std::uint64_t, Arch>;

    // Adding 1.5 x 2^52 rounds y / ln 2 to the nearest integer k and leaves k
    // in the low bits.
    constexpr double shifter = 0x1.8p52;
    const auto shifted = y * Doubles (1.0 / ln2) + Doubles (shifter);
    const auto k = shifted - Doubles (shifter);
    const auto r = (y - k * Doubles (ln2High)) - k * Doubles (ln2Low);

    // (e^r - 1 - r) / r^2 = 1/2! + r/3! + ... + r^11/13!, in pairs so the
    // terms do not wait on each other.
    const auto r2 = r * r;
    const auto r4 = r2 * r2;
    const auto r8 = r4 * r4;
    const auto p23 = Doubles (1.0 / 2.0) + Doubles (1.0 / 6.0) * r;
    const auto p45 = Doubles (1.0 / 24.0) + Doubles (1.0 / 120.0) * r;
    const auto p67 = Doubles (1.0 / 720.0) + Doubles (1.0 / 5040.0) * r;
    const auto p89 = Doubles (1.0 / 40320.0) + Doubles (1.0 / 362880.0) * r;
    const auto p1011 = Doubles (1.0 / 3628800.0) + Doubles (1.0 / 39916800.0) * r;
    const auto p1213 = Doubles (1.0 / 479001600.0) + Doubles (1.0 / 6227020800.0) * r;
    const auto low = (p23 + r2 * p45) + r4 * (p67 + r2 * p89);
    const auto high = p1011 + r2 * p1213;
    const auto series = r + r2 * (low + r8 * high);

    const auto exponentBits = (xsimd::bitwise_cast<Bits> (shifted) - xsimd::bitwise_cast<Bits> (Doubles (shifter)) + Bits (1023)) << 52;
    const auto scale = xsimd::bitwise_cast<Doubles> (exponentBits);
    return scale * series + (scale - Doubles (1.0));
}

// tanh (x) / d for finite x and d > 0, within a few units in the last place
// of a double: e^2|x| - 1 over (e^2|x| + 1) d, one division for both.
template <class Arch>
xsimd::batch<double, Arch> hyperbolicTangentOver (const xsimd::batch<double, Arch>& x, const xsimd::batch<double, Arch>& d) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;

    const auto a = xsimd::abs (x);
    // Arguments from tanhIsOne up are clamped only to keep e^y - 1 finite;
    // those lanes take 1 / d below.
    const auto t = expMinusOne (xsimd::min (a + a, Doubles (2.0 * tanhIsOne)));
    const auto tiny = a < Doubles (tanhIsArgument);
    const auto large = a >= Doubles (tanhIsOne);
    const auto numerator = xsimd::select (tiny, a, xsimd::select (large, Doubles (1.0), t));
    const auto denominator = xsimd::select (tiny || large, Doubles (1.0), t + Doubles (2.0)) * d;
    return xsimd::copysign (numerator / denominator, x);
}

// One batch: bounds each sample as the stage's input is bounded, then
// tanh (x drive) / drive where the drive is above 0.
template <class Arch>
[[gnu::always_inline]] inline void shapeBatch (double* samples, const double* drives) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;

    const auto value = Doubles::load_unaligned (samples);
    const auto drive = Doubles::load_unaligned (drives);

    // As std::clamp (value, -limit, limit) for finite values; anything else is 0.
    const auto limit = Doubles (waveshaperSampleLimit);
    const auto finite = xsimd::abs (value) <= Doubles (1.7976931348623157e308);
    auto bounded = xsimd::select (value < -limit, -limit, xsimd::select (limit < value, limit, value));
    bounded = xsimd::select (finite, bounded, Doubles (0.0));

    const auto shaped = hyperbolicTangentOver (bounded * drive, drive);
    xsimd::select (drive > Doubles (0.0), shaped, bounded).store_unaligned (samples);
}

template <class Arch>
void shapeSamples (double* samples, const double* drives, int count) noexcept
{
    constexpr std::size_t width = xsimd::batch<double, Arch>::size;
    constexpr int lanes = static_cast<int> (width);

    int i = 0;
    for (; i + lanes <= count; i += lanes)
        shapeBatch<Arch> (samples + i, drives + i);

    if (i >= count)
        return;

    // The last few samples go through one padded batch.
    const auto tail = static_cast<std::size_t> (count - i);
    double paddedSamples[width] {};
    double paddedDrives[width] {};
    std::copy_n (samples + i, tail, paddedSamples);
    std::copy_n (drives + i, tail, paddedDrives);
    shapeBatch<Arch> (paddedSamples, paddedDrives);
    std::copy_n (paddedSamples, tail, samples + i);
}

} // namespace varncomp::waveshaper_lanes
