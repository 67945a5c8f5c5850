// The whole panel painted into a snapshot at 1000 x 600 and probed at a few
// points of each area: what the painting functions draw reaches the panel,
// in the right place and order. Probes keep clear of glyphs.

#include "editor/look/Palette.h"
#include "editor/support/EditorRig.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using varncomp::test::EditorRig;
using varncomp::test::pixelNear;

// At 1000 x 600 the main display is (20, 145, 960, 230), its meter column
// starts at x 840 (wells at 883 and 922, from y 177 to 337), and the graph
// G is (72, 179, 720, 164).
struct Probe
{
    const char* what;
    int x, y;
    juce::Colour expected;
};

void expectProbes (const juce::Image& image, std::initializer_list<Probe> probes)
{
    for (const auto& probe : probes)
        EXPECT_TRUE (pixelNear (image, probe.x, probe.y, probe.expected)) << probe.what;
}

juce::Image snapshotOf (EditorRig& rig)
{
    return rig.panel().createComponentSnapshot (rig.panel().getLocalBounds());
}

varncomp::AccentHistoryPoint historyPoint (float inputDb)
{
    varncomp::AccentHistoryPoint point;
    point.inputDb = inputDb;
    return point;
}

// How many pixels of the area are within the tolerance of the colour.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += varncomp::test::channelsNear (image.getPixelAt (x, y), colour, varncomp::test::defaultChannelTolerance) ? 1 : 0;
    return count;
}

TEST (PanelPaint, ANewPanelShowsEachAreaOfTheMainDisplay)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    panel.inputPeakDb.store (-100.0f);
    panel.outputPeakDb.store (-100.0f);
    const auto image = snapshotOf (rig);

    // The threshold of -18 dB lies at y = 179 + 164 - 164 x 42/60 = 228.2: its
    // 1 px line covers 0.7 of row 228 in 0xffd9e2e5 at alpha 0.7, so over
    // black 0.49 of (217, 226, 229) = (106, 111, 112) on a dash (x 72..77)
    // and black in the gap after it (x 77..82).
    expectProbes (image, {
                             { "background between header and display", 10, 138, juce::Colour (0xff101f2d) },
                             { "display box", 28, 300, juce::Colours::black },
                             { "IN well without level", 893, 250, juce::Colour (0xff27343d) },
                             { "OUT well without level", 932, 250, juce::Colour (0xff27343d) },
                             { "IN chip", 44, 165, juce::Colour (0xff849ba7) },
                             { "OUT chip", 92, 165, juce::Colour (0xffe2eced) },
                             { "REDUCTION chip", 147, 165, varncomp::red.brighter (0.18f) },
                             { "CURVE chip", 250, 165, juce::Colour (0xfff5d1a1) },
                             { "threshold dash", 74, 228, juce::Colour (106, 111, 112) },
                             { "threshold gap", 80, 228, juce::Colours::black },
                         });
}

TEST (PanelPaint, MetersHistoryAndCurveFollowWhatThePanelHolds)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    panel.inputPeakDb.store (0.0f);
    rig.setRawValue ("style", 0.0f); // Clean
    rig.setRawValue ("ratio", 1.0f);
    // Six seconds at -20 dB with one point at the floor in column 200.
    for (int i = 0; i < 720; ++i)
        panel.accentHistory.store (historyPoint (i == 200 ? -60.0f : -20.0f));
    const auto image = snapshotOf (rig);

    // Column c lies at x = 72 + c x 720/719: the run before the floor ends at
    // 271.3 and the next starts at 273.3, so pixel 272 is outside both areas.
    // The input area is 0xffaab7bd at alpha 0.14 over black: (24, 26, 26).
    // Ratio 1 makes the curve the diagonal: at x 312.5 it lies at
    // y = 343 - 240.5 x 164/720 = 288.2, so its 2 px stroke covers (312, 288).
    expectProbes (image, {
                             { "IN bar at 0 dB", 893, 250, juce::Colour (0xffd7c2aa) },
                             { "input area before the floor", 270, 320, juce::Colour (24, 26, 26) },
                             { "no area at the floor", 272, 320, juce::Colours::black },
                             { "input area after the floor", 275, 320, juce::Colour (24, 26, 26) },
                             { "diagonal curve", 312, 288, juce::Colour (0xffe6c9a6) },
                         });
}

TEST (PanelPaint, TheRXLStyleDrawsItsActionPlotInPlaceOfTheCurve)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    rig.setRawValue ("style", 5.0f);
    // Six seconds of points, each cutting and boosting by 3 dB in turn.
    auto& history = rig.processor->getHistoryCollector();
    for (int i = 0; i < 720 * 400; ++i)
        history.accumulate ({}, 0.0f, 0.0f, i % 2 == 0 ? 3.0f : -3.0f, 0.0f);
    panel.timerCallback();
    ASSERT_EQ (panel.accentHistory.size(), 720u);
    const auto image = snapshotOf (rig);

    // Peaks of 3 dB take the 6 dB scale around G's centre y 261: up at
    // 261 - 82 x 3/6 = 220, down at 261 + 41 = 302, each 2 px wide.
    expectProbes (image, {
                             { "UP chip", 147, 165, juce::Colour (0xff4aa8ff) },
                             { "DOWN chip", 212, 165, juce::Colour (0xffd95663) },
                             { "up line above the centre", 500, 220, juce::Colour (0xff4aa8ff) },
                             { "down line below the centre", 500, 302, juce::Colour (0xffd95663) },
                             { "no threshold dash", 74, 228, juce::Colours::black },
                         });
}

TEST (PanelPaint, TheTitleNeedsAWindowOf1100)
{
    // The title is bold 20 in 0xffffdfaa within (205, 26, 170, 27).
    const juce::Rectangle<int> titleArea { 205, 26, 170, 27 };
    const juce::Colour titleColour { 0xffffdfaa };
    EditorRig rig;
    rig.open().setSize (1100, 600);
    const auto wide = snapshotOf (rig);
    EXPECT_GT (pixelsNear (wide, titleArea, titleColour), 20);

    rig.editor->setSize (1099, 600);
    const auto narrow = snapshotOf (rig);
    EXPECT_EQ (pixelsNear (narrow, titleArea, titleColour), 0);
    if (testing::Test::HasFailure())
    {
        varncomp::test::saveProbeImage (wide, "1100");
        varncomp::test::saveProbeImage (narrow, "1099");
    }
}

} // namespace

namespace
{
// A host may send a threshold that is not a number. The engines then run at
// their fallback of -18 dB, so the display shows that threshold: the dashed
// line at y 228.2 and its label, pixel for pixel as with -18 dB.
TEST (PanelPaint, AThresholdThatIsNotANumberIsDrawnAsTheEnginesRunIt)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    panel.inputPeakDb.store (-100.0f);
    panel.outputPeakDb.store (-100.0f);
    rig.setRawValue ("threshold_db", -18.0f);
    const auto atFallback = snapshotOf (rig);

    rig.parameter ("threshold_db").setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (std::isnan (rig.rawValue ("threshold_db")));
    const auto notANumber = snapshotOf (rig);

    // The graph G = (72, 179, 720, 164) with its label above the line.
    expectProbes (notANumber,
                  { { "threshold dash", 74, 228, juce::Colour (106, 111, 112) }, { "threshold gap", 80, 228, juce::Colours::black } });
    const juce::Rectangle<int> graphWithLabel { 72, 179, 721, 165 };
    int differing = 0;
    for (int y = graphWithLabel.getY(); y < graphWithLabel.getBottom(); ++y)
        for (int x = graphWithLabel.getX(); x < graphWithLabel.getRight(); ++x)
            differing += notANumber.getPixelAt (x, y) != atFallback.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "line, label and curve as at -18 dB";
    if (testing::Test::HasFailure())
        varncomp::test::saveProbeImage (notANumber, "nan-threshold");
}
} // namespace
