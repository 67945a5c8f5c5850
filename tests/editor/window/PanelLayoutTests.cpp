#include "editor/support/RectanglePrinting.h"
#include "editor/window/PanelLayout.h"

#include <gtest/gtest.h>

namespace
{
using varncomp::layout::PanelState;
using IntRect = juce::Rectangle<int>;
using FloatRect = juce::Rectangle<float>;

PanelState plain (int width, int height)
{
    return { width, height, false, false };
}
PanelState withSidechain (int width, int height)
{
    return { width, height, true, false };
}
PanelState withAccent (int width, int height)
{
    return { width, height, false, true };
}

// Main area b = H - L; row C = min(max(b - 40, 0), cap), cap 150 below
// b = 450, else min(b / 3, 195); row y = 20 + (b - 40) - C.
struct RowCase
{
    const char* name;
    PanelState panel;
    IntRect row;
    FloatRect display; // (20, 145, W - 40, rowTop - 155)
};

TEST (PanelLayout, ControlsRowAndMainDisplayFollowTheMainArea)
{
    const RowCase cases[] = {
        // b 600: C = min(560, min(200, 195)) = 195, y = 20 + 560 - 195 = 385
        { "1000x600", plain (1000, 600), { 20, 385, 960, 195 }, { 20, 145, 960, 230 } },
        // b 500: C = min(460, 166) = 166, y = 20 + 460 - 166 = 314
        { "800x500", plain (800, 500), { 20, 314, 760, 166 }, { 20, 145, 760, 159 } },
        // L 420, b 500 as above
        { "1000x920 accent", withAccent (1000, 920), { 20, 314, 960, 166 }, { 20, 145, 960, 159 } },
        // L 220, b 600: the same main layout as 1000 x 600
        { "1000x820 sidechain", withSidechain (1000, 820), { 20, 385, 960, 195 }, { 20, 145, 960, 230 } },
        // L 420, b 800: C = min(760, min(266, 195)) = 195, y = 20 + 760 - 195 = 585
        { "1600x1220 accent", withAccent (1600, 1220), { 20, 585, 1560, 195 }, { 20, 145, 1560, 430 } },
        // b 450: cap min(150, 195) = 150, y = 20 + 410 - 150 = 280
        { "H 450", plain (1000, 450), { 20, 280, 960, 150 }, { 20, 145, 960, 125 } },
        // b 540: C = min(500, 180) = 180, y = 20 + 500 - 180 = 340
        { "H 540", plain (1000, 540), { 20, 340, 960, 180 }, { 20, 145, 960, 185 } },
        // H 419: no lower panel fits, b = 419 < 450: cap 150, y = 20 + 379 - 150 = 249
        { "H 419 accent", withAccent (1000, 419), { 20, 249, 960, 150 }, { 20, 145, 960, 94 } },
        // a tiny panel: C = 0, display height clamped to 1
        { "30x30", plain (30, 30), { 20, 20, 0, 0 }, { 20, 145, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (varncomp::layout::controlsBounds (c.panel), c.row);
        EXPECT_EQ (varncomp::layout::mainDisplayBounds (c.panel), c.display);
    }
}

TEST (PanelLayout, LowerPanelAppearsFrom420AndControlsAtTheirThresholds)
{
    // L = min(L0, H - 420) from H 420 on, else 0.
    EXPECT_EQ (varncomp::layout::effectiveLowerPanelHeight (withAccent (1000, 419)), 0);
    EXPECT_EQ (varncomp::layout::effectiveLowerPanelHeight (withAccent (1000, 420)), 0);
    EXPECT_EQ (varncomp::layout::effectiveLowerPanelHeight (withAccent (1000, 421)), 1);
    EXPECT_EQ (varncomp::layout::effectiveLowerPanelHeight (withAccent (1000, 920)), 420);
    EXPECT_EQ (varncomp::layout::effectiveLowerPanelHeight (withSidechain (1000, 1000)), 220);
    EXPECT_EQ (varncomp::layout::effectiveLowerPanelHeight (plain (1000, 1000)), 0);

    EXPECT_FALSE (varncomp::layout::sidechainControlsFit (withSidechain (1000, 629)));
    EXPECT_TRUE (varncomp::layout::sidechainControlsFit (withSidechain (1000, 630)));
    EXPECT_FALSE (varncomp::layout::sidechainControlsFit (withAccent (1000, 1000)));
    EXPECT_FALSE (varncomp::layout::accentControlsFit (withAccent (1000, 819)));
    EXPECT_TRUE (varncomp::layout::accentControlsFit (withAccent (1000, 820)));
    EXPECT_FALSE (varncomp::layout::accentControlsFit (withSidechain (1000, 1000)));
}

TEST (PanelLayout, NominalLowerPanelHeightComesFromBothFlags)
{
    EXPECT_EQ (varncomp::layout::lowerPanelHeight (false, false), 0);
    EXPECT_EQ (varncomp::layout::lowerPanelHeight (true, false), 220);
    EXPECT_EQ (varncomp::layout::lowerPanelHeight (false, true), 420);
}

TEST (PanelLayout, LowerPanelAndAccentViews)
{
    struct Case
    {
        const char* name;
        PanelState panel;
        IntRect lower;
        FloatRect history, groove;
    };
    const Case cases[] = {
        // Lc 420: (20, 920 - 420 + 8, 960, 404); r = (30, 518, 940, 384):
        // history (30, 518 + 22, 940, min(362, 170)), groove (30 + 392, 518 + 200, 548, 184)
        { "1000x920 accent", withAccent (1000, 920), { 20, 508, 960, 404 }, { 30, 540, 940, 170 }, { 422, 718, 548, 184 } },
        // Lc 220: (20, 820 - 220 + 8, 960, 204); r = (30, 618, 940, 184)
        { "1000x820 sidechain", withSidechain (1000, 820), { 20, 608, 960, 204 }, { 30, 640, 940, 162 }, { 422, 802, 548, 0 } },
        // Lc 420 at the bottom of 1220: y = 808; r = (30, 818, 1540, 384)
        { "1600x1220 accent", withAccent (1600, 1220), { 20, 808, 1560, 404 }, { 30, 840, 1540, 170 }, { 422, 1018, 1148, 184 } },
        // no lower panel: an empty strip at the bottom, views clamp to nothing
        { "1000x600 none", plain (1000, 600), { 20, 608, 960, 0 }, { 30, 618, 940, 0 }, { 422, 618, 548, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (varncomp::layout::sidechainBounds (c.panel), c.lower);
        EXPECT_EQ (varncomp::layout::accentHistoryBounds (c.panel), c.history);
        EXPECT_EQ (varncomp::layout::accentGrooveBounds (c.panel), c.groove);
    }
}

TEST (PanelLayout, HeaderAtWideAndNarrowWidths)
{
    struct Case
    {
        int width;
        FloatRect presetFrame, styleFrame, sideChainFrame, accentFrame;
        IntRect presetSelector, styleBox, sideChainButton, accentMemoryButton, save, load, amount, saturation, autoGain;
    };
    // half 500, fw 220, sx 844 at 1000; half 499, fw 160, sx 843 at 999;
    // half 400, sx 644 at 800. A control fills the frame window: x + w 110/1024 + 2,
    // y + h 125/341 + 1, w 804/1024 - 4, h 100/341 - 2, each rounded:
    // preset frame 220 wide: 390 + 23.63 + 2 = 415.6 -> 416, 172.7 - 4 -> 169; 64 high: 24.5 -> 24, 16.8 -> 17.
    const Case cases[] = {
        { 1000,
          { 390, 0, 220, 64 },
          { 660, 0, 126, 64 },
          { 355, 64, 140, 64 },
          { 505, 64, 140, 64 },
          { 416, 24, 169, 17 },
          { 676, 24, 95, 17 },
          { 372, 88, 106, 17 },
          { 522, 88, 106, 17 },
          { 295, 85, 44, 24 },
          { 661, 85, 44, 24 },
          { 844, 12, 64, 68 },
          { 802, 20, 26, 26 },
          { 618, 20, 26, 26 } },
        // narrow: preset frame (499 - 80, 0, 160, 64): 419 + 17.19 + 2 = 438.2 -> 438, 125.6 - 4 -> 122;
        // style frame (843 - 158, 0, 100, 64): 685 + 10.74 + 2 = 697.7 -> 698, 78.5 - 4 -> 75;
        // Auto Gain left of the preset frame: 419 - 46 = 373.
        { 999,
          { 419, 0, 160, 64 },
          { 685, 0, 100, 64 },
          { 354, 64, 140, 64 },
          { 504, 64, 140, 64 },
          { 438, 24, 122, 17 },
          { 698, 24, 75, 17 },
          { 371, 88, 106, 17 },
          { 521, 88, 106, 17 },
          { 294, 85, 44, 24 },
          { 660, 85, 44, 24 },
          { 843, 12, 64, 68 },
          { 801, 20, 26, 26 },
          { 373, 20, 26, 26 } },
        { 800,
          { 320, 0, 160, 64 },
          { 486, 0, 100, 64 },
          { 255, 64, 140, 64 },
          { 405, 64, 140, 64 },
          { 339, 24, 122, 17 },
          { 499, 24, 75, 17 },
          { 272, 88, 106, 17 },
          { 422, 88, 106, 17 },
          { 195, 85, 44, 24 },
          { 561, 85, 44, 24 },
          { 644, 12, 64, 68 },
          { 602, 20, 26, 26 },
          { 274, 20, 26, 26 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto header = varncomp::layout::headerLayout (c.width);
        EXPECT_EQ (header.presetFrame, c.presetFrame);
        EXPECT_EQ (header.styleFrame, c.styleFrame);
        EXPECT_EQ (header.sideChainFrame, c.sideChainFrame);
        EXPECT_EQ (header.accentFrame, c.accentFrame);
        EXPECT_EQ (header.presetSelector, c.presetSelector);
        EXPECT_EQ (header.styleBox, c.styleBox);
        EXPECT_EQ (header.sideChainButton, c.sideChainButton);
        EXPECT_EQ (header.accentMemoryButton, c.accentMemoryButton);
        EXPECT_EQ (header.saveButton, c.save);
        EXPECT_EQ (header.loadButton, c.load);
        EXPECT_EQ (header.saturationAmountSlider, c.amount);
        EXPECT_EQ (header.saturationButton, c.saturation);
        EXPECT_EQ (header.autoGainButton, c.autoGain);
    }
}

TEST (PanelLayout, VarnControlBoundsRoundsEachEdgeAndClampsAtZero)
{
    EXPECT_EQ (varncomp::layout::varnControlBounds ({ 0, 0, 1024, 341 }), IntRect (112, 126, 800, 98));
    EXPECT_EQ (varncomp::layout::varnControlBounds ({ 10, 20, 0, 0 }), IntRect (12, 21, 0, 0));
}

TEST (PanelLayout, TwelveRotaryColumns)
{
    // inner (25, 390, 950, 185), colW 950 / 12 = 79; column 11 takes 950 - 11 x 79 = 81.
    const auto cells = varncomp::layout::rotaryCells ({ 20, 385, 960, 195 });
    EXPECT_EQ (cells[0].caption, IntRect (26, 392, 77, 18));
    EXPECT_EQ (cells[0].knob, IntRect (26, 410, 77, 163));
    EXPECT_EQ (cells[1].caption, IntRect (105, 392, 77, 18));
    EXPECT_EQ (cells[11].caption, IntRect (895, 392, 79, 18));
    EXPECT_EQ (cells[11].knob, IntRect (895, 410, 79, 163));

    // A row too small to hold anything leaves empty cells, never negative ones.
    for (const auto& cell : varncomp::layout::rotaryCells ({ 20, 20, 0, 0 }))
    {
        EXPECT_GE (cell.caption.getWidth(), 0);
        EXPECT_GE (cell.knob.getHeight(), 0);
    }
}

TEST (PanelLayout, AccentControlsBelowTheHistoryView)
{
    // lower (20, 508, 960, 404): w0 = min(932, 368) = 368, y0 = 508 + 10 + 208 = 726,
    // h0 = 384 - 208 = 176; buttons the bottom 34 (y 868), gap 4, knobs 138 high;
    // knob cells 92 wide less 3 each side; bw = 358 / 3 = 119, gaps of 5.
    const auto controls = varncomp::layout::accentControlsLayout (withAccent (1000, 920));
    EXPECT_EQ (controls.knobs[0], IntRect (37, 726, 86, 138));
    EXPECT_EQ (controls.knobs[1], IntRect (129, 726, 86, 138));
    EXPECT_EQ (controls.knobs[2], IntRect (221, 726, 86, 138));
    EXPECT_EQ (controls.knobs[3], IntRect (313, 726, 86, 138));
    EXPECT_EQ (controls.hold, IntRect (34, 868, 119, 34));
    EXPECT_EQ (controls.forget, IntRect (158, 868, 119, 34));
    EXPECT_EQ (controls.bypass, IntRect (282, 868, 119, 34));

    // At 1600 x 1220 the area is as wide (368) and 300 px lower: y0 = 808 + 218 = 1026.
    const auto tall = varncomp::layout::accentControlsLayout (withAccent (1600, 1220));
    EXPECT_EQ (tall.knobs[0], IntRect (37, 1026, 86, 138));
    EXPECT_EQ (tall.hold, IntRect (34, 1168, 119, 34));
}

TEST (PanelLayout, SidechainControlsHangFromTheLowerPanelTop)
{
    // T = H - L = 820 - 220 = 600.
    const auto controls = varncomp::layout::sidechainControlsLayout (withSidechain (1000, 820));
    EXPECT_EQ (controls.externalButton, IntRect (30, 616, 105, 24));
    EXPECT_EQ (controls.bandButtons[0], IntRect (142, 616, 25, 24));
    EXPECT_EQ (controls.bandButtons[5], IntRect (287, 616, 25, 24));
    EXPECT_EQ (controls.labels[0], IntRect (30, 647, 55, 25));
    EXPECT_EQ (controls.labels[4], IntRect (210, 647, 46, 25));
    EXPECT_EQ (controls.shapeMenu, IntRect (85, 647, 125, 25));
    EXPECT_EQ (controls.slopeMenu, IntRect (256, 647, 64, 25));
    EXPECT_EQ (controls.knobs[0], IntRect (30, 694, 95, 108));
    EXPECT_EQ (controls.knobs[2], IntRect (230, 694, 95, 108));

    // With no lower panel T = H: the controls sit below the panel.
    EXPECT_EQ (varncomp::layout::sidechainControlsLayout (plain (1000, 600)).externalButton, IntRect (30, 616, 105, 24));
}

} // namespace
