#include "editor/visualisers/AccentGrooveLayout.h"
#include "editor/visualisers/AccentHistoryLayout.h"
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "editor/visualisers/VisualiserCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace varncomp
{
namespace
{
using accent_palette::displayFill;

// Six seconds at 48 kHz ending at 288000, so the window is 0..288000 and a
// point's x is 42 + endSample / 288000 x 516 in the 600 x 240 history view
// (plot 42, 28, 516, 187; level lane 28..140.2; reduction lane 140.2..215).
struct HistoryScene
{
    std::vector<AccentHistoryPoint> points = test::steadyHistory (720, 288000);
    std::vector<accent::VisualMarker> markers;
    accent::VisualSnapshot snapshot;

    AccentVisualData data() const
    {
        AccentVisualData d;
        d.snapshot = &snapshot;
        d.history = points.data();
        d.historyCount = points.size();
        d.markers = markers.data();
        d.markerCount = markers.size();
        d.lastHistoryEnd = 288000;
        d.sampleRate = 48000.0;
        d.surprise = 0.5f;
        return d;
    }
};

juce::Image paintHistory (const AccentVisualData& data)
{
    auto image = test::makeCanvas (600, 240);
    juce::Graphics g (image);
    AccentMemoryVisualiser::paintHistory (g, { 0.0f, 0.0f, 600.0f, 240.0f }, data);
    return image;
}

TEST (AccentHistoryPaint, InputAreaFillsOnlyWhereTheInputIsAboveMinusSixty)
{
    HistoryScene scene;
    // The older half is silent (-80 dB), the newer half at -30 dB (y 84.1).
    for (std::size_t i = 0; i < scene.points.size(); ++i)
        scene.points[i].accentInDb = scene.points[i].accentOutDb = i < 360 ? -80.0f : -30.0f;
    const auto image = paintHistory (scene.data());

    // Below the curve, between grid rows 84 and 112 and away from the second lines:
    // the newer half (x > 300) is shaded, the older half is bare display.
    EXPECT_TRUE (test::pixelNear (image, 450, 100, test::blended (displayFill, accent_palette::inputColour, 0.16f), 3));
    EXPECT_TRUE (test::pixelNear (image, 200, 100, displayFill, 3));
}

TEST (AccentHistoryPaint, ReductionsAreDrawnInTheirColoursDownwardsFromTheLaneTop)
{
    HistoryScene scene;
    for (auto& point : scene.points)
    {
        point.styleReductionDb = 3.0f;
        point.appliedReductionDb = 9.0f;
    }
    const auto image = paintHistory (scene.data());

    // Scale 12: applied at 140.2 + 9 / 12 x 74.8 = 196.3 (2 px), style at
    // 140.2 + 3 / 12 x 74.8 = 158.9 (5 px dashes from x 42.7, 4 on and 3 off).
    EXPECT_TRUE (test::pixelNear (image, 184, 196, accent_palette::appliedColour));
    EXPECT_TRUE (test::pixelNear (image, 184, 158, accent_palette::styleColour));
    EXPECT_TRUE (test::pixelNear (image, 188, 158, displayFill, 3)); // a gap between dashes
}

TEST (AccentHistoryPaint, RaisedColumnsGetABarFromInputToOutput)
{
    HistoryScene scene;
    for (auto& point : scene.points)
    {
        point.accentInDb = -30.0f;  // y = 140.2 - 30 / 60 x 112.2 = 84.1
        point.accentOutDb = -24.0f; // y = 140.2 - 36 / 60 x 112.2 = 72.9
    }
    const auto image = paintHistory (scene.data());
    // 720 points in 516 columns put a 1.5 px raised bar about every pixel:
    // between the two curves the band is yellow, never blue.
    const juce::Rectangle<int> between { 150, 77, 100, 3 };
    EXPECT_GT (test::countPixelsNear (image, between, accent_palette::expressive, 40), 100);
    EXPECT_EQ (test::countPixelsNear (image, between, accent_palette::controlled, 40), 0);
}

TEST (AccentHistoryPaint, HitTicksHangFromThePlotTopAtTheirOutputSample)
{
    HistoryScene scene;
    accent::VisualMarker marker;
    marker.outputSample = 192000; // x = 42 + 192000 / 288000 x 516 = 386
    marker.score = 0.9f;
    marker.amount = 1.0f; // 2 px wide, from 28 down to 49
    scene.markers.push_back (marker);
    const auto image = paintHistory (scene.data());
    // Just below the stage readout box (28..44).
    EXPECT_TRUE (test::pixelNear (image, 385, 46, accent_palette::expressive));
    EXPECT_TRUE (test::pixelNear (image, 380, 46, displayFill, 3));
}

TEST (AccentHistoryPaint, StatusTextTurnsYellowWhenMarkersWereDropped)
{
    HistoryScene scene;
    auto data = scene.data();
    // The status takes x 448..586 of the legend row (9..25).
    const juce::Rectangle<int> status { 448, 9, 138, 16 };
    data.markersDropped = 3;
    const auto dropped = paintHistory (data);
    EXPECT_GT (test::countPixelsNear (dropped, status, accent_palette::expressive, 30), 0);
    EXPECT_EQ (test::countPixelsNear (dropped, status, accent_palette::muted, 30), 0);

    data.markersDropped = 0;
    const auto plain = paintHistory (data);
    EXPECT_EQ (test::countPixelsNear (plain, status, accent_palette::expressive, 30), 0);
    EXPECT_GT (test::countPixelsNear (plain, status, accent_palette::muted, 30), 0);
}

// The 500 x 200 groove view: plot (63, 24, 422, 154), lanes 38.5 high,
// LO-MID centred at 120.25, HI-MID at 81.75; x = 63 + position / 4 x 422.
juce::Image paintGroove (const AccentVisualData& data)
{
    auto image = test::makeCanvas (500, 200);
    juce::Graphics g (image);
    AccentMemoryVisualiser::paintGroove (g, { 0.0f, 0.0f, 500.0f, 200.0f }, data);
    return image;
}

accent::VisualMarker treatedHit (std::int64_t bar, float position, std::int32_t lane)
{
    accent::VisualMarker m;
    m.barNumber = bar;
    m.position = position;
    m.barLength = 4.0f;
    m.lane = lane;
    m.score = 0.9f;
    m.amount = 1.0f;
    return m;
}

TEST (AccentGroovePaint, PreviousBarHitsAheadOfThePlayheadAreFaint)
{
    HistoryScene scene;
    scene.snapshot.clockValid = true;
    scene.snapshot.barIndex = 5;
    scene.snapshot.positionInBar = 2.0;
    scene.markers = { treatedHit (5, 0.125f, 1), treatedHit (4, 3.125f, 1), treatedHit (4, 1.125f, 2) };
    const auto image = paintGroove (scene.data());

    // This bar's hit at x 76.2: full yellow.
    EXPECT_TRUE (test::pixelNear (image, 76, 120, accent_palette::expressive));
    // Last bar's hit ahead of the playhead at x 392.7: yellow at 0.45.
    EXPECT_TRUE (test::pixelNear (image, 392, 120, test::blended (displayFill, accent_palette::expressive, 0.45f), 3));
    // Last bar's hit behind the playhead (x 181.7, HI-MID): not drawn.
    EXPECT_TRUE (test::pixelNear (image, 181, 81, displayFill, 3));
}

TEST (AccentGroovePaint, PlayheadOnlyWhileTheClockIsLocked)
{
    HistoryScene scene;
    scene.snapshot.positionInBar = 2.125; // x = 63 + 2.125 / 4 x 422 = 287.2, between sixteenth lines
    scene.snapshot.clockValid = true;
    EXPECT_TRUE (test::pixelNear (paintGroove (scene.data()), 287, 60, test::blended (displayFill, accent_palette::playhead, 0.85f), 20));
    scene.snapshot.clockValid = false;
    EXPECT_TRUE (test::pixelNear (paintGroove (scene.data()), 287, 60, displayFill, 3));
}

TEST (AccentGroovePaint, UnlockedClockShowsTheNoTempoMessage)
{
    HistoryScene scene;
    // The right part of the title row (6..22), clear of the title on the left.
    const juce::Rectangle<int> right { 300, 6, 190, 16 };
    scene.snapshot.clockValid = false;
    EXPECT_GT (test::countPixelsNear (paintGroove (scene.data()), right, juce::Colour (0xffe16361), 30), 0);
    scene.snapshot.clockValid = true;
    EXPECT_EQ (test::countPixelsNear (paintGroove (scene.data()), right, juce::Colour (0xffe16361), 30), 0);
}

TEST (AccentGroovePaint, HintAppearsOnlyWithNothingRememberedAndNoHits)
{
    HistoryScene scene;
    // The hint is centred in the plot (centre y 101); bright text pixels
    // there are the hint's, the grid and lanes stay dim.
    const juce::Rectangle<int> middle { 90, 90, 370, 22 };
    const auto hintInk = test::blended (displayFill, accent_palette::ink, 0.8f);
    EXPECT_GT (test::countPixelsNear (paintGroove (scene.data()), middle, hintInk, 30), 0);

    scene.markers = { treatedHit (0, 0.125f, 3) }; // drawn in the HIGH lane, above the middle
    EXPECT_EQ (test::countPixelsNear (paintGroove (scene.data()), middle, hintInk, 30), 0);

    scene.markers.clear();
    scene.snapshot.groove.count = 1;
    EXPECT_EQ (test::countPixelsNear (paintGroove (scene.data()), middle, hintInk, 30), 0);
}

TEST (AccentMemoryVisualiserPaint, ViewsBelow180By70AreLeftOut)
{
    struct Row
    {
        const char* name;
        juce::Rectangle<float> history;
        juce::Rectangle<float> groove;
        bool historyDrawn;
        bool grooveDrawn;
    };
    const Row rows[] = {
        { "history 179 wide", { 10, 10, 179, 70 }, { 10, 100, 400, 150 }, false, true },
        { "history 69 high", { 10, 10, 180, 69 }, { 10, 100, 400, 150 }, false, true },
        { "groove 179 wide", { 10, 10, 400, 80 }, { 10, 100, 179, 70 }, true, false },
        { "groove 69 high", { 10, 10, 400, 80 }, { 10, 100, 180, 69 }, true, false },
        { "both 180 x 70", { 10, 10, 180, 70 }, { 10, 100, 180, 70 }, true, true },
    };
    HistoryScene scene;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto image = test::makeCanvas (500, 300);
        {
            juce::Graphics g (image);
            AccentMemoryVisualiser::paint (g, row.history, row.groove, scene.data());
        }
        // Three pixels below each view's top edge, in the middle: inside the outline, above any content.
        const auto probe = [&image] (juce::Rectangle<float> r, bool drawn)
        {
            return test::pixelNear (image, juce::roundToInt (r.getCentreX()), juce::roundToInt (r.getY()) + 3,
                                    drawn ? displayFill : test::canvasColour, 3);
        };
        EXPECT_TRUE (probe (row.history, row.historyDrawn));
        EXPECT_TRUE (probe (row.groove, row.grooveDrawn));
    }
}

} // namespace
} // namespace varncomp
