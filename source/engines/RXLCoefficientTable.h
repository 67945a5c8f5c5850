#pragma once

#include <array>

namespace varncomp
{

// One-pole coefficients for time constants from 0.005 ms to 10 s, spaced
// evenly on a logarithmic scale, so the RXL engine can turn its attack and
// release times into coefficients without an exponential per block.
// fill() runs at preparation; lookups are real-time safe.
class RXLCoefficientTable
{
public:
    static constexpr int steps = 4096;

    // Fills entries 0 .. 4095 for 0.005 ms x 2,000,000^(i / 4096) and entry
    // 4096 for 10 s, at the given (valid) sample rate.
    void fill (double sampleRate) noexcept;

    // Coefficient for a time in ms, interpolated linearly between the two
    // nearest entries by logarithmic position. Times below 0.005 ms (or NaN)
    // read entry 0; 10 s and longer read entry 4096.
    double coefficientFor (double timeMs) const noexcept;

private:
    std::array<double, steps + 1> entries {};
};

} // namespace varncomp
