#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace varncomp
{

// Everything that belongs to `length` consecutive output samples (output, raw
// input, gains, meters), one row per field, so that every stage after the
// style mix works along rows and delays whole records by moving rows.
template <std::size_t length>
struct OutputRecords
{
    static constexpr int rowCount = 13;

    float output[2][length] {};          // mixed engine output per channel
    float wet[2][length] {};             // the wet part of output per channel
    float dryInput[2][length] {};        // raw main input, the bypass path
    float outputGain[length] {};         // linear
    float bypassMix[length] {};          // 0 processed .. 1 raw input
    float styleReductionDb[length] {};   // >= 0
    float appliedReductionDb[length] {}; // >= 0, after the accent gain
    float accentInPeak[length] {};       // linear
    float accentOutPeak[length] {};      // linear
    float actionDb[length] {};           // signed, positive = boost

    // Every row, always in this order.
    std::array<float*, rowCount> rows() noexcept
    {
        return { output[0],        output[1],          wet[0],       wet[1],        dryInput[0], dryInput[1], outputGain, bypassMix,
                 styleReductionDb, appliedReductionDb, accentInPeak, accentOutPeak, actionDb };
    }

    void clear() noexcept
    {
        for (float* row : rows())
            std::fill_n (row, length, 0.0f);
    }
};

} // namespace varncomp
