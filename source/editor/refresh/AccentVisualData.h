#pragma once

#include "accent/AccentSnapshots.h"
#include "accent/VisualMarker.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace varncomp
{

// One history step of 1/120 s as the editor keeps it: the processor's linear
// peaks turned into dB (floor -100) and its reductions copied.
struct AccentHistoryPoint
{
    std::int64_t generation = 0;     // the history ring generation the point was produced in
    std::uint64_t endSample = 0;     // the processor's running sample count at the point's end
    float inputDb = -100.0f;         // main input peak
    float outputDb = -100.0f;        // final output peak
    float styleReductionDb = 0.0f;   // style-weighted gain reduction, >= 0
    float appliedReductionDb = 0.0f; // gain reduction after the accent gain, >= 0
    float accentInDb = -100.0f;      // peak before the accent gain
    float accentOutDb = -100.0f;     // peak after the accent gain
    float downDb = 0.0f;             // RXL cut, >= 0
    float upDb = 0.0f;               // RXL boost, >= 0
};

// Everything the accent panel's two views draw, gathered by the panel's paint
// for one call. The pointers refer to the panel's own storage and are valid
// only during that call.
struct AccentVisualData
{
    const accent::VisualSnapshot* snapshot = nullptr;
    const AccentHistoryPoint* history = nullptr; // oldest first, contiguous
    std::size_t historyCount = 0;                // 0..720
    const accent::VisualMarker* markers = nullptr;
    std::size_t markerCount = 0;      // 0..512
    std::int64_t lastHistoryEnd = 0;  // endSample of the newest point, 0 when none: the time origin of the ticks
    std::uint64_t markersDropped = 0; // the marker ring's dropped count since this editor's claim
    double sampleRate = 48000.0;      // 48000 when the processor's is below 1000
    float surprise = 0.0f;            // raw accent_surprise
    float accentInDb = -100.0f;       // accent-stage input meter
    float accentOutDb = -100.0f;      // accent-stage output meter
};

// The history points as a range; a missing array reads as none.
inline std::span<const AccentHistoryPoint> historyOf (const AccentVisualData& data) noexcept
{
    return data.history != nullptr ? std::span { data.history, data.historyCount } : std::span<const AccentHistoryPoint> {};
}

// The markers as a range; a missing array reads as none.
inline std::span<const accent::VisualMarker> markersOf (const AccentVisualData& data) noexcept
{
    return data.markers != nullptr ? std::span { data.markers, data.markerCount } : std::span<const accent::VisualMarker> {};
}

} // namespace varncomp
