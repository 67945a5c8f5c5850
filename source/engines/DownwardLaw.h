#pragma once

#include <algorithm>

namespace varncomp
{

// What the two reducing signature-B laws (Vocal, Vari-Mu) have in common: they
// listen to the detector only, and the smoothed gain is floored at the ramped
// range.
struct DownwardLaw
{
    static constexpr bool reportsReduction = true;

    void prepare (double) noexcept {}
    void clear() noexcept {}
    template <bool stereo>
    void followMain (const float* const*, const double*, int) noexcept
    {
    }

    template <typename Controls>
    static double limit (int, int, double gainDb, double rangeDb, const Controls&) noexcept
    {
        return std::max (-rangeDb, gainDb);
    }
};

} // namespace varncomp
