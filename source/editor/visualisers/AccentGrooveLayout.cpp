/*
 * Computes the groove view's geometry from an area and its derived numbers from a snapshot:
 * layoutFor splits the area into title, lane names, plot and footer, and the painter maps bar
 * fractions and lanes to points through the Layout helpers.
 */
#include "editor/visualisers/AccentGrooveLayout.h"

#include <algorithm>
#include <cmath>

namespace varncomp::accent_groove
{
namespace
{
constexpr double shortestBar = 0.25;   // quarters
constexpr double gridTolerance = 1e-6; // quarters; keeps the bar's own end line despite rounding
constexpr int laneCount = 4;

bool isPositiveFinite (double value) noexcept
{
    return std::isfinite (value) && value > 0.0;
}
} // namespace

float Layout::laneCentreY (int lane) const noexcept
{
    // Lane 0 is the bottom row: with laneHeight 20, lane 0's centre is 70 below the plot top and
    // lane 3's is 10.
    return plot.getY() + (static_cast<float> (laneCount - 1 - lane) + 0.5f) * laneHeight;
}

float Layout::laneFloorY (int lane) const noexcept
{
    return plot.getY() + static_cast<float> (laneCount - lane) * laneHeight;
}

juce::Rectangle<float> Layout::laneNameBox (int lane) const noexcept
{
    return { inner.getX(), laneCentreY (lane) - 7.0f, laneNameWidth, 14.0f };
}

Layout layoutFor (juce::Rectangle<float> area)
{
    Layout layout;
    layout.inner = area.reduced (10.0f, 6.0f);
    const auto& inner = layout.inner;
    const float titleHeight = std::min (inner.getHeight(), 16.0f);
    // The title takes up to 16 px and the footer up to 14 of what remains; an area 20 high after
    // reduction gets a 16 px title and a 4 px footer.
    const float footerHeight = std::min (inner.getHeight() - titleHeight, 14.0f);
    layout.titleRow = inner.withHeight (titleHeight);
    layout.footerRow = inner.withTop (inner.getBottom() - footerHeight);
    layout.laneNameWidth = std::min (inner.getWidth(), 48.0f);
    layout.plot = { inner.getX() + layout.laneNameWidth + 5.0f, inner.getY() + titleHeight + 2.0f,
                    std::max (inner.getWidth() - layout.laneNameWidth - 10.0f, 0.0f),
                    std::max (inner.getHeight() - titleHeight - footerHeight - 4.0f, 0.0f) };
    layout.laneHeight = layout.plot.getHeight() / static_cast<float> (laneCount);
    return layout;
}

double barLengthFor (const accent::VisualSnapshot& snapshot)
{
    double length = snapshot.barLength;
    // Unless the clock is valid with a positive finite length, the newest remembered bar's length
    // stands in when one is held; a non-finite result becomes 4, and anything shorter, negatives
    // included, becomes 0.25.
    if (! (snapshot.clockValid && isPositiveFinite (snapshot.barLength)) && snapshot.groove.count > 0)
        length = snapshot.groove.bars[0].lengthQuarters;
    if (! std::isfinite (length))
        length = 4.0;
    return std::max (length, shortestBar);
}

int shownBarsOf (const accent::VisualSnapshot& snapshot)
{
    const int held = std::clamp (snapshot.groove.count, 0, accent::GrooveMemory::maxBars);
    // At least one bar is asked for but never more than are held; memoryBars 0 with 3 held shows
    // 1.
    return std::min (std::max (snapshot.memoryBars, 1), held);
}

float fanOffset (int bar, int shown, float laneHeight)
{
    if (shown <= 1)
        return 0.0f;
    // Spacing shrinks with more bars and is capped at 3 px; three bars in lanes 20 high get step
    // 3, so offsets -3, 0 and 3.
    const float step = std::min (0.55f * laneHeight / static_cast<float> (shown), 3.0f);
    return (static_cast<float> (bar) - static_cast<float> (shown - 1) / 2.0f) * step;
}

float barFraction (double position, double barLength)
{
    const double fraction = position / std::max (barLength, shortestBar);
    // A hit without a usable position or length is put at the bar line.
    return std::isfinite (fraction) ? static_cast<float> (std::clamp (fraction, 0.0, 1.0)) : 0.0f;
}

Grid gridFor (double barLength, juce::Rectangle<float> plot)
{
    Grid grid;
    for (std::size_t i = 0; i < maxGridLines; ++i)
    {
        const double q = 0.25 * static_cast<double> (i);
        if (q > barLength + gridTolerance)
            break;
        auto& line = grid.lines[grid.count++];
        line.x = plot.getX() + static_cast<float> (std::min (q / barLength, 1.0)) * plot.getWidth();
        line.beat = i % 4 == 0;
        // The end line at q equal to the bar length gets no number, so a 4-quarter bar numbers its
        // beats 1 to 4.
        if (line.beat && q < barLength - gridTolerance)
            line.beatNumber = static_cast<int> (i / 4) + 1;
    }
    return grid;
}

std::optional<float> markerEmphasis (const accent::VisualMarker& marker, const accent::VisualSnapshot& snapshot)
{
    if (marker.lane < 0 || marker.lane >= laneCount)
        return std::nullopt;
    if (marker.barNumber == snapshot.barIndex)
        return 1.0f;
    // A previous-bar hit later in its bar than the playhead's position still shows faintly until
    // the playhead passes it.
    if (marker.barNumber + 1 == snapshot.barIndex && marker.position > snapshot.positionInBar)
        return 0.45f;
    return std::nullopt;
}

juce::String titleFor (const accent::VisualSnapshot& snapshot)
{
    auto title = "GROOVE  |  " + juce::String (shownBarsOf (snapshot)) + " / " + juce::String (snapshot.memoryBars) + " BARS";
    if (snapshot.clockValid)
        title << "  |  BAR " << juce::String (snapshot.barIndex + 1);
    return title;
}

} // namespace varncomp::accent_groove
