// What one whole-editor paint takes from the heap, with every display full:
// the editor repaints 30 times a second, so what it allocates per paint is
// churned through the heap at that rate.

#include "editor/support/EditorRig.h"
#include "support/AllocationCounter.h"
#include "support/RealtimeProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varncomp::test::AllocationCount;
using varncomp::test::EditorRig;

// Shapes drawn under the whole panel's clip made edge tables as tall as the
// panel, 36 to 116 MB per paint in these states; each shape clipped to its own
// area takes 11 to 28 MB, the rest being the renderer's tables of the shapes
// themselves (knobs, capsules, glyphs).
constexpr std::size_t bytesPerPaintLimit = 32 * 1024 * 1024;

enum class LowerPanel
{
    none,
    sidechain,
    accent
};

struct PaintCase
{
    const char* name;
    int width, height;
    LowerPanel open;
};

// Six seconds of history with a hit every quarter of a second, 512 markers
// and eight remembered bars of sixteen hits: every view has its most to draw.
void fillDisplays (varncomp::CompressorPanel& panel)
{
    constexpr std::uint64_t newestEnd = 48000 * 20;
    for (int i = 0; i < 720; ++i)
    {
        varncomp::AccentHistoryPoint point;
        const float envelope = std::exp (-4.0f * static_cast<float> (i % 30) / 30.0f);
        point.endSample = newestEnd - 400 * static_cast<std::uint64_t> (719 - i);
        point.inputDb = point.accentInDb = -40.0f + 30.0f * envelope;
        point.outputDb = point.accentOutDb = point.inputDb - 3.0f;
        point.styleReductionDb = 7.0f * envelope;
        point.appliedReductionDb = 8.0f * envelope;
        point.upDb = 3.0f * envelope;
        point.downDb = 5.0f * (1.0f - envelope);
        panel.accentHistory.store (point);
    }
    for (int i = 0; i < 512; ++i)
    {
        varncomp::accent::VisualMarker marker;
        marker.outputSample = static_cast<std::int64_t> (newestEnd) - 288000 + i * 560;
        marker.barNumber = 40 + i % 2;
        marker.position = static_cast<float> (i % 16) * 0.25f;
        marker.barLength = 4.0f;
        marker.lane = i % 4;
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
    panel.outputPeakDb.store (-11.0f);
}

TEST (PaintAllocations, NoShapeTakesTablesAsTallAsTheWindow)
{
    if (! varncomp::test::RealtimeProbe::available())
        GTEST_SKIP() << "the C heap is not interposed under a sanitizer";

    // The first size with each lower panel (the window grows by the panel's
    // height), and the largest.
    const PaintCase cases[] { { "1000 x 600", 1000, 600, LowerPanel::none },
                              { "1000 x 820, sidechain panel", 1000, 820, LowerPanel::sidechain },
                              { "1000 x 920, accent panel", 1000, 920, LowerPanel::accent },
                              { "1600 x 1220", 1600, 1220, LowerPanel::none },
                              { "1600 x 1220, sidechain panel", 1600, 1220, LowerPanel::sidechain },
                              { "1600 x 1220, accent panel", 1600, 1220, LowerPanel::accent } };
    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& editor = rig.open();
        auto& panel = rig.panel();
        panel.stopTimer();
        panel.setSidechainOpen (c.open == LowerPanel::sidechain);
        panel.setAccentOpen (c.open == LowerPanel::accent);
        editor.setSize (c.width, c.height);
        fillDisplays (panel);

        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        // The first paint fills the caches a panel keeps (texture, glyphs).
        for (int warmUp = 0; warmUp < 2; ++warmUp)
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        }
        const AllocationCount count = varncomp::test::countAllocations (
            [&]
            {
                juce::Graphics g (image);
                editor.paintEntireComponent (g, true);
            });

        EXPECT_LE (count.heapBytes, bytesPerPaintLimit) << c.name;
        std::cout << "[ paint    ] " << c.name << ": " << count.heapAllocations << " heap allocations, " << count.heapBytes << " bytes"
                  << std::endl;
    }
}
} // namespace
