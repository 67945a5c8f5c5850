/*
 * Looks up a level-to-dB conversion among four kept slots by comparing the levels byte for byte,
 * and copies the stored dB values on a hit. On a miss it converts and overwrites slots in
 * round-robin order.
 */
#include "engines/LevelsDbMemo.h"

#include "engines/DetectorLevelDbArray.h"

#include <algorithm>
#include <cstring>

namespace varncomp
{

void LevelsDbMemo::convert (const double* levels, float* levelsDb, int count) noexcept
{
    // Counts outside 1 to maxLevels bypass the memo, because they would not fit a slot.
    if (count <= 0 || count > maxLevels)
    {
        detectorLevelDbArray (levels, levelsDb, count);
        return;
    }

    const auto bytes = sizeof (double) * static_cast<std::size_t> (count);
    // memcmp compares bits, so -0 and 0 count as different and identical NaNs match.
    for (const auto& conversion : kept)
        if (conversion.count == count && std::memcmp (conversion.levels, levels, bytes) == 0)
        {
            std::copy_n (conversion.levelsDb, count, levelsDb);
            return;
        }

    detectorLevelDbArray (levels, levelsDb, count);

    auto& slot = kept[static_cast<std::size_t> (nextSlot)];
    nextSlot = (nextSlot + 1) % static_cast<int> (kept.size());
    slot.count = count;
    std::copy_n (levels, count, slot.levels);
    std::copy_n (levelsDb, count, slot.levelsDb);
}

void detectorLevelDbArray (const double* levels, float* levelsDb, int count, LevelsDbMemo* memo) noexcept
{
    if (memo == nullptr)
        detectorLevelDbArray (levels, levelsDb, count);
    else
        memo->convert (levels, levelsDb, count);
}

} // namespace varncomp
