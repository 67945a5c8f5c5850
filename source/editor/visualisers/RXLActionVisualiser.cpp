/*
 * Draws the RXL engine's recent upward and downward action around a centre line. summarise reduces
 * the history to latest values, peaks and a scale of 6, 12 or 24 dB. columnsFor reduces the newest
 * points to one maximum per pixel column. Up values are plotted above the centre and down values,
 * negated, below it. pathThroughColumns breaks each line at columns without data. paint draws the
 * scale first, then both lines, then the text figures last, so the text lies on top.
 */
#include "editor/visualisers/RXLActionVisualiser.h"

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/visualisers/ColumnPath.h"
#include "editor/visualisers/ReductionScale.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
const juce::Colour upColour { 0xff4aa8ff };
const juce::Colour downColour { 0xffd95663 };

enum class Direction
{
    up,
    down
};

void paintActionLine (juce::Graphics& g, const RXLActionVisualiser::Columns& columns, juce::Rectangle<float> area,
                      const ActionSummary& summary, Direction direction, juce::Colour colour)
{
    // Dividing by count - 1 puts the first column on the left edge and the last on the right. A
    // single column divides by 1 instead of 0.
    const float step = area.getWidth() / static_cast<float> (std::max<std::size_t> (columns.count - 1, 1));
    const auto line = pathThroughColumns (columns.count,
                                          [&] (std::size_t i) -> std::optional<juce::Point<float>>
                                          {
                                              const auto& column = columns.columns[i];
                                              if (! column.valid)
                                                  return std::nullopt;
                                              // Down action is a positive magnitude, so it is
                                              // negated to fall below the centre line.
                                              const float value = direction == Direction::up ? column.upDb : -column.downDb;
                                              return juce::Point<float> { area.getX() + static_cast<float> (i) * step,
                                                                          RXLActionVisualiser::actionY (area, value, summary.scaleDb) };
                                          });
    g.setColour (colour);
    strokePathInOwnArea (g, line, juce::PathStrokeType (2.0f));
}

void paintScale (juce::Graphics& g, juce::Rectangle<float> area, float scaleDb)
{
    g.setColour (muted);
    g.drawHorizontalLine (juce::roundToInt (area.getCentreY()), area.getX(), area.getRight());
    // Labels run from +scale at the top to -scale at the bottom in quarter-height steps.
    // Subtracting 7 centres each 14 px box on its tick, and the boxes sit 4 px right of the area.
    const std::array<float, 5> values { scaleDb, scaleDb / 2.0f, 0.0f, -scaleDb / 2.0f, -scaleDb };
    for (std::size_t k = 0; k < values.size(); ++k)
        g.drawText (juce::String (juce::roundToInt (values[k])),
                    juce::Rectangle<float> { area.getRight() + 4.0f, area.getY() + static_cast<float> (k) * area.getHeight() / 4.0f - 7.0f,
                                             28.0f, 14.0f },
                    juce::Justification::centredLeft, true);
}

void paintFigures (juce::Graphics& g, juce::Rectangle<float> area, const ActionSummary& summary)
{
    const auto figures = [] (const char* name, float latest, float peak)
    { return juce::String (name) + " " + juce::String (latest, 1) + " dB  |  6s " + juce::String (peak, 1) + " dB"; };
    // The text is inset 5 px on every side; a too-small area gives an empty rectangle, not a
    // negative one.
    const auto inner = juce::Rectangle<float> { area.getX() + 5.0f, area.getY() + 5.0f, std::max (area.getWidth() - 10.0f, 0.0f),
                                                std::max (area.getHeight() - 10.0f, 0.0f) };
    // Rows are at most 15 px high. The UP row is at the top of the inset area and the DOWN row at
    // its bottom.
    const float rowHeight = std::min (inner.getHeight(), 15.0f);

    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.setColour (upColour);
    g.drawText (figures ("UP", summary.latestUpDb, summary.peakUpDb), inner.withHeight (rowHeight), juce::Justification::centredLeft, true);
    g.setColour (downColour);
    g.drawText (figures ("DOWN", summary.latestDownDb, summary.peakDownDb), inner.withTop (inner.getBottom() - rowHeight),
                juce::Justification::centredLeft, true);
}
} // namespace

ActionSummary RXLActionVisualiser::summarise (std::span<const AccentHistoryPoint> points)
{
    const auto pair = summariseMagnitudes (points, &AccentHistoryPoint::upDb, &AccentHistoryPoint::downDb);
    // upDb is the first magnitude and downDb the second, reordered into ActionSummary's
    // latest-then-peak layout.
    return { pair.latestFirst, pair.latestSecond, pair.peakFirst, pair.peakSecond, pair.scaleDb };
}

float RXLActionVisualiser::actionY (juce::Rectangle<float> area, float valueDb, float scaleDb)
{
    const float v = std::isfinite (valueDb) ? valueDb : 0.0f;
    // A non-finite, zero or negative scale falls back to 6 dB.
    const float s = std::isfinite (scaleDb) && scaleDb > 0.0f ? scaleDb : 6.0f;
    // With area y 0, height 100, value 3 and scale 6, y is 50 - 0.5·50 = 25. A value of 12 clamps
    // to 1 and lands on the top edge.
    return area.getCentreY() - std::clamp (v / s, -1.0f, 1.0f) * area.getHeight() / 2.0f;
}

RXLActionVisualiser::Columns RXLActionVisualiser::columnsFor (std::span<const AccentHistoryPoint> points, float width)
{
    Columns result;
    // The width is cut to whole pixels and clamped to 1..720 columns. A non-finite width gives one
    // column.
    const float whole = std::isfinite (width) ? std::trunc (width) : 1.0f;
    result.count = static_cast<std::size_t> (std::clamp (whole, 1.0f, static_cast<float> (maxColumns)));

    // Only the newest 720 points are used.
    const std::size_t n = std::min (points.size(), maxColumns);
    const auto newest = points.last (n);
    for (std::size_t j = 0; j < n; ++j)
    {
        // Point j is placed at slot maxColumns - n + j of 720, then scaled to the column count. At
        // width 360 with 720 points, two points share each column (j/2). With 100 points and 720
        // columns, they fill columns 620..719, and the earlier columns stay invalid.
        auto& column = result.columns[std::min ((maxColumns - n + j) * result.count / maxColumns, result.count - 1)];
        // Several points in one column keep their largest value.
        column.upDb = std::max (column.upDb, nonNegativeOrZero (newest[j].upDb));
        column.downDb = std::max (column.downDb, nonNegativeOrZero (newest[j].downDb));
        // Untouched columns stay invalid, so the lines start only where data begins.
        column.valid = true;
    }
    return result;
}

void RXLActionVisualiser::paint (juce::Graphics& g, juce::Rectangle<float> area, std::span<const AccentHistoryPoint> history)
{
    const auto summary = summarise (history);
    // The scale is drawn before the lines so they lie over the centre line.
    paintScale (g, area, summary.scaleDb);

    const auto columns = columnsFor (history, area.getWidth());
    paintActionLine (g, columns, area, summary, Direction::up, upColour);
    paintActionLine (g, columns, area, summary, Direction::down, downColour);

    paintFigures (g, area, summary);
}

} // namespace varncomp
