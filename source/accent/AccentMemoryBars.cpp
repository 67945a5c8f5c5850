// The accent memory's bar bookkeeping: which hits make up a bar, and when a
// bar goes into the groove memory.

#include "accent/AccentMemory.h"

#include <algorithm>

namespace varncomp::accent
{
namespace
{
void startBar (GrooveMemory::Bar& bar, const GrooveClock::Sample& sample) noexcept
{
    bar.number = sample.barIndex;
    bar.lengthQuarters = static_cast<float> (sample.barLength);
    bar.hitCount = 0;
}

// A full bar keeps the hits it has.
void append (GrooveMemory::Bar& bar, const GrooveMemory::BarHit& hit) noexcept
{
    if (bar.hitCount < GrooveMemory::maxHitsPerBar)
        bar.hits[bar.hitCount++] = hit;
}
} // namespace

void AccentMemory::openFirstBar (const GrooveClock::Sample& sample) noexcept
{
    startBar (openBar, sample);
    openSeenFromLine = sample.startedOnLine;
    barOpen = true;
}

void AccentMemory::closeBar (const GrooveClock::Sample& sample) noexcept
{
    settleParkedBar();

    if (isStillMeasuring (openBar.number))
    {
        parkedBar = openBar;
        parkedSeenFromLine = openSeenFromLine;
        barParked = true;
    }
    else
    {
        commitIfCommittable (openBar, openSeenFromLine);
    }

    startBar (openBar, sample);
    openSeenFromLine = true;

    if (earlyHits.count > 0 && earlyHits.barNumber == openBar.number)
        for (int i = 0; i < earlyHits.count; ++i)
            append (openBar, earlyHits.hits[i]);
    earlyHits.count = 0;
}

void AccentMemory::storeHit (std::int64_t barNumber, const GrooveMemory::BarHit& hit) noexcept
{
    if (barOpen && openBar.number == barNumber)
    {
        append (openBar, hit);
    }
    else if (barParked && parkedBar.number == barNumber)
    {
        append (parkedBar, hit);
        if (! isStillMeasuring (barNumber))
            settleParkedBar();
    }
    else if (barOpen && barNumber == openBar.number + 1)
    {
        if (earlyHits.count == 0)
            earlyHits.barNumber = barNumber;
        if (earlyHits.count < EarlyHits::capacity && earlyHits.barNumber == barNumber)
            earlyHits.hits[earlyHits.count++] = hit;
    }
}

void AccentMemory::settleParkedBar() noexcept
{
    if (barParked)
        commitIfCommittable (parkedBar, parkedSeenFromLine);
    barParked = false;
}

void AccentMemory::dropBarsOnRelock() noexcept
{
    // A jump exactly at the bar's end (a loop of whole bars) still completed the bar.
    if (clock.reachedBarEnd && barOpen && ! barParked)
        commitIfCommittable (openBar, openSeenFromLine);
    barOpen = false;
    barParked = false;
    earlyHits.count = 0;
}

// A lane whose window closed at this very sample but whose hit is not handled
// yet still counts: the detector closes all of a sample's windows before the
// lanes are handled one by one, and the parked bar must wait for every one of
// them.
bool AccentMemory::isStillMeasuring (std::int64_t barNumber) const noexcept
{
    return std::any_of (std::begin (pending), std::end (pending),
                        [barNumber] (const PendingHit& lane) { return lane.measuring && lane.query.barNumber == barNumber; });
}

// Only whole bars are remembered, never an empty one, and nothing while the
// groove is held.
void AccentMemory::commitIfCommittable (const GrooveMemory::Bar& bar, bool seenFromLine) noexcept
{
    if (seenFromLine && bar.hitCount >= 1 && ! hold)
        grooveMemory.commit (bar);
}

} // namespace varncomp::accent
