/*
 * Splits the main display rectangle into its inner area, the meter column, the plot with its
 * legend row, and the graph. Every size is clamped at zero, so a very small display yields empty
 * rectangles rather than negative ones. historyColumnCount sizes the history to the graph's width.
 */
#include "editor/painting/MainDisplayLayout.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

MainDisplayLayout mainDisplayLayout (juce::Rectangle<float> display) noexcept
{
    MainDisplayLayout layout;
    layout.display = display;

    const float innerWidth = std::max (0.0f, display.getWidth() - 36.0f);
    const float innerHeight = std::max (0.0f, display.getHeight() - 24.0f);
    layout.inner = { display.getX() + 18.0f, display.getY() + 12.0f, innerWidth, innerHeight };

    layout.meterWidth = std::min (innerWidth, 122.0f);
    layout.meterX = layout.inner.getX() + innerWidth - layout.meterWidth;
    layout.meterTop = layout.inner.getY() + 20.0f;
    layout.meterBottom = layout.inner.getY() + innerHeight - 26.0f;

    const float besideMeters = innerWidth - layout.meterWidth;
    // The 14 px gap between plot and meters shrinks to nothing when there is less room beside the
    // meters.
    layout.plot = { layout.inner.getX(), layout.inner.getY(), besideMeters - std::min (besideMeters, 14.0f), innerHeight };

    // Scale margins: 34 px left and right, 5 above, 20 below for the axis texts.
    layout.legendHeight = std::min (innerHeight, 17.0f);
    // Example: a 500 px plot gives a 432 px graph; each 34 px margin is taken off in its own
    // clamped step.
    const float graphWidth = std::max (0.0f, std::max (0.0f, layout.plot.getWidth() - 34.0f) - 34.0f);
    const float graphHeight = std::max (0.0f, std::max (0.0f, innerHeight - layout.legendHeight - 5.0f) - 20.0f);
    layout.graph = { layout.plot.getX() + 34.0f, layout.inner.getY() + layout.legendHeight + 5.0f, graphWidth, graphHeight };
    return layout;
}

int historyColumnCount (float graphWidth) noexcept
{
    const float whole = std::trunc (graphWidth);
    // The width is truncated, not rounded: 431.7 gives 431 columns, anything under 1 gives 1, and
    // 720 or more gives 720.
    return whole >= 720.0f ? 720 : (whole < 1.0f ? 1 : static_cast<int> (whole));
}

} // namespace varncomp
