#pragma once

#include <array>
#include <cstddef>

namespace varncomp
{

// A user preset file: which parameters it carries, and in what order.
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
};

} // namespace varncomp
