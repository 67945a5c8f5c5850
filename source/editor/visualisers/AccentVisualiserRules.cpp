/*
 * Turns Accent Memory values into drawing decisions. These cover a marker's colour, radius and
 * label, how the history area splits into a level lane and a reduction lane, where a dB level sits
 * vertically, the sign class of an in/out difference, the stage readout text and the reduction
 * summary. Each function is static and pure. Each first turns a non-finite input into zero or the
 * level floor.
 */
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "editor/visualisers/ReductionScale.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
// Levels at or below this are drawn at the lane's bottom and read as "-inf".
constexpr float levelFloorDb = -60.0f;
// The level lane takes the top 60 percent of the history area, and the rest goes to the reduction
// lane.
constexpr float levelLaneShare = 0.6f;
// Differences smaller than this count as no change.
constexpr float shownDeltaDb = 0.05f;

float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

// A meter side is worth a number only while it carries signal.
bool isShownLevel (float db) noexcept
{
    return std::isfinite (db) && db > levelFloorDb;
}

juce::String levelText (float db)
{
    return isShownLevel (db) ? juce::String (db, 1) : juce::String ("-inf");
}
} // namespace

juce::Colour AccentMemoryVisualiser::treatmentColour (float amount, bool negativeSurprise)
{
    // A NaN amount becomes 0 and gives the neutral colour; values outside 0..1 give the end
    // colours.
    const float a = std::clamp (finiteOrZero (amount), 0.0f, 1.0f);
    const auto& target = negativeSurprise ? accent_palette::controlled : accent_palette::expressive;
    return accent_palette::neutral.interpolatedWith (target, a);
}

float AccentMemoryVisualiser::treatmentRadius (float amount)
{
    const float a = std::clamp (finiteOrZero (amount), 0.0f, 1.0f);
    // The radius runs from 3.5 to 6.5 px; an amount of 0.5 gives 5.0.
    return 3.5f + 3.0f * a;
}

bool AccentMemoryVisualiser::showsTreatmentLabel (float amount)
{
    return std::isfinite (amount) && amount >= 0.3f;
}

std::pair<juce::Rectangle<float>, juce::Rectangle<float>> AccentMemoryVisualiser::splitHistoryLanes (juce::Rectangle<float> r)
{
    // A height of 100 gives a level lane of 60 and a lower lane starting 60 down with height 40;
    // negative heights give empty lanes.
    const float levelHeight = levelLaneShare * r.getHeight();
    return { { r.getX(), r.getY(), r.getWidth(), std::max (levelHeight, 0.0f) },
             { r.getX(), r.getY() + levelHeight, r.getWidth(), std::max (r.getHeight() - levelHeight, 0.0f) } };
}

float AccentMemoryVisualiser::levelY (juce::Rectangle<float> lane, float db)
{
    const float v = std::isfinite (db) ? db : levelFloorDb;
    // Levels are clamped between the floor and 0 dB. For -30 dB, aboveFloor is 30, so y = bottom +
    // 30·h/-60 = bottom - h/2, halfway up. 0 dB or louder lands on the top, and the floor or
    // quieter lands on the bottom.
    const float aboveFloor = v < levelFloorDb ? 0.0f : std::min (v, 0.0f) - levelFloorDb;
    return lane.getBottom() + aboveFloor * lane.getHeight() / levelFloorDb;
}

int AccentMemoryVisualiser::classifyLevelDelta (float inDb, float outDb)
{
    if (! std::isfinite (inDb) || ! std::isfinite (outDb))
        return 0;
    const float delta = outDb - inDb;
    // Returns 1 when the output is louder by at least 0.05 dB and 2 when it is quieter by at least
    // that much. For example, in -12 and out -12.03 gives 0.
    if (delta >= shownDeltaDb)
        return 1;
    return delta <= -shownDeltaDb ? 2 : 0;
}

juce::String AccentMemoryVisualiser::formatStageReadout (float inDb, float outDb)
{
    // The delta is used only when both sides carry signal; otherwise it is 0 and reads "+0.0".
    const float delta = isShownLevel (inDb) && isShownLevel (outDb) ? outDb - inDb : 0.0f;
    return "ACCENT IN " + levelText (inDb) + " dBFS  |  OUT " + levelText (outDb) + " dBFS  |  DELTA " + (delta >= 0.0f ? "+" : "") +
           juce::String (delta, 1) + " dB";
}

ReductionSummary AccentMemoryVisualiser::summariseReduction (std::span<const AccentHistoryPoint> points)
{
    // The applied reduction is the first magnitude and the style reduction the second; the
    // second's latest value is not used.
    const auto pair = summariseMagnitudes (points, &AccentHistoryPoint::appliedReductionDb, &AccentHistoryPoint::styleReductionDb);
    return { pair.latestFirst, pair.peakFirst, pair.peakSecond, pair.scaleDb };
}

} // namespace varncomp
