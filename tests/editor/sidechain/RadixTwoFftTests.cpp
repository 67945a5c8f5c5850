/*
 * Checks varncomp::radixTwoFft, which transforms a vector of complex doubles in place, against a
 * direct O(n²) DFT at every power of two from 1 to 2048. It also checks that a length that is not
 * a power of two comes back unchanged.
 */
#include "editor/sidechain/RadixTwoFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using Complex = std::complex<double>;

std::vector<Complex> naiveDft (const std::vector<Complex>& input)
{
    const auto n = input.size();
    std::vector<Complex> output (n);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t t = 0; t < n; ++t)
            output[k] += input[t] * std::polar (1.0, -2.0 * std::numbers::pi * static_cast<double> ((k * t) % n) / static_cast<double> (n));
    return output;
}
} // namespace

// Every power of two up to the analysis size agrees with the textbook sum;
// 1e-9 of the largest bin leaves room for the stepped twiddles' rounding.
TEST (RadixTwoFft, EqualsNaiveDftAtEveryPowerOfTwo)
{
    // A fixed seed makes every run test the same data.
    std::mt19937 generator (7);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    for (std::size_t n = 1; n <= 2048; n *= 2)
    {
        std::vector<Complex> data (n);
        for (auto& x : data)
            x = { value (generator), value (generator) };
        const auto expected = naiveDft (data);
        varncomp::radixTwoFft (data);

        double largest = 0.0;
        for (const auto& x : expected)
            largest = std::max (largest, std::abs (x));
        for (std::size_t k = 0; k < n; ++k)
            ASSERT_LE (std::abs (data[k] - expected[k]), 1.0e-9 * largest) << "size " << n << " bin " << k;
    }
}

TEST (RadixTwoFft, LeavesOtherSizesUntouched)
{
    std::vector<Complex> data { { 1.0, 0.0 }, { 2.0, 0.0 }, { 3.0, 0.0 } };
    const auto before = data;
    varncomp::radixTwoFft (data);
    EXPECT_EQ (data, before);
}
