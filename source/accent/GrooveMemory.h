#pragma once

#include <cstdint>

namespace varncomp::accent
{

// Stand-in: remembers nothing; restore accepts any snapshot and forgets it.
// Its nested records are final: the display, the stored state and restore
// exchange bars through them.
class GrooveMemory
{
public:
    static constexpr int maxBars = 8;
    static constexpr int maxHitsPerBar = 128;

    // One remembered hit.
    struct BarHit
    {
        float position = 0.0f; // quarters from the bar start, -0.25..bar length (negative: just before the line)
        std::int32_t lane = 0; // 0..3: LOW, LO-MID, HI-MID, HIGH
        float levelDb = -120.0f;
        float prominence = 1.0f; // 0..1
    };

    // One remembered bar; the first hitCount hits are valid, in arrival order.
    struct Bar
    {
        std::int64_t number = 0;     // bar index on the host's grid
        float lengthQuarters = 4.0f; // (0, 16]
        std::int32_t hitCount = 0;   // 0..128
        BarHit hits[maxHitsPerBar] {};
    };

    // The remembered bars, newest first: entry k was committed k commits
    // before entry 0. Entries from count on keep their defaults.
    struct Snapshot
    {
        Bar bars[maxBars] {};
        std::int32_t count = 0; // 0..8
    };

    std::int32_t count = 0;
    std::int32_t head = -1;

    bool restore (const Snapshot&) noexcept { return true; }
    void clear() noexcept
    {
        count = 0;
        head = -1;
    }
    Snapshot snapshot() const noexcept { return {}; }
};

} // namespace varncomp::accent
