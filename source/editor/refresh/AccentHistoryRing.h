#pragma once

#include "editor/refresh/AccentVisualData.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace varncomp
{

// The editor's last six seconds of history: 720 points at 120 per second,
// overwritten oldest first. Painting copies them out oldest first, so the
// drawing code only ever sees one contiguous run.
class AccentHistoryRing
{
public:
    static constexpr std::size_t capacity = 720;
    using Points = std::array<AccentHistoryPoint, capacity>;

    void clear() noexcept
    {
        head = 0;
        count = 0;
        newestEnd = 0;
    }

    void store (const AccentHistoryPoint& point) noexcept
    {
        points[head] = point;
        newestEnd = point.endSample;
        head = (head + 1) % capacity;
        count = count < capacity ? count + 1 : capacity;
    }

    // Copies the stored points oldest first into `out`; returns how many.
    std::size_t copyOldestFirst (Points& out) const noexcept
    {
        const auto oldest = (head + capacity - count) % capacity;
        for (std::size_t i = 0; i < count; ++i)
            out[i] = points[(oldest + i) % capacity];
        return count;
    }

    std::size_t size() const noexcept { return count; }
    std::size_t nextSlot() const noexcept { return head; }
    // endSample of the newest stored point; 0 while empty.
    std::uint64_t newestEndSample() const noexcept { return newestEnd; }

private:
    Points points {};
    std::size_t head = 0;
    std::size_t count = 0;
    std::uint64_t newestEnd = 0;
};

} // namespace varncomp
