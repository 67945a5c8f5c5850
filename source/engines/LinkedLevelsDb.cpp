#include "engines/LinkedLevelsDb.h"

#include "engines/DetectorLevelDbArray.h"
#include "engines/EngineSubChunk.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>

namespace varncomp
{
namespace
{
using Batch = xsimd::batch<double>;

// Appends, in order, the position and second level of every sample whose
// two levels differ (NaN differs from everything, -0 equals 0, as the
// comparison of two doubles has it). Levels mostly agree under a full link,
// so four samples are ruled out at once.
int collectDiffering (const double* first, const double* second, int length, int offset, int* positions, double* distinct) noexcept
{
    constexpr int width = static_cast<int> (Batch::size);
    constexpr int stride = 2 * width;
    int found = 0;
    const auto collect = [&] (int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            if (second[i] != first[i])
            {
                positions[found] = offset + i;
                distinct[found] = second[i];
                ++found;
            }
        }
    };

    int i = 0;
    for (; i + stride <= length; i += stride)
    {
        const auto differs = Batch::load_unaligned (first + i) != Batch::load_unaligned (second + i) ||
                             Batch::load_unaligned (first + i + width) != Batch::load_unaligned (second + i + width);
        if (xsimd::any (differs))
            collect (i, i + stride);
    }
    collect (i, length);
    return found;
}
} // namespace

int secondChannelLevelsDb (const double* firstLevels, const double* secondLevels, const float* firstLevelsDb, float* secondLevelsDb,
                           int count) noexcept
{
    int positions[engineSubChunkLength];
    double distinct[engineSubChunkLength];
    float distinctDb[engineSubChunkLength];
    int differing = 0;

    for (int start = 0; start < count; start += engineSubChunkLength)
    {
        const int length = std::min (engineSubChunkLength, count - start);
        std::copy_n (firstLevelsDb + start, length, secondLevelsDb + start);
        const int found = collectDiffering (firstLevels + start, secondLevels + start, length, start, positions, distinct);

        detectorLevelDbArray (distinct, distinctDb, found);
        for (int k = 0; k < found; ++k)
            secondLevelsDb[positions[k]] = distinctDb[k];
        differing += found;
    }
    return differing;
}

} // namespace varncomp
