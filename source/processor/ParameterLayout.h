#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp
{

// Positions of the parameters in the layout, in the raw-value cache and in
// the session rules. The order is part of the stored state: never reorder.
namespace param
{
inline constexpr int thresholdDb = 0;
inline constexpr int ratio = 1;
inline constexpr int kneeDb = 2;
inline constexpr int rangeDb = 3;
inline constexpr int attackMs = 4;
inline constexpr int releaseMs = 5;
inline constexpr int holdMs = 6;
inline constexpr int wetDb = 7;
inline constexpr int dryDb = 8;
inline constexpr int inputGainDb = 9;
inline constexpr int outputGainDb = 10;
inline constexpr int bypass = 11;
inline constexpr int stereoLink = 12;
inline constexpr int sidechainExternal = 13;
inline constexpr int autoGain = 38;
inline constexpr int style = 51;
inline constexpr int saturationEnabled = 52;
inline constexpr int saturationAmount = 53;
inline constexpr int accentMemoryBars = 54;
inline constexpr int accentSurprise = 55;
inline constexpr int accentTolerance = 56;
inline constexpr int accentHold = 57;
inline constexpr int accentDepth = 58;
inline constexpr int count = 59;

inline constexpr int numBands = 6;

// Band b counts from 0.
constexpr int bandShape (int b) noexcept
{
    return 14 + 4 * b;
}
constexpr int bandFreq (int b) noexcept
{
    return 15 + 4 * b;
}
constexpr int bandGain (int b) noexcept
{
    return 16 + 4 * b;
}
constexpr int bandQ (int b) noexcept
{
    return 17 + 4 * b;
}
constexpr int bandShapeExt (int b) noexcept
{
    return 39 + b;
}
constexpr int bandSlope (int b) noexcept
{
    return 45 + b;
}
} // namespace param

// The string ID of the parameter at a layout position (0 .. 58).
const juce::String& parameterIdAt (int index);

// The layout position of a parameter ID (compared exactly), or -1.
int parameterIndexOf (const juce::String& id);

} // namespace varncomp
