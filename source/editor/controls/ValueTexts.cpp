/*
 * Formats the text shown on knobs. Main knobs choose decimals and unit by column and read "Mute"
 * at the bottom of WET and DRY. Band knobs choose decimals by index. The accent settings show
 * whole bars, signed whole percents, whole tolerance percents or one-decimal dB.
 */
#include "editor/controls/ValueTexts.h"

#include "editor/controls/MainKnobColumns.h"

#include <array>
#include <cmath>

namespace varncomp
{

namespace
{
bool readsMute (std::size_t column, double value)
{
    return (column == wetColumn || column == dryColumn) && value <= muteLevelDb;
}

int mainKnobDecimals (std::size_t column, double value)
{
    // Attack below 1 ms keeps three decimals, so 0.25 reads "0.250 ms"; ratio uses two, so 4 reads
    // "4.00:1".
    if (column == attackColumn && value < 1.0)
        return 3;
    return column == ratioColumn ? 2 : 1;
}

const char* mainKnobUnit (std::size_t column)
{
    switch (column)
    {
        case ratioColumn:
            return ":1";
        case attackColumn:
        case releaseColumn:
        case holdColumn:
            return " ms";
        case linkColumn:
            return "%";
        // Threshold, knee, range, wet, dry, input and output all fall here and read in dB.
        default:
            return " dB";
    }
}
} // namespace

juce::String mainKnobValueText (std::size_t column, double value)
{
    if (readsMute (column, value))
        return "Mute";
    return juce::String (value, mainKnobDecimals (column, value)) + mainKnobUnit (column);
}

juce::String bandKnobValueText (std::size_t knob, double value)
{
    constexpr std::array decimals { 0, 1, 3 };
    // Indices past 2 reuse the last entry's three decimals.
    return juce::String (value, decimals[std::min<std::size_t> (knob, decimals.size() - 1)]);
}

juce::String accentBarsText (double bars)
{
    return juce::String (juce::roundToInt (bars)) + " bars";
}

juce::String accentSurpriseText (double surprise)
{
    // For example, -0.123 reads "Controlled 12%", and 0.004 reads "Off".
    if (std::abs (surprise) < surpriseOffBelow)
        return "Off";
    const juce::String direction = surprise < 0.0 ? "Controlled " : "Expressive ";
    return direction + juce::String (juce::roundToInt (std::abs (surprise) * 100.0)) + "%";
}

juce::String accentDepthText (double depthDb)
{
    return juce::String (depthDb, 1) + " dB";
}

juce::String accentToleranceText (double tolerance)
{
    return juce::String (juce::roundToInt (tolerance)) + "%";
}

} // namespace varncomp
