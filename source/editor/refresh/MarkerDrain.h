#pragma once

#include "accent/VisualMarker.h"
#include "editor/refresh/ConsumerClaim.h"
#include "editor/refresh/HistoryDrain.h"

#include <cstddef>
#include <vector>

namespace varncomp
{

// The marker list holds at most 512 hits; when full, the oldest half goes at
// once, so erasing stays rare and the list never grows past what the panel
// reserved (no allocation while draining).
inline constexpr std::size_t markerListCapacity = 512;
inline constexpr std::size_t markersErasedWhenFull = 256;

void appendMarker (std::vector<accent::VisualMarker>& markers, const accent::VisualMarker& marker);

// One tick's reading of the marker ring. Returns false when another editor
// holds the ring (the list is left alone).
template <typename Collector>
bool drainMarkers (Collector& collector, ConsumerClaim& claim, std::vector<accent::VisualMarker>& markers)
{
    if (! claim.claimed)
    {
        if (! tryTakeClaim (collector, claim))
            return false;
        markers.clear();
    }

    if (resynchronise (collector, claim))
        markers.clear();

    accent::VisualMarker marker;
    for (std::size_t taken = 0; taken < maxEntriesPerTick && collector.tryPop (marker); ++taken)
        if (marker.generation == claim.seenGeneration)
            appendMarker (markers, marker);
    return true;
}

} // namespace varncomp
