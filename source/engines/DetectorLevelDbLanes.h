#pragma once

// The SIMD body of detectorLevelDbArray. Included only by the per-architecture
// source files, each of which instantiates it for its own instruction set.
// Nothing here calls a non-template inline function: code built for a wider
// instruction set must never be what baseline callers link against.

#include <xsimd/xsimd.hpp>

#include <cstddef>
#include <cstdint>

namespace varncomp::level_db_lanes
{

// 20 log10 (2) and 20 / ln (10).
inline constexpr double decibelsPerOctave = 20.0 * 0.30102999566398119521;
inline constexpr double decibelsPerNeper = 20.0 / 2.30258509299404568402;

// The fast logarithm's series stops after its z^6 term, which leaves it
// within 2^-39.5 of the result (the first term left out is at most
// z^7 / 15 of it, z <= 0.0295), plus a few units in the last place of a
// double and the library's own error. 2^-37 of the result covers all of that
// with room to spare; only a float rounding boundary inside that band (about
// one level in four thousand) sends a value to the library.
inline constexpr double certainBand = 0x1p-37;

// Marks a value the fast path cannot decide; never a result of its own.
inline constexpr float undecided = __builtin_nanf ("");

// 20 log10 (x) for finite x >= 1e-12: x = 2^e m with m in (sqrt 0.5, sqrt 2],
// ln m = 2 atanh (s), s = (m - 1) / (m + 1), as an odd series in s.
// Always inlined into the batch below: as a call it would pass its batches
// through memory.
template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<double, Arch> approximateDecibels (const xsimd::batch<double, Arch>& x) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    using Bits = xsimd::batch<std::uint64_t, Arch>;

    const auto bits = xsimd::bitwise_cast<Bits> (x);
    // The biased exponent as a double: 2^52 + e, less 2^52 + 1023, exactly.
    const auto exponentField = bits >> 52;
    auto exponent = xsimd::bitwise_cast<Doubles> (exponentField | Bits (0x4330000000000000ull)) - Doubles (4503599627370496.0 + 1023.0);
    auto mantissa = xsimd::bitwise_cast<Doubles> ((bits & Bits (0x000fffffffffffffull)) | Bits (0x3ff0000000000000ull));

    const auto aboveRootTwo = mantissa > Doubles (1.41421356237309504880);
    mantissa = xsimd::select (aboveRootTwo, mantissa * Doubles (0.5), mantissa);
    exponent = xsimd::select (aboveRootTwo, exponent + Doubles (1.0), exponent);

    const auto f = mantissa - Doubles (1.0); // exact: m lies within a factor two of 1
    const auto s = f / (Doubles (2.0) + f);
    const auto z = s * s;
    // 2/3 + 2/5 z + ... + 2/13 z^5, in pairs so the terms do not wait on each other.
    const auto z2 = z * z;
    const auto z4 = z2 * z2;
    const auto low = (Doubles (2.0 / 3.0) + Doubles (2.0 / 5.0) * z) + z2 * (Doubles (2.0 / 7.0) + Doubles (2.0 / 9.0) * z);
    const auto high = Doubles (2.0 / 11.0) + Doubles (2.0 / 13.0) * z;
    const auto series = low + z4 * high;
    const auto logMantissa = s * Doubles (2.0) + s * (z * series);

    return exponent * Doubles (decibelsPerOctave) + logMantissa * Doubles (decibelsPerNeper);
}

// One batch of levels: writes each level's dB where its float is certain and
// `undecided` elsewhere (non-finite levels included).
// Always inlined into the loop over a run of levels, so that the run loads
// its constants once rather than once per batch.
template <class Arch>
[[gnu::always_inline]] inline void decideBatch (const double* levels, float* levelsDb) noexcept
{
    using Doubles = xsimd::batch<double, Arch>;
    constexpr auto lanes = Doubles::size;

    const auto level = Doubles::load_unaligned (levels);
    // As std::max (1e-12, level): anything not above the floor, NaN included, is the floor.
    const auto x = xsimd::select (Doubles (1e-12) < level, level, Doubles (1e-12));
    const auto finite = x <= Doubles (1.7976931348623157e308);

    const auto decibels = approximateDecibels (x);
    const auto band = xsimd::abs (decibels) * Doubles (certainBand);
    const auto nan = Doubles (__builtin_nan (""));
    const auto low = xsimd::select (finite, decibels - band, nan);
    const auto high = xsimd::select (finite, decibels + band, nan);

    alignas (64) double lows[lanes];
    alignas (64) double highs[lanes];
    low.store_aligned (lows);
    high.store_aligned (highs);
    for (std::size_t lane = 0; lane < lanes; ++lane)
    {
        const auto lowFloat = static_cast<float> (lows[lane]);
        const auto highFloat = static_cast<float> (highs[lane]);
        levelsDb[lane] = lowFloat == highFloat ? lowFloat : undecided;
    }
}

// How many of the written values are `undecided`; a plain loop the compiler
// turns into SIMD compares, far cheaper than testing each value on its own.
// Arch only keeps each instruction set's copy of the loop apart.
template <class Arch>
int countUndecided (const float* levelsDb, std::size_t total) noexcept
{
    int undecidedValues = 0;
    for (std::size_t i = 0; i < total; ++i)
        undecidedValues += levelsDb[i] != levelsDb[i] ? 1 : 0;
    return undecidedValues;
}

template <class Arch>
int decideLevelsDb (const double* levels, float* levelsDb, int count) noexcept
{
    constexpr std::size_t lanes = xsimd::batch<double, Arch>::size;
    const auto total = static_cast<std::size_t> (count > 0 ? count : 0);

    std::size_t i = 0;
    for (; i + lanes <= total; i += lanes)
        decideBatch<Arch> (levels + i, levelsDb + i);

    if (i == total)
        return countUndecided<Arch> (levelsDb, total);

    // The last few levels go through one padded batch.
    double paddedLevels[lanes];
    float paddedDb[lanes];
    for (std::size_t lane = 0; lane < lanes; ++lane)
        paddedLevels[lane] = i + lane < total ? levels[i + lane] : 1.0;
    decideBatch<Arch> (paddedLevels, paddedDb);
    for (std::size_t lane = 0; i + lane < total; ++lane)
        levelsDb[i + lane] = paddedDb[lane];
    return countUndecided<Arch> (levelsDb, total);
}

} // namespace varncomp::level_db_lanes
