#pragma once

#include "accent/VisualMarkerCollector.h"
#include "processor/HistoryCollector.h"

namespace varncomp::test
{

// Feeds the history ring `points` points of steady level, as the audio
// thread would: the point clock runs at 48 kHz until prepared, a point
// every 400 samples.
inline void pushHistoryPoints (HistoryCollector<1024>& history, int points)
{
    for (int i = 0; i < points * 400; ++i)
        history.accumulate ({ 0.5f, 0.5f, 0.5f, 0.5f }, 1.0f, 1.0f, 0.0f, 0.0f);
}

// Pushes `count` hit markers; beyond the ring's free room they count as dropped.
inline void pushMarkers (accent::VisualMarkerCollector<1024>& markers, int count)
{
    for (int i = 0; i < count; ++i)
        markers.push ({}, i);
}

} // namespace varncomp::test
