#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace varncomp::test
{

// A consumer-side stand-in for the exchange rings: the test decides what is
// queued, the generation, the dropped count and whether the claim is free,
// and can change the generation while a drain is reading.
template <typename Entry>
struct ScriptedCollector
{
    std::deque<Entry> queued;
    std::uint64_t generation = 1;
    std::uint64_t dropped = 0;
    bool claimHeld = false;
    std::size_t pops = 0;
    std::function<void (ScriptedCollector&)> afterPop; // runs after every pop

    bool tryClaimConsumer()
    {
        if (claimHeld)
            return false;
        claimHeld = true;
        return true;
    }
    void releaseConsumer() { claimHeld = false; }
    void discardUnread() { queued.clear(); }
    std::uint64_t currentGeneration() const { return generation; }
    std::uint64_t droppedCount() const { return dropped; }

    bool tryPop (Entry& entry)
    {
        if (queued.empty())
            return false;
        entry = queued.front();
        queued.pop_front();
        ++pops;
        if (afterPop)
            afterPop (*this);
        return true;
    }
};

} // namespace varncomp::test
