/*
 * Draws the peak meter column at the layout's meterX. It paints a heading, a dB scale with tick
 * lines, and two meter wells. Each well is filled upward from meterBottom in proportion to its
 * level over -60..0 dB. Under each well sit its numeric readout and its label. Both the fill and
 * the readout pass the level through shownLevel first, so non-finite input behaves as the floor.
 */
#include "editor/painting/MeterPainting.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/painting/MainDisplayLayout.h"

#include <cmath>

namespace varncomp
{
namespace
{
constexpr float meterFloorDb = -60.0f;
constexpr float meterWellWidth = 20.0f;

// The meter level as drawn: not a number reads as the floor.
float shownLevel (float levelDb) noexcept
{
    // std::isfinite is false for infinities as well as NaN, so any non-finite value, infinities
    // included, reads as -60 dB.
    return std::isfinite (levelDb) ? levelDb : meterFloorDb;
}

void drawMeter (juce::Graphics& g, const MainDisplayLayout& layout, float x, float levelDb, const juce::String& label, juce::Colour colour)
{
    const float v = shownLevel (levelDb);
    // Example: -15 dB gives (−15+60)/60 = 0.75 of the well's height. Levels above 0 dB fill it
    // fully.
    const float fill = juce::jlimit (0.0f, 1.0f, (v - meterFloorDb) / -meterFloorDb);
    const float top = layout.meterTop;
    const float bottom = layout.meterBottom;
    const float height = layout.meterHeight();

    g.setColour (juce::Colour (0xff27343d));
    fillRoundedRectangleInOwnArea (g, { x, top, meterWellWidth, height }, 2.0f);
    g.setColour (colour);
    fillRoundedRectangleInOwnArea (g, { x, bottom - fill * height, meterWellWidth, fill * height }, 2.0f);

    g.setColour (ink);
    // The 40 px box starts 10 px left of the 20 px well, so the text is centred under it.
    g.drawText (meterReadoutText (levelDb), juce::Rectangle<float> (x - 10.0f, bottom + 1.0f, 40.0f, 13.0f), juce::Justification::centred,
                true);
    g.setColour (muted);
    g.drawText (label, juce::Rectangle<float> (x - 10.0f, bottom + 13.0f, 40.0f, 13.0f), juce::Justification::centred, true);
}
} // namespace

juce::String meterReadoutText (float levelDb)
{
    const float v = shownLevel (levelDb);
    // The comparison uses <=, so exactly -60 dB already reads "-inf".
    if (v <= meterFloorDb)
        return "-inf";
    // Example: -6 becomes "-6.0" and 0 becomes "0.0"; only positive values get a "+".
    return (v > 0.0f ? "+" : "") + juce::String (v, 1);
}

void paintMeterColumn (juce::Graphics& g, const MainDisplayLayout& layout, float inputPeakDb, float outputPeakDb)
{
    const float mx = layout.meterX;
    const float mw = layout.meterWidth;
    const float y0 = layout.inner.getY();

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (muted);
    g.drawText ("PEAK dBFS", juce::Rectangle<float> (mx, y0, mw, 15.0f), juce::Justification::centred, true);

    g.setFont (juce::Font (10.0f));
    for (const int level : { 0, -6, -12, -24, -36, -60 })
    {
        // Uses the same mapping as the well fill, so each tick lines up with the fill height for
        // that level; -12 dB sits 0.8 of the height above the bottom.
        const float y = layout.meterBottom - layout.meterHeight() * (static_cast<float> (level) - meterFloorDb) / -meterFloorDb;
        g.setColour (muted);
        g.drawText (juce::String (level), juce::Rectangle<float> (mx, y - 7.0f, 27.0f, 14.0f), juce::Justification::centredRight, true);
        g.setColour (juce::Colour (0xff52616a));
        // The tick line starts 31 px in, just right of the 27 px label box.
        g.drawHorizontalLine (juce::roundToInt (y), mx + 31.0f, mx + mw);
    }

    // The wells sit at fixed offsets of 43 and 82 px, ending 102 px into the column; they are not
    // moved when meterWidth is narrower than 122.
    drawMeter (g, layout, mx + 43.0f, inputPeakDb, "IN", juce::Colour (0xffd7c2aa));
    drawMeter (g, layout, mx + 82.0f, outputPeakDb, "OUT", red.brighter (0.18f));
}

} // namespace varncomp
