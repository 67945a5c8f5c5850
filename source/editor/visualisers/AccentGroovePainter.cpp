/*
 * Paints the accent groove view back to front: frame, title, lane names and dividers, the
 * sixteenth grid, the remembered bars as fanned dots, the current markers, the playhead when the
 * clock is valid and a hint when nothing is held or heard. Geometry and emphasis all come from the
 * accent_groove layout functions, so this file only turns those numbers into drawing calls under a
 * clip of the view's own bounds.
 */
#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/visualisers/AccentGrooveLayout.h"
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentViewFrame.h"
#include "editor/visualisers/AccentVisualiserPalette.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
using accent::VisualSnapshot;
using accent_groove::Layout;

void paintTitle (juce::Graphics& g, const Layout& layout, const VisualSnapshot& snapshot)
{
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    g.setColour (accent_palette::muted);
    g.drawText (accent_groove::titleFor (snapshot), layout.titleRow, juce::Justification::centredLeft, true);
    // Without a valid clock the right side of the same title row names the cause in red.
    if (! snapshot.clockValid)
    {
        g.setColour (varncomp::red);
        g.drawText ("NO TEMPO OR UNSUPPORTED METER", layout.titleRow, juce::Justification::centredRight, true);
    }
}

void paintLanes (juce::Graphics& g, const Layout& layout)
{
    g.setFont (juce::Font (9.0f));
    for (int lane = 0; lane < static_cast<int> (AccentMemoryVisualiser::laneLabels.size()); ++lane)
    {
        g.setColour (accent_palette::muted);
        g.drawText (AccentMemoryVisualiser::laneLabels[static_cast<std::size_t> (lane)], layout.laneNameBox (lane),
                    juce::Justification::centredLeft, false);
        // Lanes above the first draw the line under them; lane 0's floor is the plot's bottom
        // edge.
        if (lane >= 1)
        {
            g.setColour (accent_palette::grid.withAlpha (0.14f));
            g.drawHorizontalLine (juce::roundToInt (layout.laneFloorY (lane)), layout.plot.getX(), layout.plot.getRight());
        }
    }
}

void paintBarGrid (juce::Graphics& g, const Layout& layout, double barLength)
{
    const auto grid = accent_groove::gridFor (barLength, layout.plot);
    g.setFont (juce::Font (9.0f));
    for (std::size_t i = 0; i < grid.count; ++i)
    {
        const auto& line = grid.lines[i];
        g.setColour (accent_palette::grid.withAlpha (line.beat ? 0.34f : 0.11f));
        g.drawVerticalLine (juce::roundToInt (line.x), layout.plot.getY(), layout.plot.getBottom());
        if (line.beatNumber.has_value())
        {
            g.setColour (accent_palette::muted);
            g.drawText (juce::String (*line.beatNumber), juce::Rectangle<float> { line.x - 10.0f, layout.footerRow.getY(), 20.0f, 14.0f },
                        juce::Justification::centred, true);
        }
    }
}

void paintRememberedHits (juce::Graphics& g, const Layout& layout, const VisualSnapshot& snapshot)
{
    // One shape per bar: the renderer's cost is per filled shape rather than
    // per dot, while the bars still stack where they agree.
    constexpr float dotSize = 4.4f;
    g.setColour (accent_palette::remembered.withAlpha (0.55f));
    const int shown = accent_groove::shownBarsOf (snapshot);
    for (int b = 0; b < shown; ++b)
    {
        const auto& bar = snapshot.groove.bars[static_cast<std::size_t> (b)];
        // Each bar gets its own vertical offset, so bar b's dots sit apart from the other bars' in
        // the same lane.
        const float offset = accent_groove::fanOffset (b, shown, layout.laneHeight);
        // The hit count is clamped to the array's size, and hits outside lanes 0..3 are skipped
        // below.
        const int hitCount = std::clamp (bar.hitCount, 0, accent::GrooveMemory::maxHitsPerBar);
        juce::Path dots;
        for (int h = 0; h < hitCount; ++h)
        {
            const auto& hit = bar.hits[static_cast<std::size_t> (h)];
            if (hit.lane < 0 || hit.lane > 3)
                continue;
            // Each hit is placed by its own bar's length, not the view's, so a remembered bar of a
            // different length still spans the plot.
            const float x = layout.xAt (accent_groove::barFraction (hit.position, bar.lengthQuarters));
            dots.addEllipse (juce::Rectangle<float> (dotSize, dotSize).withCentre ({ x, layout.laneCentreY (hit.lane) + offset }));
        }
        fillPathInOwnArea (g, dots);
    }
}

void paintMarker (juce::Graphics& g, const Layout& layout, const accent::VisualMarker& marker, float emphasis, float surprise)
{
    const juce::Point<float> centre { layout.xAt (accent_groove::barFraction (marker.position, marker.barLength)),
                                      layout.laneCentreY (marker.lane) };
    // A negative score marks the unjudged case: an outline ring, faded by emphasis, in place of a
    // filled dot.
    if (marker.score < 0.0f)
    {
        // Heard before enough bars were remembered to judge it.
        g.setColour (accent_palette::neutral.withAlpha (0.7f * emphasis));
        drawEllipseInOwnArea (g, juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre), 1.2f);
        return;
    }

    // A non-finite amount counts as 0; the clamped amount drives the dot's radius, colour and
    // label.
    const float a = std::clamp (std::isfinite (marker.amount) ? marker.amount : 0.0f, 0.0f, 1.0f);
    const float radius = AccentMemoryVisualiser::treatmentRadius (a);
    const auto dot = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    // A negative surprise selects the other treatment colour; emphasis 0.45 fades previous-bar
    // markers.
    g.setColour (AccentMemoryVisualiser::treatmentColour (a, surprise < 0.0f).withAlpha (emphasis));
    fillEllipseInOwnArea (g, dot);
    g.setColour (accent_palette::displayFill.withAlpha (0.8f * emphasis));
    drawEllipseInOwnArea (g, dot, 1.0f);
    // The label shows the amount as a percentage, so 0.372 reads 37, just above the dot.
    if (AccentMemoryVisualiser::showsTreatmentLabel (a))
    {
        g.setColour (accent_palette::ink.withAlpha (emphasis));
        g.drawText (juce::String (std::lround (100.0f * a)),
                    juce::Rectangle<float> { centre.x - 14.0f, centre.y - radius - 13.0f, 28.0f, 12.0f }, juce::Justification::centred,
                    true);
    }
}

void paintCurrentHits (juce::Graphics& g, const Layout& layout, const AccentVisualData& data, const VisualSnapshot& snapshot)
{
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    // Markers with no emphasis, from older bars or bad lanes, are not drawn at all.
    for (const auto& marker : markersOf (data))
        if (const auto emphasis = accent_groove::markerEmphasis (marker, snapshot))
            paintMarker (g, layout, marker, *emphasis, data.surprise);
}

void paintPlayhead (juce::Graphics& g, const Layout& layout, const VisualSnapshot& snapshot, double barLength)
{
    // The playhead uses the view's bar length, so it stops at the right edge if the position runs
    // past the bar.
    const float x = layout.xAt (accent_groove::barFraction (snapshot.positionInBar, barLength));
    g.setColour (accent_palette::playhead.withAlpha (0.85f));
    drawLineInOwnArea (g, { x, layout.plot.getY() - 2.0f, x, layout.plot.getBottom() + 2.0f }, 1.5f);
}

void paintHint (juce::Graphics& g, const Layout& layout)
{
    // The hint keeps 18 px clear on each side and may wrap to two lines.
    const auto plot = layout.plot.toNearestInt();
    g.setColour (accent_palette::ink.withAlpha (0.8f));
    g.setFont (juce::Font (11.0f));
    g.drawFittedText ("Press Play: learn the groove, then surprising hits light up",
                      { plot.getX() + 18, plot.getY(), std::max (plot.getWidth() - 36, 0), std::max (plot.getHeight(), 0) },
                      juce::Justification::centred, 2);
}

const VisualSnapshot& snapshotOf (const AccentVisualData& data)
{
    // Before the first snapshot arrives the view shows an empty memory.
    static const VisualSnapshot empty {};
    // The static default keeps the returned reference valid when no snapshot has arrived.
    return data.snapshot != nullptr ? *data.snapshot : empty;
}
} // namespace

void AccentMemoryVisualiser::paintGroove (juce::Graphics& g, juce::Rectangle<float> area, const AccentVisualData& data)
{
    // Everything of the view lies inside it; a clip of the view's own size
    // keeps the renderer's per-shape work proportional to the view, not the window.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    const auto& snapshot = snapshotOf (data);
    // Layout and bar length are computed once and shared by every painting step below.
    const auto layout = accent_groove::layoutFor (area);
    const double barLength = accent_groove::barLengthFor (snapshot);

    // The call order is the stacking order: markers come after the remembered dots so they cover
    // them, and the playhead after both.
    paintAccentViewFrame (g, area);
    paintTitle (g, layout, snapshot);
    paintLanes (g, layout);
    paintBarGrid (g, layout, barLength);
    paintRememberedHits (g, layout, snapshot);
    paintCurrentHits (g, layout, data, snapshot);
    if (snapshot.clockValid)
        paintPlayhead (g, layout, snapshot, barLength);
    // The hint appears only with no remembered bar and no current marker; a count at or below zero
    // counts as empty.
    if (snapshot.groove.count <= 0 && markersOf (data).empty())
        paintHint (g, layout);
}

} // namespace varncomp
