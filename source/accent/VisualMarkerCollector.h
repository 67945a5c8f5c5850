#pragma once

#include "accent/AccentMemory.h"
#include "accent/VisualMarker.h"
#include "processor/StampedCollector.h"

#include <cstddef>
#include <cstdint>

namespace varncomp::accent
{

// Hands the accent memory's hit markers from the audio thread to one display
// consumer (see StampedCollector and ExchangeRing for the consumer side).
// A marker that finds the ring full is lost and counted; the next one is
// tried on its own.
//
// Threads: push() on the audio thread; resetProducer() on the host's control
// thread while no block runs.
template <std::size_t capacity>
class VisualMarkerCollector : public StampedCollector<VisualMarker, capacity>
{
public:
    // `outputSample`: where the marker's onset leaves the plug-in.
    void push (const AccentMemory::Marker& marker, std::int64_t outputSample) noexcept
    {
        this->tryPush (VisualMarker { this->generationToStamp(), outputSample, marker.onsetSample, marker.barNumber, marker.position,
                                      marker.barLength, marker.score, marker.amount, marker.lane, marker.levelDb, marker.prominence });
    }

    // Markers pushed from now on belong to a new generation; queued ones stay.
    void resetProducer() noexcept { this->startNewGeneration(); }
};

} // namespace varncomp::accent
