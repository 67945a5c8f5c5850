#pragma once

// Everything the accent views can be handed at once, for the paint
// benchmarks: six seconds of history, 512 markers and eight remembered bars.

#include "accent/AccentSnapshots.h"
#include "accent/VisualMarker.h"
#include "editor/refresh/AccentVisualData.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace varnbench
{
using varncomp::AccentHistoryPoint;
using varncomp::accent::VisualMarker;
using varncomp::accent::VisualSnapshot;

inline constexpr std::uint64_t lastEnd = 48000 * 20; // 20 s after a reset at 48 kHz

// A groove of a hit every eighth note with a decaying level, so every column
// and every curve has work to do.
inline std::vector<AccentHistoryPoint> fullHistory()
{
    std::vector<AccentHistoryPoint> points (720);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const float phase = static_cast<float> (i % 30) / 30.0f;
        const float envelope = std::exp (-4.0f * phase);
        auto& p = points[i];
        p.endSample = lastEnd - 400 * (points.size() - 1 - i);
        p.accentInDb = -40.0f + 30.0f * envelope;
        p.accentOutDb = p.accentInDb + (i % 60 < 6 ? 2.0f : (i % 90 < 4 ? -1.5f : 0.0f));
        p.inputDb = p.accentInDb;
        p.outputDb = p.accentOutDb - 3.0f;
        p.styleReductionDb = 7.0f * envelope;
        p.appliedReductionDb = 8.0f * envelope;
        p.upDb = 3.0f * envelope;
        p.downDb = 5.0f * (1.0f - envelope);
    }
    return points;
}

inline std::vector<VisualMarker> fullMarkers()
{
    std::vector<VisualMarker> markers (512);
    for (std::size_t i = 0; i < markers.size(); ++i)
    {
        auto& m = markers[i];
        m.outputSample = static_cast<std::int64_t> (lastEnd) - 288000 + static_cast<std::int64_t> (i) * 560;
        m.barNumber = 40 + static_cast<std::int64_t> (i % 2);
        m.position = static_cast<float> (i % 16) * 0.25f;
        m.barLength = 4.0f;
        m.lane = static_cast<std::int32_t> (i % 4);
        m.score = i % 7 == 0 ? -1.0f : 0.6f;
        m.amount = static_cast<float> (i % 5) / 4.0f;
    }
    return markers;
}

inline VisualSnapshot fullGroove()
{
    VisualSnapshot snapshot;
    snapshot.memoryBars = 8;
    snapshot.clockValid = true;
    snapshot.barIndex = 41;
    snapshot.positionInBar = 1.7;
    snapshot.groove.count = 8;
    for (auto& bar : snapshot.groove.bars)
    {
        bar.hitCount = 32;
        for (int h = 0; h < bar.hitCount; ++h)
        {
            bar.hits[h].position = static_cast<float> (h % 16) * 0.25f;
            bar.hits[h].lane = h % 4;
        }
    }
    return snapshot;
}

} // namespace varnbench
