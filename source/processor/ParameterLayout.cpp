/*
 * Builds the plugin's parameter layout and a table from each layout position to its string ID.
 * makeParameterIds fills the table once, in the order of the positions in param. parameterIdAt and
 * parameterIndexOf read that table. makeParameters adds the parameters to the JUCE layout in that
 * same order, so one position names the same parameter everywhere. Parameters added later in the
 * list carry version hints 2 to 5 instead of 1.
 */
#include "processor/ParameterLayout.h"

#include "processor/PluginProcessor.h"

#include <array>

namespace varncomp
{
namespace
{
juce::String bandId (int band, const char* suffix)
{
    // Bands count from 1 in IDs, while param's band functions count from 0. For example, band 2
    // with suffix "freq" gives "sc_2_freq", which is at position param::bandFreq(1) = 19.
    return "sc_" + juce::String (band) + "_" + suffix;
}

std::array<juce::String, param::count> makeParameterIds()
{
    std::array<juce::String, param::count> ids {
        "threshold_db", "ratio",  "knee_db",       "range_db",       "attack_ms", "release_ms",  "hold_ms",
        "wet_db",       "dry_db", "input_gain_db", "output_gain_db", "bypass",    "stereo_link", "sidechain_external"
    };

    // The fourteen global IDs take positions 0 to 13, so the first band ID lands at 14, the same
    // as param::bandShape(0).
    int next = 14;
    // Four IDs per band for six bands fill positions 14 to 37. That places auto_gain at 38, the
    // shape_ext IDs at 39 to 44 and the slope IDs at 45 to 50, as in param.
    for (int n = 1; n <= param::numBands; ++n)
        for (const auto* suffix : { "shape", "freq", "gain", "q" })
            ids[static_cast<size_t> (next++)] = bandId (n, suffix);

    ids[static_cast<size_t> (next++)] = "auto_gain";
    for (int n = 1; n <= param::numBands; ++n)
        ids[static_cast<size_t> (next++)] = bandId (n, "shape_ext");
    for (int n = 1; n <= param::numBands; ++n)
        ids[static_cast<size_t> (next++)] = bandId (n, "slope");

    // The remaining eight IDs take positions 51 to 58, from param::style to param::accentDepth.
    for (const auto* id : { "style", "saturation_enabled", "saturation_amount", "accent_memory_bars", "accent_surprise", "accent_tolerance",
                            "accent_hold", "accent_depth" })
        ids[static_cast<size_t> (next++)] = id;

    // Checked in debug builds only: 14 + 24 + 1 + 6 + 6 + 8 = 59 positions must all be filled.
    jassert (next == param::count);
    return ids;
}

// Built once, during static initialisation.
const std::array<juce::String, param::count> parameterIds = makeParameterIds();

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// In JUCE's NormalisableRange, an interval of 0 makes the range continuous, and a skew below 1
// gives more of the control's travel to the low end of the range.
void addFloat (Layout& layout, const juce::String& id, const juce::String& name, float start, float end, float interval, float skew,
               float defaultValue, int versionHint = 1)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                             juce::NormalisableRange<float> { start, end, interval, skew }, defaultValue));
}

// Every switch starts off.
void addBool (Layout& layout, const juce::String& id, const juce::String& name, int versionHint = 1)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name, false));
}

void addChoice (Layout& layout, const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex,
                int versionHint = 1)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, versionHint }, name, choices, defaultIndex));
}

juce::String bandName (int band, const char* piece)
{
    return "Sidechain Band " + juce::String (band) + piece;
}
} // namespace

// The index must be in 0 .. param::count - 1, because std::array's operator[] does no bounds
// check.
const juce::String& parameterIdAt (int index)
{
    return parameterIds[static_cast<size_t> (index)];
}

// A linear, case-sensitive search over the 59 IDs that returns the first match.
int parameterIndexOf (const juce::String& id)
{
    for (size_t i = 0; i < parameterIds.size(); ++i)
        if (parameterIds[i] == id)
            return static_cast<int> (i);
    return -1;
}

} // namespace varncomp

// The add calls follow the order of makeParameterIds, so the parameter indices the host sees match
// the positions in param.
juce::AudioProcessorValueTreeState::ParameterLayout VarnProcessor::makeParameters()
{
    using namespace varncomp;
    Layout layout;

    addFloat (layout, "threshold_db", "Threshold", -60.0f, 0.0f, 0.0f, 1.0f, -18.0f);
    addFloat (layout, "ratio", "Ratio", 1.0f, 20.0f, 0.01f, 0.45f, 4.0f);
    addFloat (layout, "knee_db", "Knee", 0.0f, 72.0f, 0.0f, 1.0f, 6.0f);
    addFloat (layout, "range_db", "Range", 0.0f, 60.0f, 0.0f, 1.0f, 60.0f);
    addFloat (layout, "attack_ms", "Attack", 0.005f, 250.0f, 0.001f, 0.3f, 10.0f);
    addFloat (layout, "release_ms", "Release", 10.0f, 2500.0f, 0.01f, 0.35f, 100.0f);
    addFloat (layout, "hold_ms", "Hold", 0.0f, 500.0f, 0.01f, 0.5f, 0.0f);
    addFloat (layout, "wet_db", "Wet", -60.0f, 36.0f, 0.0f, 1.0f, 0.0f);
    addFloat (layout, "dry_db", "Dry", -60.0f, 12.0f, 0.0f, 1.0f, -60.0f);
    addFloat (layout, "input_gain_db", "Input Gain", -24.0f, 24.0f, 0.0f, 1.0f, 0.0f);
    addFloat (layout, "output_gain_db", "Output Gain", -24.0f, 24.0f, 0.0f, 1.0f, 0.0f);
    addBool (layout, "bypass", "Bypass");
    addFloat (layout, "stereo_link", "Stereo Link", 0.0f, 100.0f, 0.0f, 1.0f, 100.0f);
    addBool (layout, "sidechain_external", "External Sidechain");

    for (int n = 1; n <= param::numBands; ++n)
    {
        // A new band starts at choice 0, "Off", at 1 kHz, 0 dB gain and Q 0.707.
        addChoice (layout, bandId (n, "shape"), bandName (n, " Shape"), { "Off", "Bell", "Low Cut" }, 0);
        addFloat (layout, bandId (n, "freq"), bandName (n, " Frequency"), 10.0f, 20000.0f, 0.01f, 0.3f, 1000.0f);
        addFloat (layout, bandId (n, "gain"), bandName (n, " Gain"), -24.0f, 24.0f, 0.0f, 1.0f, 0.0f);
        addFloat (layout, bandId (n, "q"), bandName (n, " Q"), 0.1f, 10.0f, 0.001f, 0.4f, 0.707f);
    }

    addBool (layout, "auto_gain", "Auto Gain");

    for (int n = 1; n <= param::numBands; ++n)
        addChoice (layout, bandId (n, "shape_ext"), bandName (n, " Extended Shape"),
                   { "Legacy", "High Cut", "Low Shelf", "High Shelf", "Notch", "Band Pass", "All Pass", "Tilt Shelf", "Flat Tilt" }, 0);

    for (int n = 1; n <= param::numBands; ++n)
        addChoice (layout, bandId (n, "slope"), bandName (n, " Cut Slope"),
                   { "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" }, 1);

    // The default is choice 3, "Punch", and the parameter carries version hint 2.
    addChoice (layout, "style", "Style",
               { "Clean", "Versatile", "Smooth", "Punch", "Upward", "RXL (Unavailable)", "Ve-Va (Unavailable)", "Vari-Mu",
                 "Classic (Unavailable)", "Opto", "Vocal", "Mastering", "Bus", "Pumping" },
               3, 2);
    addBool (layout, "saturation_enabled", "Saturation", 3);
    addFloat (layout, "saturation_amount", "Saturation Amount", 0.0f, 100.0f, 0.01f, 1.0f, 25.0f, 3);
    // An interval of 1 keeps the value to whole bars from 1 to 8.
    addFloat (layout, "accent_memory_bars", "Accent Memory", 1.0f, 8.0f, 1.0f, 1.0f, 4.0f, 4);
    addFloat (layout, "accent_surprise", "Accent Surprise", -1.0f, 1.0f, 0.0001f, 1.0f, 0.0f, 4);
    addFloat (layout, "accent_tolerance", "Accent Tolerance", 0.0f, 100.0f, 0.01f, 1.0f, 50.0f, 4);
    addBool (layout, "accent_hold", "Accent Hold", 4);
    addFloat (layout, "accent_depth", "Accent Depth", 0.0f, 12.0f, 0.01f, 1.0f, 6.0f, 5);

    return layout;
}
