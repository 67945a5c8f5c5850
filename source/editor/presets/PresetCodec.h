#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace varncomp
{

// A user preset file: which parameters it carries, in what order, and how
// its root element is written and read.
struct PresetCodec
{
    static constexpr std::size_t mainControlCount = 12;
    static constexpr std::size_t presetValueCount = 53;

    // clang-format off
    // The parameters of the twelve main knobs, in column order.
    static constexpr std::array<const char*, mainControlCount> ids {
        "threshold_db", "ratio",  "knee_db", "range_db",      "attack_ms",      "release_ms",
        "hold_ms",      "wet_db", "dry_db",  "input_gain_db", "output_gain_db", "stereo_link",
    };

    // Every parameter a preset carries, in the order files write them and the
    // editor compares them. Bypass and the accent settings are left out: a
    // preset never switches the plug-in off or replaces a learned groove.
    static constexpr std::array<const char*, presetValueCount> allIds {
        "threshold_db",   "ratio",          "knee_db",        "range_db",       "attack_ms",      "release_ms",
        "hold_ms",        "wet_db",         "dry_db",         "input_gain_db",  "output_gain_db", "stereo_link",
        "sidechain_external",
        "sc_1_shape",     "sc_1_freq",      "sc_1_gain",      "sc_1_q",
        "sc_2_shape",     "sc_2_freq",      "sc_2_gain",      "sc_2_q",
        "sc_3_shape",     "sc_3_freq",      "sc_3_gain",      "sc_3_q",
        "sc_4_shape",     "sc_4_freq",      "sc_4_gain",      "sc_4_q",
        "sc_5_shape",     "sc_5_freq",      "sc_5_gain",      "sc_5_q",
        "sc_6_shape",     "sc_6_freq",      "sc_6_gain",      "sc_6_q",
        "auto_gain",
        "sc_1_shape_ext", "sc_2_shape_ext", "sc_3_shape_ext", "sc_4_shape_ext", "sc_5_shape_ext", "sc_6_shape_ext",
        "sc_1_slope",     "sc_2_slope",     "sc_3_slope",     "sc_4_slope",     "sc_5_slope",     "sc_6_slope",
        "style",          "saturation_enabled", "saturation_amount",
    };
    // clang-format on

    // Raw parameter values (own units; choices and switches as their index)
    // and each parameter's (start, end), both in the order of allIds.
    using Values = std::array<float, presetValueCount>;
    using Ranges = std::array<std::pair<float, float>, presetValueCount>;

    // Positions in allIds the editor looks at by themselves.
    static constexpr std::size_t styleIndex = 50;

    // A preset file holds 1 to 65,536 bytes.
    static constexpr std::size_t maximumFileBytes = 65536;

    // The extension presets are saved with, and every extension a preset
    // file may have (earlier releases wrote the other two).
    static constexpr const char* savedExtension = ".varncomp-toolbar-preset";
    static constexpr const char* extensions = "varncompreset;varncomp-test-preset;varncomp-toolbar-preset";

    static constexpr const char* rootTag = "VarnCompPreset";
    static constexpr int currentVersion = 9;

    // The root element of a preset file: the version, then every value.
    static std::unique_ptr<juce::XmlElement> encode (const Values& values);

    // Validates a preset element and reads the values its version requires;
    // writes values only when the whole element is acceptable. Reads numbers
    // in the C locale whatever the host has set, and never looks at
    // attributes beyond those its version requires.
    static bool decode (const juce::XmlElement& xml, const Ranges& ranges, Values& values);
};

} // namespace varncomp
