#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace varncomp
{

// std::isfinite in a form the compiler can run on many samples at once.
inline bool isFiniteValue (float value) noexcept
{
    return std::abs (value) <= std::numeric_limits<float>::max();
}

// out[i] = the largest finite magnitude among rows[0][i] .. rows[count - 1][i],
// or +0 when there is none.
inline void largestFiniteMagnitudes (const float* const* rows, int count, int length, float* out) noexcept
{
    std::fill_n (out, length, 0.0f);
    for (int r = 0; r < count; ++r)
    {
        const float* row = rows[r];
        for (int i = 0; i < length; ++i)
        {
            const float magnitude = std::abs (row[i]);
            out[i] = isFiniteValue (magnitude) ? std::max (out[i], magnitude) : out[i];
        }
    }
}

// The largest of `start` and values[0 .. count), worked several values at a
// time. That gives what one running maximum gives as long as no value is NaN
// and `start` is +0 or more: a lane only ever takes a larger value, so no two
// lanes can tie as +0 and -0.
float largestOf (const float* values, int count, float start) noexcept;

// The same over valueAt (0) .. valueAt (count - 1), which are worked out a
// piece at a time into a row first so that the compiler can run them on many
// samples at once.
template <typename ValueAt>
float largestOf (int count, float start, ValueAt&& valueAt) noexcept
{
    constexpr int piece = 256;
    float values[piece];
    float largest = start;
    for (int done = 0; done < count; done += piece)
    {
        const int length = std::min (piece, count - done);
        for (int i = 0; i < length; ++i)
            values[i] = valueAt (done + i);
        largest = largestOf (values, length, largest);
    }
    return largest;
}

} // namespace varncomp
