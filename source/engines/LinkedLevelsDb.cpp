#include "engines/LinkedLevelsDb.h"

#include "engines/DetectorLevelDbArray.h"
#include "engines/EngineSubChunk.h"

#include <algorithm>

namespace varncomp
{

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
        int found = 0;
        for (int i = start; i < start + length; ++i)
        {
            secondLevelsDb[i] = firstLevelsDb[i];
            if (secondLevels[i] != firstLevels[i])
            {
                positions[found] = i;
                distinct[found] = secondLevels[i];
                ++found;
            }
        }

        detectorLevelDbArray (distinct, distinctDb, found);
        for (int k = 0; k < found; ++k)
            secondLevelsDb[positions[k]] = distinctDb[k];
        differing += found;
    }
    return differing;
}

} // namespace varncomp
