#pragma once

#include <cstdint>

namespace varncomp
{

// What the editor knows of one exchange ring it drains: whether it holds the
// ring's consumer claim, and the producer generation and dropped count it
// last saw. A change of either is a discontinuity in what it shows.
struct ConsumerClaim
{
    bool claimed = false;
    std::uint64_t seenGeneration = 0;
    std::uint64_t seenDropped = 0;
    // The dropped count when this editor took the claim: entries lost while
    // no editor was draining are not this editor's news.
    std::uint64_t droppedAtClaim = 0;

    std::uint64_t droppedSinceClaim() const noexcept { return seenDropped - droppedAtClaim; }
};

// Takes the ring's consumer claim when it is free. A new holder starts at the
// newest entry: whatever was queued before it opened is skipped.
template <typename Collector>
bool tryTakeClaim (Collector& collector, ConsumerClaim& claim) noexcept
{
    if (claim.claimed)
        return true;
    if (! collector.tryClaimConsumer())
        return false;

    claim.claimed = true;
    collector.discardUnread();
    claim.seenGeneration = collector.currentGeneration();
    claim.seenDropped = collector.droppedCount();
    claim.droppedAtClaim = claim.seenDropped;
    return true;
}

// Gives the claim back; only its holder may.
template <typename Collector>
void releaseClaim (Collector& collector, ConsumerClaim& claim) noexcept
{
    if (claim.claimed)
        collector.releaseConsumer();
    claim.claimed = false;
}

// Catches up with a reset (new generation) or an overflow (dropped count
// grew) before reading. Returns true when what the editor held must go; an
// overflow also restarts reading at the newest entry, since the entries just
// before the loss no longer connect to what follows.
template <typename Collector>
bool resynchronise (Collector& collector, ConsumerClaim& claim) noexcept
{
    const auto generation = collector.currentGeneration();
    const auto dropped = collector.droppedCount();
    if (generation == claim.seenGeneration && dropped == claim.seenDropped)
        return false;

    if (dropped != claim.seenDropped)
        collector.discardUnread();
    claim.seenGeneration = generation;
    claim.seenDropped = dropped;
    return true;
}

} // namespace varncomp
