#include "accent/GrooveMemory.h"

#include "accent/AccentRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varncomp::accent
{
namespace
{
constexpr float earliestHitPosition = -0.25f;
constexpr std::int32_t laneCount = 4;

bool isValidHit (const GrooveMemory::BarHit& hit, float lengthQuarters) noexcept
{
    return std::isfinite (hit.position) && hit.position >= earliestHitPosition && hit.position <= lengthQuarters && hit.lane >= 0 &&
           hit.lane < laneCount && std::isfinite (hit.levelDb) && std::isfinite (hit.prominence) && hit.prominence >= 0.0f &&
           hit.prominence <= 1.0f;
}

// A bar is at least the smallest normal float long. The audio thread restores
// with denormals flushed, where a shorter, subnormal length compares as 0,
// while a load's check on the message thread would take it: the two must
// agree, or a held groove that loaded would be dropped by the block.
bool hasUsableLength (const GrooveMemory::Bar& bar) noexcept
{
    return std::isfinite (bar.lengthQuarters) && bar.lengthQuarters >= std::numeric_limits<float>::min() &&
           bar.lengthQuarters <= static_cast<float> (longestBarQuarters);
}

bool isValidBar (const GrooveMemory::Bar& bar) noexcept
{
    if (! hasUsableLength (bar))
        return false;
    if (bar.hitCount < 0 || bar.hitCount > GrooveMemory::maxHitsPerBar)
        return false;
    return std::all_of (bar.hits, bar.hits + bar.hitCount, [&] (const auto& hit) { return isValidHit (hit, bar.lengthQuarters); });
}
} // namespace

void GrooveMemory::commit (const Bar& bar) noexcept
{
    head = (head + 1) % maxBars;
    ring[head] = bar;
    count = std::min (count + 1, maxBars);
}

void GrooveMemory::clear() noexcept
{
    count = 0;
    head = -1;
}

bool GrooveMemory::restore (const Snapshot& snapshot) noexcept
{
    if (snapshot.count < 0 || snapshot.count > maxBars)
        return false;
    if (! std::all_of (snapshot.bars, snapshot.bars + snapshot.count, isValidBar))
        return false;

    clear();
    for (int k = snapshot.count - 1; k >= 0; --k)
        commit (snapshot.bars[k]);
    return true;
}

const GrooveMemory::Bar& GrooveMemory::newest (int k) const noexcept
{
    return ring[(head - k + maxBars) % maxBars];
}

GrooveMemory::Snapshot GrooveMemory::snapshot() const noexcept
{
    Snapshot copy;
    copy.count = count;
    for (int k = 0; k < count; ++k)
        copy.bars[k] = newest (k);
    return copy;
}

} // namespace varncomp::accent
