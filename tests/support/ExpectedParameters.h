/*
 * Builds the reference layout as one ordered list of rows, filled by positional brace
 * initialisation in the field order id, name, kind, start, end, interval, skew, default, choices,
 * version hint. Rows that stop early take the remaining defaults. The list runs in a fixed order:
 * 14 main controls, six sidechain bands of four rows each, Auto Gain, six extended band shapes,
 * six cut slopes, then Style and seven saturation and accent rows. That makes 59 rows in all.
 */
#pragma once

// The parameter layout as the product defines it, typed row by row so that
// tests compare the code against these numbers rather than against itself.

#include <juce_core/juce_core.h>

#include <vector>

namespace varntest
{

// The sort of parameter a row stands for; boolean rows normally leave every numeric field at its
// default.
enum class Kind
{
    floating,
    boolean,
    choice
};

// Rows are written positionally, so reordering these fields would silently shift every row in
// expectedParameters().
struct ExpectedParameter
{
    juce::String id;
    juce::String name;
    Kind kind;
    float start = 0.0f;
    float end = 1.0f;
    float interval = 0.0f;
    float skew = 1.0f;
    float defaultValue = 0.0f; // plain value; the index for a choice
    juce::StringArray choices;
    // Style carries 2, the saturation rows 3, the accent rows other than depth 4 and Accent Depth
    // 5; every other row keeps 1.
    int versionHint = 1;
};

inline std::vector<ExpectedParameter> expectedParameters()
{
    using K = Kind;
    // Bypass and External Sidechain stop after the kind, so they take range 0 to 1, interval 0,
    // skew 1, default 0 and no choices.
    std::vector<ExpectedParameter> rows {
        { "threshold_db", "Threshold", K::floating, -60, 0, 0, 1, -18 },
        { "ratio", "Ratio", K::floating, 1, 20, 0.01f, 0.45f, 4 },
        { "knee_db", "Knee", K::floating, 0, 72, 0, 1, 6 },
        { "range_db", "Range", K::floating, 0, 60, 0, 1, 60 },
        { "attack_ms", "Attack", K::floating, 0.005f, 250, 0.001f, 0.3f, 10 },
        { "release_ms", "Release", K::floating, 10, 2500, 0.01f, 0.35f, 100 },
        { "hold_ms", "Hold", K::floating, 0, 500, 0.01f, 0.5f, 0 },
        { "wet_db", "Wet", K::floating, -60, 36, 0, 1, 0 },
        { "dry_db", "Dry", K::floating, -60, 12, 0, 1, -60 },
        { "input_gain_db", "Input Gain", K::floating, -24, 24, 0, 1, 0 },
        { "output_gain_db", "Output Gain", K::floating, -24, 24, 0, 1, 0 },
        { "bypass", "Bypass", K::boolean },
        { "stereo_link", "Stereo Link", K::floating, 0, 100, 0, 1, 100 },
        { "sidechain_external", "External Sidechain", K::boolean },
    };

    // Each band adds shape, freq, gain and q in that order, so band n's shape sits at index 14 + 4
    // × (n − 1), for example index 18 for band 2.
    for (int n = 1; n <= 6; ++n)
    {
        const auto prefix = "sc_" + juce::String (n) + "_";
        const auto name = "Sidechain Band " + juce::String (n) + " ";
        // A choice row spans 0 to the last choice index with interval 1; here end 2 matches three
        // choices, and default 0 is "Off".
        rows.push_back ({ prefix + "shape", name + "Shape", K::choice, 0, 2, 1, 1, 0, { "Off", "Bell", "Low Cut" } });
        rows.push_back ({ prefix + "freq", name + "Frequency", K::floating, 10, 20000, 0.01f, 0.3f, 1000 });
        rows.push_back ({ prefix + "gain", name + "Gain", K::floating, -24, 24, 0, 1, 0 });
        rows.push_back ({ prefix + "q", name + "Q", K::floating, 0.1f, 10, 0.001f, 0.4f, 0.707f });
    }

    // Follows the 24 band rows, at index 38.
    rows.push_back ({ "auto_gain", "Auto Gain", K::boolean });

    // Indices 39 to 44; nine choices give end 8, and default 0 is "Legacy".
    for (int n = 1; n <= 6; ++n)
        rows.push_back (
            { "sc_" + juce::String (n) + "_shape_ext",
              "Sidechain Band " + juce::String (n) + " Extended Shape",
              K::choice,
              0,
              8,
              1,
              1,
              0,
              { "Legacy", "High Cut", "Low Shelf", "High Shelf", "Notch", "Band Pass", "All Pass", "Tilt Shelf", "Flat Tilt" } });

    // Indices 45 to 50; default index 1 is "12 dB/oct".
    for (int n = 1; n <= 6; ++n)
        rows.push_back ({ "sc_" + juce::String (n) + "_slope",
                          "Sidechain Band " + juce::String (n) + " Cut Slope",
                          K::choice,
                          0,
                          7,
                          1,
                          1,
                          1,
                          { "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" } });

    // Fourteen choices give end 13; default index 3 is "Punch".
    rows.push_back ({ "style",
                      "Style",
                      K::choice,
                      0,
                      13,
                      1,
                      1,
                      3,
                      { "Clean", "Versatile", "Smooth", "Punch", "Upward", "RXL (Unavailable)", "Ve-Va (Unavailable)", "Vari-Mu",
                        "Classic (Unavailable)", "Opto", "Vocal", "Mastering", "Bus", "Pumping" },
                      2 });
    // This boolean row spells out every field only so that it can reach the version hint.
    rows.push_back ({ "saturation_enabled", "Saturation", K::boolean, 0, 1, 0, 1, 0, {}, 3 });
    rows.push_back ({ "saturation_amount", "Saturation Amount", K::floating, 0, 100, 0.01f, 1, 25, {}, 3 });
    // Interval 1 keeps the memory to whole bars, from 1 to 8.
    rows.push_back ({ "accent_memory_bars", "Accent Memory", K::floating, 1, 8, 1, 1, 4, {}, 4 });
    rows.push_back ({ "accent_surprise", "Accent Surprise", K::floating, -1, 1, 0.0001f, 1, 0, {}, 4 });
    rows.push_back ({ "accent_tolerance", "Accent Tolerance", K::floating, 0, 100, 0.01f, 1, 50, {}, 4 });
    rows.push_back ({ "accent_hold", "Accent Hold", K::boolean, 0, 1, 0, 1, 0, {}, 4 });
    rows.push_back ({ "accent_depth", "Accent Depth", K::floating, 0, 12, 0.01f, 1, 6, {}, 5 });
    // With 14 + 24 + 1 + 6 + 6 + 1 + 7 rows, the list holds 59.
    return rows;
}

} // namespace varntest
