#pragma once

#include <bit>
#include <cstdint>

namespace varncomp
{

// A static gain law over a run of levels in dB: targets[i] =
// Law::targetGainDb (levelsDb[i], controls). The law is a pure function of
// the level, so a level that repeats the one before (silence at the floor, a
// resting detector) takes the previous target.
template <typename Law, typename Controls>
void lawTargets (const float* levelsDb, double* targets, int count, const Controls& controls) noexcept
{
    std::uint32_t previousBits = 0;
    double previousTarget = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const auto bits = std::bit_cast<std::uint32_t> (levelsDb[i]);
        if (i == 0 || bits != previousBits)
        {
            previousTarget = static_cast<double> (Law::targetGainDb (levelsDb[i], controls));
            previousBits = bits;
        }
        targets[i] = previousTarget;
    }
}

} // namespace varncomp
