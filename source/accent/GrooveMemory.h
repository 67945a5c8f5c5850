#pragma once

#include <cstdint>

namespace varncomp::accent
{

// The last eight committed bars of hits: the reference every new hit is
// scored against.
//
// A ring of eight bars; `head` is the slot of the newest and the k-th newest
// is ring[(head - k) mod 8]. Once eight bars are held, each commit overwrites
// the oldest. Snapshots list the bars in that newest-first order, and
// restore() takes them back in the same order.
//
// Thread: the audio thread while blocks run; the processor also restores and
// clears it at block start and in prepareToPlay. Nothing here allocates,
// locks or throws.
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
        float lengthQuarters = 4.0f; // (0, longestBarQuarters]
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

    // Makes `bar` the newest; the oldest is overwritten once eight are held.
    void commit (const Bar& bar) noexcept;

    // Forgets every bar. The slots keep their contents but are no longer read.
    void clear() noexcept;

    // Replaces the memory with the snapshot's bars, entry count - 1 committed
    // first so that entry 0 ends as the newest. A count outside 0..8, or a
    // bar or hit outside the ranges of the records above (non-finite values
    // included, and a bar length below the smallest normal float, so the
    // answer is the same with denormals flushed or not), refuses the whole
    // snapshot and leaves the memory unchanged.
    bool restore (const Snapshot& snapshot) noexcept;

    // The k-th newest bar; k must be below count.
    const Bar& newest (int k) const noexcept;

    // The held bars, newest first.
    Snapshot snapshot() const noexcept;

    Bar ring[maxBars] {};
    std::int32_t count = 0; // 0..8
    std::int32_t head = -1; // slot of the newest bar; -1 when empty
};

} // namespace varncomp::accent
