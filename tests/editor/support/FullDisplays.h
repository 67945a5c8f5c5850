/*
 * Writes display state straight into a panel's members, without a processor: 720 history points,
 * 512 markers, an accent snapshot, spectrum levels and the two peaks.
 */
#pragma once

// Every display of a panel at its fullest: six seconds of history with a hit
// every quarter of a second, 512 markers, eight remembered bars of sixteen
// hits, a spectrum and meter levels.

#include "editor/window/CompressorPanel.h"

#include <cmath>

namespace varncomp::test
{

inline void fillDisplays (varncomp::CompressorPanel& panel)
{
    // The newest history point ends at sample 960000, twenty seconds at 48 kHz.
    constexpr std::uint64_t newestEnd = 48000 * 20;
    for (int i = 0; i < 720; ++i)
    {
        varncomp::AccentHistoryPoint point;
        // The envelope restarts every 30 points (30 × 400 = 12000 samples, a quarter second) and
        // decays from 1 to exp(-4 × 29/30).
        const float envelope = std::exp (-4.0f * static_cast<float> (i % 30) / 30.0f);
        // Points lie 400 samples apart: i = 719 ends at newestEnd and i = 0 at newestEnd - 287600.
        point.endSample = newestEnd - 400 * static_cast<std::uint64_t> (719 - i);
        point.inputDb = point.accentInDb = -40.0f + 30.0f * envelope;
        // Output sits 2 below input for the first 6 of every 60 points and 3 below otherwise.
        point.outputDb = point.accentOutDb = point.inputDb - (i % 60 < 6 ? 2.0f : 3.0f);
        point.styleReductionDb = 7.0f * envelope;
        point.appliedReductionDb = 8.0f * envelope;
        point.upDb = 3.0f * envelope;
        point.downDb = 5.0f * (1.0f - envelope);
        panel.accentHistory.store (point);
    }
    for (int i = 0; i < 512; ++i)
    {
        varncomp::accent::VisualMarker marker;
        // Markers start 288000 samples before newestEnd and lie 560 apart, so the last (i = 511)
        // falls at newestEnd - 1840.
        marker.outputSample = static_cast<std::int64_t> (newestEnd) - 288000 + i * 560;
        marker.barNumber = 40 + i % 2;
        marker.position = static_cast<float> (i % 16) * 0.25f;
        marker.barLength = 4.0f;
        marker.lane = i % 4;
        // Every seventh marker gets a score of -1.
        marker.score = i % 7 == 0 ? -1.0f : 0.6f;
        marker.amount = static_cast<float> (i % 5) / 4.0f;
        panel.visualMarkers.push_back (marker);
    }
    auto& snapshot = panel.accentSnapshot;
    snapshot.memoryBars = 8;
    snapshot.clockValid = true;
    snapshot.barIndex = 41;
    snapshot.positionInBar = 1.7;
    snapshot.groove.count = 8;
    for (auto& bar : snapshot.groove.bars)
    {
        bar.hitCount = 16;
        for (int h = 0; h < bar.hitCount; ++h)
        {
            bar.hits[h].position = static_cast<float> (h) * 0.25f;
            bar.hits[h].lane = h % 4;
        }
    }
    for (std::size_t k = 0; k < panel.spectrumDisplayDb.size(); ++k)
        panel.spectrumDisplayDb[k] = -30.0f - static_cast<float> (k % 50);
    panel.inputPeakDb.store (-8.0f);
    panel.outputPeakDb.store (3.0f);
}

} // namespace varncomp::test
