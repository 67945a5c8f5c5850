/*
 * Paints the legend row and the frame of the main display's graph. paintLegend walks the four
 * legend items left to right along the top of the plot. Each item uses up part of a running x and
 * a remaining width, and the history status is right-aligned in whatever width is left.
 * paintGraphFrame draws a grid at quarter fractions of the graph, with level labels on the left.
 * Outside the RXL style it also draws reduction labels on the right and axis texts under the
 * graph. Both depend on the geometry from MainDisplayLayout.
 */
#include "editor/painting/GraphFrame.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/painting/MainDisplayLayout.h"

#include <algorithm>
#include <array>

namespace varncomp
{
namespace
{
// One legend entry: its text, the total width it asks for (chip, gap and text together), and its
// chip colour.
struct LegendItem
{
    const char* text;
    float width;
    juce::Colour chip;
};

// The gridlines and both label arrays are indexed by these fractions, so the label arrays must
// keep exactly five entries in the same top-to-bottom order.
constexpr std::array<float, 5> gridFractions { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

// Clamps the item to the width still free, so once the row is full the remaining items get zero
// width. Example: with 60 px left and a 55 px item, the chip is 13, the gap 3, the text 39 wide,
// and 5 px remain. A following 75 px item then gets a 5 px chip, no gap and no text.
void paintLegendItem (juce::Graphics& g, const LegendItem& item, float& x, float& widthLeft, float rowY, float rowHeight)
{
    const float width = std::min (item.width, widthLeft);
    const float chipWidth = std::min (13.0f, width);
    g.setColour (item.chip);
    // The reduction insets the chip by 1 px left and right and 5 px top and bottom, so a 17 px row
    // gives an 11 by 7 chip.
    fillRoundedRectangleInOwnArea (g, juce::Rectangle<float> (x, rowY, chipWidth, rowHeight).reduced (1.0f, 5.0f), 1.0f);

    const float gap = std::min (3.0f, width - chipWidth);
    g.setColour (ink);
    g.drawText (item.text, juce::Rectangle<float> (x + chipWidth + gap, rowY, width - chipWidth - gap, rowHeight),
                juce::Justification::centredLeft, false);
    x += width;
    widthLeft -= width;
}
} // namespace

juce::String historyLegendStatus (bool historyClaimed)
{
    return historyClaimed ? "HISTORY: LAST 6 s  /  PEAK" : "HISTORY OPEN IN ANOTHER WINDOW";
}

void paintLegend (juce::Graphics& g, const MainDisplayLayout& layout, bool rxlStyle, bool historyClaimed)
{
    // The same brightened red that MeterPainting uses for the OUT meter, so the reduction chip and
    // the output meter share a colour.
    const auto reduction = red.brighter (0.18f);
    // The items ask for 243 px in the RXL style and 276 px otherwise; the history status gets only
    // what the plot width leaves after that.
    const std::array<LegendItem, 4> items = rxlStyle ? std::array<LegendItem, 4> { LegendItem { "IN", 48.0f, juce::Colour (0xff849ba7) },
                                                                                   { "OUT", 55.0f, juce::Colour (0xffe2eced) },
                                                                                   { "UP", 65.0f, juce::Colour (0xff4aa8ff) },
                                                                                   { "DOWN", 75.0f, juce::Colour (0xffd95663) } }
                                                     : std::array<LegendItem, 4> { LegendItem { "IN", 48.0f, juce::Colour (0xff849ba7) },
                                                                                   { "OUT", 55.0f, juce::Colour (0xffe2eced) },
                                                                                   { "REDUCTION", 103.0f, reduction },
                                                                                   { "CURVE", 70.0f, juce::Colour (0xfff5d1a1) } };
    const float rowY = layout.plot.getY();
    const float rowHeight = layout.legendHeight;
    float x = layout.plot.getX();
    float widthLeft = layout.plot.getWidth();

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    for (const auto& item : items)
        paintLegendItem (g, item, x, widthLeft, rowY, rowHeight);

    g.setFont (juce::Font (10.0f));
    g.setColour (muted);
    // The status is drawn without ellipsis in the width left after the items.
    g.drawText (historyLegendStatus (historyClaimed), juce::Rectangle<float> (x, rowY, widthLeft, rowHeight),
                juce::Justification::centredRight, false);
}

void paintGraphFrame (juce::Graphics& g, const juce::Rectangle<float>& graph, bool rxlStyle)
{
    const float gx = graph.getX();
    const float gy = graph.getY();
    const float gw = graph.getWidth();
    const float gh = graph.getHeight();

    g.setColour (juce::Colour (0xff9bc5d8).withAlpha (0.28f));
    for (const float f : gridFractions)
    {
        // Rounding to whole pixels keeps the one-pixel lines sharp; fractions 0 and 1 put lines on
        // the graph's own edges.
        g.drawHorizontalLine (juce::roundToInt (gy + f * gh), gx, gx + gw);
        g.drawVerticalLine (juce::roundToInt (gx + f * gw), gy, gy + gh);
    }

    g.setFont (juce::Font (10.0f));
    g.setColour (muted);
    // The levels run from 0 dB at the top to -60 at the bottom, as historyLevelY maps them. The
    // reductions run from 0 at the top to 24 at the bottom, as historyReductionY maps them.
    constexpr std::array levelLabels { "0", "-15", "-30", "-45", "-60" };
    constexpr std::array reductionLabels { "0", "6", "12", "18", "24" };
    for (std::size_t k = 0; k < gridFractions.size(); ++k)
    {
        // Subtracting 7 centres the 14 px label box on its gridline.
        const float labelY = gy + gridFractions[k] * gh - 7.0f;
        // The label box spans 32 to 4 px left of the graph, inside the 34 px scale margin that
        // mainDisplayLayout reserves.
        g.drawText (levelLabels[k], juce::Rectangle<float> (gx - 32.0f, labelY, 28.0f, 14.0f), juce::Justification::centredRight, true);
        if (! rxlStyle)
            g.drawText (reductionLabels[k], juce::Rectangle<float> (gx + gw + 4.0f, labelY, 28.0f, 14.0f), juce::Justification::centredLeft,
                        true);
    }
    // The RXL style keeps only the grid and the level scale.
    if (rxlStyle)
        return;

    g.drawText ("INPUT: -60 dB", juce::Rectangle<float> (gx, gy + gh + 3.0f, 120.0f, 14.0f), juce::Justification::centredLeft, true);
    g.drawText ("0 dB", juce::Rectangle<float> (gx + gw - 45.0f, gy + gh + 3.0f, 45.0f, 14.0f), juce::Justification::centredRight, true);
    // A 290 px box whose left edge is 145 px left of the graph's horizontal centre, so the caption
    // is centred under the graph.
    g.drawFittedText ("TARGET CURVE  |  REDUCTION APPROX DURING STYLE CHANGE",
                      juce::Rectangle<int> (juce::roundToInt (gx + gw / 2.0f) - 145, juce::roundToInt (gy + gh) + 3, 290, 14),
                      juce::Justification::centred, 1);
}

} // namespace varncomp
