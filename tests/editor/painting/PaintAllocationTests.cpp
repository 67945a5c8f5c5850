// What one whole-editor paint takes from the heap, with every display full:
// the editor repaints 30 times a second, so what it allocates per paint is
// churned through the heap at that rate. A window painted whole again (an
// expose, a host's redraw) copies the panel's kept pixels; drawing every
// shape anew (a resize, the first paint) is bounded by the shapes' own tables.

#include "editor/support/DisplayRings.h"
#include "editor/support/EditorRig.h"
#include "editor/support/FullDisplays.h"
#include "support/AllocationCounter.h"
#include "support/RealtimeProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varncomp::test::AllocationCount;
using varncomp::test::EditorRig;

constexpr std::size_t bytesPerPaintLimit = 1024 * 1024;

// Shapes drawn under the whole panel's clip made edge tables as tall as the
// panel, 36 to 116 MB per paint in these states; each shape clipped to its own
// area takes 11 to 28 MB, the rest being the renderer's tables of the shapes
// themselves (knobs, capsules, glyphs).
constexpr std::size_t bytesPerRedrawLimit = 32 * 1024 * 1024;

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

TEST (PaintAllocations, AWholePaintTakesLittleAndARedrawNoTablesAsTallAsTheWindow)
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
        varncomp::test::fillDisplays (panel);
        panel.timerCallback(); // the first tick repaints everything it shows

        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        // The first paint fills the caches a panel keeps (texture, glyphs).
        for (int warmUp = 0; warmUp < 2; ++warmUp)
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        }
        const auto paintWhole = [&]
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        };
        const AllocationCount paint = varncomp::test::countAllocations (paintWhole);
        // A tick with new data repaints the live displays; a whole paint
        // after it draws them into the kept pixels too.
        varncomp::test::pushHistoryPoints (rig.processor->getHistoryCollector(), 4);
        panel.timerCallback();
        const AllocationCount afterTick = varncomp::test::countAllocations (paintWhole);
        panel.repaint();
        const AllocationCount redraw = varncomp::test::countAllocations (paintWhole);

        EXPECT_LE (paint.heapBytes, bytesPerPaintLimit) << c.name;
        EXPECT_LE (redraw.heapBytes, bytesPerRedrawLimit) << c.name;
        std::cout << "[ paint    ] " << c.name << ": " << paint.heapAllocations << " heap allocations, " << paint.heapBytes
                  << " bytes; after a tick: " << afterTick.heapAllocations << ", " << afterTick.heapBytes
                  << " bytes; everything drawn anew: " << redraw.heapAllocations << ", " << redraw.heapBytes << " bytes" << std::endl;
    }
}
} // namespace
